#pragma once

#include "core/AceEngineLibrary.h"
#include "core/CancelRequest.h"
#include "core/InstallProgress.h"
#include "interfaces/UnACE.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class ExtractionMode { Visible, Quiet };

// How a run ended: every entry extracted, stopped by the user's cancel, or stopped by a failure
// (whose message was shown).
enum class RunOutcome { Succeeded, Cancelled, Failed };

// Extracts every entry of an ACE archive, volume after volume, into a directory through the engine's
// entry points. A visible run (the install) shows the current entry and volume, fills the two gauges,
// honours the Cancel button and reports its outcome; a quiet run (the setup package) reports only a
// failed open. It reads the cancel request once per data report, right after pumping messages.
//
// The engine's callbacks carry no context (the C interface of UnACE.h has no user pointer), so they
// reach the driver whose run is in progress through one pointer that the run sets and restores.
class ExtractionDriver {
public:
    ExtractionDriver(const AceEntryPoints& engine, InstallProgress& progress, CancelRequest& cancel);
    ExtractionDriver(const ExtractionDriver&) = delete;
    ExtractionDriver& operator=(const ExtractionDriver&) = delete;

    // The install: clears the cancel request, tells the progress that the install started and
    // extracts the archive into destination as a visible run. numberOfZips is the configuration's
    // volume count, as text; the total gauge moves only when it is a whole number of at least 1.
    RunOutcome Install(const std::string& archivePath, const std::string& destination, std::string_view numberOfZips);

    // Like Install, but each entry is decoded and checked (its CRC) by the engine, and nothing is written.
    RunOutcome Check(const std::string& archivePath, std::string_view numberOfZips);

    RunOutcome ExtractArchive(const std::string& archivePath, std::string destination, ExtractionMode mode,
                        std::string_view numberOfZips = {});

    // True while a run is in progress: the engine must not be unloaded then. A close during a run
    // cancels it, and the close sequence waits until Running() is false.
    bool Running() const { return running_ == this; }

    // The message tables; each ends with ReturnToStart, also when the code has no row.
    void ShowOpenError(std::int32_t code, const std::string& archivePath);
    void ShowProcessError(std::int32_t code);
    void ShowExtractionResult(std::int32_t code);

    // The engine's callbacks, registered for both modes. They act on the driver whose run is in progress.
    static std::int32_t ACE_CALL VolumeChangeProc(const char* name, std::int32_t mode);
    static std::int32_t ACE_CALL DataProcessedProc(const void* first, std::int32_t count);

    // Driver state, visible for tests.
    std::int32_t VolumeCount() const { return volumeCount_; }
    double FileProgressSum() const { return fileProgressSum_; }

private:
    class ActiveRun;
    static ExtractionDriver* running_; // the driver whose run is in progress

    std::int32_t OnVolumeChange(const char* name, std::int32_t mode);
    std::int32_t OnDataProcessed(std::int32_t count);
    void ShowTotalProgress();
    void ShowError(const std::string& text);

    AceEntryPoints engine_;
    InstallProgress& window_;
    CancelRequest& cancel_;
    std::optional<std::int32_t> volumeTotal_; // of the run in progress

    TAceHandle archiveHandle_ = 0;
    TAceOpenRecord openRecord_{};
    TAceEntryHeader entryHeader_{};
    std::int32_t volumeCount_ = 0;
    double fileProgressSum_ = 0;
    std::int32_t currentEntrySize_ = 0;
    std::int32_t headerStatus_ = 0;
    std::int32_t processStatus_ = 0;

    std::int32_t operation_ = ACE_OPERATION_EXTRACT;
};

// The text after the last path separator ('/' or '\').
std::string FileNamePart(const std::string& path);

// The message shown when the destination is empty; nothing is extracted then.
inline const std::string NoDestinationText = "Please choose a destination directory";

} // namespace core
