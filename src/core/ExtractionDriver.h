#pragma once

#include "core/AceEngineLibrary.h"
#include "core/ExtractionWindow.h"
#include "interfaces/UnACE.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class ExtractionMode { Visible, Quiet };

// Extracts every entry of an ACE archive, volume after volume, into a directory through the engine's
// entry points. A visible run (the install) shows the current entry and volume, fills the two gauges,
// honours the Cancel button and reports its outcome; a quiet run (the setup package) reports only a
// failed open. The engine's callbacks carry no context, so one driver at a time is the active one
// while a run is in progress.
class ExtractionDriver {
public:
    ExtractionDriver(const AceEntryPoints& engine, ExtractionWindow& window);
    ExtractionDriver(const ExtractionDriver&) = delete;
    ExtractionDriver& operator=(const ExtractionDriver&) = delete;

    // The install: clears the cancel request, disables Install, turns Back into Cancel and extracts
    // the archive into destination as a visible run. numberOfZips is the configuration's volume count,
    // as text; the total gauge moves only when it is a whole number of at least 1.
    void Install(const std::string& archivePath, const std::string& destination, std::string_view numberOfZips);

    void ExtractArchive(const std::string& archivePath, std::string destination, ExtractionMode mode,
                        std::string_view numberOfZips = {});

    // True while a run is in progress, and while it is inside an engine call: the engine must not be
    // unloaded then. A close of the window asks to cancel and waits until the run has ended.
    bool Running() const { return running_; }
    bool InsideEngine() const { return engineCallDepth_ > 0; }

    // The message tables; each ends with ReturnToStart, also when the code has no row.
    void ShowOpenError(std::int32_t code, const std::string& archivePath);
    void ShowProcessError(std::int32_t code);
    void ShowExtractionResult(std::int32_t code);

    // The engine's callbacks, registered for both modes. They act on the active driver.
    static std::int32_t ACE_CALL VolumeChangeProc(const char* name, std::int32_t mode);
    static std::int32_t ACE_CALL DataProcessedProc(const void* first, std::int32_t count);

    // Driver state, visible for tests.
    std::int32_t VolumeCount() const { return volumeCount_; }
    double FileProgressSum() const { return fileProgressSum_; }

private:
    class EngineCall;
    class ActiveRun;

    std::int32_t OnVolumeChange(const char* name, std::int32_t mode);
    std::int32_t OnDataProcessed(std::int32_t count);
    void ShowTotalProgress();
    void ShowError(const std::string& text);

    AceEntryPoints engine_;
    ExtractionWindow& window_;
    std::optional<std::int32_t> volumeTotal_; // of the run in progress

    TAceHandle archiveHandle_ = 0;
    TAceOpenRecord openRecord_{};
    TAceEntryHeader entryHeader_{};
    std::int32_t volumeCount_ = 0;
    double fileProgressSum_ = 0;
    std::int32_t currentEntrySize_ = 0;
    std::int32_t headerStatus_ = 0;
    std::int32_t processStatus_ = 0;

    bool running_ = false;
    int engineCallDepth_ = 0;
};

// The text after the last path separator ('/' or '\').
std::string FileNamePart(const std::string& path);

// The message shown when the destination is empty; nothing is extracted then.
inline const std::string NoDestinationText = "Please choose a destination directory";

} // namespace core
