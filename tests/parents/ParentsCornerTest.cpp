// The parents' corner on the real main menu: behind the parents' check, the sound and ads
// switches (the same settings the rest of the app reads), saving every picture into the pictures
// folder, deleting the current tile's picture only after asking again, and the line that says
// whether the pictures are being kept.
#include "shell/ParentsCorner.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "app/DesktopKeptPictures.h"
#include "board/ColoringBookManager.h"
#include "pixels/PictureRecord.h"
#include "scenes/MainScene.h"
#include "shell/PixelText.h"
#include "tests/ads/AdsTestKit.h"
#include "tests/support/RecordingAdNetwork.h"
#include "tests/support/TempFolder.h"

namespace quillory::testing {
namespace {

// The record of a 1024 x 576 sheet of four bytes a pixel, with every byte, alpha included, set to
// the same value. Equal arguments are expected to give equal records, which lets a test compare
// storage with a second call.
std::string SheetRecord(uint8_t grey) {
    return EncodePictureRecord(std::vector<uint8_t>(static_cast<size_t>(1024) * 576 * 4, grey));
}

class Corner : public ::testing::Test {
protected:
    Corner() : pictures(folder.Path() + "/Pictures/Quillory") {
        // The ID is static and would carry over from an earlier test in the same process, so it is
        // set again for each one.
        ColoringBookManager::ID = "0";
        pictures.Attach(ads.Platform());
        ads.engine.SetKeptPictures(&pictures);
        ads.engine.SetAdNetwork(&network);
        ads.engine.RegisterScene(std::string(kMainSceneName), BuildMainScene);
    }
    // Stored pictures and settings that a test wants the menu to start from are written before
    // this call, since the scene is built here.
    void OpenMenu() {
        ads.engine.LoadSceneNow(std::string(kMainSceneName));
        ads.Frame();
    }
    // The assertion ends this helper alone and not the calling test, which goes on and reports its
    // own failures too.
    void OpenCorner() {
        ads.Click("ParentsButton");
        ads.AnswerGate(true);
        ASSERT_TRUE(ads.Find("ParentsCorner").ActiveSelf());
    }
    // Whether the label shows exactly these words, on one line, in the pixel font.
    bool Shows(std::string_view label, const std::string& text) {
        const UiImage& image = *ads.Find(label).Get<UiImage>();
        // A label that has no text yet has no sprite; that counts as not showing the words and
        // must not be followed to a texture.
        if (image.sprite == nullptr) {
            return false;
        }
        const Texture& shown = *image.sprite->texture;
        // The expected text has to be drawn at the label's own scale, which is read back from its
        // height: one line is kGlyphRows high at scale 1 and three times that at scale 3. A label
        // of several lines would give a wrong scale, so this works for single lines.
        const auto expected = TextTexture({text}, std::max(1, shown.Height() / kGlyphRows));
        return std::ranges::equal(shown.Bytes(), expected->Bytes());
    }

