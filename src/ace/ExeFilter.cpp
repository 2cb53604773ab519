#include "ace/ExeFilter.h"

namespace ace {

namespace {
constexpr uint8_t kCall = 0xE8;
constexpr uint8_t kJump = 0xE9;
constexpr size_t kWindow = 5; // an opcode and its longest operand
} // namespace

void ExeFilter::BeginSegment(Operands operands) { FOperands = operands; }

uint32_t ExeFilter::Adjust(uint32_t operand) const {
    const auto position = static_cast<uint32_t>(FPosition);
    return FDirection == Direction::Decode ? operand - position : operand + position;
}

void ExeFilter::Emit(size_t count, std::vector<uint8_t>& out) {
    out.insert(out.end(), FHeld.begin(), FHeld.begin() + static_cast<std::ptrdiff_t>(count));
    for (size_t i = count; i < FHeldCount; ++i) FHeld[i - count] = FHeld[i];
    FHeldCount -= count;
    FPosition += count;
}

void ExeFilter::ProcessHeld(std::vector<uint8_t>& out) {
    while (FHeldCount >= kWindow) {
        const uint8_t opcode = FHeld[0];
        if (opcode == kCall && FOperands == Operands::Call32) {
            uint32_t value = uint32_t(FHeld[1]) | uint32_t(FHeld[2]) << 8 | uint32_t(FHeld[3]) << 16 |
                             uint32_t(FHeld[4]) << 24;
            value = Adjust(value);
            for (size_t k = 0; k < 4; ++k) FHeld[1 + k] = static_cast<uint8_t>(value >> (8 * k));
            Emit(5, out);
        } else if (opcode == kCall || opcode == kJump) {
            auto value = static_cast<uint16_t>(Adjust(uint32_t(FHeld[1]) | uint32_t(FHeld[2]) << 8));
            FHeld[1] = static_cast<uint8_t>(value);
            FHeld[2] = static_cast<uint8_t>(value >> 8);
            Emit(3, out);
        } else {
            Emit(1, out);
        }
    }
}

void ExeFilter::Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    if (FOperands == Operands::None) {
        Emit(FHeldCount, out);
        out.insert(out.end(), bytes.begin(), bytes.end());
        FPosition += bytes.size();
        return;
    }
    for (uint8_t byte : bytes) {
        FHeld[FHeldCount++] = byte;
        ProcessHeld(out);
    }
}

void ExeFilter::EndSegment(std::vector<uint8_t>& out) {
    if (FOperands == Operands::None) {
        Emit(FHeldCount, out);
        return;
    }
    // FHeld[0] is where the decision loop stopped; it leaves unchanged, and so does everything up to
    // the first later opcode byte.
    size_t keep = FHeldCount;
    for (size_t t = 1; t < FHeldCount; ++t) {
        if (FHeld[t] == kCall || FHeld[t] == kJump) {
            keep = t;
            break;
        }
    }
    Emit(keep, out);
}

void ExeFilter::Flush(std::vector<uint8_t>& out) { Emit(FHeldCount, out); }

} // namespace ace
