#pragma once
// Builds small ACE archives in memory for tests: a main header, file headers and stored data.

#include "ace/BitWriter.h"
#include "ace/CodeTableWriter.h"
#include "ace/Crc32.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kuv::ace::testing {

inline std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A comment packed as headers hold it, with literals only (every byte an 8-bit code).
inline std::vector<uint8_t> PackComment(std::string_view text) {
    BitWriter out;
    out.Write(static_cast<uint32_t>(text.size()), 15);
    const std::vector<uint8_t> lengths(256, 8);
    const HuffmanEncoder code = WriteCodeTable(out, lengths, 11);
    for (char c : text) code.Write(out, static_cast<uint8_t>(c));
    out.PadToWord();
    return out.Bytes();
}

struct FileBlock {
    std::string name;
    std::vector<uint8_t> packed; // the data area of this part
    uint64_t originalSize = 0;
    uint32_t crc32 = 0xFFFFFFFF;
    uint32_t attributes = 0x20;
    uint16_t flags = 0x0001; // PACK_SIZE present; add solid, split and encrypted bits as needed
    uint8_t method = 0;
    uint16_t params = 0x000A;
    uint32_t dosTime = 0x4A5C48FD;
    std::vector<uint8_t> comment; // packed; sets the comment flag when not empty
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
    explicit ArchiveBuilder(uint16_t mainFlags = 0, uint8_t volumeNumber = 0,
                            const std::vector<uint8_t>& packedComment = {}) {
        std::vector<uint8_t> header{0};
        Put(header, mainFlags | (packedComment.empty() ? 0 : 0x0002), 2);
        for (char c : std::string_view("**ACE**")) header.push_back(static_cast<uint8_t>(c));
        header.insert(header.end(), {10, 20, 2, volumeNumber});
        Put(header, 0x4A5C48FD, 4);
        header.insert(header.end(), 8, 0);
        header.push_back(0); // AV_SIZE
        if (!packedComment.empty()) {
            Put(header, packedComment.size(), 2);
            header.insert(header.end(), packedComment.begin(), packedComment.end());
        }
        AddBlock(header);
    }

    ArchiveBuilder& Add(const FileBlock& file) {
        std::vector<uint8_t> header{1};
        Put(header, file.flags | (file.comment.empty() ? 0 : 0x0002), 2);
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
        if (!file.comment.empty()) {
            Put(header, file.comment.size(), 2);
            header.insert(header.end(), file.comment.begin(), file.comment.end());
        }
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

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    static void Put(std::vector<uint8_t>& out, uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace kuv::ace::testing
