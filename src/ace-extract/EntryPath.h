#pragma once
// Turns an entry name from an archive (untrusted) into path components that stay inside the
// extraction directory. Resolution works on the name alone, never on the file system.

#include "ace/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace kuv::ace {

// Both `\` and `/` separate; the name ends at a NUL; a drive prefix ("C:"), leading separators
// and `.` components are dropped; `..` removes the previous component. A `..` that would climb
// above the extraction directory makes the entry UnsafePath. An empty result is allowed (the
// extraction directory itself); callers decide what it means for a file.
// Under NameRule::PlainWindowsName (extracting on Windows) a component that is not a plain Windows
// name is refused as UnsafePath too.
enum class NameRule { Any, PlainWindowsName };
Result ResolveEntryPath(std::string_view name, std::vector<std::string>& components, NameRule rule = NameRule::Any);

// True when Windows takes the component as written: no reserved character (< > : " | ? * or a
// control character; a colon would name a stream of another file), no trailing dot or space
// (Windows drops them, so "..." and ". ." would alias), and no device name (CON, NUL, COM1,
// LPT1, ..., with or without an extension).
bool IsPlainWindowsName(std::string_view component);

// The components joined with `/`, for messages and listings.
std::string JoinPath(const std::vector<std::string>& components);

} // namespace kuv::ace
