#pragma once

#include <string>

namespace core {

enum class MessageIcon { Error, Information };

// What an install tells whoever shows it: the main window's wizard, or the console of an
// unattended install. Named after what happens, not after the controls that show it.
class InstallProgress {
public:
    virtual ~InstallProgress() = default;

    // An install begins: no second one may start, and going back now cancels this one.
    virtual void InstallStarted() = 0;
    virtual void ShowEntry(const std::string& name) = 0;          // the entry being extracted, as stored
    virtual void ShowVolume(const std::string& fileName) = 0;     // the volume being read, its file name
    virtual void ShowEntryProgress(int percentage) = 0;           // of the current entry, 0..100
    virtual void ShowTotalProgress(int percentage) = 0;           // volumes done, 0..100
    // The engine goes on with the volume at path (the first one once the archive is open).
    virtual void VolumeOpened(const std::string& path) { (void)path; }
    // An entry was extracted completely (or, for an empty entry, passed).
    virtual void EntryWritten(const std::string& name) { (void)name; }
    // Says more about a failure than its box does (which file, why); only a log or a console shows it.
    virtual void Explain(const std::string& text) { (void)text; }

    // The wizard goes back to idle: Install allowed again, the slideshow resumes.
    virtual void ReturnToStart() = 0;
    // A modal box with an OK button; text breaks lines at '\r'. Returns when dismissed.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    // Handles pending input, timers and painting, then returns.
    virtual void ProcessMessages() = 0;
};

} // namespace core
