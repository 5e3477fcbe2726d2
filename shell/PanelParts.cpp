/*
 * Turns boxes given in pixels into UI images and fits pixel-font words into them. Labels, cards
 * and icon buttons are all made through Element, and SetText then decides how large the words come
 * out. The screen size is read once in the constructor, so an instance reflects the screen as it
 * was at that moment.
 */
#include "shell/PanelParts.h"

#include <algorithm>
#include <cmath>

#include "shell/PixelText.h"

namespace quillory {

PanelParts::PanelParts(const Services& services)
    : services_(services),
      width_(services.app != nullptr ? static_cast<float>(services.app->ScreenWidth()) : 1280.0f),
      height_(services.app != nullptr ? static_cast<float>(services.app->ScreenHeight()) : 720.0f) {}

float PanelParts::ShortSide() const {
    return std::min(width_, height_);
}

int PanelParts::TextScale(float fraction) const {
    // On a shorter side of 720, a fraction of 0.06 asks for letters 43.2 pixels high; dividing by
    // the font's rows and rounding gives the whole-number scale, never below 1.
    return std::max(1, static_cast<int>(std::lround(ShortSide() * fraction / kGlyphRows)));
}

SceneObject& PanelParts::Element(std::string name, SceneObject* parent, const Box& box, Color color,
                                 std::shared_ptr<Sprite> sprite) const {
    return CreateImage(*services_.scenes, std::move(name), parent, box, color, std::move(sprite));
}

UiImage& PanelParts::Label(std::string name, SceneObject& parent, const Box& box, std::string_view text,
                           int scale, Color color, int columns) const {
    UiImage& label = *Element(std::move(name), &parent, box, color).Get<UiImage>();
    // Lets a touch on a button's words reach the card beneath, which carries the button.
    label.raycastTarget = false;
    SetText(label, text, scale, box.size, columns);
    return label;
}

UiButton& PanelParts::TextButton(const std::string& name, SceneObject& parent, const Box& box,
                                 std::string_view text, int scale) const {
    SceneObject& card = Element(name, &parent, box, kCardColor, Card());
    // The card fills the whole box, whatever the proportions of its picture.
    card.Get<UiImage>()->preserveAspect = false;
    Label(name + "Text", card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, box.size}, text, scale);
    return card.Add<UiButton>();
}

UiButton& PanelParts::IconButton(std::string name, SceneObject& parent, const Box& box,
                                 std::string_view icon) const {
    return Element(std::move(name), &parent, box, kWhite, Picture(icon)).Add<UiButton>();
}

std::shared_ptr<Sprite> PanelParts::Picture(std::string_view path) const {
    auto texture = services_.assets != nullptr ? services_.assets->LoadTexture(path) : nullptr;
    return texture ? Sprite::Whole(std::move(texture)) : nullptr;
}

void PanelParts::SetText(UiImage& label, std::string_view text, int scale, Vec2 room, int columns) {
    auto* rect = label.Owner().Get<UiRect>();
    if (text.empty()) {
        label.sprite = nullptr;
        if (rect != nullptr) {
            rect->size = {}; // no words: nothing shows, not even the label's colour
        }
        return;
    }
    const std::vector<std::string> lines = WrapText(text, columns);
    // Goes down one whole step at a time and stops at 1 without measuring there, which is why the
    // size is compared with the room again below.
    while (scale > 1) {
        const Vec2 size = TextSize(lines, scale);
        if (size.x <= room.x && size.y <= room.y) {
            break;
        }
        --scale;
    }
    label.sprite = Sprite::Whole(TextTexture(lines, scale));
    label.preserveAspect = true; // at scale 1 and still too large: shrunk to the room, unstretched
    if (rect != nullptr) {
        const Vec2 size = TextSize(lines, scale);
        // Words that fit get a rectangle of exactly their own size; the others get the room as
        // their limit.
        rect->size = size.x <= room.x && size.y <= room.y ? size : room;
    }
}

} // namespace quillory
