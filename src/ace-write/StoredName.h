#pragma once

#include "ace/Result.h"

#include <string>

namespace kuv::ace {

// The entry name as stored: `/` turned into `\`. Fails with BadUsage for names an extractor
// would have to alter: empty, absolute, with a drive, `.` or `..` components, empty components,
// NUL bytes, or too long for a header.
Result StoredName(const std::string& name, std::string& stored);

} // namespace kuv::ace
