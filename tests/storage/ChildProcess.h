// A forked child for the storage tests that need what a test process cannot do to itself and
// undo: run as another user (file modes stop no root, so a root test drops to "nobody"), or under
// a file-size limit. The child reports in lines, and the two sides can take turns.
#pragma once

#include <csignal>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillory::testing {

inline constexpr uid_t kNobody = 65534;

struct ChildLimits {
    bool otherUser = false;              // as "nobody" when the test runs as root
    std::optional<rlim_t> fileSizeBytes; // RLIMIT_FSIZE; SIGXFSZ is ignored, so a write fails
};

class ChildProcess {
public:
    // Runs `body` in a child with these limits; the child ends when the body returns.
    ChildProcess(ChildLimits limits, const std::function<void(ChildProcess&)>& body) {
        int toParent[2];
        int toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            out_ = toParent[1];
            in_ = toChild[0];
            int status = 0;
            if (limits.otherUser && ::geteuid() == 0) {
                status =
                    ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? 0 : 90;
            }
            if (limits.fileSizeBytes) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{*limits.fileSizeBytes, RLIM_INFINITY};
                status = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? status : 91;
            }
            if (status == 0) {
                body(*this);
            }
            ::_exit(status);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        in_ = toParent[0];
        out_ = toChild[1];
    }
    ~ChildProcess() {
        ::close(in_);
        ::close(out_);
        if (pid_ > 0 && !waited_) {
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&&) = delete;
    ChildProcess& operator=(ChildProcess&&) = delete;

    // Either side: one line to the other.
    void Say(std::string_view line) const {
        const std::string text = std::string(line) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(out_, text.data(), text.size());
    }
    // Either side: the other's next line; empty when it has ended.
    std::string Hear() const {
        std::string line;
        char c = 0;
        while (::read(in_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    // The parent: the child's exit status (-1 when it did not exit normally).
    int Wait() {
        int status = 0;
        waited_ = true;
        if (::waitpid(pid_, &status, 0) != pid_) {
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Lifting the file-size limit again, as the disk getting room would.
    static void LiftFileSizeLimit() {
        const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool waited_ = false;
};

} // namespace quillory::testing
