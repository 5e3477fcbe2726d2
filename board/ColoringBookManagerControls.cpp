// The tool palette and the board's buttons. They only change the state that the next stroke
// reads (tool, colour, size, bucket, sticker and pattern stamps) and the palette's look; they
// never paint.
#include <algorithm>

#include "board/ColoringBookManager.h"
#include "platform/Services.h"
#include "platform/SoundEffects.h"

namespace quillory {

namespace {

// The two kinds of button mark their choice differently: the bucket goes from this grey to white
// when chosen, a size button from white to black.
constexpr Color kBucketNormal{0.5f, 0.5f, 0.5f, 1.0f};
constexpr std::string_view kThemeKey = "Theme";
constexpr std::string_view kMainScene = "MainScene";
// Counted from 0, so the board opens with the third entry of brushesSize.
constexpr int kStartingSizeButton = 2;

void Tint(UiButton* button, Color color) {
    if (button != nullptr) {
        if (auto* image = button->Owner().Get<UiImage>()) {
            image->color = color;
        }
    }
}

} // namespace

// The colour is chosen before the size because the size click ends in the current tool's resize
// step, which then finds the board's colour and brush size in place. That click also switches the
// bucket off, so the board opens with a brush.
void ColoringBookManager::OnStart() {
    // Pairs run to the end of the shorter list: ten colours and eight swatches tint eight
    // swatches.
    for (size_t i = 0; i < paintColors.size() && i < buttonColors.size(); ++i) {
        if (buttonColors[i] != nullptr) {
            buttonColors[i]->color = paintColors[i].ToTint();
        }
    }
    paintColor = paintColors[static_cast<size_t>(selectedColorNumber)];
    OnChangeColorButtonClicked(selectedColorNumber);
    for (size_t i = 0; i < stickers.size() && i < buttonStickers.size(); ++i) {
        buttonStickers[i]->sprite = Sprite::Whole(stickers[i]);
    }
    for (size_t i = 0; i < customPatterns.size() && i < buttonPatterns.size(); ++i) {
        buttonPatterns[i]->sprite = Sprite::Whole(customPatterns[i]);
    }
    OnChangeBrushSizeButtonClicked(kStartingSizeButton);
    LoadSetting();
}

// The sprite is cleared because a sticker or pattern may still be showing from the tool before.
void ColoringBookManager::ShowPreviewColor(ByteColor color) {
    if (brushColorImage != nullptr) {
        brushColorImage->sprite = nullptr;
        brushColorImage->color = color.ToTint();
    }
}

void ColoringBookManager::ShowPreviewPicture(const std::shared_ptr<Texture>& picture) {
    if (brushColorImage != nullptr) {
        // White replaces the paint colour that ShowPreviewColor may have left as the tint.
        brushColorImage->color = kWhite;
        brushColorImage->sprite = picture ? Sprite::Whole(picture) : nullptr;
    }
}

void ColoringBookManager::OnPencilButtonClicked() {
    drawMode = DrawMode::Pencil;
    // Picks the remembered colour again, since the eraser overwrites paintColor but leaves
    // selectedColorNumber alone. The menu refresh comes last because it looks up the tool by
    // drawMode.
    OnChangeColorButtonClicked(selectedColorNumber);
    OnChangeBrushSizeMenuButtonClicked();
}

void ColoringBookManager::OnMarkerButtonClicked() {
    drawMode = DrawMode::Marker;
    OnChangeColorButtonClicked(selectedColorNumber);
    OnChangeBrushSizeMenuButtonClicked();
}

void ColoringBookManager::OnSprayButtonClicked() {
    // Takes a flip and an angle from the shared random source, although DrawSprayBrush prepares a
    // new stamp before each use; removing the call would shift every later draw.
    ReadSprayModeTexture();
    drawMode = DrawMode::Spray;
    OnChangeColorButtonClicked(selectedColorNumber);
    OnChangeBrushSizeMenuButtonClicked();
}

void ColoringBookManager::OnMagicButtonClicked() {
    drawMode = DrawMode::Magic;
    // No colour is picked again here, as the magic dabs do not read paintColor.
    OnChangeBrushSizeMenuButtonClicked();
}

void ColoringBookManager::OnEraserButtonClicked() {
    drawMode = DrawMode::Pencil;
    // Erasing is pencil drawing with palette entry 2. selectedColorNumber is not touched, so the
    // next pencil, marker or spray click brings the earlier colour back.
    paintColor = paintColors[2];
    ShowPreviewColor(paintColor);
    OnChangeBrushSizeMenuButtonClicked();
}

void ColoringBookManager::OnChangeColorButtonClicked(int num) {
    selectedColorNumber = num;
    paintColor = paintColors[static_cast<size_t>(num)];
    ShowPreviewColor(paintColor);
}

void ColoringBookManager::OnStickerButtonClicked() {
    drawMode = DrawMode::Sticker;
    // The overload with a number does the preparing; passing the remembered choice also rebuilds
    // the stamp at the present brush size.
    OnStickerButtonClicked(selectedSticker);
    OnChangeBrushSizeMenuButtonClicked();
}

void ColoringBookManager::OnStickerButtonClicked(int num) {
    selectedSticker = num;
    const auto& sticker = stickers[static_cast<size_t>(selectedSticker)];
    auto sprite = Sprite::Whole(sticker);
    if (static_cast<size_t>(num) < buttonStickers.size() &&
        buttonStickers[static_cast<size_t>(num)] != nullptr) {
        buttonStickers[static_cast<size_t>(num)]->sprite = sprite;
    }
    if (brushColorImage != nullptr) {
        brushColorImage->sprite = sprite;
        brushColorImage->color = kWhite;
    }
    // Must follow the assignment of selectedSticker, which it reads together with brushSize: a
    // brush size of 8 gives a stamp of 40 by 40.
    PrepareSticker();
}

void ColoringBookManager::OnPatternButtonClicked() {
    drawMode = DrawMode::Pattern;
    OnPatternButtonClicked(selectedPattern);
    OnChangeBrushSizeMenuButtonClicked();
}

void ColoringBookManager::OnPatternButtonClicked(int num) {
    selectedPattern = num;
    ShowPreviewPicture(customPatterns[static_cast<size_t>(selectedPattern)]);
    // Copies the pattern into the bytes that both the dabs and the pattern fills read, so a new
    // choice takes effect only through this call.
    PreparePattern(num);
}

void ColoringBookManager::OnChangeBrushSizeButtonClicked(int num) {
    brushSize = brushesSize[static_cast<size_t>(num)];
    Tint(buttonBrushesSize[static_cast<size_t>(num)], kBlack);
    // Cleared before the menu refresh, which would otherwise highlight the bucket instead of the
    // chosen size.
    paintBucketMode = false;
    OnChangeBrushSizeMenuButtonClicked();
    // Runs only for tools that name a resize operation, and only after brushSize has its new
    // value, so that a stamp scaled by the brush is rebuilt at the right size.
    if (const ControlOperation resize = Tool(drawMode).resize) {
        (this->*resize)();
    }
}

// Rebuilds the whole highlight from drawMode, paintBucketMode and brushSize, so callers set those
// first. Any tint applied earlier to a size button is overwritten.
void ColoringBookManager::OnChangeBrushSizeMenuButtonClicked() {
    for (UiButton* button : buttonBrushesSize) {
        Tint(button, kWhite);
    }
    Tint(paintBucketButton, kBucketNormal);
    const bool bucketTool = Tool(drawMode).UsesBucket();
    if (!bucketTool) {
        // Moving to a tool without a bucket drops the mode for good: coming back to a bucket tool
        // starts with the brush.
        paintBucketMode = false;
    }
    if (paintBucketButton != nullptr) {
        paintBucketButton->Owner().SetActive(bucketTool);
    }
    if (paintBucketMode) {
        Tint(paintBucketButton, kWhite);
    } else {
        // The button is found by the size's value, not by the number clicked. With sizes 4, 8, 8
        // the second button is marked for either 8; a size not in the list leaves all of them
        // white.
        const auto it = std::find(brushesSize.begin(), brushesSize.end(), brushSize);
        if (it != brushesSize.end()) {
            Tint(buttonBrushesSize[static_cast<size_t>(it - brushesSize.begin())], kBlack);
        }
    }
}

// Changes the flag alone; the tints follow at the next OnChangeBrushSizeMenuButtonClicked, which
// may clear the flag again if the tool has no bucket.
void ColoringBookManager::SetPaintBucketMode(bool value) {
    paintBucketMode = value;
}

void ColoringBookManager::LoadSetting() {
    ApplyMusicIcon();
    OnChangeThemeButtonClicked(true);
}

void ColoringBookManager::OnChangeThemeButtonClicked(bool set) {
    PreferenceStore& preferences = *Platform().preferences;
    // With set true the stored theme is applied again; with false it moves on by one. Of three
    // themes, 2 becomes 3 and wraps to 0, and a stored number outside the list also falls back to
    // 0.
    int theme = preferences.GetInt(kThemeKey, 0) + (set ? 0 : 1);
    if (theme >= static_cast<int>(themes.size()) || theme < 0) {
        theme = 0;
    }
    preferences.SetInt(kThemeKey, theme);
    preferences.Flush();
    if (mainCamera != nullptr && !themes.empty()) {
        mainCamera->backgroundColor = themes[static_cast<size_t>(theme)];
    }
}

void ColoringBookManager::ApplyMusicIcon() {
    // The cast drops the fraction, so a volume of 0.5 counts as 0 and shows the off icon.
    const int volume = static_cast<int>(Platform().audio->ListenerVolume());
    if (musicButtonController != nullptr) {
        if (auto* image = musicButtonController->Owner().Get<UiImage>()) {
            image->sprite = volume == 1 ? musicButtonOn : musicButtonOff;
        }
    }
}

void ColoringBookManager::OnMusicControllerButtonClicked() {
    if (SoundEffects* effects = SoundEffects::Current()) {
        effects->ToggleSound();
    }
    // Comes after the toggle because the icon is chosen from the listener volume as it is now.
    ApplyMusicIcon();
}

void ColoringBookManager::PlaySoundButtonClicked() {
    PlayInterfaceSound(InterfaceSound::Click);
}

void ColoringBookManager::OnHomeButtonClicked() {
    // Saves before the scene is replaced. SaveImage also clears the unsaved marks, so OnDestroy
    // does not store the picture a second time unless something was painted in between.
    SaveImage(ID);
    Platform().scenes->LoadScene(kMainScene);
}

// Does not save by itself; painting not stored yet is left to SaveUnsaved when the board is
// destroyed with its scene.
void ColoringBookManager::GotoNextLevel() {
    Platform().scenes->LoadScene(Platform().scenes->ActiveSceneIndex() + 1);
}

void ColoringBookManager::GotoPreviousLevel() {
    Platform().scenes->LoadScene(Platform().scenes->ActiveSceneIndex() - 1);
}

void ColoringBookManager::QuitApplication() {
    Platform().app->Quit();
}

} // namespace quillory
