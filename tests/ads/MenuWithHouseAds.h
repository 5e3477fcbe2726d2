// The real main menu over the house ad network, at a chosen screen size: what a child sees of
// the ads, with its objects, clicks and game time.
#pragma once

#include <functional>

#include "backend/houseads/HouseAdNetwork.h"
#include "board/ColoringBookManager.h"
#include "scenes/MainScene.h"
#include "tests/ads/AdsTestKit.h"

namespace quillory::testing {

class MenuWithHouseAds {
public:
    explicit MenuWithHouseAds(int width = 1280, int height = 720) : ads(3, width, height) {
        ColoringBookManager::ID = "0";
        network.Attach(ads.Platform());
        ads.engine.SetAdNetwork(&network);
        ads.engine.RegisterScene(std::string(kMainSceneName), BuildMainScene);
        ads.engine.LoadSceneNow(std::string(kMainSceneName));
        ads.Frame();
    }
    double Now() const { return ads.Platform().clock->SinceStart(); }
    // Every object below `root`, root included.
    static void Visit(SceneObject& root, const std::function<void(SceneObject&)>& visit) {
        visit(root);
        for (int i = 0; i < root.ChildCount(); ++i) {
            Visit(root.Child(i), visit);
        }
    }

    HouseAdNetwork network; // outlives the engine
    AdsEngine ads;
};

} // namespace quillory::testing
