#pragma once
#include "toolkit/base/Dialogs.h"

namespace toolkit {

// The dialogs drawn by this toolkit: message boxes, and the desktop's folder picker when the
// session has one, else our own folder browser. Install with Application->SetDialogs.
class TWidgetDialogs : public TDialogs {
public:
    // `useDesktopPicker` off keeps to our own folder browser (headless runs).
    explicit TWidgetDialogs(bool useDesktopPicker = true) : FUseDesktopPicker(useDesktopPicker) {}

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    std::optional<std::string> BrowseForFolder(const std::string& initialFolder) override;

private:
    bool FUseDesktopPicker;
};

} // namespace toolkit
