/*
 * Decodes the main, file and generic block headers from little-endian byte fields. FieldReader
 * walks each header in format order and throws DamagedHeader as soon as a field would run past the
 * header's end. Flag bits decide which optional fields are present: the data-area size, the AV
 * string, the comment and the NT security data. Names are cut at their first NUL, and comments are
 * kept packed.
 */
#include "ace/BlockHeaders.h"

#include "ace/Result.h"

#include <algorithm>
#include <cstring>

namespace kuv::ace {
namespace {

constexpr char Signature[] = "**ACE**";
constexpr size_t SignatureSize = 7;

// Reads little-endian fields from a header, failing when a field runs past its end. Offsets are
// counted from HEAD_TYPE, i.e. four less than the block offsets of the format tables.
class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint64_t Number(size_t width) {
        Need(width);
        uint64_t value = 0;
        // For example, the bytes 0x34 0x12 read with width 2 give 0x1234.
        for (size_t i = 0; i < width; ++i) value |= uint64_t{bytes_[position_ + i]} << (8 * i);
        position_ += width;
        return value;
    }
    uint8_t U8() { return static_cast<uint8_t>(Number(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
    std::span<const uint8_t> Bytes(size_t count) {
        Need(count);
        auto field = bytes_.subspan(position_, count);
        position_ += count;
        return field;
    }
    void SkipBytes(size_t count) { Bytes(count); }
    size_t Remaining() const { return bytes_.size() - position_; }

private:
    void Need(size_t count) const {
        // Compares the count with the bytes left rather than adding it to position_, so a huge
        // count cannot wrap around and pass the check.
        if (count > bytes_.size() - position_)
            Fail(ErrorCode::DamagedHeader, "header field runs past the header");
    }
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

} // namespace

BlockHeader ParseBlockHeader(std::span<const uint8_t> header) {
    FieldReader fields(header);
    BlockHeader block;
    block.type = fields.U8();
    block.flags = fields.U16();
    if (block.flags & block_flag::AddSize) {
        // 64-bit sizes exist only for the block types that define them.
        const bool wide = (block.flags & block_flag::Sizes64) && block.type >= block_type::File64;
        block.addSize = fields.Number(wide ? 8 : 4);
    }
    return block;
}

MainHeader ParseMainHeader(std::span<const uint8_t> header) {
    FieldReader fields(header);
    if (fields.U8() != block_type::Main) Fail(ErrorCode::DamagedHeader, "main header expected");
    MainHeader main;
    main.flags = fields.U16();
    if (main.flags & block_flag::AddSize) Fail(ErrorCode::DamagedHeader, "main header with a data area");
    if (std::memcmp(fields.Bytes(SignatureSize).data(), Signature, SignatureSize) != 0)
        Fail(ErrorCode::DamagedHeader, "main header without signature");
    main.versionToExtract = fields.U8();
    main.versionCreated = fields.U8();
    main.hostOs = fields.U8();
    main.volumeNumber = fields.U8();
    main.timeCreated = fields.U32();
    // The eight bytes between the creation time and AV_SIZE are not kept.
    fields.SkipBytes(8);
    // A header that ends before AV_SIZE has neither an AV string nor a comment.
    if (fields.Remaining() == 0) return main;
    // The AV string's length is a one-byte prefix, so it holds at most 255 bytes.
    const auto avString = fields.Bytes(fields.U8());
    main.avString.assign(avString.begin(), avString.end());
    if (main.flags & block_flag::Comment) {
        main.commentSize = fields.U16();
        const auto comment = fields.Bytes(main.commentSize);
        main.comment.assign(comment.begin(), comment.end());
    }
    return main;
}

FileHeader ParseFileHeader(std::span<const uint8_t> header) {
    FieldReader fields(header);
    const uint8_t type = fields.U8();
    FileHeader file;
    file.flags = fields.U16();
    const bool wide = type == block_type::File64;
    if (type != block_type::File32 && type != block_type::File64)
        Fail(ErrorCode::DamagedHeader, "file header expected");
    // The block type and the Sizes64 flag must agree, so that the packed and original sizes below
    // are read with one consistent width.
    if (wide != ((file.flags & block_flag::Sizes64) != 0))
        Fail(ErrorCode::DamagedHeader, "file header size width does not match its type");
    if (!(file.flags & block_flag::AddSize))
        Fail(ErrorCode::DamagedHeader, "file header without packed size");
    file.packedSize = fields.Number(wide ? 8 : 4);
    file.originalSize = fields.Number(wide ? 8 : 4);
    file.dosTime = fields.U32();
    file.attributes = fields.U32();
    file.crc32 = fields.U32();
    file.compressionType = fields.U8();
    file.compressionQuality = fields.U8();
    file.compressionParams = fields.U16();
    fields.SkipBytes(2);
    // The name's length is a two-byte prefix.
    const auto name = fields.Bytes(fields.U16());
    // A name without a NUL keeps all of its bytes.
    const auto end = std::find(name.begin(), name.end(), uint8_t{0});
    file.name.assign(name.begin(), end);
    if (file.flags & block_flag::Comment) {
        file.commentSize = fields.U16();
        const auto comment = fields.Bytes(file.commentSize);
        file.comment.assign(comment.begin(), comment.end());
    }
    // The NT security data is bounds-checked and skipped, not kept; it follows the comment.
    if (file.flags & file_flag::NtSecurity) fields.SkipBytes(fields.U16());
    // Any bytes left after the last known field are ignored.
    return file;
}

} // namespace kuv::ace
