/*
 * Builds main and file header blocks. Each encoder feeds its fields in order into a FieldWriter,
 * which reserves four leading bytes and, in Finish, fills them with the 16-bit check and the size
 * of everything after HEAD_SIZE. All numbers are little-endian.
 */
#include "ace/HeaderWriter.h"

#include <cassert>

#include "ace/Crc32.h"

namespace kuv::ace {

namespace {

constexpr uint8_t Signature[] = {'*', '*', 'A', 'C', 'E', '*', '*'};

class FieldWriter {
public:
    FieldWriter() { bytes_.resize(4); } // HEAD_CRC and HEAD_SIZE, filled in by Finish

    // Writes the low `width` bytes, lowest first: Number(0x1234, 2) gives 34 12, and higher bits
    // are dropped.
    void Number(uint64_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void U8(uint8_t value) { Number(value, 1); }
    void U16(uint16_t value) { Number(value, 2); }
    void U32(uint32_t value) { Number(value, 4); }
    template <typename Bytes> void Append(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), std::begin(bytes), std::end(bytes));
    }

    std::vector<uint8_t> Finish() {
        // The main header's fields come to 27 bytes here, so HEAD_SIZE is 27 and the block 31
        // bytes, matching MainHeaderBytes.
        const size_t headSize = bytes_.size() - 4;
        assert(headSize <= 0xFFFF);
        const uint16_t check = Crc32::HeaderCheck(std::span(bytes_).subspan(4));
        bytes_[0] = static_cast<uint8_t>(check);
        bytes_[1] = static_cast<uint8_t>(check >> 8);
        bytes_[2] = static_cast<uint8_t>(headSize);
        bytes_[3] = static_cast<uint8_t>(headSize >> 8);
        // The bytes are moved out, so each writer is finished once.
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace

std::vector<uint8_t> EncodeMainHeader(const MainHeader& main) {
    FieldWriter fields;
    fields.U8(block_type::Main);
    fields.U16(main.flags);
    fields.Append(Signature);
    fields.U8(main.versionToExtract);
    fields.U8(main.versionCreated);
    fields.U8(main.hostOs);
    fields.U8(main.volumeNumber);
    fields.U32(main.timeCreated);
    fields.Number(0, 8); // RESERVED1
    fields.U8(0);        // AV_SIZE, present even without an AV string
    return fields.Finish();
}

std::vector<uint8_t> EncodeFileHeader(const FileHeader& file) {
    // Sizes64 selects the type 3 block and 8-byte size fields.
    const bool wide = (file.flags & block_flag::Sizes64) != 0;
    assert(file.name.size() <= MaxNameBytes);
    FieldWriter fields;
    fields.U8(wide ? block_type::File64 : block_type::File32);
    // AddSize is set in every file header, whatever `file.flags` holds.
    fields.U16(file.flags | block_flag::AddSize);
    fields.Number(file.packedSize, wide ? 8 : 4);
    fields.Number(file.originalSize, wide ? 8 : 4);
    fields.U32(file.dosTime);
    fields.U32(file.attributes);
    fields.U32(file.crc32);
    fields.U8(file.compressionType);
    fields.U8(file.compressionQuality);
    fields.U16(file.compressionParams);
    fields.U16(0); // RESERVED1
    // Fixed fields take 31 bytes, or 39 with wide sizes, so MaxNameBytes keeps HEAD_SIZE within
    // 0xFFFF.
    fields.U16(static_cast<uint16_t>(file.name.size()));
    fields.Append(file.name);
    return fields.Finish();
}

} // namespace kuv::ace
