/*
 * Hooks advertising onto a menu that is already built: it creates the manager's object, then adds
 * listeners to buttons found by name. The listeners capture nothing; each click goes through
 * WithAds, which looks the manager up again and does nothing when it is gone.
 */
#include "scenes/MenuAds.h"

#include <string_view>

#include "platform/Ui.h"
#include "shell/AdsManager.h"

namespace quillory {

namespace {

constexpr std::string_view kBackButton = "BackButton";
constexpr std::string_view kTilePrefixes[] = {"ColoringTile", "PaintingTile"};

bool IsPictureTile(const SceneObject& object) {
    for (std::string_view prefix : kTilePrefixes) {
        // Only the start of the name counts, so ColoringTile0 and ColoringTile12 both match.
        if (object.Name().starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// The live instance at the moment of the click, so a binding never reaches a destroyed manager.
void WithAds(void (AdsManager::*operation)()) {
    if (AdsManager::instance != nullptr && AdsManager::instance->Owner().IsAlive()) {
        (AdsManager::instance->*operation)();
    }
}

} // namespace

void BuildMenuAds(SceneControl& scenes) {
    scenes.CreateObject("AdsManager").Add<AdsManager>();
    // With no back button the tiles below are still bound.
    if (SceneObject* back = scenes.FindObject(kBackButton)) {
        if (auto* button = back->Get<UiButton>()) {
            button->AddListener([] { WithAds(&AdsManager::ShowIntertitaile); });
        }
    }
    scenes.ForEachObject([](SceneObject& object) {
        if (auto* button = object.Get<UiButton>(); button != nullptr && IsPictureTile(object)) {
            button->AddListener([] { WithAds(&AdsManager::DestroyBanner); });
        }
    });
}

} // namespace quillory
