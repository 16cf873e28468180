// A private Xvfb server for tests that need real windows: started on the
// first free display number, stopped at the end (or when the test process
// dies).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/helper_program.h"

namespace zelk::test {

// Starts Xvfb on the first free display number and stops it again.
class PrivateXServer {
public:
    // The screen as Xvfb takes it: width x height x depth.
    explicit PrivateXServer(std::string screen = "640x480x24") : geometry(std::move(screen)) {}

    bool start() {
        if (!IsHelperProgramInstalled("Xvfb")) return false;
        for (int n = 91; n < 140; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            name = ":" + std::to_string(n);
            if (launch() && waitForServer()) return true;
            stop();
        }
        return false;
    }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
    const std::string& display() const { return name; }

private:
    // fork and exec rather than posix_spawn, so that the server is told to
    // end when this process dies, even in a crash.
    bool launch() {
        // -noreset: the server must not regenerate (refusing connections for a
        // moment) each time its last client goes, as the readiness probe does.
        std::vector<std::string> args{"Xvfb", name, "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        return pid > 0;
    }
    bool waitForServer() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {  // it gave up, the number was taken
                pid = -1;
                return false;
            }
            // Parallel test processes may race for a number: the server must be ours.
            if (ownsLock()) {
                if (acceptsConnections()) return true;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    // Without Xlib here, so that its macros stay out of the tests' headers.
    bool acceptsConnections() const {
        const std::string path = "/tmp/.X11-unix/X" + name.substr(1);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof(address.sun_path)) return false;
        path.copy(address.sun_path, path.size());
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        if (s < 0) return false;
        const bool ok = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(s);
        return ok;
    }

    bool ownsLock() const {
        std::ifstream lock("/tmp/.X" + name.substr(1) + "-lock");
        long owner = 0;
        return lock >> owner && owner == pid;
    }

    std::string geometry;
    std::string name;
    pid_t pid{-1};
};

}  // namespace zelk::test
