/*
 * Builds the parents' overlay once, hidden, and fills it with current state each time it opens
 * behind the parents' check. Each button handler changes a setting or a picture through the
 * platform services, then calls the Show methods, which read the state back and rewrite the words.
 * The Line records made while building hold what Say needs to replace a text later. ShowStore both
 * flushes the preferences and reports the outcome, so it runs after the change it is meant to
 * keep.
 */
#include "shell/ParentsCorner.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/SoundEffects.h"
#include "shell/AdsManager.h"
#include "shell/PanelParts.h"
#include "shell/PixelText.h"

namespace quillory {

namespace {

constexpr std::string_view kCloseIcon = "icons/close.png";
constexpr float kPageAspect = 16.0f / 9.0f;
constexpr Color kFrameColor{0.24f, 0.17f, 0.31f, 0.35f};

} // namespace

void ParentsCorner::OnCreate() {
    Build();
    Owner().SetActive(false);
}

// The label starts empty and the returned record keeps its scale and room, so each later Say fits
// its text afresh from the same upper limit.
ParentsCorner::Line ParentsCorner::MakeLine(const std::string& name, SceneObject& parent, Vec2 at, Vec2 room,
                                            int scale, bool wrap) {
    const PanelParts parts(Platform());
    Line line{&parts.Label(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, at, room}, "", scale), scale, room, 0};
    // Whole letters that fit across the room: if pitch times scale were 24 pixels, a room 500 wide
    // would give 20 columns. The minimum of 1 matters because 0 means no wrapping.
    line.columns = wrap ? std::max(1, static_cast<int>(room.x) / (kLetterPitch * scale)) : 0;
    return line;
}

// Fills `words`, a member of this object, so that the caller can set the button's text with Say
// afterwards; until then the card is blank.
UiButton& ParentsCorner::MakeButton(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size,
                                    Line& words, void (ParentsCorner::*clicked)()) {
    const PanelParts parts(Platform());
    // One size for every button's words, the longest ("Delete this picture") fitting the widest.
    const int scale = parts.TextScale(0.035f);
    UiButton& button = parts.TextButton(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, at, size}, "", scale);
    // The card's first child is the label that TextButton has just added. Using 90 percent of the
    // button's size keeps the words off the card's edge.
    words = {button.Owner().Child(0).Get<UiImage>(), scale, size * 0.9f, 0};
    button.AddListener([this, clicked] {
        PlayInterfaceSound(InterfaceSound::Click);
        (this->*clicked)();
    });
    return button;
}

