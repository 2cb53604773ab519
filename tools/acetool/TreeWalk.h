#pragma once

#include "ace-write/ArchiveWriter.h"

#include <filesystem>
#include <string>

namespace kuv::acetool {

// Adds a directory from disk and everything below it to `writer`: each directory before its
// contents, names in sorted order, linked directories not followed, and the volumes of the archive
// whose first volume is `archivePath` left out. An empty name adds only what the directory holds,
// named from it.
ace::Result AddTree(ace::ArchiveWriter& writer, const std::filesystem::path& archivePath,
                    const std::filesystem::path& source, const std::string& name);

} // namespace kuv::acetool
