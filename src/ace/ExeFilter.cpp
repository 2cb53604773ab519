#include "ace/ExeFilter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kuv::ace {

namespace {
constexpr uint8_t Call = 0xE8;
constexpr uint8_t Jump = 0xE9;
constexpr size_t DecisionBytes = 5; // an opcode and its longest operand

// The first position in [at, end) that holds E8 or E9, or `end`. Opcodes are a few per hundred
// bytes of machine code, so many bytes are tested at once: E8 and E9 differ only in the lowest
// bit, which is cleared before the comparison.
size_t FindOpcode(const uint8_t* data, size_t at, size_t end) {
#if defined(__SSE2__)
    const __m128i lowBitCleared = _mm_set1_epi8(static_cast<char>(0xFE));
    const __m128i call = _mm_set1_epi8(static_cast<char>(Call));
    for (; at + 16 <= end; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const auto hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, lowBitCleared), call)));
        if (hits != 0) return at + static_cast<size_t>(std::countr_zero(hits));
    }
#endif
    // Eight bytes in a word: with the low bits cleared and E8 taken away, a zero byte is an opcode.
    static_assert(std::endian::native == std::endian::little, "the first byte must load lowest");
    constexpr uint64_t Ones = 0x0101010101010101;
    constexpr uint64_t Highs = 0x8080808080808080;
    for (; at + 8 <= end; at += 8) {
        uint64_t word;
        std::memcpy(&word, data + at, 8);
        const uint64_t x = (word & ~Ones) ^ (Ones * Call);
        const uint64_t zeroBytes = (x - Ones) & ~x & Highs;
        // The lowest flagged byte is exact (borrows only run upwards).
        if (zeroBytes != 0) return at + std::countr_zero(zeroBytes) / 8;
    }
    while (at < end && (data[at] & 0xFE) != Call) ++at;
    return at;
}
} // namespace

void ExeFilter::BeginSegment(Operands operands, uint64_t entryBytesSoFar) {
    operands_ = operands;
    // Held bytes were made before everything since, so their position stays theirs.
    if (heldCount_ == 0) position_ = entryBytesSoFar;
}

uint32_t ExeFilter::Adjust(uint32_t operand, uint32_t position) const {
    return direction_ == Direction::Decode ? operand - position : operand + position;
}

void ExeFilter::Emit(size_t count, std::vector<uint8_t>& out) {
    out.insert(out.end(), held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
    for (size_t i = count; i < heldCount_; ++i) held_[i - count] = held_[i];
    heldCount_ -= count;
    position_ += count;
}

void ExeFilter::Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    const size_t start = Open(out);
    out.insert(out.end(), bytes.begin(), bytes.end());
    Close(out, start);
}

size_t ExeFilter::Open(std::vector<uint8_t>& out) {
    const size_t start = out.size();
    out.insert(out.end(), held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(heldCount_));
    heldCount_ = 0;
    return start;
}

void ExeFilter::Close(std::vector<uint8_t>& out, size_t start) {
    uint8_t* const data = out.data() + start;
    const size_t total = out.size() - start;
    if (operands_ == Operands::None) {
        position_ += total;
        return;
    }
    // Every decision needs the five bytes from its position, so the last four (or fewer) bytes
    // are held back.
    size_t at = 0;
    while (at + DecisionBytes <= total) {
        at = FindOpcode(data, at, total - DecisionBytes + 1);
        if (at + DecisionBytes > total) break;
        const uint8_t opcode = data[at];
        const uint32_t position = static_cast<uint32_t>(position_ + at);
        if (opcode == Call && operands_ == Operands::Call32) {
            uint32_t value = uint32_t(data[at + 1]) | uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]) << 16 |
                             uint32_t(data[at + 4]) << 24;
            value = Adjust(value, position);
            for (size_t k = 0; k < 4; ++k) data[at + 1 + k] = static_cast<uint8_t>(value >> (8 * k));
            at += 5;
        } else {
            const uint32_t operand = uint32_t(data[at + 1]) | uint32_t(data[at + 2]) << 8;
            const auto value = static_cast<uint16_t>(Adjust(operand, position));
            data[at + 1] = static_cast<uint8_t>(value);
            data[at + 2] = static_cast<uint8_t>(value >> 8);
            at += 3;
        }
    }
    heldCount_ = total - at;
    std::copy(data + at, data + total, held_.begin());
    out.resize(start + at);
    position_ += at;
}

void ExeFilter::EndSegment(std::vector<uint8_t>& out) {
    if (operands_ == Operands::None) {
        Emit(heldCount_, out);
        return;
    }
    // held_[0] is where the decision loop stopped; it leaves unchanged, and so does everything up to
    // the first later opcode byte.
    size_t keep = heldCount_;
    for (size_t t = 1; t < heldCount_; ++t) {
        if (held_[t] == Call || held_[t] == Jump) {
            keep = t;
            break;
        }
    }
    Emit(keep, out);
}

void ExeFilter::Flush(std::vector<uint8_t>& out) { Emit(heldCount_, out); }

} // namespace kuv::ace
