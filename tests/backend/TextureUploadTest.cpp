// What reaches SDL when a texture changes: only the committed rows, and a frame equal to what a
// full upload of the same bytes shows; SDL textures follow the lifetime of their Texture.
#include <gtest/gtest.h>

#include "tests/backend/DrawTestKit.h"

namespace quillory::backendtest {
namespace {

const Picture kBefore = FromRows({
    "RRRR",
    "GGGG",
    "BBBB",
    "YYYY",
    "KKKK",
});

DrawList FullFrame(const std::shared_ptr<Texture>& texture) {
    return ListOf(
        texture->Width(), texture->Height(), kBlack,
        {RectItem({0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                  texture)});
}

void PaintRow(Texture& texture, int row, char symbol) {
    const auto colour = SwatchOf(symbol);
    for (int x = 0; x < texture.Width(); ++x) {
        std::copy(colour.begin(), colour.end(),
                  texture.Bytes().begin() + static_cast<ptrdiff_t>(row * texture.Width() + x) * 4);
    }
}

// A texture already drawn once, so later frames show what a change uploads.
class TextureUpload : public ::testing::Test {
protected:
    void SetUp() override { DrawAndRead(drawer, list); }
    Picture Redraw() { return DrawAndRead(drawer, list); }
    uint64_t UploadedRows() const { return drawer.Textures()->UploadedRows(); }
    uint64_t FramesRendered() const { return drawer.FramesRendered(); }

    std::shared_ptr<Texture> texture = TextureOf(kBefore);
    OffscreenDrawer drawer{4, 5};
    DrawList list = FullFrame(texture);
};

TEST_F(TextureUpload, DirtyRowsGiveTheSameFrameAsAFullUpload) {
    PaintRow(*texture, 1, 'M');
    PaintRow(*texture, 2, 'C');
    texture->CommitRows(1, 3);
    const Picture partial = Redraw();

    auto copy = TextureOf(Picture{4, 5, {texture->Bytes().begin(), texture->Bytes().end()}});
    const Picture full = DrawOnce(FullFrame(copy));
    EXPECT_TRUE(SamePicture(full, partial));
    EXPECT_TRUE(SamePicture(FromRows({"RRRR", "GGGG", "CCCC", "MMMM", "KKKK"}), partial));
}

TEST_F(TextureUpload, OnlyCommittedRowsAreCopied) {
    const uint64_t rowsAfterFirstFrame = UploadedRows();
    PaintRow(*texture, 0, 'M'); // changed but not committed: must not show yet
    PaintRow(*texture, 3, 'C');
    texture->CommitRows(3, 4);
    EXPECT_TRUE(SamePicture(FromRows({"RRRR", "CCCC", "BBBB", "YYYY", "KKKK"}), Redraw()));
    EXPECT_EQ(UploadedRows() - rowsAfterFirstFrame, 1u);
}

TEST_F(TextureUpload, UnchangedVersionUploadsNothing) {
    const uint64_t rows = UploadedRows();
    PaintRow(*texture, 2, 'M'); // no commit
    EXPECT_TRUE(SamePicture(kBefore, Redraw()));
    EXPECT_EQ(UploadedRows(), rows);
}

TEST_F(TextureUpload, AnUnchangedFrameIsNotDrawnAgain) {
    const uint64_t rendered = FramesRendered();
    EXPECT_TRUE(SamePicture(kBefore, Redraw()));
    EXPECT_EQ(FramesRendered(), rendered);
    list.items[0].tint = {1, 1, 1, 1}; // the same values: still the same frame
    Redraw();
    EXPECT_EQ(FramesRendered(), rendered);
    texture->Commit(); // a new version, even of the same bytes, is drawn
    Redraw();
    EXPECT_EQ(FramesRendered(), rendered + 1);
    texture->SetFilter(FilterMode::Bilinear);
    Redraw();
    EXPECT_EQ(FramesRendered(), rendered + 2);
    list.items[0].vertices[2].position.x = 3.0f; // the picture moved
    Redraw();
    EXPECT_EQ(FramesRendered(), rendered + 3);
}

TEST(TextureCache, SdlTextureIsDroppedWithItsTexture) {
    OffscreenDrawer drawer(4, 5);
    {
        DrawList list = FullFrame(TextureOf(kBefore));
        DrawAndRead(drawer, list);
        EXPECT_EQ(drawer.Textures()->Count(), 1u);
    }
    DrawList empty = ListOf(4, 5, kBlack, {});
    DrawAndRead(drawer, empty);
    EXPECT_EQ(drawer.Textures()->Count(), 0u);
}

TEST(TextureCache, ANewTextureOfAnotherSizeIsShownWhole) {
    OffscreenDrawer drawer(2, 2);
    for (const Picture& picture : {FromRows({"RG", "BY"}), FromRows({"C", "M"}), FromRows({"KR", "GB"})}) {
        auto texture = TextureOf(picture);
        DrawList list = ListOf(2, 2, kWhite, {RectItem({0, 0, 2, 2}, texture)});
        const Picture frame = DrawAndRead(drawer, list);
        const Picture expected = picture.width == 2 ? picture : FromRows({"CC", "MM"});
        EXPECT_TRUE(SamePicture(expected, frame));
    }
}

} // namespace
} // namespace quillory::backendtest
