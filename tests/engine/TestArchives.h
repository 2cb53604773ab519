#pragma once

#include "ace/ArchiveBuilder.h"

#include <fstream>
#include <string>
#include <vector>

// Hand-built archives of stored entries, for cases a writer would never produce on purpose.
namespace testarchives {

using kuv::ace::testing::ArchiveBuilder;
using kuv::ace::testing::FileBlock;

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Volume names of a set whose first volume is base + ".ace".
inline std::string VolumeName(const std::string& base, int index) {
    if (index == 0) return base + ".ace";
    char extension[8];
    std::snprintf(extension, sizeof extension, index <= 100 ? ".c%02d" : ".%03d", index - 1);
    return base + extension;
}

// A set of volumes holding one stored entry split into the given parts, one part per volume, after
// `before` (whole entries in the first volume). Returns the first volume's path.
inline std::string WriteSplitSet(const std::string& base, const std::vector<FileBlock>& before, const std::string& name,
                                 const std::vector<std::string>& parts) {
    std::string whole;
    for (const auto& part : parts) whole += part;
    const uint32_t crc = kuv::ace::Crc32::Of(kuv::ace::testing::Bytes(whole));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ArchiveBuilder volume(0x0800, static_cast<uint8_t>(i));
        if (i == 0)
            for (const auto& file : before) volume.Add(file);
        FileBlock part = kuv::ace::testing::StoredFile(name, parts[i]);
        part.originalSize = whole.size();
        part.crc32 = crc;
        if (i > 0) part.flags |= 0x1000;
        if (i + 1 < parts.size()) part.flags |= 0x2000;
        volume.Add(part);
        WriteBytes(VolumeName(base, static_cast<int>(i)), volume.Bytes());
    }
    return VolumeName(base, 0);
}

// One volume of whole entries.
inline std::string WriteArchive(const std::string& path, const std::vector<FileBlock>& files) {
    ArchiveBuilder archive;
    for (const auto& file : files) archive.Add(file);
    WriteBytes(path, archive.Bytes());
    return path;
}

} // namespace testarchives
