#pragma once

#include <string>

namespace core {

enum class MessageIcon { Error, Information };

// The few controls of the install wizard that the extraction driver and its Install handler use;
// the main window supplies them, tests supply a double.
class ExtractionWindow {
public:
    virtual ~ExtractionWindow() = default;

    virtual void SetFileNameCaption(const std::string& text) = 0; // label FileName: the current entry
    virtual void SetArcNameCaption(const std::string& text) = 0;  // label ArcName: the current volume
    virtual void SetFileProgress(int percentage) = 0;             // gauge FileProgress, 0..100
    virtual void SetTotalProgress(int percentage) = 0;            // gauge TotalProgress, 0..100
    virtual void SetNextbut3Enabled(bool enabled) = 0;            // the Install button
    virtual void SetBackBut3Caption(const std::string& text) = 0; // Back, or Cancel while installing

    virtual bool CancelRequested() const = 0;
    virtual void ClearCancelRequested() = 0;
    // Hides the wizard, enables the Install button and resumes the slideshow.
    virtual void ReturnToStart() = 0;

    // A modal box with an OK button; text breaks lines at '\r'. Returns when dismissed.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    // Handles pending input, timers and painting, then returns.
    virtual void ProcessMessages() = 0;
};

} // namespace core
