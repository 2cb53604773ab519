#include "TreeWalk.h"

#include "ace-write/DosTimes.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace kuv::acetool {

using ace::ErrorCode;
using ace::Result;

namespace {

// Whether `file` is one of the volumes of the archive at `first` (name.ace, name.c00 .., name.100
// ..), which may be there from an earlier run and are about to be replaced.
bool IsVolumeOf(const std::filesystem::path& first, const std::filesystem::path& file) {
    if (file.stem() != first.stem()) return false;
    const std::string extension = file.extension().string();
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const bool volumeExtension =
        extension == first.extension().string() ||
        (extension.size() == 4 && (extension[1] == 'c' || extension[1] == 'C' || digit(extension[1])) &&
         digit(extension[2]) && digit(extension[3]));
    const auto folder = [](const std::filesystem::path& path) {
        return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    };
    std::error_code error;
    return volumeExtension && std::filesystem::equivalent(folder(file), folder(first), error);
}

} // namespace

Result AddTree(ace::ArchiveWriter& writer, const std::filesystem::path& archivePath,
               const std::filesystem::path& source, const std::string& name) {
    std::vector<std::filesystem::directory_entry> children;
    try {
        if (!std::filesystem::is_directory(source))
            return Result::Error(ErrorCode::CannotOpen, source.string() + " is not a directory");
        if (!name.empty()) {
            Result added = writer.AddDirectory(name, ace::DosTimeOf(std::filesystem::last_write_time(source)));
            if (!added.Ok()) return added;
        }
        for (const auto& child : std::filesystem::directory_iterator(source)) children.push_back(child);
    } catch (const std::filesystem::filesystem_error& error) {
        return Result::Error(ErrorCode::ReadError, error.what());
    }
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& child : children) {
        const std::string childName = (name.empty() ? "" : name + "/") + child.path().filename().string();
        // An archive never holds its own volumes, left from an earlier run.
        if (IsVolumeOf(archivePath, child.path())) continue;
        Result result;
        // Linked directories are not followed, so that a link cannot make the walk endless.
        if (child.is_directory() && !child.is_symlink())
            result = AddTree(writer, archivePath, child.path(), childName);
        else if (child.is_regular_file())
            result = writer.AddFile(child.path(), childName);
        if (!result.Ok()) return result;
    }
    return Result::Success();
}

} // namespace kuv::acetool
