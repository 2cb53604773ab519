#include "core/ExtractionDriver.h"

#include "core/MessageTables.h"
#include "core/Percentage.h"
#include "core/VolumeTotal.h"
#include "platform/Files.h"

#include <cstring>

namespace core {

namespace {

// A name field of the engine's header: zero-terminated unless it fills the field.
std::string FieldText(const char (&field)[ACE_NAME_SIZE]) { return std::string(field, ::strnlen(field, sizeof field)); }

} // namespace

ExtractionDriver* ExtractionDriver::running_ = nullptr;

// Makes the driver the one the engine's callbacks reach, for the length of a run.
class ExtractionDriver::ActiveRun {
public:
    explicit ActiveRun(ExtractionDriver& driver) : previous_(running_) { running_ = &driver; }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;
    ~ActiveRun() { running_ = previous_; }

private:
    ExtractionDriver* previous_;
};


ExtractionDriver::ExtractionDriver(const AceEntryPoints& engine, InstallProgress& progress, CancelRequest& cancel)
    : engine_(engine), window_(progress), cancel_(cancel) {}

std::string FileNamePart(const std::string& path) {
    std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

RunOutcome ExtractionDriver::Install(const std::string& archivePath, const std::string& destination,
                                     std::string_view numberOfZips) {
    cancel_.Clear();
    window_.InstallStarted();
    return ExtractArchive(archivePath, destination, ExtractionMode::Visible, numberOfZips);
}

RunOutcome ExtractionDriver::Check(const std::string& archivePath, std::string_view numberOfZips) {
    struct TestWhileChecking {
        std::int32_t& operation;
        explicit TestWhileChecking(std::int32_t& op) : operation(op) { operation = ACE_OPERATION_TEST; }
        ~TestWhileChecking() { operation = ACE_OPERATION_EXTRACT; }
    } testing{operation_};
    cancel_.Clear();
    window_.InstallStarted();
    // The engine is given a destination all the same; the test operation does not look at it.
    return ExtractArchive(archivePath, ".", ExtractionMode::Visible, numberOfZips);
}

RunOutcome ExtractionDriver::ExtractArchive(const std::string& archivePath, std::string destination, ExtractionMode mode,
                                      std::string_view numberOfZips) {
    ActiveRun run(*this);
    const bool visible = mode == ExtractionMode::Visible;
    volumeCount_ = 0;
    volumeTotal_ = VolumeTotal(numberOfZips);
    if (destination.empty()) {
        ShowError(NoDestinationText);
        window_.ReturnToStart();
        return RunOutcome::Failed;
    }

    openRecord_ = TAceOpenRecord{};
    openRecord_.ArchivePath = archivePath.c_str();
    openRecord_.Value71 = 0;
    openRecord_.Value79 = 4;
    openRecord_.OpenMode = ACE_OPEN_MODE_EXTRACT;
    openRecord_.VolumeProc = &ExtractionDriver::VolumeChangeProc;
    openRecord_.DataProc = &ExtractionDriver::DataProcessedProc;
    if (platform::PathSeparators.find(destination.back()) == std::string_view::npos)
        destination += platform::PathSeparator;

    archiveHandle_ = engine_.OpenArchive(&openRecord_);
    if (openRecord_.OpenStatus != ACE_OPEN_OK) {
        ShowOpenError(openRecord_.OpenStatus, archivePath);
        return RunOutcome::Failed;
    }
    if (visible) window_.VolumeOpened(archivePath);

    // Closes the archive exactly once, also when the window throws out of a message box or the pump.
    struct CloseAtEnd {
        ExtractionDriver& driver;
        ~CloseAtEnd() { driver.engine_.CloseArchive(driver.archiveHandle_); }
    } closeAtEnd{*this};

    auto readHeader = [&] {
        entryHeader_ = TAceEntryHeader{};
        headerStatus_ = engine_.ReadHeader(archiveHandle_, &entryHeader_);
    };
    bool entryFailed = false;
    readHeader();
    while (headerStatus_ == 0) {
        if (visible) {
            window_.ShowEntry(FieldText(entryHeader_.EntryName));
            window_.ShowVolume(FileNamePart(FieldText(entryHeader_.VolumeName)));
            fileProgressSum_ = 0;
            currentEntrySize_ = entryHeader_.EntrySize;
            window_.ShowEntryProgress(0);
        }
        window_.ProcessMessages();
        processStatus_ = engine_.ProcessFile(archiveHandle_, operation_, destination.c_str());
        if (processStatus_ != 0 && currentEntrySize_ != 0 && visible) {
            ShowProcessError(processStatus_);
            entryFailed = true;
            break;
        }
        if (visible && processStatus_ == 0) window_.EntryWritten(FieldText(entryHeader_.EntryName));
        readHeader();
    }
    if (!visible) return headerStatus_ == ACE_END_OF_ARCHIVE ? RunOutcome::Succeeded : RunOutcome::Failed;
    const std::int32_t endStatus = entryFailed ? processStatus_ : headerStatus_;
    if (!entryFailed) {
        ++volumeCount_;
        ShowTotalProgress();
        ShowExtractionResult(headerStatus_);
    }
    if (ExtractionSucceeded(endStatus) && !entryFailed) return RunOutcome::Succeeded;
    // A stop the user asked for; the engine stops the same way after a missing volume, which is a failure.
    return endStatus == ACE_PROCESS_CANCELLED && cancel_.Requested() ? RunOutcome::Cancelled : RunOutcome::Failed;
}

void ExtractionDriver::ShowError(const std::string& text) { window_.ShowMessage(text, ErrorCaption, MessageIcon::Error); }

void ExtractionDriver::ShowOpenError(std::int32_t code, const std::string& archivePath) {
    if (auto text = OpenErrorText(code, archivePath)) ShowError(*text);
    window_.ReturnToStart();
}

void ExtractionDriver::ShowProcessError(std::int32_t code) {
    if (auto text = ProcessErrorText(code)) ShowError(*text);
    window_.ReturnToStart();
}

void ExtractionDriver::ShowExtractionResult(std::int32_t code) {
    // A check that found nothing wrong has extracted nothing: its caller says so in its own words.
    const bool checked = operation_ == ACE_OPERATION_TEST && ExtractionSucceeded(code);
    if (auto text = ExtractionResultText(code); text && !checked) {
        if (ExtractionSucceeded(code)) window_.ShowMessage(*text, SuccessCaption, MessageIcon::Information);
        else ShowError(*text);
    }
    window_.ReturnToStart();
}

void ExtractionDriver::ShowTotalProgress() {
    // Without a usable volume total the gauge keeps what it shows rather than dividing by zero.
    if (volumeTotal_)
        window_.ShowTotalProgress(GaugePercentage(static_cast<double>(volumeCount_) / *volumeTotal_ * 100));
}

std::int32_t ExtractionDriver::OnVolumeChange(const char* name, std::int32_t mode) {
    std::string volume = name != nullptr ? name : "";
    if (mode == ACE_VOLUME_MISSING) {
        ShowError(MissingVolumeText(volume));
        return 0;
    }
    if (mode == ACE_VOLUME_NEXT) {
        window_.VolumeOpened(volume);
        window_.ShowVolume(FileNamePart(volume));
        ++volumeCount_;
        ShowTotalProgress();
        return 1;
    }
    return 1;
}

std::int32_t ExtractionDriver::OnDataProcessed(std::int32_t count) {
    // No size captured (quiet runs, or an entry the engine reports as empty): no progress to show.
    if (currentEntrySize_ != 0) {
        fileProgressSum_ = fileProgressSum_ + static_cast<double>(count) / currentEntrySize_ * 100;
        window_.ShowEntryProgress(GaugePercentage(fileProgressSum_));
    }
    window_.ProcessMessages();
    return cancel_.Requested() ? 0 : 1;
}

// No exception may cross back into the engine: one that comes out of the window stops the engine.
std::int32_t ExtractionDriver::VolumeChangeProc(const char* name, std::int32_t mode) {
    if (running_ == nullptr) return 0;
    try {
        return running_->OnVolumeChange(name, mode);
    } catch (...) {
        return 0;
    }
}

std::int32_t ExtractionDriver::DataProcessedProc(const void*, std::int32_t count) {
    if (running_ == nullptr) return 0;
    try {
        return running_->OnDataProcessed(count);
    } catch (...) {
        return 0;
    }
}

} // namespace core
