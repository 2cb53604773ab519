#pragma once
// Environment variables in tests, on POSIX and on Windows alike.

#include <cstdlib>

// The variable the system's temporary folder follows: TMPDIR, or TMP on Windows (GetTempPathW).
#ifdef _WIN32
inline constexpr const char* TempFolderVariable = "TMP";
#else
inline constexpr const char* TempFolderVariable = "TMPDIR";
#endif

inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    ::_putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

inline void UnsetEnvironment(const char* name) {
#ifdef _WIN32
    ::_putenv_s(name, ""); // an empty value removes the variable there
#else
    ::unsetenv(name);
#endif
}
