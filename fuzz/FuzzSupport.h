// What the fuzz targets share: a check that stops the run loudly (a fuzzer counts an abort as a
// finding), a scratch folder for targets whose code under test reads files, and a reader that
// takes structured values off the front of the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

// Stops the run when a promise of the code under test is broken; libFuzzer saves the input.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

namespace quillory::fuzz {

// One folder per process under the temporary folder (TMPDIR), emptied before each input and
// removed at exit, so inputs never see each other's files.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillory-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Empties the folder (the code under test may have moved files aside or made companions).
    const std::filesystem::path& Fresh() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            std::filesystem::remove_all(entry.path());
        }
        return path_;
    }

    // Writes the bytes as `name` in the emptied folder; its path.
    std::string Write(std::string_view name, std::span<const uint8_t> bytes) const {
        const std::filesystem::path file = Fresh() / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

private:
    std::filesystem::path path_;
};

// Takes values off the front of the input; past its end every value is zero or empty, so any
// input is a valid description.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : rest_(bytes) {}

    bool Empty() const { return rest_.empty(); }

    uint8_t Byte() {
        if (rest_.empty()) {
            return 0;
        }
        const uint8_t byte = rest_.front();
        rest_ = rest_.subspan(1);
        return byte;
    }

    uint64_t Number(int bytes) {
        uint64_t number = 0;
        for (int i = 0; i < bytes; ++i) {
            number |= uint64_t{Byte()} << (8 * i);
        }
        return number;
    }

    std::span<const uint8_t> Bytes(size_t count) {
        const std::span<const uint8_t> taken = rest_.first(std::min(count, rest_.size()));
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

private:
    std::span<const uint8_t> rest_;
};

} // namespace quillory::fuzz
