/*
 * Loads shared libraries with dlopen and looks up symbols in them. Load first tries the path
 * itself. If that fails, it copies the file into an anonymous memory file and loads that through
 * its /proc/self/fd entry, and on failure it reports the errors of both attempts together.
 * LoadSystem accepts only a bare name, so that the loader's own search order is used. Unload
 * passes the handle to dlclose once and clears it, so Resolve returns null afterwards.
 */
#include "platform/Library.h"

#include "platform/posix/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The error text is optional: when the destination is null, the text is dropped.
void Report(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

// dlerror returns null when no error has been recorded since it was last called, so a fixed text
// stands in for it.
std::string DlError() {
    const char* text = ::dlerror();
    return text != nullptr ? text : "unknown error";
}

// Copies until end of file. Reads and writes interrupted by a signal are retried, and a short
// write is continued from where it stopped. Returns false on a read or write error, leaving errno
// for the caller's message; a write that returns zero also counts as a failure.
bool CopyAll(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

} // namespace

std::optional<Library> Library::Load(const std::string& path, std::string* error) {
    if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return Library(handle);
    // The direct error must be read now: the dlopen inside the memory-copy attempt would replace
    // the text that dlerror holds.
    std::string direct = DlError();
    std::string fromMemory;
    if (auto copy = LoadFromMemoryCopy(path, &fromMemory)) return copy;
    // Example of the combined text: the direct dlopen error, then "; from memory: ", then the
    // fallback's own error.
    Report(error, direct + "; from memory: " + fromMemory);
    return std::nullopt;
}

std::optional<Library> Library::LoadSystem(const char* fileName) {
    // A name with a slash would be taken as a path.
    if (std::strchr(fileName, '/') != nullptr) return std::nullopt;
    // Never unmapped: a system library keeps caches and threads of its own past our use of it.
    if (void* handle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) return Library(handle);
    return std::nullopt;
}

std::optional<Library> Library::LoadFromMemoryCopy(const std::string& path, std::string* error) {
    const FileDescriptor source(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.Get() < 0) {
        Report(error, "cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // MFD_CLOEXEC keeps the memory file from being inherited by child processes started through
    // exec.
    const FileDescriptor memory(::memfd_create("library", MFD_CLOEXEC));
    if (memory.Get() < 0) {
        Report(error, std::string("memfd_create: ") + std::strerror(errno));
        return std::nullopt;
    }
    if (!CopyAll(source.Get(), memory.Get())) {
        Report(error, "cannot copy " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // The mapping made by dlopen keeps the memory file alive after the descriptor is closed.
    std::string procPath = "/proc/self/fd/" + std::to_string(memory.Get());
    if (void* handle = ::dlopen(procPath.c_str(), RTLD_NOW | RTLD_LOCAL)) return Library(handle);
    Report(error, DlError());
    return std::nullopt;
}

void* Library::Resolve(const char* name) const {
    return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

void Library::Unload() {
    if (handle_ != nullptr) ::dlclose(std::exchange(handle_, nullptr));
}

} // namespace platform
