// AdsManager against a recording network, with real frames: the start steps and the banner four
// seconds later, one set of seven subscriptions per enable and per show that finds nothing ready
// (and what that does to the next events), the single instance, and the handlers' answers.
#include "shell/AdsManager.h"

#include <gtest/gtest.h>

#include "tests/ads/AdsTestKit.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/RecordingAdNetwork.h"

namespace quillory::testing {
namespace {

using Calls = std::vector<std::string>;

// Tests call Open first, which builds the scene and runs one frame, then drive the manager
// directly or raise events through the network. What they compare is the recorded call list and
// the subscription list, so both the order and the number of requests count.
class AdsManagerTest : public ::testing::Test {
protected:
    // `managers` AdsManager objects in the scene, named "Ads0", "Ads1", ...
    void Open(int managers = 1) {
        ads.engine.SetAdNetwork(&network);
        // The count is captured by value because the engine keeps this builder and runs it again
        // when a test loads "Menu" a second time, long after Open has returned.
        ads.engine.RegisterScene("Menu", [managers](SceneControl& scenes, const Services&) {
            scenes.CreateObject("EventSystem").Add<EventSystem>();
            for (int i = 0; i < managers; ++i) {
                scenes.CreateObject("Ads" + std::to_string(i)).Add<AdsManager>();
            }
        });
        ads.engine.RegisterScene("Elsewhere", [](SceneControl&, const Services&) {});
        ads.engine.LoadSceneNow("Menu");
        // Loading only builds the objects. The managers' start steps need this frame, after which
        // the clock stands at 1/60 s.
        ads.Frame();
    }
    // Looks the object up by name at each call, so after a scene reload it gives the new manager.
    // A missing object throws and fails the test.
    AdsManager& Manager(int index = 0) { return *ads.Find("Ads" + std::to_string(index)).Get<AdsManager>(); }
    std::vector<InterstitialEvent> SubscribedEvents() const {
        std::vector<InterstitialEvent> events;
        for (const auto& subscription : network.subscriptions) {
            events.push_back(subscription.event);
        }
        return events;
    }

    RecordingAdNetwork network; // outlives the engine, which destroys the managers
    AdsEngine ads;
};

// Being constexpr, it can be written as size_t{kOneSet} without a narrowing error. Two sets make
// 14 subscriptions.
constexpr int kOneSet = 7;

TEST_F(AdsManagerTest, StartsWithTheKeyAndUnitsThenValidatesAndLoadsAnInterstitial) {
    Open();
    const std::string& key = Manager().mykey;
    ASSERT_EQ(key.size(), 9u);
    // isxdigit also accepts A to F, so capitals are ruled out separately. This is the form the
    // house network demands of a key.
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) {
        return std::isxdigit(c) && !std::isupper(c);
    })) << key;
    // The whole list is compared, so an extra or reordered call fails too. The banner is absent
    // because its four seconds have only begun.
    EXPECT_EQ(network.calls, (Calls{"Initialise " + key + " interstitial banner", "ValidateIntegration",
                                    "LoadInterstitial"}));
}

TEST_F(AdsManagerTest, LoadsTheStandardBannerAtTheBottomFourSecondsOfGameTimeAfterStart) {
    Open();          // frame 1: started at 1/60 s
    ads.Frames(239); // 240/60 s: four seconds less one frame after the start
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 0);
    ads.Frame();
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 1);
    // Another 600 frames, enough for a repeating timer to show itself as a second load.
    ads.Seconds(10.0);
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 1) << "once per start";
}

TEST_F(AdsManagerTest, EachEnableSubscribesTheSevenHandlersInTheirOrder) {
    Open();
    const std::vector<InterstitialEvent> set{InterstitialEvent::Ready,         InterstitialEvent::LoadFailed,
                                             InterstitialEvent::ShowSucceeded, InterstitialEvent::ShowFailed,
                                             InterstitialEvent::Clicked,       InterstitialEvent::Opened,
                                             InterstitialEvent::Closed};
    EXPECT_EQ(SubscribedEvents(), set);
    for (const auto& subscription : network.subscriptions) {
        EXPECT_EQ(subscription.subscriber, &Manager());
    }
    // Switching the object off keeps its subscriptions, so switching it on again adds a second
    // set: 7 become 14.
    ads.Find("Ads0").SetActive(false);
    ads.Find("Ads0").SetActive(true);
    EXPECT_EQ(network.subscriptions.size(), 2u * kOneSet);
}

TEST_F(AdsManagerTest, ShowingWithNothingReadyShowsNothingHidesNothingAndAddsASet) {
    Open();
    // Without the quiet start behind it, the pacing rule could refuse the show before readiness is
    // ever asked, and the test would prove nothing about an empty show.
    ads.PastQuietStart();
    network.calls.clear();
    Manager().ShowIntertitaile();
    EXPECT_TRUE(network.calls.empty()) << ::testing::PrintToString(network.calls);
    EXPECT_EQ(network.subscriptions.size(), 2u * kOneSet);
}

// The empty show leaves two sets, so one Closed event runs the close handler twice. Each run asks
// for the banner and then for a load, which is why the expected calls alternate instead of coming
// in pairs.
TEST_F(AdsManagerTest, AfterOneEmptyShowOneCloseShowsTheBannerAndLoadsTwice) {
    Open();
    ads.PastQuietStart();
    Manager().ShowIntertitaile();
    network.calls.clear();
    network.Raise(InterstitialEvent::Closed);
    EXPECT_EQ(network.calls,
              (Calls{"DisplayBanner", "LoadInterstitial", "DisplayBanner", "LoadInterstitial"}));
}

