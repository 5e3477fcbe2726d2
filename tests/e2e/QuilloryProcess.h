// Runs the quillory program as a child process with chosen arguments and environment changes,
// and collects its exit status, output, time and peak memory, for end-to-end tests. A child can be
// set up as a test needs: as another user, under resource limits, with another umask, and killed
// past a time limit. SIGXFSZ is at its default in the child, so the program's own handling is what
// a file-size limit tests.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/storage/TestSupport.h"

// POSIX leaves this declaration to the program; glibc makes it only under _GNU_SOURCE.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace quillory::e2e {

struct ProcessResult {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
    double seconds = 0.0;   // from the start to the end of the child
    long peakKilobytes = 0; // the child's largest resident set
    bool timedOut = false;  // killed for running past the launch's time limit
};

// What the child is made before the program starts; the default changes nothing.
struct ChildSetUp {
    bool otherUser = false;              // as "nobody" (uid and gid 65534) when the tests run as root
    std::optional<rlim_t> fileSizeBytes; // RLIMIT_FSIZE
    std::optional<mode_t> umask;
};

struct Launch {
    std::vector<std::string> arguments;
    std::map<std::string, std::optional<std::string>> environment; // nullopt unsets the variable
    std::string folder; // the program's current folder, where its output files go
    ChildSetUp setUp{};
    // A program (its full path) and its arguments that run the binary, e.g. a tracer; empty: none.
    std::vector<std::string> wrapper = {};
};

// What the child may use; by default what this process may.
struct Bounds {
    std::map<int, rlim_t> limits;         // RLIMIT_... to a soft limit for the child
    std::optional<double> timeoutSeconds; // killed past this; none: waited for however long
};

inline std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> ChildEnvironment(const Launch& launch) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (!launch.environment.contains(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    for (const auto& [name, value] : launch.environment) {
        if (value) {
            variables.push_back(name + "=" + *value);
        }
    }
    return variables;
}

inline constexpr uid_t kNobody = 65534;

// Lowers a soft limit in the child (async-signal-safe calls only).
inline bool LowerLimit(int resource, rlim_t soft) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = soft;
    return ::setrlimit(resource, &limit) == 0;
}

// The child's side of a set-up, between fork and exec: only async-signal-safe calls.
[[noreturn]] inline void ExecSetUp(const Launch& launch, const Bounds& bounds, char* const* argv,
                                   char* const* envp, const std::string& outPath,
                                   const std::string& errPath) {
    const ChildSetUp& setUp = launch.setUp;
    bool ready = ::chdir(launch.folder.c_str()) == 0;
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ready = ready && out >= 0 && err >= 0 && ::dup2(out, 1) == 1 && ::dup2(err, 2) == 2;
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ready = ready && ::sigaction(SIGXFSZ, &defaults, nullptr) == 0;
    if (setUp.umask) {
        ::umask(*setUp.umask);
    }
    for (const auto& [resource, soft] : bounds.limits) {
        ready = ready && LowerLimit(resource, soft);
    }
    if (setUp.fileSizeBytes) {
        const rlimit limit{*setUp.fileSizeBytes, *setUp.fileSizeBytes};
        ready = ready && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    if (setUp.otherUser && ::geteuid() == 0) {
        ready = ready && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    }
    if (ready) {
        ::execve(argv[0], argv, envp);
    }
    ::_exit(127);
}

// Waits for the child, killing it once it runs past the timeout; its status and peak memory.
inline void WaitFor(pid_t child, const std::optional<double>& timeoutSeconds, ProcessResult& result) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds.value_or(0.0));
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, timeoutSeconds ? WNOHANG : 0, &usage);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return;
        }
        if (timeoutSeconds && std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            result.timedOut = true;
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKilobytes = usage.ru_maxrss;
}

// Runs the program to its end. `meanwhile`, when given, runs here while the child runs (to send it
// a signal, say), before the child is waited for.
inline ProcessResult RunProgram(const Launch& launch, const Bounds& bounds = {},
                                const std::function<void(pid_t child)>& meanwhile = {}) {
    std::vector<std::string> argumentText = launch.wrapper;
    argumentText.emplace_back(QUILLORY_BINARY);
    argumentText.insert(argumentText.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environmentText = ChildEnvironment(launch);
    std::vector<char*> argv;
    argv.reserve(argumentText.size() + 1);
    for (std::string& argument : argumentText) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environmentText.size() + 1);
    for (std::string& variable : environmentText) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    const std::string outPath = launch.folder + "/stdout.txt";
    const std::string errPath = launch.folder + "/stderr.txt";
    const auto start = std::chrono::steady_clock::now();
    ProcessResult result;
    const pid_t child = ::fork();
    if (child == 0) {
        ExecSetUp(launch, bounds, argv.data(), envp.data(), outPath, errPath);
    }
    if (child < 0) {
        result.err = "could not run " + argumentText[0];
        return result;
    }
    if (meanwhile) {
        meanwhile(child);
    }
    WaitFor(child, bounds.timeoutSeconds, result);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

} // namespace quillory::e2e
