/*
 * Finds a desktop folder-picker program on PATH when a graphical session is present, and runs it
 * as a child process whose standard output is read through a pipe. While the child runs, the
 * application's own message loop keeps turning, and a modal guard keeps input from every window.
 * The wait on the pipe is cut short whenever a timer falls due. Run's result tells three cases
 * apart: the outer nullopt means the picker could not be started, an empty inner value means no
 * folder was chosen, and otherwise it holds the folder. The descriptor helper closes pipe ends on
 * every way out.
 */
#include "toolkit/widgets/DesktopFolderPicker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "toolkit/base/Application.h"
#include "toolkit/base/TimerQueue.h"

extern char** environ;

namespace toolkit {
namespace {

// Walks PATH split on ':' and returns the first folder/name that is executable, skipping empty
// entries. The condition start <= size lets the segment after the last colon be read, with end
// clamped to size. With PATH "/a:/b", the first pass gives end 2 and "/a", then start 3 gives end
// 5 and "/b", and start 6 ends the loop.
std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string folders(path);
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Keeps input away from every window while a picker of another program is up.
class TModalGuard {
public:
    // Pushes a form of its own as the modal one for the guard's lifetime, and does nothing when
    // there is no Application; copying is disabled so each push is paired with exactly one pop.
    TModalGuard() : FForm(nullptr) {
        if (Application) Application->PushModal(FForm);
    }
    ~TModalGuard() {
        if (Application) Application->PopModal(FForm);
    }
    TModalGuard(const TModalGuard&) = delete;
    TModalGuard& operator=(const TModalGuard&) = delete;

private:
    TForm FForm;
};

// Owns one descriptor, with -1 meaning none; Reset closes early and marks it none so the
// destructor does not close it twice.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd = -1) : FFd(fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0) close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }
    void Reset() {
        if (FFd >= 0) close(FFd);
        FFd = -1;
    }

private:
    int FFd;
};

} // namespace

std::optional<TDesktopFolderPicker> TDesktopFolderPicker::Find() {
    // Without DISPLAY or WAYLAND_DISPLAY there is no graphical session to show a picker in; zenity
    // is preferred when both programs are on PATH.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return std::nullopt;
    for (const char* name : {"zenity", "kdialog"})
        if (auto program = FindOnPath(name)) return TDesktopFolderPicker(*program);
    return std::nullopt;
}

std::optional<std::optional<std::string>> TDesktopFolderPicker::Run(const std::string& initialFolder,
                                                                    const std::string& title) const {
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the dup2 copy on its stdout survives
    // exec, since dup2 clears close-on-exec on the new descriptor.
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    TFileDescriptor readEnd(fds[0]), writeEnd(fds[1]);

    const std::vector<std::string> args = Arguments(initialFolder, title);
    std::vector<char*> argv;
    // The pointers point into args, which outlives the spawn; posix_spawn only takes char*, so the
    // const_cast is needed.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, FProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    // The parent drops its write end at once; otherwise read would never see end-of-file, because
    // the parent itself would still hold a writer.
    writeEnd.Reset();

    std::string answer;
    bool tooLong = false;
    try {
        TModalGuard guard;
        for (;;) {
            if (Application) Application->ProcessMessages();
            int timeout = 50;
            if (auto due = TTimerQueue::Instance().NextDue(); due && Application) {
                const std::uint64_t now = Application->NowMs();
                // A timer due at 1030 with now at 1000 gives a 30 ms wait; a timer already past
                // due gives 0.
                timeout = static_cast<int>(std::min<std::uint64_t>(*due > now ? *due - now : 0, 50));
            }
            pollfd poller{readEnd.Get(), POLLIN, 0};
            const int ready = poll(&poller, 1, timeout);
            // A timeout or a failed poll just loops, so messages keep being pumped.
            if (ready <= 0) continue;
            char buffer[4096];
            const ssize_t count = read(readEnd.Get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) break;
            // Zero means the child closed its stdout, normally by exiting.
            if (count == 0) break;
            // Once the answer would pass MaxAnswerBytes, the child is asked to stop and later
            // output is dropped; reading goes on to end-of-file, and tooLong turns the result into
            // no folder.
            if (answer.size() + static_cast<std::size_t>(count) > MaxAnswerBytes) {
                tooLong = true;
                kill(pid, SIGTERM);
                continue;
            }
            answer.append(buffer, static_cast<std::size_t>(count));
        }
    } catch (...) {
        // The guard has already been unwound here; the child is stopped and reaped before the
        // exception goes on, so no zombie is left.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        throw;
    }
    int status = 0;
    // Retried on EINTR until the child's status is read.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A nonzero exit, death by a signal or an over-long answer all count as no folder chosen, not
    // as a failure to run.
    if (tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::optional<std::string>();
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    if (answer.empty()) return std::optional<std::string>();
    return std::optional<std::string>(answer);
}

} // namespace toolkit
