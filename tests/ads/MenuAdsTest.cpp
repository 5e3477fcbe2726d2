// Where the ads appear in the real scenes: the main menu starts them and gets the banner, closing
// a panel with the back button is the moment for an interstitial, and opening a picture takes the
// banner away, so the board, where the child paints, never has an ad.
#include <gtest/gtest.h>

#include "board/ColoringBookManager.h"
#include "scenes/MainScene.h"
#include "scenes/PaintScene.h"
#include "shell/AdsManager.h"
#include "tests/ads/AdsTestKit.h"
#include "tests/support/RecordingAdNetwork.h"

namespace quillory::testing {
namespace {

class MenuAds : public ::testing::Test {
protected:
    MenuAds() {
        ColoringBookManager::ID = "0";
        ads.engine.SetAdNetwork(&network);
        ads.engine.RegisterScene(std::string(kMainSceneName), BuildMainScene);
        ads.engine.RegisterScene(std::string(kPaintSceneName), BuildPaintScene);
        ads.engine.LoadSceneNow(std::string(kMainSceneName));
        ads.Frame();
    }

    RecordingAdNetwork network; // outlives the engine
    AdsEngine ads;
};

TEST_F(MenuAds, TheMenuStartsTheAdsAndAsksForTheBannerFourSecondsLater) {
    ASSERT_NE(AdsManager::instance, nullptr);
    EXPECT_EQ(network.Count("Initialise " + AdsManager::instance->mykey + " interstitial banner"), 1);
    ads.Seconds(4.0);
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 1);
}

TEST_F(MenuAds, ClosingAPanelWithTheBackButtonShowsAReadyInterstitial) {
    ads.PastQuietStart();
    network.ready = true;
    ads.Click("ColoringMenuButton");
    EXPECT_EQ(network.Count("ShowInterstitial"), 0) << "opening a panel is no break";
    ads.Click("BackButton");
    EXPECT_EQ(network.Count("HideBanner"), 1);
    EXPECT_EQ(network.Count("ShowInterstitial"), 1);
}

TEST_F(MenuAds, OpeningAPictureTakesTheBannerAwayAndTheBoardHasNoAds) {
    ads.Seconds(4.0);
    ads.Click("PaintingMenuButton");
    ads.Click("PaintingTile0");
    ads.Frame();
    ASSERT_EQ(ads.Platform().scenes->ActiveSceneName(), kPaintSceneName);
    EXPECT_EQ(network.Count("DestroyBanner"), 1);
    EXPECT_EQ(AdsManager::instance, nullptr);
    EXPECT_EQ(ads.Platform().scenes->FindFirst<AdsManager>(), nullptr);
    network.calls.clear();
    ads.Seconds(6.0);
    EXPECT_TRUE(network.calls.empty()) << ::testing::PrintToString(network.calls);
}

} // namespace
} // namespace quillory::testing
