// The x86 CALL/JMP operand filter of the EXE mode of blocked (type 2) entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kuv::ace {

// Relative CALL (E8) and JMP (E9) targets are stored as absolute values (target + position of the
// opcode in the entry), which repeat far more often. The filter runs over the bytes of one LZ77 or
// EXE segment as they arrive: it only ever needs the next five bytes to decide, so it holds back at
// most four. At a segment end the bytes from the first E8/E9 after the last decision point stay
// pending for the next segment, exactly as the decoder of the format does it.
class ExeFilter {
public:
    enum class Direction { Decode, Encode };
    enum class Operands { None, Call16, Call32 };

    explicit ExeFilter(Direction direction) : direction_(direction) {}

    // Starts an LZ77 (Operands::None) or EXE segment after `entryBytesSoFar` bytes of the entry
    // were made by any mode; pending bytes of the previous segment lead it.
    void BeginSegment(Operands operands, uint64_t entryBytesSoFar);
    // Filters `bytes`, appending every byte whose value is final to `out`.
    void Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);
    // The same without copying the new bytes: Open appends the held bytes to `out` and returns
    // where they start; the caller appends the new bytes; Close filters everything from there in
    // place and takes the undecided tail back out of `out`.
    size_t Open(std::vector<uint8_t>& out);
    void Close(std::vector<uint8_t>& out, size_t start);
    // A mode instruction ends the segment: decides which held bytes become pending.
    void EndSegment(std::vector<uint8_t>& out);
    // The entry ends or a non-LZ77 segment follows: pending bytes leave unchanged.
    void Flush(std::vector<uint8_t>& out);

    size_t HeldCount() const { return heldCount_; }

private:
    void Emit(size_t count, std::vector<uint8_t>& out);
    // The operand at entry position `position` turned to or from its stored form.
    uint32_t Adjust(uint32_t operand, uint32_t position) const;

    Direction direction_;
    Operands operands_ = Operands::None;
    std::array<uint8_t, 8> held_{};
    size_t heldCount_ = 0;
    uint64_t position_ = 0;
};

} // namespace kuv::ace
