// Quillory opens no network connection, and stays that way: the program imports no socket or
// name-lookup function (read from its dynamic symbol table), and a full scripted session (the
// menu, both panels, the parents' check and corner, the rate button, a board, a capture) makes
// no network system call where strace can watch it.
#include <array>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

// The names of the functions the ELF file takes from shared libraries: its undefined dynamic
// symbols. Empty when the file is no 64-bit ELF file.
std::set<std::string> ImportedFunctions(const std::string& path) {
    const std::string bytes = ReadText(path);
    std::set<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr) || bytes.compare(0, SELFMAG, ELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64) {
        return names;
    }
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    auto section = [&](size_t index) {
        Elf64_Shdr shdr;
        std::memcpy(&shdr, bytes.data() + header.e_shoff + index * header.e_shentsize, sizeof shdr);
        return shdr;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) {
            continue;
        }
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size; offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + symbols.sh_offset + offset, sizeof symbol);
            if (symbol.st_shndx == SHN_UNDEF && symbol.st_name != 0) {
                names.insert(std::string(bytes.data() + strings.sh_offset + symbol.st_name));
            }
        }
    }
    return names;
}

TEST(Network, TheProgramImportsNoSocketOrNameLookupFunction) {
    const std::set<std::string> imported = ImportedFunctions(QUILLORY_BINARY);
    // What it must take from its libraries, so an unread or misread table cannot pass.
    ASSERT_TRUE(imported.contains("SDL_Quit")) << imported.size() << " imports read";
    ASSERT_TRUE(imported.contains("sqlite3_open_v2"));
    for (const char* name : {"socket",           "socketpair",    "connect",         "bind",
                             "listen",           "accept",        "accept4",         "send",
                             "sendto",           "sendmsg",       "sendmmsg",        "recv",
                             "recvfrom",         "recvmsg",       "recvmmsg",        "getaddrinfo",
                             "getnameinfo",      "gethostbyname", "gethostbyname2",  "gethostbyname_r",
                             "gethostbyname2_r", "gethostbyaddr", "gethostbyaddr_r", "getservbyname",
                             "res_query",        "res_search",    "res_init",        "__res_query",
                             "__res_search",     "__res_init"}) {
        EXPECT_FALSE(imported.contains(name)) << "the program imports " << name;
    }
}

// strace on the PATH and able to trace here (a container may forbid it); empty otherwise.
std::string WorkingStrace() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/strace";
        if (::access(candidate.c_str(), X_OK) == 0) {
            const std::string probe = "'" + candidate + "' -f -q -o /dev/null true >/dev/null 2>&1";
            return std::system(probe.c_str()) == 0 ? candidate : std::string();
        }
        start = end + 1;
    }
    return {};
}

using TracedSession = E2eSession;

TEST_F(TracedSession, AFullSessionMakesNoNetworkSystemCall) {
    const std::string strace = WorkingStrace();
    if (strace.empty()) {
        GTEST_SKIP() << "strace is not installed or cannot trace here";
    }
    const std::string script = WriteScript("session.txt", R"(wait 40
click ColoringMenuButton
wait 10
click BackButton
click PaintingMenuButton
wait 10
click BackButton
click RateButton
pass-gate
click ParentsButton
pass-gate
click ParentsSaveButton
click ParentsCloseButton
click ColoringMenuButton
wait 5
click ColoringTile0
wait 5
drag 200 300 500 350 8
click ScreenshotButton
wait 3
click HomeButton
wait 5
)");
    std::filesystem::create_directories(PathOf("home/Pictures"));
    // A sanitizer build's leak check cannot run in a traced process; the untraced tests do it.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck =
        (sanitizer != nullptr ? std::string(sanitizer) + ":" : "") + "detect_leaks=0";
    const ProcessResult result =
        RunProgram({{"--headless", "--size", "640x360", "--data-dir", PathOf("data"), "--script", script},
                    {{"QUILLORY_ASSETS", std::nullopt},
                     {"HOME", PathOf("home")},
                     {"XDG_PICTURES_DIR", std::nullopt},
                     {"ASAN_OPTIONS", noLeakCheck}},
                    folder.Path(),
                    {},
                    {strace, "-f", "-q", "-e", "trace=network", "-o", PathOf("trace.txt")}});
    ASSERT_EQ(result.status, 0) << Printed(result);
    // The session really went everywhere it says.
    EXPECT_NE(result.err.find("Not opening market://"), std::string::npos)
        << "the rate button, past the check";
    EXPECT_TRUE(std::filesystem::exists(PathOf("home/Pictures/Quillory"))) << "the corner saved the pictures";
    size_t jpegs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf("data"))) {
        jpegs += entry.path().extension() == ".jpg" ? 1 : 0;
    }
    EXPECT_EQ(jpegs, 1u) << "the capture";

    std::ifstream trace(PathOf("trace.txt"));
    ASSERT_TRUE(trace) << "strace wrote no trace";
    // Every line but a process's exit ("PID +++ exited ...") or a signal ("PID --- SIGCHLD ...") is a call.
    auto notACall = [](const std::string& line) {
        const size_t text = line.find_first_not_of(' ', line.find_first_not_of("0123456789"));
        return text != std::string::npos && text > 0 &&
               (line.compare(text, 4, "+++ ") == 0 || line.compare(text, 4, "--- ") == 0);
    };
    std::string calls;
    bool exited = false;
    for (std::string line; std::getline(trace, line);) {
        if (!notACall(line)) {
            calls += line + "\n";
        }
        exited = exited || line.find("+++ exited with 0 +++") != std::string::npos;
    }
    EXPECT_TRUE(exited) << "the trace does not follow the program to its end";
    EXPECT_TRUE(calls.empty()) << "network system calls:\n" << calls;
}

} // namespace
} // namespace quillory::e2e
