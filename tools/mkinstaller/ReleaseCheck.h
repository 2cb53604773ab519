#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ReleaseCheck {
    // What is wrong with the release, one line each: the file, then what is wrong with it.
    std::vector<std::string> findings;
    // What became of the archive beside the installer: tested, or why not.
    std::string archiveNote;
};

// Checks a release folder's files the way the installer will use them: each picture must decode
// completely and without warnings, libopenmpt must load the module, and kuv.ini must hold
// Archive_FileName, Install_Directory and Number_Of_Zips (a whole number of at least 1) in its
// [KUV_INSTALLER] section. When the archive that Archive_FileName names lies in archiveFolder,
// every entry of every volume is tested and the number of volumes compared with Number_Of_Zips.
// The folder's files must exist (CheckReleaseFolder).
ReleaseCheck CheckRelease(const std::filesystem::path& releaseFolder,
                          const std::filesystem::path& archiveFolder);
