#include "scenes/PaintScene.h"

#include <functional>
#include <iterator>
#include <string>

#include "board/ColoringBookManager.h"
#include "scenes/BoardLayout.h"
#include "scenes/Content.h"
#include "scenes/MusicObject.h"
#include "scenes/UiBuilder.h"

namespace quillory {

namespace {

Camera& BuildCamera(SceneControl& scenes, const UiBuilder& ui) {
    // One world unit per screen pixel, so a touch maps to the canvas without rounding drift.
    SceneObject& object = scenes.CreateObject("Main Camera");
    object.GetTransform().localPosition = {ui.Width() * 0.5f, ui.Height() * 0.5f, -10.0f};
    auto& camera = object.Add<Camera>();
    camera.isMain = true;
    camera.orthographicSize = ui.Height() * 0.5f;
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
    for (std::string_view sticker : content::kStickers) {
        manager.stickers.push_back(ui.LoadTexture(sticker));
    }
    for (std::string_view pattern : content::kPatterns) {
        manager.customPatterns.push_back(ui.LoadTexture(pattern));
    }
    manager.sprayModeBrush = ui.LoadTexture(content::kSprayShape);
    manager.paintColors.assign(content::kPalette.begin(), content::kPalette.end());
    manager.brushesSize.assign(content::kBrushSizes.begin(), content::kBrushSizes.end());
    manager.themes.assign(content::kThemes.begin(), content::kThemes.end());
    manager.mainCamera = &camera;
    return manager;
}

// The chooser a tool button opens beside the palette; the other one closes.
enum class Picker { None, Stickers, Patterns };

// A button of the tool palette: what the board does for it is the board's row for the tool it
// selects (ColoringBookManagerTools.cpp). The eraser is the pencil with the eraser colour.
struct ToolButton {
    const char* name;
    const char* icon;
    void (ColoringBookManager::*select)();
    Picker picker;
};

// Top to bottom, below the home button.
constexpr ToolButton kToolButtons[] = {
    {"PencilButton", "icons/pencil.png", &ColoringBookManager::OnPencilButtonClicked, Picker::None},
    {"MarkerButton", "icons/marker.png", &ColoringBookManager::OnMarkerButtonClicked, Picker::None},
    {"SprayButton", "icons/spray.png", &ColoringBookManager::OnSprayButtonClicked, Picker::None},
    {"MagicButton", "icons/magic.png", &ColoringBookManager::OnMagicButtonClicked, Picker::None},
    {"EraserButton", "icons/eraser.png", &ColoringBookManager::OnEraserButtonClicked, Picker::None},
    {"StickerButton", "icons/sticker.png", &ColoringBookManager::OnStickerButtonClicked, Picker::Stickers},
    {"PatternButton", "icons/pattern.png", &ColoringBookManager::OnPatternButtonClicked, Picker::Patterns},
};

// What the tool buttons change besides the board: the highlight and which picker is open.
struct ToolState {
    SceneObject* highlight = nullptr;
    SceneObject* stickers = nullptr;
    SceneObject* patterns = nullptr;

    void Show(Picker open) const {
        ShowIf(stickers, open == Picker::Stickers);
        ShowIf(patterns, open == Picker::Patterns);
    }

private:
    static void ShowIf(SceneObject* picker, bool shown) {
        if (picker != nullptr) {
            picker->SetActive(shown);
        }
    }
};

// Builds the board's controls and binds them to the board's operations.
class PaintControls {
public:
    PaintControls(UiBuilder& ui, ColoringBookManager& board)
        : ui_(ui), board_(board),
          layout_(ui.Width(), ui.Height(), static_cast<int>(content::kPalette.size())), root_(ui.Root()) {}

