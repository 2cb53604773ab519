#pragma once
// acetool x and t: the password for encrypted entries, from --password PW (or -p PW), from the first
// line of --password-file FILE, or asked for on the terminal without echo when the first encrypted
// entry comes up and none was given.

#include "ace/Archive.h"

#include <string>

namespace kuv::acetool {

class Password {
public:
    Password() = default;
    ~Password();
    Password(const Password&) = delete;
    Password& operator=(const Password&) = delete;

    // The password given on the command line. Its text in argv is blanked once copied, which
    // shortens the time the process list shows it.
    void Take(char* argument);
    // The first line of FILE; NotFound, CannotOpen or ReadError when it cannot be read.
    ace::Result ReadFile(const char* path);

    // Before `entry` is decoded: gives an encrypted entry's archive the password, asking for it the
    // first time when none was given and standard input is a terminal.
    void Supply(ace::Archive& archive, const ace::EntryInfo& entry, const char* archivePath);

private:
    std::string password_;
    bool known_ = false; // given as an option, or already asked for
};

} // namespace kuv::acetool
