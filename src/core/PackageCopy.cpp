#include "core/PackageCopy.h"

#include "platform/StdioFile.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace core {

using File = platform::StdioFile;

void CopyPackageFile(const std::string& source, const PackageLocation& location, const std::string& target,
                     std::span<std::byte> buffer) {
    // Declared first so that it is closed last, after the source.
    File package;
    File executable = platform::OpenStdioFile(source.c_str(), "rb");
    if (!executable) throw std::runtime_error("Cannot open file " + source);
    package = platform::OpenStdioFile(target.c_str(), "wb");
    if (!package) throw std::runtime_error("Cannot create file " + target);

    const std::uint32_t offset = PackageNumber(location.offsetText);
    const std::uint32_t length = PackageNumber(location.lengthText);
    if (length > buffer.size())
        throw std::runtime_error("The setup package of " + std::to_string(length) + " bytes is larger than its " +
                                 std::to_string(buffer.size()) + "-byte buffer");
    if (std::fseek(executable.get(), static_cast<long>(offset), SEEK_SET) != 0)
        throw std::runtime_error("Stream read error");
    if (std::fread(buffer.data(), 1, length, executable.get()) != length) throw std::runtime_error("Stream read error");
    // As with the original stream write, the count written is not looked at: a package cut short
    // shows when it is unpacked.
    std::fwrite(buffer.data(), 1, length, package.get());
}

} // namespace core
