// The stored pictures as a parent's files: a record decoded at its canvas's size (a page's size
// on a colouring page) with the outline over it, an empty record as no picture, file names that
// stay in their folder, the desktop's pictures folder, and the corner's copies and deletion.
#include "app/StoredPictures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

#include "app/DesktopKeptPictures.h"
#include "backend/services/PngFiles.h"
#include "board/ShownPicture.h"
#include "engine/PreferenceCache.h"
#include "pixels/PictureRecord.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/TempFolder.h"

namespace quillory::testing {
namespace {

using Pixels = std::vector<uint8_t>;

// A 4 x 2 outline page: a line down the middle, rows from the bottom.
std::shared_ptr<Texture> SmallPage() {
    // Starts as clear black, four bytes a pixel, so setting the alpha below is enough to draw the
    // line.
    Pixels bytes(size_t{4} * 2 * 4, 0);
    // With four pixels a row, 1 and 2 are the middle of the bottom row and 5 and 6 the middle of
    // the row above.
    for (const size_t pixel : {size_t{1}, size_t{2}, size_t{5}, size_t{6}}) {
        bytes[pixel * 4 + 3] = 255; // opaque black
    }
    return std::make_shared<Texture>(4, 2, std::move(bytes));
}

// Four coloured pixels a row, so a swapped pixel or channel shows.
Pixels SmallCanvas() {
    Pixels bytes;
    for (int row = 0; row < 2; ++row) {
        // The same four colours fill both rows, and no two neighbours are alike, so a shift by one
        // pixel or an exchange of red and blue changes the bytes.
        for (const Pixels& rgba : {Pixels{230, 40, 40, 255}, Pixels{30, 140, 70, 255},
                                   Pixels{40, 80, 200, 255}, Pixels{255, 215, 30, 255}}) {
            bytes.insert(bytes.end(), rgba.begin(), rgba.end());
        }
    }
    return bytes;
}

Pixels Sheet(uint8_t grey) {
    return Pixels(static_cast<size_t>(1024) * 576 * 4, grey);
}

// Knows a single page and answers null for other paths, which stands for a page that cannot be
// read.
const PageReader kSmallPages = [](std::string_view path) {
    return path == "pages/page02.png" ? SmallPage() : nullptr;
};

struct DecodeCase {
    const char* name;
    std::string key;
    Pixels canvas;
    bool decodes;
    // Looked at only when the case decodes; cases that expect no picture leave it at 0.
    int width;
    bool withPage;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

// The canvas size is not passed in: it comes from the page that belongs to the key, or is that of
// a full sheet when there is no such page.
TEST_P(Decoding, ReadsTheRecordAtItsCanvasSize) {
    const DecodeCase& c = GetParam();
    // An empty canvas stands for an empty record and is not put through the encoder, since an
    // empty string is what a deletion leaves in storage.
    const std::string record = c.canvas.empty() ? std::string() : EncodePictureRecord(c.canvas);
    const std::optional<StoredPicture> picture = DecodeStored(c.key, record, kSmallPages);
    ASSERT_EQ(picture.has_value(), c.decodes);
    // A case that rightly gives no picture ends here; reading the optional any further would be
    // undefined.
    if (!picture) {
        return;
    }
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->canvas, c.canvas);
    if (c.withPage) {
        EXPECT_EQ(picture->shown, ShownPicture(c.canvas, SmallPage()->Bytes()));
        EXPECT_EQ(picture->AsShown(), picture->shown);
    } else {
        // Without a page no second copy is made: shown stays empty and AsShown gives the canvas
        // itself.
        EXPECT_TRUE(picture->shown.empty());
        EXPECT_EQ(picture->AsShown(), c.canvas);
    }
}

// The size decides the last case: the small canvas is 4 x 2 x 4 = 32 bytes, while a sheet needs
// 1024 x 576 x 4 = 2,359,296, so its record is refused under a painting key although it is well
// formed. The same canvas decodes under ColoringList2, whose page is 4 x 2.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Decoding,
    ::testing::Values(
        DecodeCase{"ColouringPageAtThePagesSizeWithItsOutline", "ColoringList2", SmallCanvas(), true, 4,
                   true},
        DecodeCase{"BlankSheetWithoutAPage", "PaintingList0", Sheet(200), true, 1024, false},
        DecodeCase{"KeyOfNoTileIsASheet", "DemoSheet", Sheet(90), true, 1024, false},
        DecodeCase{"PageThatCannotBeReadKeepsTheCanvas", "ColoringList5", Sheet(7), true, 1024, false},
        DecodeCase{"EmptyRecordIsADeletedPicture", "PaintingList0", {}, false, 0, false},
        DecodeCase{"RecordOfAnotherSizeIsNoPicture", "PaintingList0", SmallCanvas(), false, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StoredPictures, FileNamesStayInTheirFolder) {
    EXPECT_EQ(FileNameOf("ColoringList3"), "ColoringList3");
    EXPECT_EQ(FileNameOf("My-Sheet_2"), "My-Sheet_2");
    // Each dot and slash turns into an underscore, so the six characters of "../../" give six
    // underscores and no path step is left. An empty key still gives a usable name.
    EXPECT_EQ(FileNameOf("../../etc/passwd"), "______etc_passwd");
    EXPECT_EQ(FileNameOf(""), "_");
}

EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    // The lookup owns the map, and the pointers it returns reach into that map, so they hold only
    // as long as the lookup itself. A missing name gives null, as getenv does.
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(StoredPictures, CopiesGoToThePicturesFolderOrElseTheDataFolder) {
    TempFolder home;
    // The fallback is the data folder exactly as given, with no folder of its own added beneath
    // it, unlike the pictures folders.
    EXPECT_EQ(PicturesFolder(Environment({{"HOME", home.Path()}}), "/data"), "/data") << "no ~/Pictures";
    std::filesystem::create_directory(home.Path() + "/Pictures");
    EXPECT_EQ(PicturesFolder(Environment({{"HOME", home.Path()}}), "/data"),
              home.Path() + "/Pictures/Quillory");
    // An absolute XDG folder wins over the one in the home folder, although both could be used
    // here.
    EXPECT_EQ(
        PicturesFolder(Environment({{"HOME", home.Path()}, {"XDG_PICTURES_DIR", "/media/photos"}}), "/data"),
        "/media/photos/Quillory");
    EXPECT_EQ(PicturesFolder(Environment({{"HOME", home.Path()}, {"XDG_PICTURES_DIR", "photos"}}), "/data"),
              home.Path() + "/Pictures/Quillory")
        << "a relative XDG path is ignored";
}

class SmallPageAssets : public AssetLoader {
public:
    // Goes through the same reader as the decoding tests, so both agree on which page exists.
    std::shared_ptr<Texture> LoadTexture(std::string_view path) override { return kSmallPages(path); }
    std::shared_ptr<AudioClip> LoadClip(std::string_view) override { return nullptr; }
};

class CornerPictures : public ::testing::Test {
protected:
    CornerPictures()
        : preferences(std::make_unique<MemoryBacking>(stored)), pictures(folder.Path() + "/Quillory") {
        services.preferences = &preferences;
        services.assets = &assets;
        // Comes after the preferences and the assets have been put into the services.
        pictures.Attach(services);
        // Two pictures that belong to tiles, one of each kind; with the two records below they
        // show what copying takes and what it leaves out.
        preferences.SetString("ColoringList2", EncodePictureRecord(SmallCanvas()));
        preferences.SetString("PaintingList0", EncodePictureRecord(Sheet(200)));
        preferences.SetString("PaintingList1", "");                         // deleted earlier
        preferences.SetString("DemoSheet", EncodePictureRecord(Sheet(90))); // no tile shows it
    }
    Pixels ReadBack(const std::string& name) {
        PngPicture picture;
        EXPECT_TRUE(ReadPng(folder.Path() + "/Quillory/" + name, picture)) << name;
        return picture.rgba;
    }

    TempFolder folder;
    // Stands before the preference cache, whose backing is built on it, so it is created first and
    // destroyed last of the two.
    StoredPreferences stored;
    PreferenceCache preferences;
    SmallPageAssets assets;
    Services services;
    DesktopKeptPictures pictures;
};

TEST_F(CornerPictures, CopyAllWritesEveryTilesPictureAsTheScreenShowsIt) {
    const CopiedPictures copied = pictures.CopyAll();
    EXPECT_TRUE(copied.problem.empty()) << copied.problem;
    // Four keys are stored but two files are expected: the empty record is no picture, and
    // DemoSheet belongs to no tile.
    EXPECT_EQ(copied.count, 2);
    EXPECT_EQ(copied.folder, folder.Path() + "/Quillory");
    EXPECT_EQ(ReadBack("ColoringList2.png"), ShownPicture(SmallCanvas(), SmallPage()->Bytes()));
    EXPECT_EQ(ReadBack("PaintingList0.png"), Sheet(200));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/Quillory/PaintingList1.png"));
}

TEST_F(CornerPictures, AFolderThatCannotBeMadeIsSaid) {
    // The stream is a temporary and closes at the end of this statement, so a plain file holds the
    // folder's name by the time the copies are made.
    std::ofstream(folder.Path() + "/Quillory") << "a file in the way";
    const CopiedPictures copied = pictures.CopyAll();
    EXPECT_EQ(copied.count, 0);
    // Looks for the part of the message that names the folder, leaving room for further words
    // around it.
    EXPECT_NE(copied.problem.find("cannot make the folder " + folder.Path() + "/Quillory"), std::string::npos)
        << copied.problem;
}

TEST_F(CornerPictures, ShownIsThePictureWithItsPageAndDeleteForgetsItInStorage) {
    const auto shown = pictures.Shown("ColoringList2");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 4);
    EXPECT_TRUE(std::ranges::equal(shown->Bytes(), ShownPicture(SmallCanvas(), SmallPage()->Bytes())));
    EXPECT_EQ(pictures.Shown("PaintingList1"), nullptr) << "a deleted picture";
    EXPECT_EQ(pictures.Shown("PaintingList7"), nullptr) << "never painted";

    EXPECT_TRUE(pictures.Delete("ColoringList2"));
    EXPECT_EQ(pictures.Shown("ColoringList2"), nullptr);
    // Checks the backing store itself, since the null picture above would also come from a cache
    // that had not written anything.
    EXPECT_EQ(std::get<std::string>(stored.entries["ColoringList2"]), "") << "written to storage";
    stored.fail = true;
    // The result tells whether the deletion reached storage, not whether the picture is gone from
    // view: with the write failing it is false, yet the picture is no longer shown.
    EXPECT_FALSE(pictures.Delete("PaintingList0")) << "storage that cannot be written is said";
    EXPECT_EQ(pictures.Shown("PaintingList0"), nullptr) << "forgotten in memory all the same";
}

} // namespace
} // namespace quillory::testing
