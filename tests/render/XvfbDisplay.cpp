// Starts Xvfb with -displayfd so parallel test processes each get a free display number.
#include "render/XvfbDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace moto::test {
namespace {

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t pos = 0;
    while (pos <= dirs.size()) {
        std::size_t end = dirs.find(':', pos);
        if (end == std::string::npos) end = dirs.size();
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(pos, end - pos)) / "Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        pos = end + 1;
    }
    return {};
}

/// Mesa's libraries keep a few allocations for good and are unloaded when the window closes, so
/// the leak checker could not tell whose they are; kept loaded, the suppressions below name them.
void pinGlDrivers() {
    for (const char* lib :
         {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"}) {
        ::dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
}

struct Server {
    pid_t pid = -1;
    std::string display;
    std::string error;

    ~Server() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void launch() {
        const std::string program = findXvfb();
        int fds[2];
        if (::pipe(fds) != 0) {
            error = "pipe failed";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        pid = ::fork();
        if (pid == 0) {
            // The server dies with the test process, even when the test crashes.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-screen",  "0",
                                  "1280x720x24",   "-nolisten",  "tcp",      "-noreset", nullptr};
            ::execv(program.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            error = "fork failed";
            return;
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char c = 0;
            const ssize_t n = ::read(fds[0], &c, 1);
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            error = "Xvfb (" + program + ") did not start within 20 seconds";
            return;
        }
        display = ":" + number;
        pinGlDrivers();
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }
};

}  // namespace

bool XvfbDisplay::installed() {
    return !findXvfb().empty();
}

bool XvfbDisplay::start(std::string& error) {
    static Server server;
    static bool launched = false;
    if (!launched) {
        launched = true;
        server.launch();
    }
    error = server.error;
    return error.empty();
}

}  // namespace moto::test

// Mesa, the X libraries and SDL keep some allocations for the life of the process; they are not
// ours to free. Only their own libraries are suppressed, never the game's code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libGL.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libSDL2\n"
           "leak:libdbus\n";
}
