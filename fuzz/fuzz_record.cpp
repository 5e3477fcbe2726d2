// The saved-record decoder on any text, into a canvas of the size the text claims and into one a
// byte short: it may only accept what the encoder writes, so an accepted record encodes back to
// the same text, and it never accepts a record of another size.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "pixels/Base64.h"
#include "pixels/PictureRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillory;
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    const size_t claimed = DecodedBase64Size(record);
    std::vector<uint8_t> canvas(claimed);
    if (DecodePictureRecord(record, canvas)) {
        FUZZ_CHECK(EncodePictureRecord(canvas) == record);
    }
    if (claimed > 0) {
        std::vector<uint8_t> smaller(claimed - 1);
        FUZZ_CHECK(!DecodePictureRecord(record, smaller));
    }
    return 0;
}
