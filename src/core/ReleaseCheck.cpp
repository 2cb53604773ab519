/*
 * Checks a release before anything is extracted by walking only its block headers through
 * kuv::ace::Archive. ScanRelease records each entry's name and size and each volume visited, then
 * sorts the way the walk ended into a Finding. SpaceNeeded, RefusalText and NotEnoughSpaceText
 * turn that ReleaseScan into a disk-space figure and box texts. The refusals reuse the
 * MessageTables texts, so the user sees the words an install would otherwise end in.
 */
#include "core/ReleaseCheck.h"

#include "ace/Archive.h"
#include "core/MessageTables.h"
#include "interfaces/UnACE.h"

#include <memory>

namespace core {

namespace {

// Directory entries and the last partial block of each file.
constexpr std::uint64_t MarginPerEntry = 4096;
constexpr std::uint64_t Mebibyte = 1024 * 1024;

// Remembers each volume the reader goes on with (one call may cross several), and the one it could
// not find.
class VolumeEvents : public kuv::ace::ArchiveEvents {
public:
    explicit VolumeEvents(std::vector<std::string>& volumes) : volumes_(volumes) {}
    // The path is recorded before the reader has opened that volume, and Continue lets it go on
    // into the volume.
    kuv::ace::Verdict OnNextVolume(const std::string& path) override {
        volumes_.push_back(path);
        return kuv::ace::Verdict::Continue;
    }
    // If the missing path was just pushed by OnNextVolume it is popped again, so volumes lists
    // only the volumes that were actually read. Returning Stop ends the walk with a non-OK result.
    kuv::ace::Verdict OnMissingVolume(std::string& path) override {
        missing = path;
        if (!volumes_.empty() && volumes_.back() == path) volumes_.pop_back();
        return kuv::ace::Verdict::Stop;
    }
    std::optional<std::string> missing;

private:
    std::vector<std::string>& volumes_;
};

} // namespace

ReleaseScan ScanRelease(const std::string& archivePath) {
    using kuv::ace::ErrorCode;
    ReleaseScan scan;
    // The events object writes straight into scan.volumes through a reference, so the scan must be
    // declared first.
    VolumeEvents events(scan.volumes);
    std::unique_ptr<kuv::ace::Archive> archive;
    if (!kuv::ace::Archive::Open(archivePath, archive, &events).Ok()) {
        scan.finding = ReleaseScan::Finding::Unreadable;
        scan.volume = archivePath;
        return scan;
    }
    // The events object only sees the volumes after the first, so the first one is put in front
    // here.
    scan.volumes.insert(scan.volumes.begin(), archivePath);
    kuv::ace::EntryInfo entry;
    kuv::ace::Result result;
    while (true) {
        result = archive->ReadHeader(entry);
        // The loop stops at the first non-OK result, whether it comes from the header read or from
        // the skip. That last result decides the finding.
        if (!result.Ok()) break;
        scan.entries.push_back({entry.name, entry.size});
        // Passing over reads the entry's remaining part headers in the next volumes, not its data.
        result = archive->Skip(kuv::ace::SkipMode::PassOver);
        if (!result.Ok()) break;
    }
    // Reaching the end of the archive is the normal ending, and the finding stays Complete.
    if (result.code == ErrorCode::EndOfArchive) return scan;
    // The missing volume is tested before damage, because stopping in OnMissingVolume also leaves
    // a non-OK result.
    if (events.missing) {
        scan.finding = ReleaseScan::Finding::MissingVolume;
        scan.volume = *events.missing;
        scan.detail = "the volume " + *events.missing + " is not there";
        return scan;
    }
    scan.finding = ReleaseScan::Finding::DamagedVolume;
    scan.volume = archive->VolumePath();
    // This flag picks "Read error" over "CRC error" in RefusalText.
    scan.readError = result.code == ErrorCode::ReadError;
    scan.detail = result.message;
    return scan;
}

std::uint64_t SpaceNeeded(const std::vector<ReleaseEntry>& entries) {
    std::uint64_t needed = 0;
    // For example, entries of 10000 and 0 bytes need 10000+4096+0+4096 = 18192 bytes.
    for (const ReleaseEntry& entry : entries) needed += entry.size + MarginPerEntry;
    return needed;
}

std::optional<std::string> RefusalText(const ReleaseScan& scan) {
    switch (scan.finding) {
    case ReleaseScan::Finding::Complete:
    // An unreadable release is not refused here, so the engine's own open reports it with its
    // OpenErrorText.
    case ReleaseScan::Finding::Unreadable: return std::nullopt;
    case ReleaseScan::Finding::MissingVolume: return MissingVolumeText(scan.volume);
    case ReleaseScan::Finding::DamagedVolume:
        return ProcessErrorText(scan.readError ? ACE_PROCESS_READ_ERROR : ACE_PROCESS_CRC_ERROR);
    }
    return std::nullopt;
}

std::string NotEnoughSpaceText(const std::string& directory, std::uint64_t needed, std::uint64_t free) {
    // Need is rounded up and free space down, so 1 MiB plus 1 byte needed shows "2 MB" and 1.9 MiB
    // free shows "1 MB". The text never understates the need or overstates the free space.
    const std::uint64_t neededMb = (needed + Mebibyte - 1) / Mebibyte;
    const std::uint64_t freeMb = free / Mebibyte;
    return "Not enough free disk space in " + directory + ": " + std::to_string(neededMb) + " MB needed, " +
           std::to_string(freeMb) + " MB free.";
}

} // namespace core
