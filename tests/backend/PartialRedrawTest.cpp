// The drawer keeps what it drew between frames: placed pictures, and the frame itself outside the
// rows that changed. Each frame it draws again must be the frame a fresh drawer draws of the same
// list, whatever changed (a stroke's rows, a panel's tint, the layout, the zoom), and a mirrored
// copy kept placed must give SDL's own pixels for it.
#include <SDL.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "tests/backend/DrawTestKit.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory::backendtest {
namespace {

using namespace pictures;

// Draws a small Board with a drawer that lives across frames and holds its output against a
// reference. Board::List turns the board's current fields into a draw list, and each ChangeCase
// alters those fields or the textures behind them between frames. KeptFrame compares every frame
// with a one-off drawing of an equal list, while KeptBoard reads the drawer's counters to see how
// much work a redraw took. The last test takes its reference from SDL's software renderer instead.
// All randomness comes from generators with fixed seeds, so a failing frame or round comes back on
// the next run.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// The standard fixes the output of mt19937, so a seed and size give the same bytes on each
// platform. Alpha is overwritten only after all bytes are drawn, so an opaque and a translucent
// texture of one seed share their colours.
std::shared_ptr<Texture> Noise(int width, int height, uint32_t seed, FilterMode filter, bool translucent) {
    auto texture = std::make_shared<Texture>(width, height);
    std::mt19937 random(seed);
    for (uint8_t& byte : texture->Bytes()) {
        byte = static_cast<uint8_t>(random());
    }
    if (!translucent) {
        // Pixels are four bytes with alpha last, so the alpha bytes sit at 3, 7, 11 and so on.
        for (size_t i = 3; i < texture->Bytes().size(); i += 4) {
            texture->Bytes()[i] = 255;
        }
    }
    texture->SetFilter(filter);
    texture->Commit();
    return texture;
}

// A board-like frame: canvas and outline scaled over most of the frame, a translucent panel and
// an icon over them, and a triangle.
struct Board {
    std::shared_ptr<Texture> canvas = Noise(16, 12, 1, FilterMode::Point, false);
    std::shared_ptr<Texture> outline = Noise(16, 12, 2, FilterMode::Point, true);
    std::shared_ptr<Texture> icon = Noise(5, 5, 3, FilterMode::Bilinear, true);
    // Exactly twice the 16x12 canvas, so each canvas row covers two whole frame rows. The row
    // count expected in AStrokeRedrawsOnlyTheRowsItShowsIn depends on this.
    RectF place{2, 3, 32, 24};
    Color panel{0.2f, 0.4f, 0.9f, 0.5f};
    float zoom = 1.0f;
    bool mirrored = false;
    bool triangle = false;

    // Builds the whole list anew from the current fields, so a change to place, panel, zoom or the
    // flags shows only in a list made after it.
    DrawList List() const {
        DrawItem canvasItem = RectItem(place, canvas);
        DrawItem outlineItem = RectItem(place, outline);
        for (DrawItem* item : {&canvasItem, &outlineItem}) {
            for (DrawVertex& vertex : item->vertices) {
                // Zooms about the centre of the texture: at zoom 2 the coordinates 0 and 1 become
                // 0.25 and 0.75, so the middle half fills the place. Mirroring comes after this
                // and swaps those two values.
                vertex.uv = {0.5f + (vertex.uv.x - 0.5f) / zoom, 0.5f + (vertex.uv.y - 0.5f) / zoom};
                vertex.uv.x = mirrored ? 1.0f - vertex.uv.x : vertex.uv.x;
            }
        }
        // The order is the drawing order. The panel covers rows 20 to 29 and the board rows 3 to
        // 26, so they overlap in rows 20 to 26, where a redraw has to blend the panel over the
        // board again.
        std::vector<DrawItem> items{canvasItem, outlineItem, RectItem({0, 20, 40, 10}, nullptr, panel),
                                    RectItem({30, 2, 7, 9}, icon)};
        if (triangle) {
            DrawItem item;
            item.vertices = {{{5, 5}, {}}, {{20, 28}, {}}, {{35, 8}, {}}};
            item.indices = {0, 1, 2};
            item.tint = {1, 0, 0, 0.5f};
            items.push_back(item);
        }
        return ListOf(kWidth, kHeight, {0.1f, 0.1f, 0.1f, 1}, items);
    }
};

// Paints rows [first, first + count) of the texture and commits just them.
void Stroke(Texture& texture, int first, int count, std::mt19937& random) {
    // The range must lie inside the texture, as nothing here clips it.
    const size_t rowBytes = static_cast<size_t>(texture.Width()) * 4;
    for (size_t i = static_cast<size_t>(first) * rowBytes; i < static_cast<size_t>(first + count) * rowBytes;
         ++i) {
        // Alpha is left alone, so a stroke on the opaque canvas keeps it opaque. Skipped alpha
        // bytes draw no random number.
        texture.Bytes()[i] = i % 4 == 3 ? texture.Bytes()[i] : static_cast<uint8_t>(random());
    }
    // The end row is exclusive: a stroke of 2 rows from row 4 commits rows 4 and 5.
    texture.CommitRows(first, first + count);
}

// The change gets the test's own generator, so repeated calls of one case differ from frame to
// frame.
struct ChangeCase {
    std::string name;
    std::function<void(Board&, std::mt19937&)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name);
}

