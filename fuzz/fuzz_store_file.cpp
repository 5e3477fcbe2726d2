// The store file on any bytes: written as preferences.db, then opened and read the way the app
// does. Whatever the bytes, the app must not crash nor take a value past the cap, and an entry it
// then says it stored (in the file, or in a fresh one after setting the file aside) must be there.
#include <cstddef>
#include <cstdint>

#include "fuzz/StoreFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillory;
    static const fuzz::ScratchFolder scratch;
    scratch.Write(SqlitePreferenceFile::kFileName, {data, size});
    fuzz::ReadEveryEntryAndWriteOne(scratch.Path().string());
    return 0;
}
