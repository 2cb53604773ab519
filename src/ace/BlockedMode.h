#pragma once
// The modes of blocked (type 2) entries, as numbered in their mode instructions.

#include <cstdint>

namespace kuv::ace {

enum class BlockedMode : uint8_t { Lz77 = 0, Delta = 1, Exe = 2, Sound8 = 3, Sound16 = 4, Sound32A = 5, Sound32B = 6, Pic = 7 };

inline constexpr unsigned LastBlockedMode = 7;

inline bool IsSoundMode(BlockedMode mode) { return mode >= BlockedMode::Sound8 && mode <= BlockedMode::Sound32B; }

} // namespace kuv::ace
