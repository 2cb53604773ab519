#pragma once
// Builds small ACE archives in memory for tests: a main header, file headers and stored data.

#include "ace/Crc32.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kuv::ace::testing {

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct FileBlock {
    std::string name;
    std::vector<uint8_t> packed;   // the data area of this part
    uint64_t originalSize = 0;
    uint32_t crc32 = 0xFFFFFFFF;
    uint32_t attributes = 0x20;
    uint16_t flags = 0x0001;       // PACK_SIZE present; add solid, split and encrypted bits as needed
    uint8_t method = 0;
    uint16_t params = 0x000A;
    uint32_t dosTime = 0x4A5C48FD;
};

// A stored file whose header fields match its content.
inline FileBlock StoredFile(std::string name, std::string_view content) {
    FileBlock file;
    file.name = std::move(name);
    file.packed = Bytes(content);
    file.originalSize = content.size();
    file.crc32 = Crc32::Of(file.packed);
    return file;
}

inline FileBlock Directory(std::string name) {
    FileBlock file;
    file.name = std::move(name);
    file.attributes = 0x10;
    return file;
}

class ArchiveBuilder {
public:
    explicit ArchiveBuilder(uint16_t mainFlags = 0, uint8_t volumeNumber = 0) {
        std::vector<uint8_t> header{0};
        Put(header, mainFlags, 2);
        for (char c : std::string_view("**ACE**")) header.push_back(static_cast<uint8_t>(c));
        header.insert(header.end(), {10, 20, 2, volumeNumber});
        Put(header, 0x4A5C48FD, 4);
        header.insert(header.end(), 8, 0);
        header.push_back(0); // AV_SIZE
        AddBlock(header);
    }

    ArchiveBuilder& Add(const FileBlock& file) {
        std::vector<uint8_t> header{1};
        Put(header, file.flags, 2);
        Put(header, file.packed.size(), 4);
        Put(header, file.originalSize, 4);
        Put(header, file.dosTime, 4);
        Put(header, file.attributes, 4);
        Put(header, file.crc32, 4);
        header.insert(header.end(), {file.method, 3});
        Put(header, file.params, 2);
        Put(header, 0, 2);
        Put(header, file.name.size(), 2);
        header.insert(header.end(), file.name.begin(), file.name.end());
        AddBlock(header);
        bytes_.insert(bytes_.end(), file.packed.begin(), file.packed.end());
        return *this;
    }

    // Any block, given from HEAD_TYPE on; its check value and size are added.
    ArchiveBuilder& AddBlock(const std::vector<uint8_t>& header) {
        Put(bytes_, Crc32::HeaderCheck(header), 2);
        Put(bytes_, header.size(), 2);
        bytes_.insert(bytes_.end(), header.begin(), header.end());
        return *this;
    }

    ArchiveBuilder& AddRaw(const std::vector<uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }

    static void Put(std::vector<uint8_t>& out, uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace kuv::ace::testing
