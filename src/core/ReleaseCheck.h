#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// An entry of the release as its headers give it.
struct ReleaseEntry {
    std::string name; // as stored
    std::uint64_t size = 0;
};

// What reading the headers of every volume of a release found, before anything is extracted.
struct ReleaseScan {
    enum class Finding {
        Complete,      // every volume is there with the size its headers imply
        MissingVolume, // volume is not there
        DamagedVolume, // volume is shorter than its headers imply, or its headers are damaged
        Unreadable,    // the first volume does not open as an archive: the engine's open reports it
    };
    Finding finding = Finding::Complete;
    std::string volume; // the volume the finding is about (as the engine names it)
    std::string detail; // what is wrong with it, naming the file
    bool readError = false; // DamagedVolume because a read failed, rather than damage
    std::vector<ReleaseEntry> entries;
    std::vector<std::string> volumes; // every volume read, in order
};

// Reads the block headers of every volume of the archive whose first volume is archivePath, following
// split entries into the next volumes as the engine does, without decoding anything.
ReleaseScan ScanRelease(const std::string& archivePath);

// The sum of the entries' sizes with a margin for the directory blocks each entry may take.
std::uint64_t SpaceNeeded(const std::vector<ReleaseEntry>& entries);

// Refusals before the first byte, each with the box text the install would otherwise end in; empty
// when the release may be installed. A scan that is not Complete is refused with the message the
// engine's code for it selects (the missing-volume box, or "CRC error" / "Read error" for a damaged
// volume); an Unreadable one is left to the engine's open.
std::optional<std::string> RefusalText(const ReleaseScan& scan);

// "Not enough free disk space in DIR: N MB needed, M MB free." (N rounded up, M down, in MiB).
std::string NotEnoughSpaceText(const std::string& directory, std::uint64_t needed, std::uint64_t free);

} // namespace core
