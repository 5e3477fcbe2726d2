/*
 * Checks the Base64 encoder and decoder on fixed texts, on canvas-sized data and against a slow
 * codec written here that works on strings of '0' and '1'. SlowDecode accepts a text only when
 * SlowEncode turns the result back into that same text, so one comparison covers length, padding
 * and stray bits. The random tests hold the real functions to this pair, with fixed seeds so that
 * a failing input comes back on the next run.
 */
#include "pixels/Base64.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

using testing::CaseName;
using testing::SameBytes;

// Each char becomes its byte value, also above 0x7F: "\xfb\xff\xbf" gives 0xFB, 0xFF, 0xBF, whose
// six-bit groups are 62, 63, 62, 63, hence "+/+/".
std::vector<uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

struct VectorCase {
    std::string name;
    std::string plain;
    std::string encoded;
};
void PrintTo(const VectorCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"plain", c.plain}, testing::Field{"encoded", c.encoded});
}

class Base64Vectors : public ::testing::TestWithParam<VectorCase> {};

TEST_P(Base64Vectors, EncodesAndDecodesAsTheStandardSays) {
    const VectorCase& c = GetParam();
    EXPECT_EQ(EncodeBase64(BytesOf(c.plain)), c.encoded);
    const auto decoded = DecodeBase64(c.encoded);
    ASSERT_TRUE(decoded.has_value()) << c.encoded;
    EXPECT_EQ(*decoded, BytesOf(c.plain));
}

// The test vectors of RFC 4648, section 10, and the alphabet's last two characters.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(VectorCase{"Empty", "", ""}, VectorCase{"f", "f", "Zg=="},
                                           VectorCase{"fo", "fo", "Zm8="}, VectorCase{"foo", "foo", "Zm9v"},
                                           VectorCase{"foob", "foob", "Zm9vYg=="},
                                           VectorCase{"fooba", "fooba", "Zm9vYmE="},
                                           VectorCase{"foobar", "foobar", "Zm9vYmFy"},
                                           VectorCase{"PlusAndSlash", "\xfb\xff\xbf", "+/+/"}),
                         CaseName());

struct InvalidCase {
    std::string name;
    std::string text;
};
void PrintTo(const InvalidCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"text", c.text});
}

class Base64Invalid : public ::testing::TestWithParam<InvalidCase> {};

// The message dereferences the optional, which is valid because GoogleTest evaluates it only on
// failure, when there is a value.
TEST_P(Base64Invalid, DecodingRefuses) {
    const auto decoded = DecodeBase64(GetParam().text);
    EXPECT_FALSE(decoded.has_value())
        << "'" << GetParam().text << "' decoded to " << decoded->size() << " bytes";
}

// Many of these are a multiple of four long, so length alone cannot refuse them; TrailingNewline
// has eight characters. NulByte passes its length, since a plain literal would end at the NUL. In
// "Zh==" the h is 33, 100001 in bits, which leaves a set bit among the four that belong to no
// byte.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Base64Invalid,
    ::testing::Values(InvalidCase{"LengthNotMultipleOf4", "Zm9vY"}, InvalidCase{"MissingPadding", "Zg"},
                      InvalidCase{"OnePadTooFew", "Zg="}, InvalidCase{"OutsideAlphabet", "Zm9v!A=="},
                      InvalidCase{"UrlSafeDash", "Zm-v"}, InvalidCase{"UrlSafeUnderscore", "Zm_v"},
                      InvalidCase{"LineBreak", "Zm9v\nYmFy"}, InvalidCase{"TrailingNewline", "Zm9v\n\n\n\n"},
                      InvalidCase{"Space", "Zm 9"}, InvalidCase{"NulByte", std::string("Zm\0v", 4)},
                      InvalidCase{"HighBitByte", "Zm9\xc3"}, InvalidCase{"PaddingInTheMiddle", "Zg==Zm9v"},
                      InvalidCase{"PaddingFirst", "=Zm9"}, InvalidCase{"ThreePads", "Z==="},
                      InvalidCase{"OnlyPadding", "===="}, InvalidCase{"PadThenChar", "Zm=v"},
                      InvalidCase{"BitsUnderTwoPads", "Zh=="}, InvalidCase{"BitsUnderOnePad", "Zm9="}),
    CaseName());

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The obviously right version: six bits at a time, then valid text is exactly what encodes back.
std::string SlowEncode(std::span<const uint8_t> bytes) {
    std::string bits;
    for (const uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            bits += (byte >> bit & 1) != 0 ? '1' : '0';
        }
    }
    std::string text;
    for (size_t i = 0; i < bits.size(); i += 6) {
        std::string six = bits.substr(i, 6);
        // The last group may be short and is filled with zeros on the right: "f" is 01100110,
        // split into 011001 and 10, and the second becomes 100000, so indexes 25 and 32 give "Zg".
        six.resize(6, '0');
        text += kAlphabet[std::stoul(six, nullptr, 2)];
    }
    // Rounds up to whole groups of four, from 2 to 4 for "Zg", and leaves an empty text empty.
    text.resize((text.size() + 3) / 4 * 4, '=');
    return text;
}

