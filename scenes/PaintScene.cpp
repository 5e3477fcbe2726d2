#include "scenes/PaintScene.h"

#include "board/ColoringBookManager.h"
#include "scenes/Content.h"
#include "scenes/UiBuilder.h"

namespace quillory {

namespace {

Camera& BuildCamera(SceneControl& scenes, const UiBuilder& ui) {
    SceneObject& object = scenes.CreateObject("Main Camera");
    object.GetTransform().localPosition = {0.0f, 0.0f, -10.0f};
    auto& camera = object.Add<Camera>();
    camera.isMain = true;
    camera.backgroundColor = content::kThemes[0];
    camera.pixelWidth = static_cast<int>(ui.Width());
    camera.pixelHeight = static_cast<int>(ui.Height());
    return camera;
}

ColoringBookManager& BuildBoard(SceneControl& scenes, const UiBuilder& ui, Camera& camera) {
    SceneObject& board = scenes.CreateObject("PaintingBoard");
    board.Add<MeshHolder>();
    board.Add<MeshRenderer>().material = std::make_shared<Material>(std::vector<std::string>{"_MainTex"});
    board.Add<MeshCollider>();
    auto& manager = board.Add<ColoringBookManager>();
    manager.maskTexMaterial = std::make_shared<Material>(std::vector<std::string>{"_MainTex", "_MaskTex"});
    for (std::string_view page : content::kPages) {
        manager.maskTexList.push_back(ui.Picture(page));
    }
    manager.paintColors.assign(content::kPalette.begin(), content::kPalette.end());
    manager.brushesSize.assign(content::kBrushSizes.begin(), content::kBrushSizes.end());
    manager.themes.assign(content::kThemes.begin(), content::kThemes.end());
    manager.mainCamera = &camera;
    return manager;
}

// Home, undo, redo and clear along the top edge, large enough for small fingers.
void BuildTopBar(UiBuilder& ui, ColoringBookManager& manager) {
    SceneObject& root = ui.Root();
    const float unit = ui.ShortSide() * 0.14f;
    const float gap = unit * 0.2f;
    auto topRight = [&](int slot) {
        return Placement{{1.0f, 1.0f}, {1.0f, 1.0f},
                         {-gap - static_cast<float>(slot) * (unit + gap), -gap}, {unit, unit}};
    };
    manager.redoButton = &ui.Button("RedoButton", root, topRight(0), ui.Picture("icons/redo.png"),
                                    [&manager] { manager.OnRedoButtonClicked(); });
    manager.undoButton = &ui.Button("UndoButton", root, topRight(1), ui.Picture("icons/undo.png"),
                                    [&manager] { manager.OnUndoButtonClicked(); });
    ui.Button("ClearButton", root, topRight(2), ui.Picture("icons/clear.png"),
              [&manager] { manager.OnClearButtonClicked(); });
}

} // namespace

void BuildPaintScene(SceneControl& scenes, const Services& services) {
    UiBuilder ui(scenes, services);
    Camera& camera = BuildCamera(scenes, ui);
    ColoringBookManager& manager = BuildBoard(scenes, ui, camera);
    BuildTopBar(ui, manager);
}

} // namespace quillory
