// The store's rows: a store of the app's own layout whose rows hold what the input describes (any
// key, kind, encoding and size column; an integer, text, blob or a zstd frame declaring any size).
// The file is no damage, so it must never be set aside; every row must read as its value or as
// nothing, within the cap.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/StoreFuzzing.h"
#include "tests/support/RawStoreFile.h"

namespace quillory::fuzz {
namespace {

constexpr int kMostRows = 8;
constexpr uint64_t kLargestFrame = uint64_t{4} << 20; // a frame of this many bytes takes 128 KB

// A byte as two's complement, so negative kinds and encodings are tried too.
int SignedByte(uint8_t byte) {
    return byte < 128 ? int{byte} : int{byte} - 256;
}

// One row: key length and key, kind, encoding, the size column, the value's type and its bytes.
testing::RawRow RowOf(ByteReader& input) {
    testing::RawRow row;
    const std::span<const uint8_t> key = input.Bytes(input.Byte() % 16);
    row.key.assign(key.begin(), key.end());
    row.kind = SignedByte(input.Byte());
    row.encoding = SignedByte(input.Byte());
    row.size = int64_t(input.Number(8));
    const uint8_t type = input.Byte();
    const std::span<const uint8_t> bytes = input.Bytes(input.Number(2));
    switch (type % 4) {
    case 0:
        row.value = int64_t(input.Number(8));
        break;
    case 1:
        row.value = std::string(bytes.begin(), bytes.end());
        break;
    case 2:
        row.value = std::vector<uint8_t>(bytes.begin(), bytes.end());
        break;
    default:
        row.value = testing::RepeatedByteFrame(uint64_t(row.size) % kLargestFrame, input.Byte());
        break;
    }
    return row;
}

} // namespace
} // namespace quillory::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillory;
    static const fuzz::ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.Fresh();
    fuzz::ByteReader input({data, size});
    std::vector<testing::RawRow> rows;
    while (!input.Empty() && rows.size() < fuzz::kMostRows) {
        rows.push_back(fuzz::RowOf(input));
    }
    // Rows the table refuses (a key twice) leave a store with the rows before them.
    testing::RawStoreFile::WriteStore((folder / SqlitePreferenceFile::kFileName).string(), rows);
    fuzz::ReadEveryEntryAndWriteOne(folder.string());
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        FUZZ_CHECK(entry.path().filename().string().find("unreadable") == std::string::npos);
    }
    return 0;
}