std::optional<std::vector<uint8_t>> SlowDecode(std::string_view text) {
    std::string bits;
    for (const char c : text) {
        // Padding is skipped wherever it stands; the comparison at the end refuses it in a wrong
        // place.
        if (c == '=') {
            continue;
        }
        const size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos) {
            return std::nullopt;
        }
        for (int bit = 5; bit >= 0; --bit) {
            bits += (value >> bit & 1) != 0 ? '1' : '0';
        }
    }
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 8 <= bits.size(); i += 8) {
        bytes.push_back(uint8_t(std::stoul(bits.substr(i, 8), nullptr, 2)));
    }
    // Leftover bits were dropped above unseen, and this is where they count: "Zh==" yields 0x66,
    // which encodes as "Zg==", so the text is refused.
    if (SlowEncode(bytes) != text) {
        return std::nullopt;
    }
    return bytes;
}

TEST(Base64, EncodesRandomBytesOfEveryLengthLikeTheSlowReference) {
    // Lengths 0 to 199 pass through each remainder modulo 3, so texts with no pad, one pad and two
    // pads all occur.
    for (size_t length = 0; length < 200; ++length) {
        const std::vector<uint8_t> bytes = samples::RandomBytes(length, uint32_t(length) + 1);
        const std::string text = EncodeBase64(bytes);
        ASSERT_EQ(text, SlowEncode(bytes)) << length << " bytes";
        const auto back = DecodeBase64(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, bytes) << text;
    }
}

TEST(Base64, AcceptsExactlyTheTextTheSlowReferenceAccepts) {
    // Random text over the alphabet, padding and a few strangers, so valid and invalid both occur.
    constexpr std::string_view kCharacters = "AQgw/+Zz09==-_ \n\x80";
    std::mt19937 random(17);
    int valid = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text(4 * (1 + random() % 3), 'A');
        for (char& c : text) {
            // Three in four characters are set to Q, value 16, whose low four bits are zero, so it
            // can stand before one pad or two. This keeps valid texts frequent enough for the
            // count checked at the end.
            c = random() % 4 == 0 ? kCharacters[random() % kCharacters.size()] : 'Q';
        }
        const auto expected = SlowDecode(text);
        valid += expected.has_value() ? 1 : 0;
        ASSERT_EQ(DecodeBase64(text), expected) << "'" << text << "'";
    }
    EXPECT_GT(valid, 1000) << "the random texts should include many valid ones";
}

TEST(Base64, RoundTripsAPaintedCanvas) {
    const samples::Sheet sheet = samples::FewStrokes();
    const std::string text = EncodeBase64(sheet.pixels);
    EXPECT_EQ(text.size(), size_t{3'145'728});
    const auto back = DecodeBase64(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(SameBytes(sheet.pixels, *back, sheet.width));
}

// A slash is 63, six set bits, so the pixels are 2,359,296 bytes of 0xFF, a count that divides by
// three.
TEST(Base64, AWhiteCanvasIsAllSlashesWithoutPadding) {
    const std::string text = EncodeBase64(samples::Sheet{}.pixels);
    EXPECT_EQ(text.size(), size_t{3'145'728});
    EXPECT_EQ(std::count(text.begin(), text.end(), '/'), 3'145'728);
}

TEST(Base64, DecodeIntoRefusesADestinationOfAnotherSize) {
    std::vector<uint8_t> tooSmall(5);
    std::vector<uint8_t> exact(6);
    EXPECT_FALSE(DecodeBase64Into("Zm9vYmFy", tooSmall));
    EXPECT_TRUE(DecodeBase64Into("Zm9vYmFy", exact));
    EXPECT_EQ(exact, BytesOf("foobar"));
}

} // namespace
} // namespace quillory
