// Gentle ads: the pacing rule on its own (a table of moments), then through the real menu with the
// house network: back and forth between the menu and a panel shows no interstitial in the first two
// minutes and never two within three; and the parents' switch, off, leaves the network alone.
#include "shell/AdPacing.h"

#include <gtest/gtest.h>
#include <optional>

#include "scenes/PaintScene.h"
#include "shell/AdsManager.h"
#include "tests/ads/MenuWithHouseAds.h"
#include "tests/support/RecordingAdNetwork.h"

namespace quillory::testing {
namespace {

struct PacingCase {
    const char* name;
    std::optional<double> shown; // seconds of game time
    std::optional<double> closed;
    double now;
    bool allowed;
};

void PrintTo(const PacingCase& c, std::ostream* out) {
    *out << c.name;
}

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, AllowsAShowOnlyWhenItIsNotTooSoon) {
    AdPacing pacing;
    if (GetParam().shown) {
        pacing.Shown(*GetParam().shown);
    }
    if (GetParam().closed) {
        pacing.Closed(*GetParam().closed);
    }
    EXPECT_EQ(pacing.Allows(GetParam().now), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, Pacing,
    ::testing::Values(PacingCase{"NotInTheFirstTwoMinutes", {}, {}, 119.9, false},
                      PacingCase{"FromTwoMinutesOn", {}, {}, 120.0, true},
                      PacingCase{"NotWithinThreeMinutesOfTheLastShow", 130.0, 140.0, 309.9, false},
                      PacingCase{"ThreeMinutesAfterTheLastShow", 130.0, 140.0, 310.0, true},
                      PacingCase{"NotWithinAMinuteOfALateClose", 130.0, 300.0, 359.9, false},
                      PacingCase{"AMinuteAfterALateClose", 130.0, 300.0, 360.0, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The real main menu over the house network, whose interstitial is closed as soon as it shows.
class MenuPacing : public ::testing::Test, public MenuWithHouseAds {
protected:
    // Opens and closes the colouring panel every few seconds for `seconds`; the game times at which
    // an interstitial showed.
    std::vector<double> BackAndForth(double seconds) {
        std::vector<double> shows;
        const double end = Now() + seconds;
        while (Now() < end) {
            ads.Click("ColoringMenuButton");
            ads.Click("BackButton");
            ads.Frames(2); // the show's events
            if (network.InterstitialOnScreen()) {
                shows.push_back(Now());
                ads.Seconds(5.0); // a child looking at it
                ads.Click("AdCloseButton");
            }
            ads.Seconds(3.0);
        }
        return shows;
    }
};

TEST_F(MenuPacing, NoInterstitialInTheFirstTwoMinutesThenNeverTwoWithinThree) {
    const std::vector<double> early = BackAndForth(AdPacing::kQuietStartSeconds - 10.0);
    EXPECT_TRUE(early.empty()) << "an ad " << (early.empty() ? 0.0 : early[0]) << " s after the start";
    const std::vector<double> shows = BackAndForth(9 * 60.0);
    ASSERT_GE(shows.size(), 2u) << "after three minutes an ad may show, and did not";
    EXPECT_LT(shows[0], AdPacing::kQuietStartSeconds + 10.0) << "the first break after the quiet start";
    for (size_t i = 1; i < shows.size(); ++i) {
        EXPECT_GE(shows[i] - shows[i - 1], AdPacing::kBetweenShowsSeconds)
            << "shows " << i - 1 << " and " << i;
    }
}

TEST_F(MenuPacing, TheNextMenuVisitKeepsThePace) {
    ads.engine.RegisterScene(std::string(kPaintSceneName), BuildPaintScene);
    const std::vector<double> first = BackAndForth(AdPacing::kQuietStartSeconds + 5.0);
    ASSERT_EQ(first.size(), 1u);
    ads.Click("PaintingMenuButton");
    ads.Click("PaintingTile0");
    ads.Frame();
    ads.Click("HomeButton");
    ads.Frames(2);
    ASSERT_EQ(ads.Platform().scenes->ActiveSceneName(), kMainSceneName);
    ads.Click("BackButton"); // home lands on the painting panel
    ads.Frames(2);
    EXPECT_FALSE(network.InterstitialOnScreen());
    EXPECT_TRUE(BackAndForth(60.0).empty()) << "a new menu and its AdsManager forgot the last show";
}

class AdsSwitch : public ::testing::Test {
protected:
    explicit AdsSwitch(int setting) {
        ColoringBookManager::ID = "0";
        ads.preferences.SetInt("AdsSetting", setting);
        ads.engine.SetAdNetwork(&network);
        ads.engine.RegisterScene(std::string(kMainSceneName), BuildMainScene);
        ads.engine.LoadSceneNow(std::string(kMainSceneName));
        ads.Frame();
    }
    void SwitchTo(int setting) {
        ads.preferences.SetInt("AdsSetting", setting);
        AdsManager::instance->AdsSettingChanged();
    }

    RecordingAdNetwork network; // outlives the engine
    AdsEngine ads;
};

class AdsOff : public AdsSwitch {
protected:
    AdsOff() : AdsSwitch(0) {}
};

TEST_F(AdsOff, TheMenuAsksTheNetworkForNothingUntilTheParentsSwitchThemOn) {
    network.ready = true;
    ads.PastQuietStart();
    ads.Click("ColoringMenuButton");
    ads.Click("BackButton");
    EXPECT_TRUE(network.calls.empty()) << ::testing::PrintToString(network.calls);
    SwitchTo(1);
    EXPECT_EQ(network.Count("Initialise " + AdsManager::instance->mykey + " interstitial banner"), 1);
    ads.Seconds(4.0);
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 1);
}

class AdsOn : public AdsSwitch {
protected:
    AdsOn() : AdsSwitch(1) {}
};

TEST_F(AdsOn, SwitchedOffTheBannerGoesAtOnceAndNoInterstitialShowsAfterwards) {
    network.ready = true;
    ads.PastQuietStart();
    SwitchTo(0);
    EXPECT_EQ(network.Count("DestroyBanner"), 1);
    network.calls.clear();
    ads.Click("ColoringMenuButton");
    ads.Click("BackButton");
    network.Raise(InterstitialEvent::Closed); // one that was on screen before the switch
    EXPECT_EQ(network.Count("ShowInterstitial"), 0);
    EXPECT_EQ(network.Count("DisplayBanner"), 0);
    SwitchTo(1);
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 1) << "switched on again, the banner comes back";
}

} // namespace
} // namespace quillory::testing
