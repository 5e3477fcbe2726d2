// quillory [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--script FILE]
// quillory --help | --version
#include <csignal>
#include <string_view>
#include <vector>

#include "app/QuilloryApp.h"
#include "app/QuitSignals.h"

int main(int argc, char** argv) {
    // A file that reaches the file-size limit is then a write that fails with EFBIG, which the app
    // reports and survives, instead of a signal that ends it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    quillory::CatchQuitSignals();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return quillory::RunQuillory(arguments);
}
