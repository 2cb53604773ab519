/*
 * Implements the four engine entry points over one file-static FakeEngine that the tests script
 * and inspect. Open records the path and the record it was given, and hands out a fixed handle
 * only when openStatus is 0. ReadHeader reports the entry at next, or endStatus once no entries
 * remain. ProcessFile consumes that entry, replaying its volume changes and data counts through
 * the callbacks saved from the last open record. Script() replaces the object, so no state carries
 * over from an earlier test.
 */
#include "FakeEngine.h"

namespace {

FakeEngine current;
// Close counts only this nonzero handle, so a close of the 0 returned by a failed open is not
// counted.
constexpr TAceHandle FakeHandle = 77;

TAceHandle ACE_CALL Open(TAceOpenRecord* record) {
    ++current.opens;
    current.openedPath = record->ArchivePath;
    record->OpenStatus = current.openStatus;
    // The record is copied after OpenStatus is set, so lastRecord holds the status and the
    // driver's callbacks that RunEntry calls later.
    current.lastRecord = *record;
    return current.openStatus == 0 ? FakeHandle : 0;
}

int32_t ACE_CALL Close(TAceHandle handle) {
    if (handle == FakeHandle) ++current.closes;
    return 0;
}

int32_t ACE_CALL ReadHeader(TAceHandle, TAceEntryHeader* header) {
    // ReadHeader does not advance next; only ProcessFile does, so repeated header reads report the
    // same entry.
    if (current.next >= current.entries.size()) return current.endStatus;
    const FakeEngine::Entry& entry = current.entries[current.next];
    entry.volume.copy(header->VolumeName, sizeof header->VolumeName);
    entry.name.copy(header->EntryName, sizeof header->EntryName);
    header->EntrySize = entry.size;
    return 0;
}

int32_t RunEntry(int32_t operation, const char* destination) {
    // at() throws std::out_of_range if ProcessFile is called after every entry has been used.
    const FakeEngine::Entry& entry = current.entries.at(current.next++);
    current.destinations.push_back(destination);
    // Any operation other than extract is answered with the wrong-constant code.
    if (operation != ACE_OPERATION_EXTRACT) return ACE_PROCESS_WRONG_CONSTANT;
    const TAceOpenRecord& record = current.lastRecord;
    for (const std::string& volume : entry.volumesBefore) {
        int32_t answer = record.VolumeProc(volume.c_str(), ACE_VOLUME_NEXT);
        current.callbackResults.push_back(answer);
        // A 0 answer ends the entry at once as cancelled, and no further callbacks are made.
        if (answer == 0) return ACE_PROCESS_CANCELLED;
    }
    for (int count : entry.chunks) {
        int32_t answer = record.DataProc(nullptr, count);
        current.callbackResults.push_back(answer);
        if (answer == 0) return ACE_PROCESS_CANCELLED;
    }
    if (!entry.missingVolume.empty()) {
        int32_t answer = record.VolumeProc(entry.missingVolume.c_str(), ACE_VOLUME_MISSING);
        current.callbackResults.push_back(answer);
        // A missing volume always ends the entry as cancelled, whatever the callback answered.
        return ACE_PROCESS_CANCELLED;
    }
    // Only a result of 0 counts the entry as extracted.
    if (entry.result == 0) current.extracted.push_back(entry.name);
    return entry.result;
}

int32_t ACE_CALL ProcessFile(TAceHandle, int32_t operation, const char* destination) {
    // The flag is set around the call so that tests can tell callbacks made inside ProcessFile
    // from window calls made outside it.
    current.insideProcessFile = true;
    const int32_t result = RunEntry(operation, destination);
    current.insideProcessFile = false;
    return result;
}

} // namespace

FakeEngine& FakeEngine::Script() {
    current = FakeEngine{};
    return current;
}

FakeEngine& FakeEngine::Current() { return current; }

core::AceEntryPoints FakeEngine::EntryPoints() { return {&Open, &Close, &ReadHeader, &ProcessFile}; }
