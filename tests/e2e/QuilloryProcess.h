// Runs the quillory program as a child process with chosen arguments, environment changes and
// limits, and collects its exit status, output and peak memory, for end-to-end tests.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "tests/storage/TestSupport.h"

extern char** environ;

namespace quillory::e2e {

struct ProcessResult {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
    long peakKilobytes = 0; // the child's largest resident size
    bool timedOut = false;  // killed for running past the launch's time limit
};

struct Launch {
    std::vector<std::string> arguments;
    std::map<std::string, std::optional<std::string>> environment; // nullopt unsets the variable
    std::string folder; // the program's current folder, where its output files go
};

// What the child may use; by default what this process may.
struct Bounds {
    std::map<int, rlim_t> limits;         // RLIMIT_... to a soft limit for the child
    std::optional<double> timeoutSeconds; // killed past this; none: waited for however long
};

// Soft limits for the next child: a spawned process starts with its parent's, so they are set
// just around the spawn and then put back.
class ChildLimits {
public:
    explicit ChildLimits(const std::map<int, rlim_t>& limits) {
        for (const auto& [resource, soft] : limits) {
            rlimit old{};
            ::getrlimit(resource, &old);
            saved_.emplace_back(resource, old);
            rlimit changed = old;
            changed.rlim_cur = soft;
            ::setrlimit(resource, &changed);
        }
    }
    ~ChildLimits() {
        for (const auto& [resource, old] : saved_) {
            ::setrlimit(resource, &old);
        }
    }
    ChildLimits(const ChildLimits&) = delete;
    ChildLimits& operator=(const ChildLimits&) = delete;

private:
    std::vector<std::pair<int, rlimit>> saved_;
};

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

inline ProcessResult RunProgram(const Launch& launch, const Bounds& bounds = {}) {
    std::vector<std::string> argumentText{QUILLORY_BINARY};
    argumentText.insert(argumentText.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environmentText = ChildEnvironment(launch);
    std::vector<char*> argv;
    for (std::string& argument : argumentText) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environmentText) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    const std::string outPath = launch.folder + "/stdout.txt";
    const std::string errPath = launch.folder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An ignored signal stays ignored in the child; the program must ignore SIGXFSZ itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    int spawned = 0;
    {
        const ChildLimits limits(bounds.limits);
        spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    if (spawned != 0) {
        result.err = "could not run " + argumentText[0];
        return result;
    }
    WaitFor(child, bounds.timeoutSeconds, result);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

} // namespace quillory::e2e
