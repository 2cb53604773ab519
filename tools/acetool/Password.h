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

    // Takes the password options out of argv[2..] (argc shrinks) and blanks a password given there,
    // which shortens the time the process list shows it. BadUsage for an option without its value;
    // NotFound or ReadError for a password file that cannot be read.
    ace::Result TakeOptions(int& argc, char** argv);

    // Before `entry` is decoded: gives an encrypted entry's archive the password, asking for it the
    // first time when none was given and standard input is a terminal.
    void Supply(ace::Archive& archive, const ace::EntryInfo& entry, const char* archivePath);

private:
    std::string password_;
    bool known_ = false; // given as an option, or already asked for
};

} // namespace kuv::acetool
