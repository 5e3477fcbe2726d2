#include "backend/houseads/HouseAdArt.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/UiElements.h"

namespace quillory {

namespace {

constexpr std::string_view kLogo = "logo.png";
constexpr std::string_view kClose = "icons/close.png";
constexpr std::array<std::string_view, 4> kPages{"pages/page05.png", "pages/page10.png", "pages/page11.png",
                                                 "pages/page02.png"};

constexpr Color kDim{0.10f, 0.14f, 0.28f, 0.82f};
constexpr Color kCardColor{0.80f, 0.92f, 0.98f, 1.0f};
constexpr Color kBannerColor{0.97f, 0.86f, 0.92f, 1.0f};
constexpr Color kPageEdge{0.24f, 0.17f, 0.31f, 0.35f};
constexpr float kPageAspect = 16.0f / 9.0f;
// The standard strip: 320 x 50 on a screen whose shorter side is 720, scaled with the screen, so it
// takes the same small part of every screen and the app can keep its controls clear of it.
constexpr Vec2 kStandardBanner{320.0f, 50.0f};
constexpr float kBannerReferenceSide = 720.0f;

using Box = UiBox;

SceneObject& Element(SceneControl& scenes, std::string name, SceneObject& parent, const Box& box, Color color,
                     std::shared_ptr<Sprite> sprite = nullptr) {
    return CreateImage(scenes, std::move(name), &parent, box, color, std::move(sprite));
}

std::shared_ptr<Sprite> Picture(AssetLoader& assets, std::string_view path) {
    auto texture = assets.LoadTexture(path);
    return texture ? Sprite::Whole(std::move(texture)) : nullptr;
}

// A white page with its outline over it, as a tile in the menu shows one.
void PageTile(SceneControl& scenes, const std::string& name, SceneObject& parent, const Box& box,
              const std::shared_ptr<Sprite>& page) {
    SceneObject& tile = Element(scenes, name, parent, box, kWhite);
    tile.Get<UiImage>()->raycastTarget = false;
    Element(scenes, name + "Outline", tile, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, box.size}, kWhite, page)
        .Get<UiImage>()
        ->raycastTarget = false;
}

// The pages as a loose pile of paper, each one lying a little lower and to the right of the one
// behind it: a picture of more pages to come, not a row of tiles like the menu's, which a child
// would tap to open.
void PagePile(SceneControl& scenes, const std::string& prefix, SceneObject& parent, Vec2 centre, Vec2 tile,
              const std::vector<std::shared_ptr<Sprite>>& pages) {
    const Vec2 step{tile.x * 0.22f, -tile.y * 0.16f};
    const float count = static_cast<float>(pages.size());
    const Vec2 first = centre - step * ((count - 1.0f) * 0.5f);
    const float edge = std::max(1.0f, tile.y * 0.02f);
    for (size_t i = 0; i < pages.size(); ++i) {
        const Vec2 at = first + step * static_cast<float>(i);
        const std::string name = prefix + std::to_string(i);
        Element(scenes, name + "Edge", parent,
                {{0.5f, 0.5f}, {0.5f, 0.5f}, at, {tile.x + 2 * edge, tile.y + 2 * edge}}, kPageEdge)
            .Get<UiImage>()
            ->raycastTarget = false;
        PageTile(scenes, name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, at, tile}, pages[i]);
    }
}

void CardContent(SceneControl& scenes, SceneObject& card, Vec2 size, const HouseAdPictures& pictures) {
    const float logoHeight = size.y * 0.3f;
    Element(scenes, "AdLogo", card,
            {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -size.y * 0.06f}, {logoHeight * 2, logoHeight}}, kWhite,
            pictures.logo)
        .Get<UiImage>()
        ->raycastTarget = false;
    const float tileHeight = std::min(size.y * 0.36f, size.x * 0.5f / kPageAspect);
    PagePile(scenes, "AdPage", card, {0.0f, -size.y * 0.17f}, {tileHeight * kPageAspect, tileHeight},
             pictures.pages);
}

} // namespace

std::optional<HouseAdPictures> HouseAdPictures::Load(AssetLoader& assets) {
    HouseAdPictures pictures{Picture(assets, kLogo), Picture(assets, kClose), {}};
    for (std::string_view page : kPages) {
        pictures.pages.push_back(Picture(assets, page));
    }
    const bool complete =
        pictures.logo && pictures.close &&
        std::all_of(pictures.pages.begin(), pictures.pages.end(), [](const auto& p) { return p; });
    return complete ? std::optional(std::move(pictures)) : std::nullopt;
}

InterstitialObjects BuildInterstitial(SceneControl& scenes, SceneObject& root, RectF screen,
                                      const HouseAdPictures& pictures) {
    InterstitialObjects out;
    out.layer =
        &Element(scenes, "AdInterstitial", root, {{0, 0}, {0, 0}, {}, {screen.width, screen.height}}, kDim);
    const float shortSide = std::min(screen.width, screen.height);
    const Vec2 card{std::min(screen.width * 0.84f, screen.height * 0.78f * 1.6f), screen.height * 0.78f};
    SceneObject& cardObject =
        Element(scenes, "AdCard", *out.layer, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, card}, kCardColor);
    out.card = &cardObject.Add<UiButton>();
    CardContent(scenes, cardObject, card, pictures);
    // Large and in the corner, where a child's thumb finds it; drawn last, so always on top.
    const float side = std::max(64.0f, shortSide * 0.16f);
    const float margin = shortSide * 0.03f;
    SceneObject& close = Element(scenes, "AdCloseButton", *out.layer,
                                 {{1, 1}, {1, 1}, {-margin, -margin}, {side, side}}, kWhite, pictures.close);
    out.close = &close.Add<UiButton>();
    out.layer->SetActive(false);
    return out;
}

SceneObject& BuildBanner(SceneControl& scenes, SceneObject& root, RectF screen,
                         const HouseAdPictures& pictures, BannerPosition position) {
    const float scale = std::min(screen.width, screen.height) / kBannerReferenceSide;
    const Vec2 size{std::min(screen.width, kStandardBanner.x * scale), kStandardBanner.y * scale};
    const float edge = position == BannerPosition::Bottom ? 0.0f : 1.0f;
    SceneObject& banner =
        Element(scenes, "AdBanner", root, {{0.5f, edge}, {0.5f, edge}, {}, size}, kBannerColor);
    // The strip only shows: a touch on it reaches whatever lies under it.
    banner.Get<UiImage>()->raycastTarget = false;
    const float logoHeight = size.y * 0.8f;
    const float gap = size.y * 0.1f;
    Element(scenes, "AdBannerLogo", banner, {{0, 0.5f}, {0, 0.5f}, {gap, 0}, {logoHeight * 2.0f, logoHeight}},
            kWhite, pictures.logo)
        .Get<UiImage>()
        ->raycastTarget = false;
    const float tileHeight = size.y * 0.56f;
    PagePile(scenes, "AdBannerPage", banner, {size.x * 0.12f, 0.0f}, {tileHeight * kPageAspect, tileHeight},
             pictures.pages);
    banner.SetActive(false);
    return banner;
}

} // namespace quillory