// Changes pile up over the frames of a test: once a case sets triangle, zoom or mirrored, it stays
// set. The moduli keep strokes inside the texture: two canvas rows start at 9 at most and so end
// at row 11, the last of 12.
const std::vector<ChangeCase> kChanges = {
    {"canvas_stroke_rows", [](Board& b, std::mt19937& r) { Stroke(*b.canvas, int(r() % 10), 2, r); }},
    {"outline_rows", [](Board& b, std::mt19937& r) { Stroke(*b.outline, int(r() % 12), 1, r); }},
    {"stroke_under_the_triangle",
     [](Board& b, std::mt19937& r) {
         b.triangle = true;
         Stroke(*b.canvas, int(r() % 10), 2, r);
     }},
    {"stroke_on_a_zoomed_board",
     [](Board& b, std::mt19937& r) {
         b.zoom = 2.0f;
         // At zoom 2 only canvas rows 3 to 8 are in view, so some of these strokes change rows
         // that the frame does not show.
         Stroke(*b.canvas, int(r() % 11), 1, r);
     }},
    {"stroke_on_a_mirrored_board",
     [](Board& b, std::mt19937& r) {
         b.mirrored = true;
         Stroke(*b.canvas, int(r() % 10), 2, r);
     }},
    {"panel_changes_tint", [](Board& b, std::mt19937& r) { b.panel.a = float(r() % 256) / 255.0f; }},
    {"board_moves_and_resizes",
     [](Board& b, std::mt19937& r) {
         // Gives x 0 to 7, y 0 to 5, width 16 to 39 and height 12 to 29, so the board can reach
         // past the right and top edges (7 + 39 is more than 40). Braces evaluate left to right,
         // which keeps the random sequence fixed.
         b.place = {float(r() % 8), float(r() % 6), float(16 + r() % 24), float(12 + r() % 18)};
     }},
    {"icon_repainted", [](Board& b, std::mt19937& r) { Stroke(*b.icon, int(r() % 5), 1, r); }},
    {"canvas_replaced",
     [](Board& b, std::mt19937& r) { b.canvas = Noise(16, 12, uint32_t(r()), FilterMode::Point, false); }},
    {"filter_switched",
     [](Board& b, std::mt19937&) {
         // The bytes stay the same and nothing is committed here, so the switch of filter alone
         // has to bring the canvas up to date.
         b.canvas->SetFilter(b.canvas->Filter() == FilterMode::Point ? FilterMode::Bilinear
                                                                     : FilterMode::Point);
     }},
};

class KeptFrame : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(KeptFrame, EveryFrameIsTheOneAFreshDrawerDraws) {
    Board board;
    // Must stay outside the loop: a drawer made per frame would have nothing kept to test.
    OffscreenDrawer drawer(kWidth, kHeight);
    std::mt19937 random(7);
    for (int frame = 0; frame < 12; ++frame) {
        DrawList list = board.List();
        const Picture kept = DrawAndRead(drawer, list);
        const Picture fresh = DrawOnce(board.List());
        ASSERT_TRUE(SamePicture(kept, fresh)) << "frame " << frame;
        // Changing after the comparison means frame 0 tests the plain board and frames 1 to 11
        // each test one more change.
        GetParam().change(board, random);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawer, KeptFrame, ::testing::ValuesIn(kChanges), testing::CaseName{});

// A board drawn once, so the next frames show what the drawer kept.
class KeptBoard : public ::testing::Test {
protected:
    // This first drawing fills what the drawer keeps. The counters run on from here, so the tests
    // compare differences and not totals.
    void SetUp() override { DrawAndRead(drawer, list); }
    void Redraw() { DrawAndRead(drawer, list); }
    const SdlFrameDrawer& Drawn() const { return *drawer.Drawer(); }