void ParentsCorner::Build() {
    const PanelParts parts(Platform());
    // Two columns side by side: on a narrow screen the unit shrinks so that both still fit.
    const float unit = std::min(parts.ShortSide(), parts.Width() / 1.6f);
    SceneObject& panel = Owner();
    auto& rect = panel.Add<UiRect>();
    // Anchored by its lower left corner, the panel covers the screen exactly at the size set next.
    rect.anchor = rect.pivot = {0.0f, 0.0f};
    rect.size = {parts.Width(), parts.Height()};
    panel.Add<UiImage>().color = kPaperColor; // takes every touch meant for the menu under it
    parts.Label("ParentsTitle", panel,
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -unit * 0.05f}, {unit * 0.8f, unit * 0.1f}},
                "For parents", parts.TextScale(0.06f));
    const float closeSide = unit * 0.13f;
    parts
        .IconButton("ParentsCloseButton", panel,
                    {{1.0f, 1.0f}, {1.0f, 1.0f}, {-unit * 0.03f, -unit * 0.03f}, {closeSide, closeSide}},
                    kCloseIcon)
        .AddListener([this] {
            PlayInterfaceSound(InterfaceSound::Click);
            OnCloseButtonClicked();
        });

    // The settings and the copies on the left.
    const float left = -unit * 0.42f;
    // Shared by the buttons of both columns, so their words have the same room and the same top
    // scale.
    const Vec2 wide{unit * 0.62f, unit * 0.12f};
    MakeButton("ParentsSoundButton", panel, {left, unit * 0.2f}, wide, sound_,
               &ParentsCorner::OnSoundButtonClicked);
    MakeButton("ParentsAdsButton", panel, {left, unit * 0.05f}, wide, ads_,
               &ParentsCorner::OnAdsButtonClicked);
    MakeButton("ParentsSaveButton", panel, {left, -unit * 0.1f}, wide, save_,
               &ParentsCorner::OnSaveButtonClicked);
    Say(save_, "Save all pictures");
    saveLine_ = MakeLine("ParentsSaveLine", panel, {left, -unit * 0.23f}, {unit * 0.7f, unit * 0.12f},
                         parts.TextScale(0.028f), true);

    // The current tile's picture, and deleting it, on the right.
    const float right = unit * 0.4f;
    // The height follows from the page's shape: with a unit of 720 the picture is 360 by 202.5
    // pixels.
    const Vec2 shown{unit * 0.5f, unit * 0.5f / kPageAspect};
    // At least one pixel, so the frame stays visible on a small screen; with a unit of 720 it is
    // 4.32 pixels wide on each side.
    const float edge = std::max(1.0f, unit * 0.006f);
    parts
        .Element(
            "ParentsPictureFrame", &panel,
            {{0.5f, 0.5f}, {0.5f, 0.5f}, {right, unit * 0.13f}, {shown.x + 2 * edge, shown.y + 2 * edge}},
            kFrameColor)
        .Get<UiImage>()
        ->raycastTarget = false;
    picture_ = parts
                   .Element("ParentsPicture", &panel,
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {right, unit * 0.13f}, shown}, kWhite)
                   .Get<UiImage>();
    picture_->raycastTarget = false;
    // A child of the picture, so its zero offset centres it there. ShowPicture clears the sprite
    // rather than hiding the picture object, which would take these words with it.
    noPicture_ =
        MakeLine("ParentsPictureNone", picture_->Owner(), {}, shown * 0.9f, parts.TextScale(0.035f), true);
    Say(noPicture_, "Nothing painted here yet");
    deleteButton_ = &MakeButton("ParentsDeleteButton", panel, {right, -unit * 0.1f}, wide, delete_,
                                &ParentsCorner::OnDeleteButtonClicked);
    Say(delete_, "Delete this picture");
    // Groups the question with its two answers so that AskAgain can switch them together. It has
    // the panel's full size and no image of its own, so its children use the same offsets as the
    // panel's.
    confirm_ = &Platform().scenes->CreateObject("ParentsDeleteConfirm", &panel);
    auto& confirmRect = confirm_->Add<UiRect>();
    confirmRect.anchor = confirmRect.pivot = {0.0f, 0.0f};
    confirmRect.size = rect.size;
    deleteQuestion_ = MakeLine("ParentsDeleteQuestion", *confirm_, {right, -unit * 0.075f},
                               {shown.x, unit * 0.06f}, parts.TextScale(0.04f), false);
    Say(deleteQuestion_, "Delete it for good?");
    // The two answers sit 0.25 units apart and are 0.22 wide, which leaves a gap of 0.03 units
    // between them.
    const Vec2 small{unit * 0.22f, unit * 0.1f};
    MakeButton("ParentsDeleteYes", *confirm_, {right - unit * 0.125f, -unit * 0.19f}, small, deleteYes_,
               &ParentsCorner::OnDeleteYesButtonClicked);
    Say(deleteYes_, "Yes");
    MakeButton("ParentsDeleteNo", *confirm_, {right + unit * 0.125f, -unit * 0.19f}, small, deleteNo_,
               &ParentsCorner::OnDeleteNoButtonClicked);
    Say(deleteNo_, "No");
    confirm_->SetActive(false);

    store_ = MakeLine("ParentsStoreLine", panel, {0.0f, -unit * 0.37f}, {unit * 1.5f, unit * 0.06f},
                      parts.TextScale(0.03f), false);
}

void ParentsCorner::Say(const Line& line, const std::string& text) {
    PanelParts::SetText(*line.image, text, line.scale, line.room, line.columns);
}

void ParentsCorner::OnParentsButtonClicked() {
    if (Platform().parents == nullptr) {
        if (Platform().log != nullptr) {
            Platform().log->Warning("No parents' check: the parents' corner stays shut");
        }
        return;
    }
    // The answer may come after this component is gone. The weak pointer tells whether it still
    // lives without keeping it alive, and `this` is used only after that test.
    Platform().parents->Ask([this, life = std::weak_ptr<const bool>(lifeToken_)] {
        if (!life.expired()) {
            Open();
        }
    });
}

// Sound, ads and picture may have changed while the panel was hidden, so everything is read again
// before it is shown. An unanswered delete question and the last save message are cleared too.
void ParentsCorner::Open() {
    AskAgain(false);
    Say(saveLine_, "");
    ShowSound();
    ShowAds();
    ShowPicture();
    ShowStore();
    Owner().SetActive(true);
}

void ParentsCorner::OnCloseButtonClicked() {
    AskAgain(false);
    Owner().SetActive(false);
}

