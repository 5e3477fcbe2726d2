// Input repeated in messages: kept as it is up to 200 bytes, cut after them with "..." (never in
// the middle of a UTF-8 character), and always one printable line.
#include "app/Echo.h"

#include <gtest/gtest.h>

#include "tests/storage/TestSupport.h"

namespace quillory {
namespace {

struct EchoCase {
    std::string name;
    std::string input;
    std::string expected;
};

void PrintTo(const EchoCase& c, std::ostream* out) {
    *out << c.name;
}

class Echoed : public ::testing::TestWithParam<EchoCase> {};

TEST_P(Echoed, IsCutAndPrintable) {
    EXPECT_EQ(Echo(GetParam().input), GetParam().expected);
}

const std::string k200(200, 'a');

INSTANTIATE_TEST_SUITE_P(
    Messages, Echoed,
    ::testing::Values(EchoCase{"Short", "fly", "fly"}, EchoCase{"Empty", "", ""},
                      EchoCase{"Exactly200", k200, k200}, EchoCase{"201IsCut", k200 + "b", k200 + "..."},
                      EchoCase{"SixteenMegabytes", std::string(16 << 20, 'z'), std::string(200, 'z') + "..."},
                      // "é" is two bytes, 0xC3 0xA9, the second of which would be the 201st.
                      EchoCase{"CharacterAcrossTheCut", std::string(199, 'a') + "\xC3\xA9" + "b",
                               std::string(199, 'a') + "..."},
                      EchoCase{"CharacterEndingAtTheCut", std::string(198, 'a') + "\xC3\xA9" + "b",
                               std::string(198, 'a') + "\xC3\xA9..."},
                      EchoCase{"LineEndsAndEscapes", "one\ntwo\r\x1b[2J\x7f", "one?two??[2J?"},
                      EchoCase{"TabsStay", "a\tb", "a\tb"}),
    testing::CaseName{});

} // namespace
} // namespace quillory
