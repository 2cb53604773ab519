/*
 * Builds the command line for an external folder picker. The kdialog form is chosen when the
 * program's file name is kdialog; any other name gets zenity's options.
 */
#include "toolkit/widgets/DesktopFolderPicker.h"

namespace toolkit {
namespace {

// Takes the text after the last '/', or the whole path when it has no slash.
std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::vector<std::string> TDesktopFolderPicker::Arguments(const std::string& initialFolder,
                                                         const std::string& title) const {
    const std::string name = BaseName(FProgram);
    if (name == "kdialog") {
        std::vector<std::string> args{FProgram, "--title", title, "--getexistingdirectory"};
        // kdialog takes the start folder as a trailing positional argument, which is left out when
        // no folder is given.
        if (!initialFolder.empty()) args.push_back(initialFolder);
        return args;
    }
    std::vector<std::string> args{FProgram, "--file-selection", "--directory", "--title=" + title};
    // A trailing separator makes the picker open inside the folder rather than at its parent.
    if (!initialFolder.empty())
        args.push_back("--filename=" + initialFolder + (initialFolder.back() == '/' ? "" : "/"));
    return args;
}

} // namespace toolkit
