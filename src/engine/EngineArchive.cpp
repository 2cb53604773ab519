/*
 * Adapts the archive library's reader and extractor to the engine's C interface. ReadHeader fills
 * the fixed header for the next entry and remembers that entry's size. ProcessFile then tests or
 * extracts the entry, while the library calls back into OnData, OnNextVolume and OnMissingVolume.
 * These forward to the caller's callbacks, pace data reports, and record whether the caller
 * stopped at a missing volume, so that the codes map to a cancel.
 */
#include "engine/EngineArchive.h"

#include "engine/StatusCodes.h"

#include <algorithm>
#include <climits>

namespace engine {

using kuv::ace::ErrorCode;
using kuv::ace::Verdict;

namespace {

// Copies text into a fixed name field: zero-terminated when it fits, cut at the field's end otherwise.
void CopyName(const std::string& text, char (&field)[ACE_NAME_SIZE]) {
    // Filling the field with zeros first is what ends names shorter than the field, since copy
    // writes no terminator.
    std::fill(std::begin(field), std::end(field), '\0');
    text.copy(field, sizeof field);
}

} // namespace

std::unique_ptr<EngineArchive> EngineArchive::Open(TAceOpenRecord& record) {
    if (record.OpenMode != ACE_OPEN_MODE_EXTRACT || record.ArchivePath == nullptr) {
        record.OpenStatus = ACE_OPEN_WRONG_CONSTANT;
        return nullptr;
    }
    // The object must exist before the library opens the archive so the reader can take it as its
    // events; the constructor is private, hence new.
    std::unique_ptr<EngineArchive> opened(new EngineArchive(record.VolumeProc, record.DataProc));
    kuv::ace::Result result = kuv::ace::Archive::Open(record.ArchivePath, opened->reader_, opened.get());
    record.OpenStatus = OpenStatusFor(result.code);
    if (!result.Ok()) return nullptr;
    return opened;
}

EngineArchive::~EngineArchive() {
    if (extractor_) extractor_->Finish();
}

std::int32_t EngineArchive::ReadHeader(TAceEntryHeader& header) {
    kuv::ace::EntryInfo entry;
    kuv::ace::Result result = reader_->ReadHeader(entry);
    header = TAceEntryHeader{};
    // This is cleared before any failure, so a ProcessFile after a failed read starts the pacer
    // with size 0.
    headerEntrySize_ = 0;
    if (!result.Ok()) return HeaderCodeFor(result.code, stoppedByCaller_);
    headerEntrySize_ = entry.size;
    CopyName(entry.volumePath, header.VolumeName);
    CopyName(entry.name, header.EntryName);
    // Sizes beyond the 32-bit field are reported as its largest value.
    header.EntrySize = static_cast<std::int32_t>(std::min<std::uint64_t>(entry.size, INT32_MAX));
    return ACE_PROCESS_OK;
}

std::int32_t EngineArchive::ProcessFile(std::int32_t operation, const char* destination) {
    if (operation == ACE_OPERATION_TEST) {
        dataReports_.StartEntry(headerEntrySize_);
        return ProcessCodeFor(reader_->Test().code, stoppedByCaller_);
    }
    if (operation != ACE_OPERATION_EXTRACT || destination == nullptr || *destination == '\0')
        return ACE_PROCESS_WRONG_CONSTANT;
    // The same destination reuses the open extractor, while a new destination finishes the old
    // extractor first.
    if (!extractor_ || extractorDestination_ != destination) {
        if (extractor_) extractor_->Finish();
        extractor_.reset();
        kuv::ace::Result opened = kuv::ace::Extractor::Open(destination, extractor_);
        // The answer is false because failing to open the destination never comes from the
        // caller's volume answer.
        if (!opened.Ok()) return ProcessCodeFor(opened.code, false);
        extractorDestination_ = destination;
    }
    dataReports_.StartEntry(headerEntrySize_);
    kuv::ace::Result result = extractor_->Extract(*reader_);
    return ProcessCodeFor(result.code, stoppedByCaller_);
}

Verdict EngineArchive::OnData(std::span<const uint8_t> bytes) {
    if (dataProc_ == nullptr) return Verdict::Continue;
    // Reported in pieces that fit the callback's 32-bit count.
    for (std::uint64_t due = dataReports_.Take(bytes.size()); due > 0;) {
        const auto count = static_cast<std::int32_t>(std::min<std::uint64_t>(due, INT32_MAX));
        const std::int32_t answer = dataProc_(bytes.data(), count);
        // Called only after the callback returns, so the time spent inside it is not counted
        // toward the pacer's interval.
        dataReports_.Reported();
        if (answer == 0) return Verdict::Stop;
        due -= static_cast<std::uint64_t>(count);
    }
    return Verdict::Continue;
}

Verdict EngineArchive::OnNextVolume(const std::string& path) {
    // The pacer is told even when there is no callback, so the first piece after the change is
    // reported at once.
    dataReports_.VolumeChanged();
    if (volumeProc_ == nullptr) return Verdict::Continue;
    return volumeProc_(path.c_str(), ACE_VOLUME_NEXT) == 0 ? Verdict::Stop : Verdict::Continue;
}

Verdict EngineArchive::OnMissingVolume(std::string& path) {
    // Having no callback counts as declining: the work stops, and the later codes map to
    // cancelled.
    if (volumeProc_ == nullptr || volumeProc_(path.c_str(), ACE_VOLUME_MISSING) == 0) {
        stoppedByCaller_ = true;
        return Verdict::Stop;
    }
    return Verdict::Continue;
}

} // namespace engine
