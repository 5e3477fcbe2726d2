// Runs the quillory program as a child process with chosen arguments and environment changes,
// and collects its exit status and output, for end-to-end tests.
#pragma once

#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/storage/TestSupport.h"

// POSIX leaves this declaration to the program; glibc makes it only under _GNU_SOURCE.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace quillory::e2e {

struct ProcessResult {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct Launch {
    std::vector<std::string> arguments;
    std::map<std::string, std::optional<std::string>> environment; // nullopt unsets the variable
    std::string folder; // the program's current folder, where its output files go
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

inline ProcessResult RunProgram(const Launch& launch) {
    std::vector<std::string> argumentText{QUILLORY_BINARY};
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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child) {
        result.err = "could not run " + argumentText[0];
        return result;
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

} // namespace quillory::e2e
