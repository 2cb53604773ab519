/*
 * Turns a release folder into the installer's setup package and attaches it to the base
 * executable. BuildSetupPackage checks that all five entries exist, packs them in a fixed order
 * into a solid ACE archive written to a temporary file, and returns that file's bytes.
 * AppendPackage then writes the package's offset and length into the base's seven-digit location
 * texts and appends the package after the base. Every refusal is raised as BuildError.
 */
#include "PackageBuilder.h"

#include "ace-write/ArchiveWriter.h"
#include "ace-write/DosTimes.h"
#include "core/PackageCopy.h"
#include "core/PackageLocation.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The package's entries in the order the installer's setup expects them.
constexpr std::array<const char*, 5> PackageEntries = {"kuv.ini", "KUV1.jpg", "KUV2.jpg", "KUV3.jpg", "kuv.xm"};

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw BuildError("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Writes the seven digits of value after the one place where marker followed by seven digits stands.
void Patch(std::vector<std::uint8_t>& file, std::string_view marker, std::uint32_t value, const char* name) {
    // Scans every occurrence of marker, stepping one byte at a time so overlapping ones are seen
    // too. It counts only occurrences followed by PackageDigits digits. Exactly one must exist,
    // and the new text is copied over its digits.
    auto isDigit = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
    std::size_t found = std::string_view::npos;
    int matches = 0;
    auto at = file.begin();
    while ((at = std::search(at, file.end(), marker.begin(), marker.end())) != file.end()) {
        std::size_t digits = static_cast<std::size_t>(at - file.begin()) + marker.size();
        // Skips a marker so near the end of the file that its digits would run past it.
        if (file.size() - digits >= core::PackageDigits &&
            std::all_of(file.begin() + static_cast<std::ptrdiff_t>(digits),
                        file.begin() + static_cast<std::ptrdiff_t>(digits + core::PackageDigits), isDigit)) {
            found = digits;
            ++matches;
        }
        ++at;
    }
    if (matches != 1)
        throw BuildError(std::string("the base executable holds ") + (matches == 0 ? "no" : "more than one") + " " +
                         name + " text; is it an installer build?");
    std::string text = core::PackageNumberText(value);
    std::copy(text.begin(), text.end(), file.begin() + static_cast<std::ptrdiff_t>(found));
}

} // namespace

void CheckReleaseFolder(const fs::path& releaseFolder) {
    for (const char* entry : PackageEntries)
        if (!fs::is_regular_file(releaseFolder / entry))
            throw BuildError("missing file: " + (releaseFolder / entry).string());
}

std::vector<std::uint8_t> BuildSetupPackage(const fs::path& releaseFolder) {
    CheckReleaseFolder(releaseFolder);

    // Naming the spool by process id keeps two concurrent runs from writing the same file.
    fs::path spool = fs::temp_directory_path() / ("mkinstaller-" + std::to_string(::getpid()) + ".ace");
    // Its destructor deletes the spool on every exit, including thrown errors, and ignores a
    // failed removal. The return value is read before locals are destroyed, so ReadFile still
    // finds the file.
    struct RemoveSpool {
        fs::path path;
        ~RemoveSpool() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } removeSpool{spool};

    kuv::ace::WriterOptions options;
    if (kuv::ace::Result epoch = kuv::ace::SourceDateEpoch(options.clampTime); !epoch.Ok())
        throw BuildError(epoch.message);
    options.solid = true;
    // Only kuv.ini is stored uncompressed; the other entries are compressed.
    options.store = [](const std::string& name) { return name == "kuv.ini"; };
    kuv::ace::ArchiveWriter writer(spool.string(), options);
    for (const char* entry : PackageEntries) {
        kuv::ace::Result added = writer.AddFile(releaseFolder / entry, entry);
        if (!added.Ok())
            throw BuildError("cannot pack " + (releaseFolder / entry).string() + ": " + added.message);
    }
    kuv::ace::Result finished = writer.Finish();
    if (!finished.Ok()) throw BuildError("cannot write the setup package: " + finished.message);
    if (writer.VolumePaths().size() != 1) throw BuildError("the setup package did not fit in one volume");
    return ReadFile(spool);
}

std::vector<std::uint8_t> AppendPackage(std::vector<std::uint8_t> base, const std::vector<std::uint8_t>& package) {
    if (base.size() > core::MaxPackageNumber)
        throw BuildError("the base executable is " + std::to_string(base.size()) +
                         " bytes; the package offset has seven digits, so at most 9999999 bytes fit");
    if (package.size() > core::PackageBufferSize)
        throw BuildError("the setup package is " + std::to_string(package.size()) +
                         " bytes; the installer takes at most 1000000");
    // The package starts right after the base, and patching overwrites digits in place without
    // changing the base's size, so this offset stays right. For example, a 1,234,567-byte base
    // gives offset 1234567.
    const auto offset = static_cast<std::uint32_t>(base.size());
    // Patching before the append keeps the search from matching marker text inside the package
    // bytes.
    Patch(base, core::PackageOffsetMarker, offset, "PackageOffset");
    Patch(base, core::PackageLengthMarker, static_cast<std::uint32_t>(package.size()), "PackageLength");
    base.insert(base.end(), package.begin(), package.end());
    return base;
}
