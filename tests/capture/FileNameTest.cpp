// The capture's file name: prefix, counter after the increment (no leading zeros) and the local
// date as dd-MM-yy, joined by "_", ending ".jpg".
#include <gtest/gtest.h>

#include "board/ScreenshotManager.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

struct NameCase {
    const char* name;
    int number;
    LocalDate date;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// NameCase.
void PrintTo(const NameCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"number", c.number}, testing::Field{"date", c.date},
                       testing::Field{"expected", c.expected});
}

class FileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileName, JoinsPrefixCounterAndDate) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ScreenshotManager::FileNameFor("MyPicture", c.number, c.date), c.expected)
        << "capture " << c.number << " on " << c.date.day << "/" << c.date.month << "/" << c.date.year;
}

// Dates are given as year, month, day and come out reversed: {2024, 3, 5} becomes "05-03-24". Day
// and month are padded to two digits while the counter is not, so 7 stays "7". The year keeps its
// last two digits, and 2000 must give "00", not "0". LastDayOfTheYear reads the same with day and
// year swapped; the other cases tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Captures, FileName,
    ::testing::Values(NameCase{"SeventhOnFifthOfMarch2024", 7, {2024, 3, 5}, "MyPicture_7_05-03-24.jpg"},
                      NameCase{"FirstEver", 1, {2024, 3, 5}, "MyPicture_1_05-03-24.jpg"},
                      NameCase{"LastDayOfTheYear", 12, {2031, 12, 31}, "MyPicture_12_31-12-31.jpg"},
                      NameCase{"YearTwoThousandIsZeroZero", 3, {2000, 1, 9}, "MyPicture_3_09-01-00.jpg"},
                      NameCase{
                          "LargeCounterKeepsAllDigits", 1234, {2025, 10, 1}, "MyPicture_1234_01-10-25.jpg"}),
    [](const auto& p) { return std::string(p.param.name); });

// Shares the suite name without a clash, since the parameterised tests register as
// "Captures/FileName".
TEST(FileName, TakesTheCallersPrefix) {
    EXPECT_EQ(ScreenshotManager::FileNameFor("Sheet", 2, {2024, 11, 20}), "Sheet_2_20-11-24.jpg");
}

} // namespace
} // namespace quillory::testing