    TempFolder folder;
    RecordingAdNetwork network; // outlives the engine
    // The engine is given a pointer to this, so it stands before the engine and is destroyed after
    // it; it also needs the folder's path and so stands after the folder.
    DesktopKeptPictures pictures;
    AdsEngine ads;
};

TEST_F(Corner, OpensOnlyPastTheParentsCheck) {
    OpenMenu();
    EXPECT_FALSE(ads.Find("ParentsCorner").ActiveSelf());
    ads.Click("ParentsButton");
    ASSERT_NE(ads.Gate(), nullptr);
    ads.AnswerGate(false);
    EXPECT_FALSE(ads.Find("ParentsCorner").ActiveSelf()) << "a wrong answer opened the corner";
    OpenCorner();
    for (const char* name :
         {"ParentsCloseButton", "ParentsSoundButton", "ParentsAdsButton", "ParentsSaveButton",
          "ParentsSaveLine", "ParentsPicture", "ParentsDeleteButton", "ParentsStoreLine"}) {
        EXPECT_TRUE(ads.Find(name).ActiveInHierarchy()) << name;
    }
    ads.Click("ParentsCloseButton");
    EXPECT_FALSE(ads.Find("ParentsCorner").ActiveSelf());
    EXPECT_TRUE(ads.Find("ColoringMenuButton").ActiveInHierarchy());
}

TEST_F(Corner, TheSoundSwitchIsTheMusicButtonsSetting) {
    OpenMenu();
    OpenCorner();
    EXPECT_TRUE(Shows("ParentsSoundButtonText", "Sound: on"));
    ads.Click("ParentsSoundButton");
    EXPECT_EQ(ads.audio.volume, 0.0f) << "all sound is silenced";
    // Reads the backing store and not the preference cache, so a switch that merely changed the
    // value in memory would fail.
    EXPECT_EQ(std::get<int>(ads.stored.entries["MusicSetting"]), 0) << "stored at once";
    EXPECT_TRUE(Shows("ParentsSoundButtonText", "Sound: off"));
    ads.Click("ParentsSoundButton");
    EXPECT_EQ(ads.audio.volume, 1.0f);
    EXPECT_TRUE(Shows("ParentsSoundButtonText", "Sound: on"));
}

TEST_F(Corner, TheAdsSwitchTakesTheBannerAwayAndIsKept) {
    OpenMenu();
    // The banner is not there at once; some seconds of frames have to pass before it is loaded,
    // and without it the switch would have nothing to take away.
    ads.Seconds(4.0);
    ASSERT_EQ(network.Count("LoadBanner standard bottom"), 1);
    OpenCorner();
    EXPECT_TRUE(Shows("ParentsAdsButtonText", "Ads: on")) << "on unless the parents say otherwise";
    ads.Click("ParentsAdsButton");
    EXPECT_EQ(network.Count("DestroyBanner"), 1);
    EXPECT_EQ(std::get<int>(ads.stored.entries["AdsSetting"]), 0);
    EXPECT_TRUE(Shows("ParentsAdsButtonText", "Ads: off"));
    ads.Click("ParentsAdsButton");
    // The network's record adds up over the whole test, so the second load shows as a count of 2.
    EXPECT_EQ(network.Count("LoadBanner standard bottom"), 2);
    EXPECT_EQ(std::get<int>(ads.stored.entries["AdsSetting"]), 1);
}

TEST_F(Corner, SaveAllWritesEveryTilesPictureIntoThePicturesFolder) {
    // Two tiles that are not neighbours, so that saving the current picture alone, or stopping at
    // the first empty tile, would be noticed.
    ads.preferences.SetString("PaintingList0", SheetRecord(200));
    ads.preferences.SetString("PaintingList4", SheetRecord(90));
    OpenMenu();
    OpenCorner();
    ads.Click("ParentsSaveButton");
    const std::string saved = folder.Path() + "/Pictures/Quillory";
    EXPECT_TRUE(std::filesystem::exists(saved + "/PaintingList0.png"));
    EXPECT_TRUE(std::filesystem::exists(saved + "/PaintingList4.png"));
    EXPECT_NE(ads.Find("ParentsSaveLine").Get<UiImage>()->sprite, nullptr)
        << "the corner says where they went";
}

TEST_F(Corner, DeletingTheCurrentTilesPictureAsksAgainFirst) {
    ads.preferences.SetString("PaintingList2", SheetRecord(60));
    ads.preferences.SetInt("PaintingList", 2); // the last tile opened in the painting list
    // Together with the line above this makes PaintingList2 the current picture, which is the one
    // the corner shows and deletes.
    ads.preferences.SetInt("isPainting", 1);
    OpenMenu();
    ads.Frames(3); // the thumbnails arrive
    ASSERT_NE(ads.Find("PaintingTile2").Get<UiImage>()->sprite, nullptr);
    OpenCorner();
    ASSERT_NE(ads.Find("ParentsPicture").Get<UiImage>()->sprite, nullptr)
        << "the picture to be deleted shows";
    ads.Click("ParentsDeleteButton");
    EXPECT_TRUE(ads.Find("ParentsDeleteYes").ActiveInHierarchy());
    EXPECT_FALSE(ads.Find("ParentsDeleteButton").ActiveInHierarchy());
    ads.Click("ParentsDeleteNo");
    // The first press on delete has to leave the record alone; comparing the full record shows
    // that asking and answering No changed nothing.
    EXPECT_EQ(std::get<std::string>(ads.stored.entries["PaintingList2"]), SheetRecord(60)) << "kept on No";
    ads.Click("ParentsDeleteButton");
    ads.Click("ParentsDeleteYes");
    // A deleted picture stays in storage as an empty string under its key; the key itself is not
    // removed.
    EXPECT_EQ(std::get<std::string>(ads.stored.entries["PaintingList2"]), "") << "gone from storage";
    EXPECT_EQ(ads.Find("ParentsPicture").Get<UiImage>()->sprite, nullptr);
    EXPECT_FALSE(ads.Find("ParentsDeleteButton").Get<UiButton>()->interactable) << "nothing left to delete";
    EXPECT_EQ(ads.Find("PaintingTile2").Get<UiImage>()->sprite, nullptr) << "the tile forgot its thumbnail";
}

TEST_F(Corner, SaysWhetherThePicturesAreBeingKept) {
    OpenMenu();
    OpenCorner();
    EXPECT_TRUE(Shows("ParentsStoreLine", "Pictures and settings are kept on this device."));
    ads.Click("ParentsCloseButton");
    // Set while the corner is closed. The store line changes after something has failed to be
    // written, which is why a switch is pressed before looking at it.
    ads.stored.fail = true; // the disk is full, say
    ads.Click("ParentsButton");
    ads.AnswerGate(true);
    ads.Click("ParentsAdsButton"); // a change that cannot be written
    EXPECT_TRUE(Shows("ParentsStoreLine", "Pictures are NOT being kept: the storage cannot be written."));
}

} // namespace
} // namespace quillory::testing
