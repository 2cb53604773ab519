/*
 * Builds the POSIX default install root by taking the home directory and adding "Games/". The home
 * directory comes from HOME when that is set and not empty, and otherwise from the password
 * database entry of the real user ID.
 */
#include "core/DefaultRoot.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

std::string HomeDirectory() {
    const char* fromEnvironment = std::getenv("HOME");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    // getpwuid_r gets 16384 bytes for the entry's strings; if they do not fit, the call fails and
    // the empty home is used.
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return "";
}

} // namespace

std::string DefaultRoot() {
    std::string home = HomeDirectory();
    // An empty home gives "/Games/", and "/home/u" gives "/home/u/Games/".
    if (home.empty() || home.back() != '/') home += '/';
    return home + "Games/";
}

} // namespace core
