#pragma once
// Writes the entries of an Archive into a destination directory, safely:
// - entry names are resolved within the name (ResolveEntryPath); one that would leave the
//   destination is refused with UnsafePath and the archive moves on to the next entry;
// - directories are walked and created one component at a time, never through a symbolic link;
// - a file is written under a temporary name beside its target and renamed into place only
//   after its CRC matched, so a cancel, a damaged entry, a full disk or a missing volume leaves
//   no partial file and an existing file is replaced only by a complete, verified one.
// On Windows the same holds with junctions and symbolic links in place of links, and names are
// refused that Windows would read as something else. The archive library itself does no disk writes.
// The steps on the file system are each system's (Destination.h); the order above is Extractor.cpp's.

#include "ace/Archive.h"

#include <memory>
#include <string>
#include <vector>

namespace kuv::ace {

class Destination;

class Extractor {
public:
    // Creates the destination (and its parents) when missing.
    static Result Open(const std::string& destination, std::unique_ptr<Extractor>& extractor);
    ~Extractor();
    Extractor(const Extractor&) = delete;
    Extractor& operator=(const Extractor&) = delete;

    // Extracts the archive's current entry (after a successful ReadHeader).
    Result Extract(Archive& archive);
    // Gives extracted directories their stored times (files written inside them changed them).
    void Finish();

    // Where the current entry goes, relative to the destination; for messages.
    const std::string& LastPath() const { return lastPath_; }

private:
    struct DirectoryTime {
        std::vector<std::string> components;
        uint32_t dosTime;
    };
    explicit Extractor(std::unique_ptr<Destination> destination);

    std::unique_ptr<Destination> destination_;
    std::string lastPath_;
    std::vector<DirectoryTime> directoryTimes_;
};

} // namespace kuv::ace