TEST_F(AdsManagerTest, AReadyInterstitialHidesTheBannerThenShowsWithNoNewSubscriptions) {
    Open();
    ads.PastQuietStart();
    network.calls.clear();
    network.ready = true;
    Manager().ShowIntertitaile();
    EXPECT_EQ(network.calls, (Calls{"HideBanner", "ShowInterstitial"}));
    // Still 7: the extra set is added only when the first readiness check says no.
    EXPECT_EQ(network.subscriptions.size(), size_t{kOneSet});
}

// Ready only when asked the second time: the show goes ahead after the extra subscriptions.
class ReadyOnSecondAsk : public RecordingAdNetwork {
public:
    // The count goes up before the comparison: the first ask gives 1 and false, the second gives 2
    // and true, and so does every later one. It is mutable because the overridden method is const.
    bool IsInterstitialReady() const override { return ++asked_ >= 2; }

private:
    mutable int asked_ = 0;
};

TEST(AdsManagerSecondAsk, AnInterstitialReadyOnTheSecondAskIsShown) {
    ReadyOnSecondAsk network;
    AdsEngine ads;
    ads.engine.SetAdNetwork(&network);
    ads.engine.RegisterScene(
        "Menu", [](SceneControl& scenes, const Services&) { scenes.CreateObject("Ads").Add<AdsManager>(); });
    ads.engine.LoadSceneNow("Menu");
    ads.Frame();
    ads.PastQuietStart();
    network.calls.clear();
    ads.Find("Ads").Get<AdsManager>()->ShowIntertitaile();
    EXPECT_EQ(network.calls, (Calls{"HideBanner", "ShowInterstitial"}));
    // Fourteen also shows that the show itself made the first ask. Had the start steps asked
    // earlier, they would have used up the single false answer and 7 would remain.
    EXPECT_EQ(network.subscriptions.size(), 2u * kOneSet);
}

// The close handler does not remember that the banner was destroyed. It asks for it anyway and
// leaves the network to decide what that means.
TEST_F(AdsManagerTest, DestroyingTheBannerThenACloseStillAsksForTheBanner) {
    Open();
    network.calls.clear();
    Manager().DestroyBanner();
    network.Raise(InterstitialEvent::Closed);
    EXPECT_EQ(network.calls, (Calls{"DestroyBanner", "DisplayBanner", "LoadInterstitial"}));
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
    Open(2);
    EXPECT_EQ(AdsManager::instance, &Manager(0));
    // FindObject returns null for a missing name, where Find would throw.
    EXPECT_EQ(ads.FindObject("Ads1"), nullptr) << "the second object is gone";
    EXPECT_EQ(network.Count("Initialise " + Manager(0).mykey + " interstitial banner"), 1);
    EXPECT_EQ(network.subscriptions.size(), size_t{kOneSet});
}

TEST_F(AdsManagerTest, AManagerInTheNextSceneTakesOverAndStartsAgain) {
    Open();
    // Leaves one frame after the start, while the first manager's banner call is still waiting. If
    // that call outlived its manager, the last check would count two banners instead of one.
    ads.engine.LoadSceneNow("Elsewhere");
    EXPECT_EQ(AdsManager::instance, nullptr) << "destroyed with its scene";
    EXPECT_TRUE(network.subscriptions.empty()) << "a destroyed manager's handlers go with it";
    ads.engine.LoadSceneNow("Menu");
    ads.Frame();
    EXPECT_EQ(AdsManager::instance, &Manager());
    EXPECT_EQ(network.Count("Initialise " + Manager().mykey + " interstitial banner"), 2);
    EXPECT_EQ(network.Count("LoadInterstitial"), 2);
    ads.Seconds(4.0);
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 1) << "the first start's banner call died with it";
}

struct HandlerCase {
    const char* name;
    InterstitialEvent event;
    // In the order the network receives them. With two sets each answer appears twice, and an
    // empty list means the handler makes no request.
    Calls calls; // with two sets of subscriptions
};

void PrintTo(const HandlerCase& c, std::ostream* out) {
    // Inside this namespace, testing:: is the project's own, while ::testing:: is GoogleTest.
    testing::PrintCase(out, c.name, testing::Field{"calls", c.calls});
}

class AdsHandlers : public AdsManagerTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(AdsHandlers, AnswerTheirEventOncePerSubscription) {
    Open();
    // Adds a second set to the one from enabling, so that an answer given once per event can be
    // told from one given once per subscription.
    Manager().EvIn();
    network.calls.clear();
    // Only one frame has run, so the ShowFailed row also shows that a retry goes straight to the
    // network without waiting for the quiet start to pass.
    network.Raise(GetParam().event, {7, "an error that is not examined"});
    EXPECT_EQ(network.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AdsHandlers,
    ::testing::Values(
        HandlerCase{"ReadyDoesNothing", InterstitialEvent::Ready, {}},
        HandlerCase{
            "LoadFailedLoadsAgain", InterstitialEvent::LoadFailed, {"LoadInterstitial", "LoadInterstitial"}},
        HandlerCase{"ShowSucceededDoesNothing", InterstitialEvent::ShowSucceeded, {}},
        HandlerCase{
            "ShowFailedShowsAgain", InterstitialEvent::ShowFailed, {"ShowInterstitial", "ShowInterstitial"}},
        HandlerCase{"ClickedDoesNothing", InterstitialEvent::Clicked, {}},
        HandlerCase{"OpenedDoesNothing", InterstitialEvent::Opened, {}},
        HandlerCase{"ClosedShowsTheBannerAndLoadsTheNext",
                    InterstitialEvent::Closed,
                    {"DisplayBanner", "LoadInterstitial", "DisplayBanner", "LoadInterstitial"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace quillory::testing
