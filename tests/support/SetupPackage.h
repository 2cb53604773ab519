#pragma once

#include "ace-write/ArchiveWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The bytes of a setup package as mkinstaller makes it (one volume, solid, kuv.ini stored), with
// the given entries in the given order.
inline std::vector<std::uint8_t> MakeSetupPackage(const std::filesystem::path& spool,
                                                  const std::vector<std::pair<std::string, std::string>>& entries) {
    kuv::ace::WriterOptions options;
    options.solid = true;
    options.store = [](const std::string& name) { return name == "kuv.ini"; };
    kuv::ace::ArchiveWriter writer(spool.string(), options);
    for (const auto& [name, content] : entries) {
        std::vector<std::uint8_t> bytes(content.begin(), content.end());
        if (!writer.AddBytes(name, bytes).Ok()) throw std::runtime_error("cannot add " + name);
    }
    if (!writer.Finish().Ok()) throw std::runtime_error("cannot write the package");
    std::vector<std::uint8_t> package;
    {
        // Closed before the removal: Windows removes no file that is open.
        std::ifstream in(spool, std::ios::binary);
        package.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(spool);
    return package;
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
