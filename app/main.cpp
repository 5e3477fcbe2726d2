// quillory [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--script FILE]
// quillory --help | --version
#include <string_view>
#include <vector>

#include "app/QuilloryApp.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return quillory::RunQuillory(arguments);
}