    void Build() {
        Panels();
        Tools();
        TopBar();
        RightStrip();
        Colours();
        ColoringBookManager* board = &board_;
        pickers_->stickers =
            &BuildPicker("StickerPicker", "StickerChoice", content::kStickers.size(), board_.buttonStickers,
                         [board](int i) { board->OnStickerButtonClicked(i); });
        pickers_->patterns =
            &BuildPicker("PatternPicker", "PatternChoice", content::kPatterns.size(), board_.buttonPatterns,
                         [board](int i) { board->OnPatternButtonClicked(i); });
        pickers_->Show(Picker::None);
        Watermark();
    }

private:
    static constexpr int kLeftSlots = 1 + static_cast<int>(std::size(kToolButtons)); // home and the tools
    static constexpr int kRightSlots = 6; // preview, four sizes, bucket
    static constexpr int kTopSlots = 6;

    // Every binding captures only what outlives the builder: the board and the shared picker state.
    std::function<void()> Clicked(std::function<void()> action) {
        return [board = &board_, action = std::move(action)] {
            board->PlaySoundButtonClicked();
            action();
        };
    }

    // The app's name in the bottom-right corner, shown only around a capture; made last, so on top.
    void Watermark() {
        const float width = ui_.ShortSide() * 0.16f; // the picture is twice as wide as high
        const float margin = layout_.Button() * 0.1f;
        const Placement corner{{1, 0}, {1, 0}, {-margin, margin}, {width, width * 0.5f}};
        UiImage& mark = ui_.Image("Watermark", root_, corner, ui_.Picture("watermark.png"));
        mark.raycastTarget = false;
        board_.waterMark = &mark.Owner();
        board_.waterMark->SetActive(false);
    }

    void Panels() {
        ui_.Panel("ToolPanel", root_, layout_.LeftPanel(kLeftSlots), content::kPanelColor);
        ui_.Panel("SizePanel", root_, layout_.RightPanel(kRightSlots), content::kPanelColor);
        ui_.Panel("TopPanel", root_, layout_.TopPanel(kTopSlots), content::kPanelColor);
        ui_.Panel("ColorPanel", root_, layout_.BottomPanel(), content::kPanelColor);
        pickers_->highlight = &ui_.Panel("ToolHighlight", root_, layout_.Left(1), content::kHighlightColor);
        pickers_->highlight->Get<UiImage>()->raycastTarget = false;
    }

    void Tools() {
        ColoringBookManager* board = &board_;
        ui_.Button("HomeButton", root_, layout_.Left(0), ui_.Picture("icons/home.png"),
                   Clicked([board] { board->OnHomeButtonClicked(); }));
        int slot = 1;
        for (const ToolButton& tool : kToolButtons) {
            const Placement place = layout_.Left(slot++);
            ui_.Button(tool.name, root_, place, ui_.Picture(tool.icon),
                       Clicked([board, tool, place, pickers = pickers_] {
                           (board->*tool.select)();
                           pickers->highlight->Get<UiRect>()->position = place.position;
                           pickers->Show(tool.picker);
                       }));
        }
    }

    void TopBar() {
        ui_.Button("ScreenshotButton", root_, layout_.Top(0), ui_.Picture("icons/camera.png"),
                   Clicked([board = &board_] { board->OnScreenshotButtonClicked(); }));
        board_.musicButtonOn = ui_.Picture("icons/music-on.png");
        board_.musicButtonOff = ui_.Picture("icons/music-off.png");
        board_.musicButtonController =
            &ui_.Button("MusicButton", root_, layout_.Top(1), board_.musicButtonOn,
                        Clicked([board = &board_] { board->OnMusicControllerButtonClicked(); }));
        ui_.Button("ThemeButton", root_, layout_.Top(2), ui_.Picture("icons/theme.png"),
                   Clicked([board = &board_] { board->OnChangeThemeButtonClicked(false); }));
        ui_.Button("ClearButton", root_, layout_.Top(3), ui_.Picture("icons/clear.png"),
                   Clicked([board = &board_] { board->OnClearButtonClicked(); }));
        board_.redoButton = &ui_.Button("RedoButton", root_, layout_.Top(4), ui_.Picture("icons/redo.png"),
                                        Clicked([board = &board_] { board->OnRedoButtonClicked(); }));
        board_.undoButton = &ui_.Button("UndoButton", root_, layout_.Top(5), ui_.Picture("icons/undo.png"),
                                        Clicked([board = &board_] { board->OnUndoButtonClicked(); }));
        // Beside the bar, shown only while zoomed in: back to the whole picture.
        board_.fitButton =
            &ui_.Button("FitButton", root_, layout_.Top(kTopSlots), ui_.Picture("icons/back.png"),
                        Clicked([board = &board_] { board->OnFitButtonClicked(); }));
        board_.fitButton->Owner().SetActive(false);
    }

