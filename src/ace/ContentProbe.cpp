/*
 * Recognises uncompressed pictures from a file's first bytes and measures simple byte statistics.
 * ProbePicture tries the BMP parser, then the PNM one; each rejects layouts that
 * PicCoder::IsValidGeometry refuses and reports the pixel offset, row size, bytes per pixel and
 * row count. The entropy functions share one histogram helper, and no state survives a call.
 */
#include "ace/ContentProbe.h"

#include "ace/PicCoder.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace kuv::ace {

namespace {

uint32_t Le16(std::span<const uint8_t> b, size_t at) { return b[at] | uint32_t(b[at + 1]) << 8; }
uint32_t Le32(std::span<const uint8_t> b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

std::optional<PictureLayout> ProbeBmp(std::span<const uint8_t> b) {
    // 54 bytes is the 14-byte file header plus a 40-byte info header, which covers every field
    // read below (the last ends at offset 34).
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const uint32_t offset = Le32(b, 10);
    const uint32_t infoSize = Le32(b, 14);
    const auto width = static_cast<int32_t>(Le32(b, 18));
    const auto height = static_cast<int32_t>(Le32(b, 22));
    const uint32_t bits = Le16(b, 28);
    const uint32_t compression = Le32(b, 30);
    // A negative height marks top-down rows and is accepted; INT32_MIN is refused because std::abs
    // of it would overflow. The field at 26 is the plane count, which must be 1.
    if (infoSize < 40 || width <= 0 || height == 0 || height == INT32_MIN || Le16(b, 26) != 1) return std::nullopt;
    if ((bits != 24 && bits != 32) || compression != 0) return std::nullopt;
    // Rows are padded to a multiple of 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12,
    // so 9 pixel bytes and 3 padding bytes.
    const uint64_t rowBytes = (uint64_t(uint32_t(width)) * bits + 31) / 32 * 4;
    const uint32_t planes = bits / 8;
    if (!PicCoder::IsValidGeometry(rowBytes, planes)) return std::nullopt;
    return PictureLayout{offset, static_cast<uint32_t>(rowBytes), planes, static_cast<uint32_t>(std::abs(height))};
}

// "P6 <width> <height> <maxval>" and one whitespace byte, comments allowed between the fields.
std::optional<PictureLayout> ProbePnm(std::span<const uint8_t> b) {
    if (b.size() < 3 || b[0] != 'P' || (b[1] != '5' && b[1] != '6')) return std::nullopt;
    const uint32_t planes = b[1] == '6' ? 3 : 1;
    size_t at = 2;
    std::array<uint64_t, 3> fields{};
    for (uint64_t& field : fields) {
        while (at < b.size() && (std::isspace(b[at]) || b[at] == '#')) {
            if (b[at] == '#')
                while (at < b.size() && b[at] != '\n') ++at;
            else
                ++at;
        }
        // Each field must start with a digit; accumulation stops once a value reaches 2^30, so it
        // cannot overflow the 64-bit field.
        if (at >= b.size() || !std::isdigit(b[at])) return std::nullopt;
        while (at < b.size() && std::isdigit(b[at]) && field < (1u << 30)) field = field * 10 + (b[at++] - '0');
    }
    // Exactly one whitespace byte must follow maxval, and pixels start right after it; maxval
    // 1..255 means one byte per sample.
    if (at >= b.size() || !std::isspace(b[at]) || fields[2] == 0 || fields[2] > 255) return std::nullopt;
    // PNM rows have no padding: a P6 picture 640 wide has 1920 bytes per row.
    const uint64_t rowBytes = fields[0] * planes;
    if (!PicCoder::IsValidGeometry(rowBytes, planes) || fields[1] == 0 || fields[1] > UINT32_MAX) return std::nullopt;
    return PictureLayout{at + 1, static_cast<uint32_t>(rowBytes), planes, static_cast<uint32_t>(fields[1])};
}

double Entropy(const std::array<uint32_t, 256>& counts, size_t total) {
    // Avoids dividing by zero for empty input.
    if (total == 0) return 0;
    double bits = 0;
    for (uint32_t count : counts)
        if (count != 0) bits -= count * std::log2(double(count) / double(total));
    return bits / double(total);
}

} // namespace

std::optional<PictureLayout> ProbePicture(std::span<const uint8_t> start) {
    if (auto bmp = ProbeBmp(start)) return bmp;
    return ProbePnm(start);
}

double ByteEntropy(std::span<const uint8_t> bytes) {
    std::array<uint32_t, 256> counts{};
    for (uint8_t byte : bytes) ++counts[byte];
    return Entropy(counts, bytes.size());
}

double DifferenceEntropy(std::span<const uint8_t> bytes, unsigned distance) {
    std::array<uint32_t, 256> counts{};
    // Differences wrap modulo 256, so 3 after 250 counts as 9. Input no longer than `distance`
    // gives no pairs and an entropy of 0.
    for (size_t i = distance; i < bytes.size(); ++i) ++counts[static_cast<uint8_t>(bytes[i] - bytes[i - distance])];
    return Entropy(counts, bytes.size() > distance ? bytes.size() - distance : 0);
}

double BranchOpcodeShare(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return 0;
    size_t count = 0;
    // For example, 2 such bytes in 100 give 0.02.
    for (uint8_t byte : bytes) count += byte == 0xE8 || byte == 0xE9;
    return double(count) / double(bytes.size());
}

} // namespace kuv::ace
