// The content the scenes carry: palette, brush sizes, themes and the asset files.
#pragma once

#include <array>
#include <string_view>

#include "pixels/ByteColor.h"
#include "platform/Math.h"

namespace quillory::content {

// Entry 2 is opaque white: the eraser paints with it.
inline constexpr std::array<ByteColor, 12> kPalette{{
    {230, 40, 40, 255},   // red
    {255, 140, 20, 255},  // orange
    {255, 255, 255, 255}, // white (eraser)
    {255, 215, 30, 255},  // yellow
    {120, 200, 60, 255},  // light green
    {30, 140, 70, 255},   // green
    {60, 190, 230, 255},  // sky blue
    {40, 80, 200, 255},   // blue
    {140, 70, 190, 255},  // purple
    {250, 120, 180, 255}, // pink
    {130, 80, 40, 255},   // brown
    {30, 30, 30, 255},    // black
}};

// A blank sheet's shape, which the outline pictures share: the board shows its canvas at this
// width over height.
inline constexpr float kSheetAspect = 1024.0f / 576.0f;

// Brush radii in canvas pixels; the third is the starting size.
inline constexpr std::array<int, 4> kBrushSizes{5, 10, 18, 30};

// Camera background colours behind the board.
inline constexpr std::array<Color, 4> kThemes{{
    {0.96f, 0.93f, 0.85f, 1.0f}, // warm paper
    {0.80f, 0.92f, 0.98f, 1.0f}, // sky
    {0.86f, 0.95f, 0.82f, 1.0f}, // meadow
    {0.97f, 0.86f, 0.92f, 1.0f}, // blossom
}};

inline constexpr std::array<std::string_view, 12> kPages{
    "pages/page00.png", "pages/page01.png", "pages/page02.png", "pages/page03.png",
    "pages/page04.png", "pages/page05.png", "pages/page06.png", "pages/page07.png",
    "pages/page08.png", "pages/page09.png", "pages/page10.png", "pages/page11.png",
};

inline constexpr std::array<std::string_view, 12> kStickers{
    "stickers/sticker00.png", "stickers/sticker01.png", "stickers/sticker02.png", "stickers/sticker03.png",
    "stickers/sticker04.png", "stickers/sticker05.png", "stickers/sticker06.png", "stickers/sticker07.png",
    "stickers/sticker08.png", "stickers/sticker09.png", "stickers/sticker10.png", "stickers/sticker11.png",
};

inline constexpr std::array<std::string_view, 6> kPatterns{
    "patterns/pattern00.png", "patterns/pattern01.png", "patterns/pattern02.png",
    "patterns/pattern03.png", "patterns/pattern04.png", "patterns/pattern05.png",
};

inline constexpr std::string_view kSprayShape = "spray.png";
inline constexpr std::string_view kCard = "ui/card.png";
inline constexpr std::string_view kStorageWarningIcon = "icons/storage-off.png";
inline constexpr std::string_view kClickSound = "sounds/click.wav";
inline constexpr std::string_view kCameraSound = "sounds/camera.wav";
inline constexpr std::string_view kMusicLoop = "sounds/music.wav";

// Panels behind groups of controls: light enough for the dark-outlined icons, dark enough that
// white colour and size buttons still show.
inline constexpr Color kPanelColor{0.22f, 0.30f, 0.42f, 0.30f};
inline constexpr Color kHighlightColor{1.0f, 1.0f, 1.0f, 0.85f};
// The frame behind the chosen colour and size: dark, so it shows around white ones too.
inline constexpr Color kMarkColor{0.12f, 0.16f, 0.26f, 0.85f};

// The menus: the logo, the board's warm paper behind everything, and how many blank sheets the
// painting list offers.
inline constexpr std::string_view kLogo = "logo.png";
inline constexpr Color kMenuBackground = kThemes[0];
inline constexpr int kPaintingSheets = 12;

} // namespace quillory::content
