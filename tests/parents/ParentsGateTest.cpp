// The parents' check through real frames: what it asks and offers, that only the right answer
// lets the waiting action happen (once), that a wrong answer, the close button or a scene change
// let nothing happen, that it takes every touch while open, one check at a time, and that its
// question and order come from the seeded random source.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "shell/PixelText.h"
#include "tests/ads/AdsTestKit.h"

namespace quillory::testing {
namespace {

// Two counters tell the outcomes apart: passes grows when a waiting action is let through,
// menuClicks when a touch reaches the menu beneath the check.
class ParentsCheckTest : public ::testing::Test {
protected:
    // The seed is fixed so that the question is the same on each run; no test in this fixture
    // depends on which question it is.
    explicit ParentsCheckTest(uint64_t seed = 3) : run(seed) {
        run.engine.RegisterScene(
            "Menu", [this](SceneControl& scenes, const Services&) { BuildTouchCounter(scenes, menuClicks); });
        // A scene without the touch counter, for leaving the menu while a check is open.
        run.engine.RegisterScene("Elsewhere", [](SceneControl& scenes, const Services&) {
            scenes.CreateObject("EventSystem").Add<EventSystem>();
        });
        run.engine.LoadSceneNow("Menu");
        run.Frame();
    }
    // The action counts its runs and does not just set a flag, so being let through twice would
    // show.
    void Ask() {
        run.Platform().parents->Ask([this] { ++passes; });
    }

