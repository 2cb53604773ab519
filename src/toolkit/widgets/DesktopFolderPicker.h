#pragma once
#include <optional>
#include <string>
#include <vector>

namespace toolkit {

// The desktop's own folder picker. On Linux: zenity or kdialog, started without a shell, with the
// start folder as an argument; its answer is read from its output; while it runs, the
// application's timers and painting go on and its windows take no input. On Windows: the shell's
// folder dialog, modal to the active window.
class TDesktopFolderPicker {
public:
    // Most bytes of answer read from the picker.
    static constexpr std::size_t MaxAnswerBytes = 64 * 1024;

    // The picker found on PATH when a display is there, or none; on Windows always the shell's.
    static std::optional<TDesktopFolderPicker> Find();
    // The picker at `program`, known by its file name (zenity or kdialog).
    explicit TDesktopFolderPicker(std::string program) : FProgram(std::move(program)) {}

    const std::string& Program() const { return FProgram; }
    // The arguments a picker program (zenity or kdialog) is given for a start folder and a title,
    // program name first; the Windows picker is no program and takes none.
    std::vector<std::string> Arguments(const std::string& initialFolder, const std::string& title) const;
    // Runs the picker. Outer none: it could not be started; inner none: the user cancelled.
    std::optional<std::optional<std::string>> Run(const std::string& initialFolder,
                                                  const std::string& title) const;

private:
    std::string FProgram;
};

} // namespace toolkit