    Board board;
    OffscreenDrawer drawer{kWidth, kHeight};
    // Declared after board because its initialiser reads it. It holds the layout of that moment: a
    // test that changes a board field must assign it again, while a stroke shows through the same
    // list.
    DrawList list = board.List();
    std::mt19937 random{3};
};

TEST_F(KeptBoard, AStrokeRedrawsOnlyTheRowsItShowsIn) {
    const uint64_t rows = Drawn().RowsDrawn();
    Stroke(*board.canvas, 4, 1, random); // one canvas row is two frame rows at this scale
    Redraw();
    // Canvas row 4 starts at frame row 3 + 4 * 2 = 11, so rows 11 and 12 are drawn.
    EXPECT_EQ(Drawn().RowsDrawn() - rows, 2u);
}

TEST_F(KeptBoard, APlacedPictureIsMadeAgainOnlyWhenItsPlaceChanges) {
    const uint64_t placed = Drawn().PicturesPlaced();
    Stroke(*board.canvas, 2, 3, random);
    Redraw();
    EXPECT_EQ(Drawn().PicturesPlaced(), placed) << "a stroke makes rows again, not the picture";
    board.place.width = 36; // the layout changed: both pictures are scaled again
    // The old list still carries the old width in its vertices.
    list = board.List();
    Redraw();
    // Two, for the canvas and the outline. The icon kept its place and the panel has no texture.
    EXPECT_EQ(Drawn().PicturesPlaced(), placed + 2);
}

// SDL's renderer drawing one mirrored copy the way the drawer asks it to, for comparison.
Picture SdlCopy(const std::shared_ptr<Texture>& texture, SDL_Rect source, SDL_FRect place, SDL_Color tint,
                SDL_RendererFlip flip) {
    const SDL_ScaleMode scale =
        texture->Filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_Texture* sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture->Width(), texture->Height());
    // The engine's row 0 is the bottom one but SDL takes the first row as the top, so SDL holds
    // the picture upside down. The caller makes up for it with a vertical flip.
    SDL_UpdateTexture(sdl, nullptr, texture->Bytes().data(), texture->Width() * 4);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, scale);
    SDL_SetTextureColorMod(sdl, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sdl, tint.a);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopyExF(renderer, sdl, &source, &place, 0.0, nullptr, flip);
    // SDL reads back the top row first, and EngineRows turns that into the engine's order.
    std::vector<uint8_t> top(size_t{kWidth} * kHeight * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), kWidth * 4);
    RenderTarget read{kWidth, kHeight, EngineRows(top, kWidth, kHeight)};
    // The renderer draws into the surface and owns the texture, so they go in the order texture,
    // renderer, surface.
    SDL_DestroyTexture(sdl);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    return PictureOf(read.View());
}

TEST(PlacedPicture, GivesSdlsOwnPixelsForAMirroredCopyPointOrBilinear) {
    std::mt19937 random(11);
    for (int round = 0; round < 120; ++round) {
        const int tw = 1 + int(random() % 20);
        const int th = 1 + int(random() % 20);
        const FilterMode filter = random() % 2 == 0 ? FilterMode::Point : FilterMode::Bilinear;
        auto texture = Noise(tw, th, uint32_t(random()), filter, true);
        const int sx = int(random() % uint32_t(tw));
        const int sy = int(random() % uint32_t(th));
        // sx is at most tw - 1, so the modulus is at least 1 and the source stays inside the
        // texture: with tw 5 and sx 3, sw is 1 or 2.
        const int sw = 1 + int(random() % uint32_t(tw - sx));
        const int sh = 1 + int(random() % uint32_t(th - sy));
        // x runs from -10 to 39 and y from -10 to 29, with sizes up to 60x45, so many places are
        // cut by the frame's edges.
        const RectF rect{float(int(random() % 50) - 10), float(int(random() % 40) - 10),
                         float(1 + random() % 60), float(1 + random() % 45)};
        const bool mirrorColumns = random() % 3 == 0;
        // Channels are whole multiples of 1/255, so the rounding below gives SDL the same byte
        // that was drawn here.
        const Color tint{float(random() % 256) / 255, 1, float(random() % 256) / 255,
                         float(random() % 256) / 255};
        DrawItem item = RectItem(rect, texture, tint);
        for (DrawVertex& vertex : item.vertices) {
            // Maps the corners onto the source rectangle: with tw 8, sx 2 and sw 4, u runs from
            // 0.25 to 0.75, and mirrored from 0.75 to 0.25.
            const float u = (float(sx) + vertex.uv.x * float(sw)) / float(tw);
            vertex.uv = {mirrorColumns ? (float(sx + sw) - vertex.uv.x * float(sw)) / float(tw) : u,
                         (float(sy) + vertex.uv.y * float(sh)) / float(th)};
        }
        const Picture drawn = DrawOnce(ListOf(kWidth, kHeight, kBlack, {item}));
        // The vertical flip is in every round because of the row order of the upload; only the
        // horizontal one varies.
        const int flip = SDL_FLIP_VERTICAL | (mirrorColumns ? SDL_FLIP_HORIZONTAL : 0);
        // SDL measures y downwards from the top, so a rectangle at y 5 with height 10 in the
        // 30-row frame goes to 30 - 5 - 10 = 15.
        const Picture expected =
            SdlCopy(texture, {sx, sy, sw, sh},
                    {rect.x, float(kHeight) - rect.y - rect.height, rect.width, rect.height},
                    {uint8_t(std::lround(tint.r * 255)), 255, uint8_t(std::lround(tint.b * 255)),
                     uint8_t(std::lround(tint.a * 255))},
                    static_cast<SDL_RendererFlip>(flip));
        ASSERT_TRUE(SamePicture(drawn, expected))
            << "round " << round << (filter == FilterMode::Point ? " point" : " bilinear");
    }
}

} // namespace
} // namespace quillory::backendtest
