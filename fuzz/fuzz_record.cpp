// The saved-record decoder on any text, into a canvas of the size the text claims and into one a
// byte short, and into one of the size a tagged record holds: it may only accept what the encoders
// write (the tagged form or the Base64 of earlier versions), so an accepted record encodes back
// to the same bytes in its own form, and it never accepts a record of another size.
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
    const bool base64 = IsBase64PictureRecord(record);
    if (DecodePictureRecord(record, canvas)) {
        FUZZ_CHECK((base64 ? EncodeBase64(canvas) : EncodePictureRecord(canvas)) == record);
    }
    if (!base64) {
        // A tagged record fits exactly the canvas of its length, and no other.
        std::vector<uint8_t> tagged(size - kRecordTagBytes);
        FUZZ_CHECK(DecodePictureRecord(record, tagged) && EncodePictureRecord(tagged) == record);
        std::vector<uint8_t> larger(tagged.size() + 1);
        FUZZ_CHECK(!DecodePictureRecord(record, larger));
    } else if (claimed > 0) {
        std::vector<uint8_t> smaller(claimed - 1);
        FUZZ_CHECK(!DecodePictureRecord(record, smaller));
    }
    return 0;
}
