#pragma once
// The file-system steps an extraction takes inside its destination, one implementation per system
// (posix/Destination.cpp, win32/Destination.cpp). Extractor.cpp puts them in order. Every folder is
// reached from the destination one component at a time and never through a link.

#include "ace-extract/EntryPath.h"
#include "ace/Archive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kuv::ace {

// A file written under a temporary name in its folder. Unless PutInPlace succeeded, it is removed
// when destroyed, so a failed entry leaves nothing behind.
class TemporaryFile : public DataSink {
public:
    // Gives the complete file its stored time (and read-only mode when asked), closes it and renames
    // it over `name` in the same folder, replacing a file there.
    virtual Result PutInPlace(const std::string& name) = 0;
};

// A folder below the destination, held open while it lives: on Windows, it and every folder above
// it cannot be renamed or replaced by a link meanwhile.
class DestinationFolder {
public:
    virtual ~DestinationFolder() = default;
    // `shownPath` names the entry in messages; `dosTime` and `readOnly` are given to the file when it
    // is put in place.
    virtual Result CreateTemporaryFile(const std::string& shownPath, uint32_t dosTime, bool readOnly,
                                       std::unique_ptr<TemporaryFile>& file) = 0;
    virtual void SetTime(uint32_t dosTime) = 0;
};

class Destination {
public:
    // Creates the destination (and its parents) when missing: its path is the caller's choice, not
    // archive data.
    static Result Open(const std::string& path, std::unique_ptr<Destination>& destination);
    virtual ~Destination() = default;

    // What the system asks of every component of an entry's name besides staying inside.
    virtual NameRule Names() const = 0;

    // The folder `count` components below the destination, each created when missing and `create`
    // is set. A component that is a link or not a folder is refused as UnsafePath.
    virtual Result Walk(const std::vector<std::string>& components, size_t count, bool create,
                        std::unique_ptr<DestinationFolder>& folder) = 0;
};

} // namespace kuv::ace
