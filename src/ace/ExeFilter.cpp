#include "ace/ExeFilter.h"

namespace kuv::ace {

namespace {
constexpr uint8_t Call = 0xE8;
constexpr uint8_t Jump = 0xE9;
constexpr size_t DecisionBytes = 5; // an opcode and its longest operand
} // namespace

void ExeFilter::BeginSegment(Operands operands, uint64_t entryBytesSoFar) {
    operands_ = operands;
    // Held bytes were made before everything since, so their position stays theirs.
    if (heldCount_ == 0) position_ = entryBytesSoFar;
}

uint32_t ExeFilter::Adjust(uint32_t operand) const {
    const auto position = static_cast<uint32_t>(position_);
    return direction_ == Direction::Decode ? operand - position : operand + position;
}

void ExeFilter::Emit(size_t count, std::vector<uint8_t>& out) {
    out.insert(out.end(), held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
    for (size_t i = count; i < heldCount_; ++i) held_[i - count] = held_[i];
    heldCount_ -= count;
    position_ += count;
}

void ExeFilter::ProcessHeld(std::vector<uint8_t>& out) {
    while (heldCount_ >= DecisionBytes) {
        const uint8_t opcode = held_[0];
        if (opcode == Call && operands_ == Operands::Call32) {
            uint32_t value = uint32_t(held_[1]) | uint32_t(held_[2]) << 8 | uint32_t(held_[3]) << 16 |
                             uint32_t(held_[4]) << 24;
            value = Adjust(value);
            for (size_t k = 0; k < 4; ++k) held_[1 + k] = static_cast<uint8_t>(value >> (8 * k));
            Emit(5, out);
        } else if (opcode == Call || opcode == Jump) {
            auto value = static_cast<uint16_t>(Adjust(uint32_t(held_[1]) | uint32_t(held_[2]) << 8));
            held_[1] = static_cast<uint8_t>(value);
            held_[2] = static_cast<uint8_t>(value >> 8);
            Emit(3, out);
        } else {
            Emit(1, out);
        }
    }
}

void ExeFilter::Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    if (operands_ == Operands::None) {
        Emit(heldCount_, out);
        out.insert(out.end(), bytes.begin(), bytes.end());
        position_ += bytes.size();
        return;
    }
    for (uint8_t byte : bytes) {
        held_[heldCount_++] = byte;
        ProcessHeld(out);
    }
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