    AdsEngine run;
    int menuClicks = 0;
    int passes = 0;
};

TEST_F(ParentsCheckTest, AsksAProductInWordsWithFourDifferentAnswersOneOfThemRight) {
    Ask();
    const ParentsGate* gate = run.Gate();
    ASSERT_NE(gate, nullptr);
    for (const char* name : {"ParentsGate", "GateQuestion", "GateAnswer0", "GateAnswer1", "GateAnswer2",
                             "GateAnswer3", "GateCloseButton"}) {
        EXPECT_NE(run.FindObject(name), nullptr) << name;
    }
    EXPECT_GE(gate->First(), ParentsGate::kSmallest);
    EXPECT_LE(gate->Second(), ParentsGate::kLargest);
    // A set drops repeated values, so a size of four proves that no two buttons offer the same
    // number.
    const std::set<int> different(gate->Answers().begin(), gate->Answers().end());
    EXPECT_EQ(different.size(), 4u) << "four different answers";
    // The right answer is given as an index into the answers and not as a value, and the entry
    // there has to be the product of the two factors.
    EXPECT_EQ(gate->Answers()[static_cast<size_t>(gate->RightAnswer())], gate->First() * gate->Second());
    EXPECT_EQ(std::count(gate->Answers().begin(), gate->Answers().end(), gate->First() * gate->Second()), 1);
    for (char c : gate->Question()) {
        EXPECT_FALSE(c >= '0' && c <= '9') << gate->Question() << ": numbers in words, not figures";
    }
}

TEST_F(ParentsCheckTest, EachButtonShowsItsAnswerAndTheQuestionNamesTheFactors) {
    Ask();
    const ParentsGate& gate = *run.Gate();
    for (int i = 0; i < ParentsGate::kAnswerCount; ++i) {
        const Texture& shown =
            *run.Find("GateAnswer" + std::to_string(i) + "Text").Get<UiImage>()->sprite->texture;
        // The scale is read back from the height of the drawn label, so the test does not depend
        // on how large the buttons are; it holds while the answer fits on one line.
        const int scale = shown.Height() / kGlyphRows; // one line of words
        const auto expected = TextTexture({std::to_string(gate.Answers()[static_cast<size_t>(i)])}, scale);
        EXPECT_TRUE(std::ranges::equal(shown.Bytes(), expected->Bytes())) << "button " << i;
    }
    // Indexed by the factor itself. The first three places are blank because the factors start at
    // 3; for 3 and 7 the question has to read "What is three times seven?".
    const char* words[] = {"", "", "", "three", "four", "five", "six", "seven", "eight", "nine"};
    EXPECT_EQ(gate.Question(),
              std::string("What is ") + words[gate.First()] + " times " + words[gate.Second()] + "?");
}

TEST_F(ParentsCheckTest, OnlyTheRightAnswerLetsTheActionHappenAndOnlyOnce) {
    Ask();
    run.AnswerGate(true);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(run.Gate(), nullptr);
    EXPECT_EQ(run.FindObject("GateAnswer0"), nullptr) << "the check's objects are gone";
    // The same touch checks two things: the finished check does not run the action again, and
    // nothing invisible is left over the menu to swallow touches.
    run.ClickAt({640, 360});
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(menuClicks, 1) << "the menu answers again";
}

struct RefusalCase {
    const char* name;
    const char* button; // empty: the wrong answer
};

// Makes test output show the case's name where GoogleTest would otherwise print the raw bytes of
// the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class Refusals : public ParentsCheckTest, public ::testing::WithParamInterface<RefusalCase> {};

// After each kind of refusal a second check is opened and passed, which shows that refusing
// neither blocks later checks nor leaves the first action waiting: passes would be 2 if it did.
TEST_P(Refusals, CloseTheCheckAndLetNothingHappen) {
    Ask();
    if (std::string(GetParam().button).empty()) {
        run.AnswerGate(false);
    } else {
        run.Click(GetParam().button);
        // Gives the closing one more frame to take effect before the gate is looked for.
        run.Frame();
    }
    EXPECT_EQ(run.Gate(), nullptr);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(menuClicks, 0);
    Ask();
    run.AnswerGate(true);
    EXPECT_EQ(passes, 1) << "a new check may be passed";
}

INSTANTIATE_TEST_SUITE_P(Gate, Refusals,
                         ::testing::Values(RefusalCase{"WrongAnswer", ""},
                                           RefusalCase{"CloseButton", "GateCloseButton"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ParentsCheckTest, TakesEveryTouchWhileOpen) {
    Ask();
    // Places near two opposite corners and near the edge at mid-width, then the question itself:
    // none is an answer, so the check must swallow the touches and still stay open.
    for (const Vec2 at : {Vec2{10, 10}, Vec2{1270, 710}, Vec2{640, 40}}) {
        run.ClickAt(at);
    }
    run.Click("GateQuestion");
    EXPECT_EQ(menuClicks, 0) << "the menu under the check got a touch";
    EXPECT_NE(run.Gate(), nullptr) << "a touch beside the answers leaves the check open";
}

TEST_F(ParentsCheckTest, OneCheckAtATimeAndTheSecondAskerGetsNothing) {
    Ask();
    int secondPasses = 0;
    // A request made while a check is open is dropped and not queued, so its action must not run
    // even after the first check has been passed.
    run.Platform().parents->Ask([&secondPasses] { ++secondPasses; });
    int gates = 0;
    // Counts the gates over the whole scene, because looking one up by name or type could hide a
    // second.
    run.Platform().scenes->ForEachObject(
        [&gates](SceneObject& object) { gates += object.Get<ParentsGate>() != nullptr ? 1 : 0; });
    EXPECT_EQ(gates, 1);
    run.AnswerGate(true);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(secondPasses, 0);
}

TEST_F(ParentsCheckTest, GoesWithItsSceneAndLetsNothingHappen) {
    Ask();
    run.engine.LoadSceneNow("Elsewhere");
    // Runs frames in the new scene so that an action still waiting from the old one would have the
    // chance to fire.
    run.Frames(2);
    EXPECT_EQ(run.Gate(), nullptr);
    EXPECT_EQ(passes, 0);
}

struct Drawn {
    int first, second, right;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

TEST(ParentsCheckRandom, TheSeedDecidesTheQuestionAndEveryPlaceCanHoldTheRightAnswer) {
    // Builds a whole engine for each draw, so no random state carries over from one seed to the
    // next. The numbers are copied out because the gate goes away with its engine at the end of
    // the call.
    auto draw = [](uint64_t seed) {
        AdsEngine run(seed);
        run.engine.RegisterScene("Menu", [](SceneControl& scenes, const Services&) {
            scenes.CreateObject("EventSystem").Add<EventSystem>();
        });
        run.engine.LoadSceneNow("Menu");
        run.Platform().parents->Ask([] {});
        const ParentsGate& gate = *run.Gate();
        return Drawn{gate.First(), gate.Second(), gate.RightAnswer()};
    };
    std::set<int> places;
    std::set<int> factors;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        const Drawn drawn = draw(seed);
        // Draws the same seed a second time on a fresh engine; a question that depended on the
        // clock or on earlier draws would differ.
        EXPECT_EQ(drawn, draw(seed)) << "seed " << seed << " gave two questions";
        places.insert(drawn.right);
        factors.insert(drawn.first);
        factors.insert(drawn.second);
    }
    EXPECT_EQ(places.size(), 4u) << "the right answer is not always in the same place";
    // Both ends of the range have to turn up, and everything between them, within these 40 seeds.
    // A change in how the random source is used can alter which factors appear, even when the
    // range stays right.
    EXPECT_EQ(factors, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
}

} // namespace
} // namespace quillory::testing
