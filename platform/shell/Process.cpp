/*
 * Starts other programs, either detached or waited for. Both ways build an Argv first and search
 * PATH only for a program name without '/'. StartDetached forks twice and learns the outcome
 * through a pipe that a successful exec closes; RunAndWait leaves the start to posix_spawn and
 * turns the wait status into one number.
 */
#include "platform/shell/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shell/UniqueFd.h"

extern char** environ;

namespace shell {

namespace {

// argv for exec: built before any fork, since the child may not allocate.
class Argv {
  public:
    Argv(const std::string& program, const std::vector<std::string>& args) {
        strings_.push_back(program);
        strings_.insert(strings_.end(), args.begin(), args.end());
        // Pointers are taken only once strings_ is complete: a later insertion could move the
        // strings, and with them the characters of short ones. Copying an Argv would likewise
        // leave the copy pointing into the original.
        for (auto& s : strings_)
            pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    char* const* Get() { return pointers_.data(); }

  private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// A signal handler may interrupt waitpid; the wait is then repeated, so the child is still reaped.
pid_t WaitFor(pid_t pid, int* status) {
    pid_t r;
    do {
        r = ::waitpid(pid, status, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}

// True only when all `size` bytes arrived. End of file before that gives false, which
// StartDetached relies on to recognise a successful exec.
bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<pid_t> StartDetached(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& workingFolder) {
    Argv argv(program, args);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();
    const bool search = program.find('/') == std::string::npos;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);

    // Fork twice so that the program is adopted by init and never becomes a
    // zombie of ours. The middle child reports the grandchild's id, then either
    // an exec error (errno) or nothing: the pipe closes on a successful exec.
    const pid_t middle = ::fork();
    if (middle < 0)
        return std::nullopt;
    if (middle == 0) {
        ::setsid();
        const pid_t child = ::fork();
        // This branch is the middle child, also when the second fork failed: the -1 it then writes
        // makes the parent return nothing.
        if (child != 0) {
            const int err = child < 0 ? errno : 0;
            (void)!::write(fds[1], &child, sizeof child);
            if (child < 0)
                (void)!::write(fds[1], &err, sizeof err);
            ::_exit(0);
        }
        ::signal(SIGPIPE, SIG_DFL);
        // A failed chdir is reported like a failed exec, so the program never runs in the wrong
        // folder.
        int err = 0;
        if (folder && ::chdir(folder) != 0)
            err = errno;
        if (err == 0) {
            if (search)
                ::execvp(argv.Get()[0], argv.Get());
            else
                ::execv(argv.Get()[0], argv.Get());
            err = errno;
        }
        (void)!::write(fds[1], &err, sizeof err);
        ::_exit(127);
    }
    // The parent's own write end must go first; while it is open, the second read below would
    // never see end of file after a successful exec.
    writeEnd.Reset();
    int status = 0;
    // Reaps the middle child, which exits right after reporting, so this does not wait for the
    // program.
    WaitFor(middle, &status);
    pid_t child = -1;
    int err = 0;
    if (!ReadAll(readEnd.Get(), &child, sizeof child) || child < 0)
        return std::nullopt;
    // Here a complete read means failure: an errno arrives only when chdir or exec failed.
    if (ReadAll(readEnd.Get(), &err, sizeof err))
        return std::nullopt;  // the exec failed
    return child;
}

std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingFolder) {
    Argv argv(program, args);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!workingFolder.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = -1;
    const bool search = program.find('/') == std::string::npos;
    // posix_spawn returns its error code instead of setting errno, hence the test of rc. The
    // folder change comes before the exec, so a relative program path with '/' starts from
    // workingFolder.
    const int rc = search
                       ? ::posix_spawnp(&pid, argv.Get()[0], &actions, nullptr, argv.Get(), environ)
                       : ::posix_spawn(&pid, argv.Get()[0], &actions, nullptr, argv.Get(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    int status = 0;
    if (WaitFor(pid, &status) < 0)
        return std::nullopt;
    // SIGKILL is 9 and gives 137; a program that itself exits with 137 looks the same.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace shell
