#pragma once

#include "core/InstallProgress.h"

#include <string>

namespace core {

// What the start-up and close sequences need of the main window, besides the progress of an install.
class InstallerWindow : public InstallProgress {
public:
    // The directory the configuration proposes (shown in the directory field of wizard page 2).
    virtual void ProposeDirectory(const std::string& directory) = 0;
    // Asks the message loop to end at its next turn.
    virtual void Terminate() = 0;
};

} // namespace core
