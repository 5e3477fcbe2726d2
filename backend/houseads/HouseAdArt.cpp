#include "backend/houseads/HouseAdArt.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace quillory {

namespace {

constexpr std::string_view kLogo = "logo.png";
constexpr std::string_view kClose = "icons/close.png";
constexpr std::string_view kMore = "icons/forward.png";
constexpr std::array<std::string_view, 4> kPages{"pages/page05.png", "pages/page10.png", "pages/page11.png",
                                                 "pages/page02.png"};

constexpr Color kDim{0.10f, 0.14f, 0.28f, 0.82f};
constexpr Color kCardColor{0.80f, 0.92f, 0.98f, 1.0f};
constexpr Color kBannerColor{0.97f, 0.86f, 0.92f, 1.0f};
constexpr float kPageAspect = 16.0f / 9.0f;
// The standard strip: 320 x 50 on a screen whose shorter side is 360, scaled with the screen.
constexpr Vec2 kStandardBanner{320.0f, 50.0f};
constexpr float kBannerReferenceSide = 360.0f;

struct Box {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{};
};

SceneObject& Element(SceneControl& scenes, std::string name, SceneObject& parent, const Box& box, Color color,
                     std::shared_ptr<Sprite> sprite = nullptr) {
    SceneObject& object = scenes.CreateObject(std::move(name), &parent);
    auto& rect = object.Add<UiRect>();
    rect.anchor = box.anchor;
    rect.pivot = box.pivot;
    rect.position = box.position;
    rect.size = box.size;
    auto& image = object.Add<UiImage>();
    image.color = color;
    image.sprite = std::move(sprite);
    return object;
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

void CardContent(SceneControl& scenes, SceneObject& card, Vec2 size, const HouseAdPictures& pictures) {
    const float logoHeight = size.y * 0.3f;
    Element(scenes, "AdLogo", card,
            {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -size.y * 0.06f}, {logoHeight * 2, logoHeight}}, kWhite,
            pictures.logo)
        .Get<UiImage>()
        ->raycastTarget = false;
    const float gap = size.x * 0.025f;
    const float arrow = size.y * 0.2f;
    const float tileHeight = std::min(size.y * 0.42f, (size.x * 0.92f - arrow - 4 * gap) / (3 * kPageAspect));
    const Vec2 tile{tileHeight * kPageAspect, tileHeight};
    const float rowWidth = 3 * tile.x + 3 * gap + arrow;
    const float left = -rowWidth * 0.5f;
    const float y = -size.y * 0.15f;
    for (int i = 0; i < 3; ++i) {
        const float x = left + static_cast<float>(i) * (tile.x + gap) + tile.x * 0.5f;
        PageTile(scenes, "AdPage" + std::to_string(i), card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, tile},
                 pictures.pages[static_cast<size_t>(i)]);
    }
    Element(scenes, "AdMore", card,
            {{0.5f, 0.5f}, {0.5f, 0.5f}, {left + rowWidth - arrow * 0.5f, y}, {arrow, arrow}}, kWhite,
            pictures.more)
        .Get<UiImage>()
        ->raycastTarget = false;
}

} // namespace

std::optional<HouseAdPictures> HouseAdPictures::Load(AssetLoader& assets) {
    HouseAdPictures pictures{Picture(assets, kLogo), Picture(assets, kClose), Picture(assets, kMore), {}};
    for (std::string_view page : kPages) {
        pictures.pages.push_back(Picture(assets, page));
    }
    const bool complete =
        pictures.logo && pictures.close && pictures.more &&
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
    const float scale = std::max(1.0f, std::min(screen.width, screen.height) / kBannerReferenceSide * 0.5f);
    const Vec2 size{std::min(screen.width, kStandardBanner.x * scale), kStandardBanner.y * scale};
    const float edge = position == BannerPosition::Bottom ? 0.0f : 1.0f;
    SceneObject& banner =
        Element(scenes, "AdBanner", root, {{0.5f, edge}, {0.5f, edge}, {}, size}, kBannerColor);
    // The strip only shows: a touch on it reaches whatever lies under it.
    banner.Get<UiImage>()->raycastTarget = false;
    const float tileHeight = size.y * 0.8f;
    const Vec2 tile{tileHeight * kPageAspect, tileHeight};
    const Vec2 logo{tileHeight * 2.0f, tileHeight};
    const float gap = size.y * 0.1f;
    Element(scenes, "AdBannerLogo", banner, {{0, 0.5f}, {0, 0.5f}, {gap, 0}, logo}, kWhite, pictures.logo)
        .Get<UiImage>()
        ->raycastTarget = false;
    for (size_t i = 0; i < pictures.pages.size(); ++i) {
        const float x = gap * 2 + logo.x + static_cast<float>(i) * (tile.x + gap);
        if (x + tile.x > size.x) {
            break;
        }
        PageTile(scenes, "AdBannerPage" + std::to_string(i), banner, {{0, 0.5f}, {0, 0.5f}, {x, 0}, tile},
                 pictures.pages[i]);
    }
    banner.SetActive(false);
    return banner;
}

} // namespace quillory
