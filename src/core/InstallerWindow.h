#pragma once

#include "core/ExtractionWindow.h"

#include <string>

namespace core {

// What the start-up and close sequences need of the main window, besides the wizard controls the
// extraction driver writes.
class InstallerWindow : public ExtractionWindow {
public:
    // The directory field of wizard page 2 (ChooseDir).
    virtual void SetChooseDirText(const std::string& text) = 0;
    // Asks the message loop to end at its next turn.
    virtual void Terminate() = 0;
};

} // namespace core