    void RightStrip() {
        board_.brushColorImage = &ui_.Image("BrushPreview", root_, layout_.Right(0), nullptr);
        board_.brushColorImage->raycastTarget = true; // a touch on the preview never paints under it
        const auto dot = ui_.Picture("icons/size.png");
        for (size_t i = 0; i < content::kBrushSizes.size(); ++i) {
            const int index = static_cast<int>(i);
            UiButton& button = ui_.Button(
                "SizeButton" + std::to_string(i), root_, layout_.Right(1 + index), dot,
                Clicked([board = &board_, index] { board->OnChangeBrushSizeButtonClicked(index); }));
            // The dot inside shows how big the brush is; the button itself keeps the full target.
            const float share =
                0.25f + 0.6f * static_cast<float>(i) / static_cast<float>(content::kBrushSizes.size() - 1);
            const float side = layout_.Button() * share;
            UiImage& inner =
                ui_.Image("SizeDot", button.Owner(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {side, side}}, dot,
                          {0.45f, 0.5f, 0.58f, 1.0f});
            inner.raycastTarget = false;
            board_.buttonBrushesSize.push_back(&button);
        }
        board_.paintBucketButton = &ui_.Button("BucketButton", root_, layout_.Right(5),
                                               ui_.Picture("icons/bucket.png"), Clicked([board = &board_] {
                                                   board->SetPaintBucketMode(true);
                                                   board->OnChangeBrushSizeMenuButtonClicked();
                                               }));
    }

    void Colours() {
        const auto blob = ui_.Picture("icons/colour.png");
        for (size_t i = 0; i < content::kPalette.size(); ++i) {
            const int index = static_cast<int>(i);
            UiButton& button =
                ui_.Button("ColorButton" + std::to_string(i), root_, layout_.Colour(index), blob,
                           Clicked([board = &board_, index] { board->OnChangeColorButtonClicked(index); }));
            board_.buttonColors.push_back(button.Owner().Get<UiImage>());
        }
    }

    SceneObject& BuildPicker(const char* panelName, const char* choiceName, size_t count,
                             std::vector<UiImage*>& images, const std::function<void(int)>& choose) {
        const int n = static_cast<int>(count);
        // Choices are placed in screen terms, so the group covers the screen; it draws nothing itself.
        SceneObject& group = ui_.Panel(std::string(panelName) + "Choices", root_,
                                       {{0, 0}, {0, 0}, {}, {ui_.Width(), ui_.Height()}}, {0, 0, 0, 0});
        group.Get<UiImage>()->raycastTarget = false;
        ui_.Panel(panelName, group, layout_.PickerPanel(n), {1.0f, 1.0f, 1.0f, 0.8f});
        for (int i = 0; i < n; ++i) {
            UiButton& button = ui_.Button(choiceName + std::to_string(i), group, layout_.Choice(i, n),
                                          nullptr, Clicked([choose, i] { choose(i); }));
            images.push_back(button.Owner().Get<UiImage>());
        }
        return group;
    }

    UiBuilder& ui_;
    ColoringBookManager& board_;
    BoardLayout layout_;
    SceneObject& root_;
    std::shared_ptr<ToolState> pickers_ = std::make_shared<ToolState>();
};

} // namespace

void BuildPaintScene(SceneControl& scenes, const Services& services) {
    BuildMusicController(scenes, services);
    UiBuilder ui(scenes, services);
    Camera& camera = BuildCamera(scenes, ui);
    ColoringBookManager& manager = BuildBoard(scenes, ui, camera);
    PaintControls(ui, manager).Build();
}

} // namespace quillory
