// What the house ads look like to a child, on the real menu over the house network: the
// interstitial shows only the app's logo, pages and its close button (nothing like the app's
// arrows or other controls, no button but the close), its close button is at least an eighth of
// the screen's shorter side, and on every screen size the banner strip covers none of the
// controls of the menu, its panels, the parents' check or the parents' corner.
#include <gtest/gtest.h>

#include "tests/ads/MenuWithHouseAds.h"

namespace quillory::testing {
namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name << " " << c.width << "x" << c.height;
}

// The menu once its banner is on the screen: asked for after four seconds, loaded in one.
class HouseAdsOnTheMenu : public MenuWithHouseAds {
public:
    HouseAdsOnTheMenu(int width, int height) : MenuWithHouseAds(width, height) { ads.Seconds(6.0); }
};

bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(HouseAdArt, TheInterstitialShowsOnlyTheAppsPicturesAndNoControlButItsClose) {
    HouseAdsOnTheMenu menu(1280, 720);
    menu.ads.PastQuietStart();
    menu.ads.Click("ColoringMenuButton");
    menu.ads.Click("BackButton");
    ASSERT_TRUE(menu.network.InterstitialOnScreen());
    std::map<const Texture*, std::string> paths;
    for (const auto& [path, texture] : menu.ads.assets.textures) {
        paths[texture.get()] = path;
    }
    int pages = 0;
    HouseAdsOnTheMenu::Visit(menu.ads.Find("AdInterstitial"), [&](SceneObject& object) {
        if (object.Get<UiButton>() != nullptr) {
            EXPECT_TRUE(object.Name() == "AdCloseButton" || object.Name() == "AdCard")
                << object.Name() << " is a button in the ad";
        }
        const UiImage* image = object.Get<UiImage>();
        if (image == nullptr || image->sprite == nullptr) {
            return;
        }
        const std::string& path = paths[image->sprite->texture.get()];
        pages += path.starts_with("pages/") ? 1 : 0;
        EXPECT_TRUE(path == "logo.png" || path.starts_with("pages/") ||
                    (path == "icons/close.png" && object.Name() == "AdCloseButton"))
            << object.Name() << " shows " << path;
    });
    EXPECT_GE(pages, 3) << "the ad shows the app's pages";
}

class AdsOnEveryScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AdsOnEveryScreen, TheCloseButtonIsAtLeastAnEighthOfTheShorterSide) {
    HouseAdsOnTheMenu menu(GetParam().width, GetParam().height);
    menu.ads.PastQuietStart();
    menu.ads.Click("ColoringMenuButton");
    menu.ads.Click("BackButton");
    ASSERT_TRUE(menu.network.InterstitialOnScreen());
    const RectF close = menu.ads.Platform().ui->ScreenRect(menu.ads.Find("AdCloseButton"));
    const float shorter = static_cast<float>(std::min(GetParam().width, GetParam().height));
    EXPECT_GE(std::min(close.width, close.height), shorter / 8.0f);
    EXPECT_GE(close.x, 0.0f);
    EXPECT_LE(close.y + close.height, static_cast<float>(GetParam().height)) << "on the screen";
}

// The buttons a child can press now, outside the ads' own objects.
std::vector<std::pair<std::string, RectF>> ActiveControls(AdsEngine& ads) {
    std::vector<std::pair<std::string, RectF>> controls;
    ads.Platform().scenes->ForEachObject([&](SceneObject& object) {
        const auto* button = object.Get<UiButton>();
        if (button != nullptr && button->interactable && object.ActiveInHierarchy() &&
            !object.Name().starts_with("Ad")) {
            controls.emplace_back(object.Name(), ads.Platform().ui->ScreenRect(object));
        }
    });
    return controls;
}

TEST_P(AdsOnEveryScreen, TheBannerCoversNoControlOfTheMenuItsPanelsOrTheParentsScreens) {
    HouseAdsOnTheMenu menu(GetParam().width, GetParam().height);
    ASSERT_TRUE(menu.network.BannerOnScreen());
    const RectF banner = menu.ads.Platform().ui->ScreenRect(menu.ads.Find("AdBanner"));
    auto checkClear = [&](const std::string& state) {
        const auto controls = ActiveControls(menu.ads);
        EXPECT_FALSE(controls.empty()) << state;
        for (const auto& [name, rect] : controls) {
            EXPECT_FALSE(Overlap(rect, banner)) << state << ": the banner covers " << name;
        }
    };
    // The grown-ups' screens fit whole on every screen (a carousel's far tiles lie off it by design).
    auto checkOnScreen = [&](const std::string& state) {
        for (const auto& [name, rect] : ActiveControls(menu.ads)) {
            if (name.starts_with("Gate") || name.starts_with("Parents")) {
                EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 &&
                            rect.x + rect.width <= static_cast<float>(GetParam().width) &&
                            rect.y + rect.height <= static_cast<float>(GetParam().height))
                    << state << ": " << name << " is off the screen";
            }
        }
    };
    checkClear("menu");
    menu.ads.Click("ColoringMenuButton");
    checkClear("colouring panel");
    menu.ads.Click("BackButton");
    menu.ads.Click("PaintingMenuButton");
    checkClear("painting panel");
    menu.ads.Click("BackButton");
    menu.ads.Click("RateButton");
    ASSERT_NE(menu.ads.Gate(), nullptr);
    checkClear("parents' check");
    checkOnScreen("parents' check");
    menu.ads.Click("GateCloseButton");
    menu.ads.Frame();
    menu.ads.Click("ParentsButton");
    menu.ads.AnswerGate(true);
    ASSERT_TRUE(menu.ads.Find("ParentsCorner").ActiveSelf());
    checkClear("parents' corner");
    checkOnScreen("parents' corner");
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsOnEveryScreen,
                         ::testing::Values(ScreenCase{"Laptop", 1280, 720}, ScreenCase{"Tiny", 320, 180},
                                           ScreenCase{"OldPhone", 800, 480},
                                           ScreenCase{"TallPhone", 2400, 1080},
                                           ScreenCase{"Tablet", 1024, 768},
                                           ScreenCase{"Portrait", 720, 1280}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace quillory::testing
