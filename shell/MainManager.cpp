#include "shell/MainManager.h"

#include "platform/Services.h"
#include "shell/MusicController.h"

namespace quillory {

namespace {

constexpr std::string_view kIsPainting = MainManager::kIsPaintingKey;

void SetActive(SceneObject* panel, bool active) {
    if (panel != nullptr) {
        panel->SetActive(active);
    }
}

} // namespace

void MainManager::OnStart() {
    // Any stored value but 1 counts as the colouring menu and is written back as 0.
    OnMenuButtonClicked(Platform().preferences->GetInt(kIsPainting, 0) == 1);
}

void MainManager::OnMenuButtonClicked(bool isPainting) {
    PreferenceStore& preferences = *Platform().preferences;
    preferences.SetInt(kIsPainting, isPainting ? 1 : 0);
    preferences.Flush(); // on failure the entry stays in memory and goes out with the next flush
}

void MainManager::PlaySoundClick() {
    const MusicController* music = MusicController::USE;
    if (music != nullptr && music->soundSource != nullptr && music->clickSound != nullptr) {
        music->soundSource->PlayOneShot(*music->clickSound);
    }
}

void MainManager::backbtn() {
    SetActive(coloringMenu, false);
    SetActive(paintingMenu, false);
}

void MainManager::BTNcoloringMenu() {
    SetActive(coloringMenu, true);
}

void MainManager::BTNpaintingMenu() {
    SetActive(paintingMenu, true);
}

void MainManager::Rate() {
    // The store page is outside the app: a grown-up says yes first.
    const Services& platform = Platform();
    if (platform.parents == nullptr) {
        if (platform.log != nullptr) {
            platform.log->Warning("No parents' check: the store page is not opened");
        }
        return;
    }
    platform.parents->Ask([app = platform.app] {
        if (app != nullptr) {
            app->OpenUrl(kStoreUrl);
        }
    });
}

} // namespace quillory
