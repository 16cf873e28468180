/*
 * Finds and runs helper programs with posix_spawnp, passing arguments as an array. Both ways of
 * starting first ask IsHelperProgramInstalled. RunHelperProgram then reads the output through a
 * pipe to its end and only afterwards collects the exit status. StartHelperProgram puts a
 * short-lived process in between and waits just for that one.
 */
#include "platform/helper_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace zelk {
namespace {

// The array only borrows the strings' memory, so program and args must outlive it and stay
// unchanged. The null pointer at the end marks its length for the spawn call.
std::vector<char*> argvFor(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    // The regular file test is needed because folders usually carry the execute permission too.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Spawns with stdin from /dev/null, stdout to outFd (or /dev/null), stderr to /dev/null.
int spawn(const std::string& program, const std::vector<std::string>& args, int outFd, int closeFd, pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The pipe is close-on-exec, but the copy made by dup2 is not, so standard output stays open
    // in the program.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    std::vector<char*> argv = argvFor(program, args);
    // Reports failure by returning the error number, which the caller compares with ENOENT.
    const int rc = posix_spawnp(pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

int waitFor(pid_t pid) {
    int status = 0;
    // A signal handler can interrupt the wait; trying again keeps the child from being left
    // uncollected.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A program ended by a signal has no exit status and gives -1, which RunHelperProgram turns
    // into Failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool IsHelperProgramInstalled(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return isExecutableFile(program);
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The "<=" lets a trailing empty entry count: "/bin:" yields "/bin" and then "", which stands
    // for the current folder.
    while (start <= dirs.size()) {
        // After the last colon find gives npos, which min turns into the end of the string.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (isExecutableFile((dir.empty() ? "." : dir) + "/" + program)) return true;
        start = end + 1;
    }
    return false;
}

HelperResult RunHelperProgram(const std::string& program, const std::vector<std::string>& args) {
    HelperResult result;
    if (!IsHelperProgramInstalled(program)) {
        result.status = HelperResult::Status::NotInstalled;
        return result;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    pid_t pid = 0;
    // The parent's write end is closed right after this, on success or not; while it stayed open,
    // the read loop would never see the end of the output.
    const int rc = spawn(program, args, fds[1], fds[0], &pid);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        // ENOENT can still occur here if the program disappears after the check above.
        result.status = rc == ENOENT ? HelperResult::Status::NotInstalled : HelperResult::Status::Failed;
        return result;
    }
    char buffer[4096];
    // Reading comes before waiting: a program that fills the pipe blocks until someone reads, and
    // waiting first would hang both.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
        if (n > 0)
            result.output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    result.exitCode = waitFor(pid);
    result.status = result.exitCode >= 0 ? HelperResult::Status::Ok : HelperResult::Status::Failed;
    return result;
}

bool StartHelperProgram(const std::string& program, const std::vector<std::string>& args) {
    if (!IsHelperProgramInstalled(program)) return false;
    // Everything is prepared before fork: the child only spawns and exits, so
    // the program is adopted by init and never left as our zombie.
    std::vector<char*> argv = argvFor(program, args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t middle = ::fork();
    if (middle == 0) {
        // The exit status carries the outcome of the spawn to the parent: 0 when the program
        // started, 127 when not.
        pid_t pid = 0;
        ::_exit(posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 ? 0 : 127);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Waits only for the process in between, which exits once the spawn returns, not for the
    // program itself.
    return middle > 0 && waitFor(middle) == 0;
}

}  // namespace zelk
