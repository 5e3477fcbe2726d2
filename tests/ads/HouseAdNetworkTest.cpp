// The house network through real frames: loads finish after their wait, events arrive on a later
// frame and never inside the call that caused them, the interstitial covers the screen until its
// close button is pressed, the banner strip sits at the bottom and survives scene loads, and
// failures told to it come back at a calm pace even when the app retries at once.
#include "backend/houseads/HouseAdNetwork.h"

#include <gtest/gtest.h>

#include "shell/AdsManager.h"
#include "tests/ads/AdsTestKit.h"

namespace quillory::testing {
namespace {

using Events = std::vector<InterstitialEvent>;
// Sixteen characters, longer than the network accepts. Start cuts it to the first nine,
// "012345678", which has the right form.
constexpr std::string_view kKey = "0123456789abcdef";
constexpr std::array<std::string_view, 2> kUnits{"interstitial", "banner"};

// Two things are watched here: the events the network delivers, recorded in order with their error
// codes, and the touches that reach the menu beneath the ads. The network works on the engine's
// own services, so its waits pass only while frames run.
class HouseAds : public ::testing::Test {
protected:
    HouseAds() {
        network.Attach(ads.Platform());
        ads.engine.SetAdNetwork(&network);
        // The menu is one button as large as the screen, so a touch at any point that an ad lets
        // through raises menuClicks.
        ads.engine.RegisterScene(
            "Menu", [this](SceneControl& scenes, const Services&) { BuildTouchCounter(scenes, menuClicks); });
        // Has no button and no banner of its own, so an ad seen here must have been carried over
        // from the scene before.
        ads.engine.RegisterScene("Board", [](SceneControl& scenes, const Services&) {
            scenes.CreateObject("EventSystem").Add<EventSystem>();
        });
        ads.engine.LoadSceneNow("Menu");
        ads.Frame();
    }

