// The pictures the fill benchmark fills, 1024 x 576 like the board's canvas: a blank sheet, a
// typical closed shape of a colouring page, and the two narrow shapes where a fill pays per span
// rather than per pixel: a maze of two-pixel corridors and a comb of one-pixel teeth.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "pixels/Dab.h"
#include "pixels/Line.h"

namespace quillory::bench {

constexpr int kFillWidth = 1024;
constexpr int kFillHeight = 576;
constexpr size_t kFillBytes = size_t{kFillWidth} * kFillHeight * 4;

enum class Decider { Canvas, Outline };
enum class Write { Paint, Pattern };

struct FillScene {
    std::vector<uint8_t> canvas = std::vector<uint8_t>(kFillBytes, 255);
    std::vector<uint8_t> outline = std::vector<uint8_t>(kFillBytes, 0); // transparent
    std::vector<uint8_t> pattern = std::vector<uint8_t>(size_t{8} * 8 * 4, 0);
    Decider decider = Decider::Canvas;
    Write write = Write::Paint;
    int seedX = 0;
    int seedY = 0;

    const std::vector<uint8_t>& Decision() const { return decider == Decider::Canvas ? canvas : outline; }

    // Makes one outline pixel opaque ink, or clears it back to transparent.
    void Ink(int x, int y, bool ink) {
        const size_t at = (static_cast<size_t>(y) * kFillWidth + static_cast<size_t>(x)) * 4;
        const uint8_t value[4] = {0, 0, 0, static_cast<uint8_t>(ink ? 255 : 0)};
        std::copy_n(value, 4, outline.begin() + static_cast<std::ptrdiff_t>(at));
    }

    void Clear(int x0, int y0, int x1, int y1) { // [x0, x1] x [y0, y1]
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Ink(x, y, false);
            }
        }
    }

    void InkAll() {
        for (size_t i = 3; i < outline.size(); i += 4) {
            outline[i] = 255;
        }
    }
};

// A thick outline stroke, drawn with the board's own round dabs along the board's own lines.
inline void Stroke(FillScene& scene, Vec2 from, Vec2 to) {
    const PictureView outline{scene.outline, kFillWidth, kFillHeight};
    ForEachLineDab(from, to, 0, [&](int x, int y) { DrawSolidDab(outline, {}, {x, y, 4}, {0, 0, 0, 255}); });
}

inline void Ring(FillScene& scene, Vec2 centre, float rx, float ry) {
    constexpr int kSteps = 180;
    constexpr float kTurn = 6.2831853f;
    for (int i = 0; i < kSteps; ++i) {
        const float a0 = kTurn * static_cast<float>(i) / kSteps;
        const float a1 = kTurn * static_cast<float>(i + 1) / kSteps;
        Stroke(scene, {centre.x + rx * std::cos(a0), centre.y + ry * std::sin(a0)},
               {centre.x + rx * std::cos(a1), centre.y + ry * std::sin(a1)});
    }
}

inline FillScene BlankSheet() {
    FillScene scene;
    scene.seedX = 512;
    scene.seedY = 288;
    return scene;
}

// The pattern bucket on a page whose outline is still empty: the whole sheet, decided by the
// outline, so that every round fills the same region with an 8 x 8 pattern of varied texels.
inline FillScene PatternSheet() {
    FillScene scene = BlankSheet();
    scene.decider = Decider::Outline;
    scene.write = Write::Pattern;
    for (size_t i = 0; i < scene.pattern.size(); ++i) {
        scene.pattern[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    return scene;
}

// A page in the manner of the bundled ones: a frame, a body, a head, wheels, a sun and a window,
// in lines 7 pixels wide. The seed lies in the body, which a wheel and a window bite into.
inline FillScene ColouringPage() {
    FillScene scene;
    scene.decider = Decider::Outline;
    Stroke(scene, {8, 8}, {1015, 8});
    Stroke(scene, {1015, 8}, {1015, 567});
    Stroke(scene, {1015, 567}, {8, 567});
    Stroke(scene, {8, 567}, {8, 8});
    Stroke(scene, {8, 120}, {1015, 120}); // the ground
    Ring(scene, {420, 260}, 230, 110);    // body
    Ring(scene, {700, 380}, 90, 80);      // head
    Ring(scene, {300, 150}, 45, 45);      // wheels
    Ring(scene, {540, 150}, 45, 45);
    Ring(scene, {880, 480}, 50, 50); // sun
    Stroke(scene, {330, 250}, {470, 250});
    Stroke(scene, {470, 250}, {470, 320});
    Stroke(scene, {470, 320}, {330, 320});
    Stroke(scene, {330, 320}, {330, 250});
    scene.seedX = 250;
    scene.seedY = 260;
    return scene;
}

// A perfect maze (one path between any two cells) of 320 x 182 cells of 2 x 2 pixels, with
// one-pixel walls: corridors two pixels wide that turn every few pixels, about 350k pixels in all.
inline FillScene Maze() {
    constexpr int kCols = 320;
    constexpr int kRows = 182;
    constexpr int kLeft = 30;
    constexpr int kBottom = 14;
    FillScene scene;
    scene.decider = Decider::Outline;
    scene.InkAll();
    std::mt19937 random(20240611);
    std::vector<uint8_t> visited(size_t{kCols} * kRows, 0);
    const auto cellX = [](int col) { return kLeft + 3 * col; };
    const auto cellY = [](int row) { return kBottom + 3 * row; };
    std::vector<std::pair<int, int>> path{{0, 0}};
    visited[0] = 1;
    scene.Clear(cellX(0), cellY(0), cellX(0) + 1, cellY(0) + 1);
    while (!path.empty()) { // the depth-first backtracker
        const auto [col, row] = path.back();
        std::pair<int, int> choices[4];
        int count = 0;
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int c = col + dc;
            const int r = row + dr;
            if (c >= 0 && r >= 0 && c < kCols && r < kRows && visited[size_t(r) * kCols + size_t(c)] == 0) {
                choices[count++] = {c, r};
            }
        }
        if (count == 0) {
            path.pop_back();
            continue;
        }
        const auto [c, r] = choices[std::uniform_int_distribution<int>(0, count - 1)(random)];
        visited[size_t(r) * kCols + size_t(c)] = 1;
        // The cell and the wall between it and the one it was reached from.
        scene.Clear(std::min(cellX(col), cellX(c)), std::min(cellY(row), cellY(r)),
                    std::max(cellX(col), cellX(c)) + 1, std::max(cellY(row), cellY(r)) + 1);
        path.emplace_back(c, r);
    }
    scene.seedX = cellX(kCols / 2);
    scene.seedY = cellY(kRows / 2);
    return scene;
}

// A comb of 340 teeth one pixel wide and 561 long, two-pixel walls between them, hanging from a
// one-pixel spine: every span of the region but the spine is a single pixel, about 191k in all.
inline FillScene Comb() {
    constexpr int kTeeth = 340;
    constexpr int kSpineY = 2;
    constexpr int kToothEnd = 563;
    FillScene scene;
    scene.decider = Decider::Outline;
    scene.InkAll();
    scene.Clear(2, kSpineY, 2 + 3 * (kTeeth - 1), kSpineY);
    for (int tooth = 0; tooth < kTeeth; ++tooth) {
        scene.Clear(2 + 3 * tooth, kSpineY + 1, 2 + 3 * tooth, kToothEnd);
    }
    scene.seedX = 2 + 3 * (kTeeth / 2);
    scene.seedY = 300;
    return scene;
}

} // namespace quillory::bench
