// Runs the quillory program as a child process with chosen arguments and environment changes,
// and collects its exit status, output, time and peak memory, for end-to-end tests. A child can be
// set up as a test needs: as another user, under a file-size limit, with another umask.
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <map>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/storage/TestSupport.h"

extern char** environ;

namespace quillory::e2e {

struct ProcessResult {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
    double seconds = 0.0;   // from the start to the end of the child
    long peakKilobytes = 0; // the child's largest resident set
};

// What the child is made before the program starts; the default changes nothing.
struct ChildSetUp {
    bool otherUser = false;              // as "nobody" (uid and gid 65534) when the tests run as root
    std::optional<rlim_t> fileSizeBytes; // RLIMIT_FSIZE, with SIGXFSZ ignored so a write just fails
    std::optional<mode_t> umask;
};

struct Launch {
    std::vector<std::string> arguments;
    std::map<std::string, std::optional<std::string>> environment; // nullopt unsets the variable
    std::string folder; // the program's current folder, where its output files go
    ChildSetUp setUp{};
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

// The child's side of a set-up, between fork and exec (the test process has one thread).
[[noreturn]] inline void ExecSetUp(const Launch& launch, char* const* argv, char* const* envp,
                                   const std::string& outPath, const std::string& errPath) {
    const ChildSetUp& setUp = launch.setUp;
    bool ready = ::chdir(launch.folder.c_str()) == 0;
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ready = ready && out >= 0 && err >= 0 && ::dup2(out, 1) == 1 && ::dup2(err, 2) == 2;
    if (setUp.umask) {
        ::umask(*setUp.umask);
    }
    if (setUp.fileSizeBytes) {
        std::signal(SIGXFSZ, SIG_IGN); // an ignored signal stays ignored across exec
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

inline ProcessResult RunProgram(const Launch& launch) {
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
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = 0;
    const bool plain = !launch.setUp.otherUser && !launch.setUp.fileSizeBytes && !launch.setUp.umask;
    if (plain) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
    } else {
        child = ::fork();
        if (child == 0) {
            ExecSetUp(launch, argv.data(), envp.data(), outPath, errPath);
        }
        spawned = child > 0 ? 0 : -1;
    }
    ProcessResult result;
    int status = 0;
    rusage usage{};
    if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child) {
        result.err = "could not run " + argumentText[0];
        return result;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKilobytes = usage.ru_maxrss;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

} // namespace quillory::e2e