void ParentsCorner::ShowSound() {
    // The same exact comparison that the music switch makes, so the words agree with what the next
    // press will do.
    const bool on = Platform().audio != nullptr && Platform().audio->ListenerVolume() == 1.0f;
    Say(sound_, on ? "Sound: on" : "Sound: off");
}

void ParentsCorner::OnSoundButtonClicked() {
    // The music button's own switch, so the board shows the same state.
    if (SoundEffects* sound = SoundEffects::Current()) {
        sound->ToggleSound();
    }
    ShowSound();
    ShowStore();
}

void ParentsCorner::ShowAds() {
    const bool on = Platform().preferences != nullptr && AdsManager::AdsOn(*Platform().preferences);
    Say(ads_, on ? "Ads: on" : "Ads: off");
}

void ParentsCorner::OnAdsButtonClicked() {
    PreferenceStore* preferences = Platform().preferences;
    if (preferences == nullptr) {
        return;
    }
    // Any stored value but 0 counts as on and becomes 0. The value has to be stored before the ads
    // manager is told, because AdsSettingChanged reads it back from the preferences.
    preferences->SetInt(AdsManager::kAdsSetting, AdsManager::AdsOn(*preferences) ? 0 : 1);
    // With no live ads manager in the scene the stored value is enough: its start step reads the
    // setting.
    if (AdsManager::instance != nullptr && AdsManager::instance->Owner().IsAlive()) {
        AdsManager::instance->AdsSettingChanged();
    }
    ShowAds();
    ShowStore(); // the flush that keeps the setting
}

void ParentsCorner::OnSaveButtonClicked() {
    if (Platform().pictures == nullptr) {
        Say(saveLine_, "Pictures cannot be saved here.");
        return;
    }
    const CopiedPictures copied = Platform().pictures->CopyAll();
    // A problem is reported first, even when some pictures were copied. Otherwise a count of 1
    // reads "1 picture saved in" and 3 reads "3 pictures saved in", followed by the folder.
    if (!copied.problem.empty()) {
        Say(saveLine_, "Not saved: " + copied.problem);
    } else if (copied.count == 0) {
        Say(saveLine_, "Nothing painted yet, so nothing to save.");
    } else {
        Say(saveLine_, std::to_string(copied.count) + (copied.count == 1 ? " picture" : " pictures") +
                           " saved in " + copied.folder);
    }
}

void ParentsCorner::ShowPicture() {
    // Without a callback the key is empty, which is treated like a tile with no picture.
    const std::string key = currentPictureKey ? currentPictureKey() : std::string();
    std::shared_ptr<Texture> shown =
        Platform().pictures != nullptr && !key.empty() ? Platform().pictures->Shown(key) : nullptr;
    picture_->sprite = shown != nullptr ? Sprite::Whole(std::move(shown)) : nullptr;
    // The sprite alone decides the rest: without one the "Nothing painted here yet" words appear
    // and the delete button stops responding.
    noPicture_.image->Owner().SetActive(picture_->sprite == nullptr);
    deleteButton_->interactable = picture_->sprite != nullptr;
}

void ParentsCorner::OnDeleteButtonClicked() {
    AskAgain(true);
}

void ParentsCorner::OnDeleteYesButtonClicked() {
    // The key is asked for again at the moment of the answer, and the same copy goes to both the
    // deletion and the callback.
    const std::string key = currentPictureKey ? currentPictureKey() : std::string();
    if (Platform().pictures != nullptr && !key.empty()) {
        Platform().pictures->Delete(key);
        if (pictureDeleted) {
            pictureDeleted(key);
        }
    }
    AskAgain(false);
    // Asks the picture store again instead of assuming the deletion worked, so a picture that is
    // still there stays on show.
    ShowPicture();
    ShowStore();
}

void ParentsCorner::OnDeleteNoButtonClicked() {
    AskAgain(false);
}

// The delete button and the question share the same place on the panel, so exactly one of them is
// active at a time.
void ParentsCorner::AskAgain(bool asking) {
    confirm_->SetActive(asking);
    deleteButton_->Owner().SetActive(!asking);
}

void ParentsCorner::ShowStore() {
    // A flush that succeeds has every setting and picture on storage; one that fails keeps them
    // in memory only, so they would be gone after the app closes.
    const bool kept = Platform().preferences != nullptr && Platform().preferences->Flush();
    Say(store_, kept ? "Pictures and settings are kept on this device."
                     : "Pictures are NOT being kept: the storage cannot be written.");
}

} // namespace quillory
