/*
 * Extracts one archive entry at a time through a Destination. The entry name is resolved with the
 * destination's name rule, and folders are walked component by component. A file's data goes into
 * a TemporaryFile, which is put in place only after the archive reports success. Directory times
 * are queued during extraction and applied by Finish.
 */
#include "ace-extract/Extractor.h"

#include "ace-extract/Destination.h"
#include "ace-extract/EntryPath.h"

#include <utility>

namespace kuv::ace {

Extractor::Extractor(std::unique_ptr<Destination> destination) : destination_(std::move(destination)) {}

Extractor::~Extractor() = default;

Result Extractor::Open(const std::string& destination, std::unique_ptr<Extractor>& extractor) {
    std::unique_ptr<Destination> opened;
    Result result = Destination::Open(destination, opened);
    if (!result.Ok()) return result;
    extractor.reset(new Extractor(std::move(opened)));
    return Result::Success();
}

Result Extractor::Extract(Archive& archive) {
    const EntryInfo& entry = archive.Entry();
    std::vector<std::string> components;
    Result resolved = ResolveEntryPath(entry.name, components, destination_->Names());
    // lastPath_ is set before the check, so a refused name shows the components resolved up to the
    // refusal.
    lastPath_ = JoinPath(components);
    if (!resolved.Ok()) return resolved;

    std::unique_ptr<DestinationFolder> folder;
    if (entry.IsDirectory()) {
        Result walked = destination_->Walk(components, components.size(), true, folder);
        if (!walked.Ok()) return walked;
        // The destination itself (no components) is given no stored time.
        if (!components.empty()) directoryTimes_.push_back({components, entry.dosTime});
        return archive.Extract(nullptr);
    }
    if (components.empty())
        return Result::Error(ErrorCode::UnsafePath, "refused " + entry.name + ": nothing of the name is left");

    Result walked = destination_->Walk(components, components.size() - 1, true, folder);
    if (!walked.Ok()) return walked;
    // file is declared after folder, so it is destroyed first. The temporary file borrows the
    // folder's handle and, unless placed, removes itself through it.
    std::unique_ptr<TemporaryFile> file;
    Result created = folder->CreateTemporaryFile(lastPath_, entry.dosTime,
                                                 (entry.attributes & ReadOnlyAttribute) != 0, file);
    if (!created.Ok()) return created;
    Result result = archive.Extract(file.get());
    if (result.Ok()) result = file->PutInPlace(components.back());
    return result;
}

void Extractor::Finish() {
    // Deepest first, so setting a parent's time is not undone by touching a child.
    for (auto it = directoryTimes_.rbegin(); it != directoryTimes_.rend(); ++it) {
        std::unique_ptr<DestinationFolder> folder;
        // Walked without create, so a folder that is gone or was replaced since is skipped
        // silently.
        if (destination_->Walk(it->components, it->components.size(), false, folder).Ok())
            folder->SetTime(it->dosTime);
    }
    directoryTimes_.clear();
}

} // namespace kuv::ace