    // Subscribes even when the key is refused, so the failures that follow are still recorded.
    // Nothing here retries: a test without an AdsManager sees just the events its own requests
    // cause.
    void Start(std::string_view key = kKey.substr(0, 9)) {
        network.Initialise(key, kUnits);
        network.Subscribe(InterstitialEvent::Ready, this, Record(InterstitialEvent::Ready));
        network.Subscribe(InterstitialEvent::LoadFailed, this, Record(InterstitialEvent::LoadFailed));
        network.Subscribe(InterstitialEvent::ShowSucceeded, this, Record(InterstitialEvent::ShowSucceeded));
        network.Subscribe(InterstitialEvent::ShowFailed, this, Record(InterstitialEvent::ShowFailed));
        network.Subscribe(InterstitialEvent::Clicked, this, Record(InterstitialEvent::Clicked));
        network.Subscribe(InterstitialEvent::Opened, this, Record(InterstitialEvent::Opened));
        network.Subscribe(InterstitialEvent::Closed, this, Record(InterstitialEvent::Closed));
    }
    InterstitialHandler Record(InterstitialEvent event) {
        // The event is captured by value because the parameter is gone by the time the handler
        // runs. Both lists grow together, so errors[i] belongs to events[i], and events that are
        // not failures add a code too.
        return [this, event](const AdError& error) {
            events.push_back(event);
            errors.push_back(error.code);
        };
    }
    // Leaves an interstitial loaded and the records empty, so the Ready event does not show up in
    // a test's own counts. A failed ASSERT here leaves this helper but not the test that called
    // it.
    void LoadReady() {
        network.LoadInterstitial();
        ads.Seconds(HouseAdTiming{}.interstitialLoadSeconds);
        ASSERT_TRUE(network.IsInterstitialReady());
        events.clear();
        errors.clear();
    }
    int Count(InterstitialEvent event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    HouseAdNetwork network; // outlives the engine, as every device service does
    AdsEngine ads;
    Events events;
    std::vector<int> errors;
    int menuClicks = 0;
};

TEST_F(HouseAds, AnInterstitialIsReadyOnlyAfterItsLoadingTime) {
    Start();
    network.LoadInterstitial();
    // Stops two frames short of the wait and then runs those two, which pins the end of the load
    // to within two frames.
    ads.Seconds(HouseAdTiming{}.interstitialLoadSeconds - 2 * kFrameSeconds);
    EXPECT_FALSE(network.IsInterstitialReady());
    EXPECT_TRUE(events.empty());
    ads.Frames(2);
    EXPECT_TRUE(network.IsInterstitialReady());
    EXPECT_EQ(events, Events{InterstitialEvent::Ready});
}

TEST_F(HouseAds, EventsArriveOnTheNextFrameNeverInsideTheCall) {
    Start();
    LoadReady();
    network.ShowInterstitial();
    EXPECT_TRUE(events.empty()) << "nothing is delivered from inside a request";
    // The ad is on the screen as soon as the call returns; only the news of it waits for the next
    // frame.
    EXPECT_TRUE(network.InterstitialOnScreen());
    ads.Frame();
    EXPECT_EQ(events, (Events{InterstitialEvent::Opened, InterstitialEvent::ShowSucceeded}));
    EXPECT_FALSE(network.IsInterstitialReady()) << "each ad is shown once";
}

TEST_F(HouseAds, TheInterstitialTakesEveryTouchUntilItsCloseButtonIsPressed) {
    Start();
    LoadReady();
    network.ShowInterstitial();
    ads.Frame();
    EXPECT_TRUE(ads.Find("AdInterstitial").ActiveInHierarchy());
    // Outside the card but still over the menu's button. It must neither reach the menu nor count
    // as a click on the ad, so the card's click below makes the total exactly 1.
    ads.ClickAt({20, 20}); // the dimmed edge of the screen
    ads.Click("AdCard");
    EXPECT_EQ(menuClicks, 0) << "the menu under the ad got a touch";
    EXPECT_EQ(Count(InterstitialEvent::Clicked), 1);
    const RectF close = ads.Platform().ui->ScreenRect(ads.Find("AdCloseButton"));
    // On a screen 720 high this asks for a width of at least 108.
    EXPECT_GE(close.width, 0.15f * 720) << "large enough for a child's finger";
    ads.Click("AdCloseButton");
    EXPECT_FALSE(ads.Find("AdInterstitial").ActiveInHierarchy());
    EXPECT_FALSE(network.InterstitialOnScreen());
    ads.Frame();
    EXPECT_EQ(Count(InterstitialEvent::Closed), 1);
    // The same point as before the close, so the only difference is that the ad has gone.
    ads.ClickAt({20, 20});
    EXPECT_EQ(menuClicks, 1) << "the menu answers again once the ad is closed";
}

TEST_F(HouseAds, TheBannerStripSitsAtTheBottomCanBeHiddenAndSurvivesSceneLoads) {
    Start();
    network.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    EXPECT_FALSE(network.BannerOnScreen());
    ads.Seconds(HouseAdTiming{}.bannerLoadSeconds);
    ASSERT_TRUE(network.BannerOnScreen()) << "a loaded banner shows";
    const RectF strip = ads.Platform().ui->ScreenRect(ads.Find("AdBanner"));
    // Screen y is counted from the bottom edge, so a strip at the bottom starts at 0. Its centre
    // is half of 1280, and its height must stay under 108.
    EXPECT_EQ(strip.y, 0.0f);
    EXPECT_FLOAT_EQ(strip.x + strip.width / 2, 640.0f) << "centred";
    EXPECT_LT(strip.height, 720 * 0.15f);
    ads.ClickAt(strip.Center());
    // Unlike the interstitial, the strip takes no touches.
    EXPECT_EQ(menuClicks, 1) << "a touch on the strip reaches the menu under it";
    network.HideBanner();
    EXPECT_FALSE(network.BannerOnScreen());
    // A hidden banner comes back at once, without another load. A destroyed one does not, as the
    // end of this test shows.
    network.DisplayBanner();
    EXPECT_TRUE(network.BannerOnScreen());
    ads.engine.LoadSceneNow("Board");
    ads.Frame();
    EXPECT_TRUE(network.BannerOnScreen()) << "kept across scenes, as a device's banner is";
    network.DestroyBanner();
    ads.Frame();
    EXPECT_EQ(ads.FindObject("AdBanner"), nullptr);
    network.DisplayBanner();
    EXPECT_FALSE(network.BannerOnScreen()) << "after destroying, only a new load brings one";
}

TEST_F(HouseAds, FailedLoadsComeBackOncePerLoadingTimeThoughTheAppAsksAgainAtOnce) {
    // Set before the scene loads, because the manager asks for its first interstitial in the very
    // next frame.
    network.SetLoadOutcome(AdOutcome::Fail);
    ads.engine.RegisterScene("WithManager", [](SceneControl& scenes, const Services&) {
        scenes.CreateObject("Ads").Add<AdsManager>();
    });
    ads.engine.LoadSceneNow("WithManager");
    ads.Frame(); // starts, initialises and loads
    Start();
    AdsManager& manager = *ads.Find("Ads").Get<AdsManager>();
    for (int i = 0; i < 3; ++i) {
        // With the set from enabling, four handlers now ask for a load at each failure. If each
        // request became a load of its own, the failures would multiply by four every round.
        manager.EvIn(); // three more sets of retrying handlers
    }
    ads.Seconds(9.0);
    // The cast drops the fraction. A loading time of 2 s, for example, would give 4.5 and so 4,
    // and a count of 3 or 4 would pass. The one below leaves room for the frames that each round
    // spends on delivering its event.
    const int expected = static_cast<int>(9.0 / HouseAdTiming{}.interstitialLoadSeconds);
    EXPECT_GE(Count(InterstitialEvent::LoadFailed), expected - 1);
    EXPECT_LE(Count(InterstitialEvent::LoadFailed), expected) << "retries merge into one load at a time";
    EXPECT_EQ(errors.back(), HouseAdNetwork::kToldToFail);
}

TEST_F(HouseAds, FailedShowsComeBackOncePerPauseThoughTheAppShowsAgainAtOnce) {
    ads.engine.RegisterScene("WithManager", [](SceneControl& scenes, const Services&) {
        scenes.CreateObject("Ads").Add<AdsManager>();
    });
    ads.engine.LoadSceneNow("WithManager");
    ads.Frame();
    Start();
    // The manager's own load from its start finishes during this wait, so no load is requested
    // here.
    ads.Seconds(AdPacing::kQuietStartSeconds); // loaded long before the first show may come
    ASSERT_TRUE(network.IsInterstitialReady());
    // Told to fail only once an ad is ready, so it is the show that fails and not the load.
    network.SetShowOutcome(AdOutcome::Fail);
    AdsManager& manager = *ads.Find("Ads").Get<AdsManager>();
    // Two handlers now call for another show at each failure. Four or five failures in five
    // seconds mean about one a second, so the doubled requests share one pause.
    manager.EvIn();
    manager.ShowIntertitaile();
    ads.Seconds(5.0);
    EXPECT_GE(Count(InterstitialEvent::ShowFailed), 4);
    EXPECT_LE(Count(InterstitialEvent::ShowFailed), 5);
    EXPECT_FALSE(network.InterstitialOnScreen());
    network.SetShowOutcome(AdOutcome::Succeed);
    // Long enough for the retry already waiting to come round. The test makes no new request
    // itself, so the ad can only come from the manager's handlers.
    ads.Seconds(1.0);
    EXPECT_TRUE(network.InterstitialOnScreen()) << "the app's next retry gets through";
}

TEST_F(HouseAds, AKeyOfTheWrongFormIsRefusedAndLoadsFailAsNotInitialised) {
    // Both too short and in capitals.
    Start("ABC");
    EXPECT_EQ(ads.log.lines.back(),
              "error: House ads: the app key must be 9 lowercase hexadecimal characters");
    network.LoadInterstitial();
    ads.Seconds(HouseAdTiming{}.interstitialLoadSeconds);
    // The refusal does not make the load fail on the spot: the app hears of it as an ordinary
    // LoadFailed event, after the usual loading time.
    EXPECT_EQ(events, Events{InterstitialEvent::LoadFailed});
    EXPECT_EQ(errors, std::vector<int>{HouseAdNetwork::kNotInitialised});
}

TEST_F(HouseAds, MissingPicturesFailTheLoad) {
    ads.assets.missing = {"logo.png"};
    Start();
    network.LoadInterstitial();
    ads.Seconds(HouseAdTiming{}.interstitialLoadSeconds);
    EXPECT_EQ(errors, std::vector<int>{HouseAdNetwork::kPicturesMissing});
    network.ValidateIntegration();
    // The key was good, so the network still reports itself initialised; missing pictures are a
    // separate part of the line.
    EXPECT_EQ(ads.log.lines.back(), "House ads: initialised; units: interstitial, banner; pictures: missing");
}

TEST_F(HouseAds, AShowWithNothingLoadedFailsAfterThePause) {
    Start();
    network.ShowInterstitial();
    // An empty show waits out the same kind of pause as one told to fail, so an app that retries
    // at once cannot spin.
    ads.Seconds(HouseAdTiming{}.failedShowSeconds);
    EXPECT_EQ(events, Events{InterstitialEvent::ShowFailed});
    EXPECT_EQ(errors, std::vector<int>{HouseAdNetwork::kNothingLoaded});
}

TEST(HouseAdsLifetime, ANetworkThatOutlivesTheEngineLetsItsObjectsGo) {
    HouseAdNetwork network;
    // Held by pointer so that the engine can be destroyed in mid-test while the network lives on,
    // the order in which the fixture's members go too.
    auto ads = std::make_unique<AdsEngine>();
    network.Attach(ads->Platform());
    ads->engine.RegisterScene("Empty", [](SceneControl&, const Services&) {});
    ads->engine.LoadSceneNow("Empty");
    network.Initialise("0123456ab", kUnits);
    network.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    ads->Seconds(1.0);
    EXPECT_TRUE(network.BannerOnScreen());
    ads.reset(); // the engine frees the kept ads; the network lets go of them
    // Asked after the engine and its objects are gone, so the answer must not come from a pointer
    // to the freed banner.
    EXPECT_FALSE(network.BannerOnScreen());
}

TEST(HouseAdsLifetime, ANetworkGoneBeforeTheEngineTakesItsAdsOffTheScreen) {
    AdsEngine ads;
    ads.engine.RegisterScene("Empty", [](SceneControl& scenes, const Services&) {
        scenes.CreateObject("EventSystem").Add<EventSystem>();
    });
    ads.engine.LoadSceneNow("Empty");
    {
        // The inner block ends the network's life before the engine's, the reverse of the test
        // above. SetAdNetwork is not called in either: Attach is enough to load and show a banner.
        HouseAdNetwork network;
        network.Attach(ads.Platform());
        network.Initialise("0123456ab", kUnits);
        network.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
        ads.Seconds(1.0);
        // Without this check the test would pass even if no banner had ever been built.
        ASSERT_NE(ads.FindObject("AdBanner"), nullptr);
    }
    // The network's objects are looked for one frame after its end, and both must be gone while
    // the engine runs on.
    ads.Frame();
    EXPECT_EQ(ads.FindObject("HouseAds"), nullptr);
    EXPECT_EQ(ads.FindObject("AdBanner"), nullptr);
}

} // namespace
} // namespace quillory::testing
