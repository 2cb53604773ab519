#pragma once

#include <optional>
#include <string>

namespace platform {

// A shared library loaded at run time by its full path; unloaded when destroyed or by Unload().
class Library {
public:
    // Loads the library at path. On Linux, when the file lies on a file system that forbids mapping
    // code (a noexec temporary directory), its bytes are loaded from an anonymous memory file instead.
    // Empty when nothing works; error, when given, then says why.
    static std::optional<Library> Load(const std::string& path, std::string* error = nullptr);

#ifndef _WIN32
    // Loads one of the system's own libraries by its file name ("libfontconfig.so.1"), found only
    // where the dynamic loader looks; never from the current directory. Empty when it is absent. It
    // stays mapped for the life of the process.
    static std::optional<Library> LoadSystem(const char* fileName);

    // Loads the library from an anonymous memory file holding a copy of the file's bytes.
    static std::optional<Library> LoadFromMemoryCopy(const std::string& path, std::string* error = nullptr);
#endif

    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    // Address of the exported symbol, or nullptr when the library does not export it.
    void* Resolve(const char* name) const;

    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }

private:
    explicit Library(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

} // namespace platform
