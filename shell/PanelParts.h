// What the shell's own overlays (the parents' check and the parents' corner) are built from:
// rectangles with an image placed by anchor, words in the pixel font, and buttons that carry words
// on a card. Sizes follow the screen's shorter side, as the menu's do.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Services.h"
#include "platform/UiElements.h"

namespace quillory {

using Box = UiBox;

inline constexpr Color kInkColor{0.24f, 0.17f, 0.31f, 1.0f}; // the icons' outline colour
inline constexpr Color kCardColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kPaperColor{0.96f, 0.93f, 0.85f, 1.0f}; // the menu's warm paper
inline constexpr Color kDimColor{0.10f, 0.14f, 0.28f, 0.82f};

class PanelParts {
public:
    explicit PanelParts(const Services& services);

    float Width() const { return width_; }
    float Height() const { return height_; }
    float ShortSide() const;
    // The pixel font's scale for letters about `fraction` of the shorter side high.
    int TextScale(float fraction) const;

    SceneObject& Element(std::string name, SceneObject* parent, const Box& box, Color color,
                         std::shared_ptr<Sprite> sprite = nullptr) const;
    // Words that only show: a touch goes through them to what is under them. box.size is the room
    // they may take; the label itself is as large as its words.
    UiImage& Label(std::string name, SceneObject& parent, const Box& box, std::string_view text, int scale,
                   Color color = kInkColor, int columns = 0) const;
    // A card with words on it; the words are the child "<name>Text".
    UiButton& TextButton(const std::string& name, SceneObject& parent, const Box& box, std::string_view text,
                         int scale) const;
    // A button showing a picture from the assets folder.
    UiButton& IconButton(std::string name, SceneObject& parent, const Box& box, std::string_view icon) const;
    // The rounded card the menu's buttons sit on; nullptr when the assets have none.
    std::shared_ptr<Sprite> Card() const { return Picture(kCard); }
    std::shared_ptr<Sprite> Picture(std::string_view path) const;

    // Replaces the label's words, wrapped at `columns` letters (0: only at line breaks), at the
    // largest scale up to `scale` that fits `room`, and sizes the label to them: every font pixel
    // is then a whole square of screen pixels.
    static void SetText(UiImage& label, std::string_view text, int scale, Vec2 room, int columns = 0);

private:
    static constexpr std::string_view kCard = "ui/card.png";

    const Services& services_;
    float width_;
    float height_;
};

} // namespace quillory
