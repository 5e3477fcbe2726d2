#include "scenes/PaintScene.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "board/ColoringBookManager.h"
#include "scenes/BoardLayout.h"
#include "scenes/ChoiceMarks.h"
#include "scenes/Content.h"
#include "scenes/LayoutKeeper.h"
#include "scenes/MusicObject.h"
#include "scenes/UiBuilder.h"

namespace quillory {

namespace {

Camera& BuildCamera(SceneControl& scenes, const UiBuilder& ui, const BoardLayout& layout) {
    // The camera shows its view in the canvas's rectangle only, at one world unit per screen pixel
    // there, so a touch maps to the canvas without rounding drift; its background fills the screen
    // around it, which is where the theme shows.
    const RectF canvas = layout.Canvas();
    SceneObject& object = scenes.CreateObject("Main Camera");
    object.GetTransform().localPosition = {canvas.x + canvas.width * 0.5f, canvas.y + canvas.height * 0.5f,
                                           -10.0f};
    auto& camera = object.Add<Camera>();
    camera.isMain = true;
    camera.orthographicSize = canvas.height * 0.5f;
    camera.viewport = canvas;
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

// The board's groups of buttons: home and the tools; undo, redo, clear, theme, music and camera;
// the preview, the sizes and the bucket; the colours.
constexpr BoardCounts kBoardCounts{1 + static_cast<int>(std::size(kToolButtons)), 6,
                                   1 + static_cast<int>(content::kBrushSizes.size()) + 1,
                                   static_cast<int>(content::kPalette.size())};

// What the tool buttons change besides the board: the highlight and which picker is open.
struct ToolState {
    SceneObject* highlight = nullptr;
    int highlighted = 1; // the tool group's slot under the highlight: the pencil's at first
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
    PaintControls(UiBuilder& ui, ColoringBookManager& board, std::shared_ptr<BoardLayout> layout)
        : ui_(ui), board_(board), layout_(std::move(layout)), root_(ui.Root()),
          keeper_(root_.Add<LayoutKeeper>()) {}

    void Build() {
        Kept(root_, [](const BoardLayout& l) {
            return Placement{{0, 0}, {0, 0}, {}, {l.Width(), l.Height()}};
        });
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

    LayoutKeeper& Keeper() { return keeper_; }

private:
    using Place = std::function<Placement(const BoardLayout&)>;

    static Place SlotAt(BoardGroup group, int index) {
        return [group, index](const BoardLayout& l) { return l.Slot(group, index); };
    }
    static Place PanelOf(BoardGroup group) {
        return [group](const BoardLayout& l) { return l.Panel(group); };
    }
    static SceneObject& ObjectOf(SceneObject& object) { return object; }
    static SceneObject& ObjectOf(Component& component) { return component.Owner(); }

    // Places what was made from the current layout, and again from every later one.
    template <class Made> Made& Kept(Made& made, Place place) {
        keeper_.Keep(*ObjectOf(made).template Get<UiRect>(),
                     [layout = layout_, place = std::move(place)] { return place(*layout); });
        return made;
    }

    // Every binding captures only what outlives the builder: the board and the shared picker state.
    std::function<void()> Clicked(std::function<void()> action) {
        return [board = &board_, action = std::move(action)] {
            board->PlaySoundButtonClicked();
            action();
        };
    }

    // The app's name in the bottom-right corner, shown only around a capture; made last, so on top.
    void Watermark() {
        // In the canvas's bottom-right corner: the capture takes the canvas's rectangle.
        const Place corner = [](const BoardLayout& l) {
            const RectF canvas = l.Canvas();
            const float shortSide = std::min(l.Width(), l.Height());
            const float width = std::min(shortSide * 0.16f, canvas.width * 0.25f); // twice as wide as high
            const float margin = l.Button() * 0.1f;
            return Placement{
                {0, 0}, {1, 0}, {canvas.x + canvas.width - margin, canvas.y + margin}, {width, width * 0.5f}};
        };
        UiImage& mark = Kept(ui_.Image("Watermark", root_, {}, ui_.Picture("watermark.png")), corner);
        mark.raycastTarget = false;
        board_.waterMark = &mark.Owner();
        board_.waterMark->SetActive(false);
    }

    void Panels() {
        Kept(ui_.Panel("ToolPanel", root_, {}, content::kPanelColor), PanelOf(BoardGroup::Tools));
        Kept(ui_.Panel("SizePanel", root_, {}, content::kPanelColor), PanelOf(BoardGroup::Sizes));
        Kept(ui_.Panel("TopPanel", root_, {}, content::kPanelColor), PanelOf(BoardGroup::Actions));
        Kept(ui_.Panel("ColorPanel", root_, {}, content::kPanelColor), PanelOf(BoardGroup::Colours));
        pickers_->highlight = &Kept(ui_.Panel("ToolHighlight", root_, {}, content::kHighlightColor),
                                    [pickers = pickers_](const BoardLayout& l) {
                                        return l.Slot(BoardGroup::Tools, pickers->highlighted);
                                    });
        pickers_->highlight->Get<UiImage>()->raycastTarget = false;
        // Behind the buttons, so drawn first; ChoiceMarks places them on the current choices.
        auto& marks = root_.Add<ChoiceMarks>();
        marks.layout = layout_;
        marks.board = &board_;
        marks.colourMark = &ui_.Panel("ColorMark", root_, {}, content::kMarkColor);
        marks.sizeMark = &ui_.Panel("SizeMark", root_, {}, content::kMarkColor);
        marks.colourMark->Get<UiImage>()->raycastTarget = false;
        marks.sizeMark->Get<UiImage>()->raycastTarget = false;
    }

    void Tools() {
        ColoringBookManager* board = &board_;
        Kept(ui_.Button("HomeButton", root_, {}, ui_.Picture("icons/home.png"),
                        Clicked([board] { board->OnHomeButtonClicked(); })),
             SlotAt(BoardGroup::Tools, 0));
        int slot = 1;
        for (const ToolButton& tool : kToolButtons) {
            Kept(ui_.Button(tool.name, root_, {}, ui_.Picture(tool.icon),
                            Clicked([board, tool, slot, layout = layout_, pickers = pickers_] {
                                (board->*tool.select)();
                                pickers->highlighted = slot;
                                pickers->highlight->Get<UiRect>()->position =
                                    layout->Slot(BoardGroup::Tools, slot).position;
                                pickers->Show(tool.picker);
                            })),
                 SlotAt(BoardGroup::Tools, slot));
            ++slot;
        }
    }

    void TopBar() {
        Kept(ui_.Button("ScreenshotButton", root_, {}, ui_.Picture("icons/camera.png"),
                        Clicked([board = &board_] { board->OnScreenshotButtonClicked(); })),
             SlotAt(BoardGroup::Actions, 5));
        board_.musicButtonOn = ui_.Picture("icons/music-on.png");
        board_.musicButtonOff = ui_.Picture("icons/music-off.png");
        board_.musicButtonController =
            &Kept(ui_.Button("MusicButton", root_, {}, board_.musicButtonOn,
                             Clicked([board = &board_] { board->OnMusicControllerButtonClicked(); })),
                  SlotAt(BoardGroup::Actions, 4));
        Kept(ui_.Button("ThemeButton", root_, {}, ui_.Picture("icons/theme.png"),
                        Clicked([board = &board_] { board->OnChangeThemeButtonClicked(false); })),
             SlotAt(BoardGroup::Actions, 3));
        Kept(ui_.Button("ClearButton", root_, {}, ui_.Picture("icons/clear.png"),
                        Clicked([board = &board_] { board->OnClearButtonClicked(); })),
             SlotAt(BoardGroup::Actions, 2));
        board_.redoButton = &Kept(ui_.Button("RedoButton", root_, {}, ui_.Picture("icons/redo.png"),
                                             Clicked([board = &board_] { board->OnRedoButtonClicked(); })),
                                  SlotAt(BoardGroup::Actions, 1));
        board_.undoButton = &Kept(ui_.Button("UndoButton", root_, {}, ui_.Picture("icons/undo.png"),
                                             Clicked([board = &board_] { board->OnUndoButtonClicked(); })),
                                  SlotAt(BoardGroup::Actions, 0));
        // In the canvas's top-right corner, shown only while zoomed in: back to the whole picture.
        const Place fitCorner = [](const BoardLayout& l) {
            const RectF canvas = l.Canvas();
            const float margin = l.Gap();
            return Placement{{0, 0},
                             {1, 1},
                             {canvas.x + canvas.width - margin, canvas.y + canvas.height - margin},
                             {l.Button(), l.Button()}};
        };
        board_.fitButton = &Kept(ui_.Button("FitButton", root_, {}, ui_.Picture("icons/fit.png"),
                                            Clicked([board = &board_] { board->OnFitButtonClicked(); })),
                                 fitCorner);
        board_.fitButton->Owner().SetActive(false);
    }

    void RightStrip() {
        board_.brushColorImage =
            &Kept(ui_.Image("BrushPreview", root_, {}, nullptr), SlotAt(BoardGroup::Sizes, 0));
        board_.brushColorImage->raycastTarget = true; // a touch on the preview never paints under it
        const auto dot = ui_.Picture("icons/size.png");
        for (size_t i = 0; i < content::kBrushSizes.size(); ++i) {
            const int index = static_cast<int>(i);
            UiButton& button = Kept(ui_.Button("SizeButton" + std::to_string(i), root_, {}, dot,
                                               Clicked([board = &board_, index] {
                                                   board->OnChangeBrushSizeButtonClicked(index);
                                               })),
                                    SlotAt(BoardGroup::Sizes, 1 + index));
            // The dot inside shows how big the brush is; the button itself keeps the full target.
            const float share =
                0.25f + 0.6f * static_cast<float>(i) / static_cast<float>(content::kBrushSizes.size() - 1);
            UiImage& inner = Kept(ui_.Image("SizeDot", button.Owner(), {}, dot, {0.45f, 0.5f, 0.58f, 1.0f}),
                                  [share](const BoardLayout& l) {
                                      const float side = l.Button() * share;
                                      return Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {side, side}};
                                  });
            inner.raycastTarget = false;
            board_.buttonBrushesSize.push_back(&button);
        }
        board_.paintBucketButton = &Kept(
            ui_.Button("BucketButton", root_, {}, ui_.Picture("icons/bucket.png"), Clicked([board = &board_] {
                           board->SetPaintBucketMode(true);
                           board->OnChangeBrushSizeMenuButtonClicked();
                       })),
            SlotAt(BoardGroup::Sizes, 5));
    }

    void Colours() {
        const auto blob = ui_.Picture("icons/colour.png");
        for (size_t i = 0; i < content::kPalette.size(); ++i) {
            const int index = static_cast<int>(i);
            UiButton& button = Kept(
                ui_.Button("ColorButton" + std::to_string(i), root_, {}, blob,
                           Clicked([board = &board_, index] { board->OnChangeColorButtonClicked(index); })),
                SlotAt(BoardGroup::Colours, index));
            board_.buttonColors.push_back(button.Owner().Get<UiImage>());
        }
    }

    SceneObject& BuildPicker(const char* panelName, const char* choiceName, size_t count,
                             std::vector<UiImage*>& images, const std::function<void(int)>& choose) {
        const int n = static_cast<int>(count);
        // Choices are placed in screen terms, so the group covers the screen; it draws nothing itself.
        SceneObject& group = Kept(ui_.Panel(std::string(panelName) + "Choices", root_, {}, {0, 0, 0, 0}),
                                  [](const BoardLayout& l) {
                                      return Placement{{0, 0}, {0, 0}, {}, {l.Width(), l.Height()}};
                                  });
        group.Get<UiImage>()->raycastTarget = false;
        Kept(ui_.Panel(panelName, group, {}, {1.0f, 1.0f, 1.0f, 0.8f}),
             [n](const BoardLayout& l) { return l.PickerPanel(n); });
        for (int i = 0; i < n; ++i) {
            UiButton& button = Kept(ui_.Button(choiceName + std::to_string(i), group, {}, nullptr,
                                               Clicked([choose, i] { choose(i); })),
                                    [i, n](const BoardLayout& l) { return l.Choice(i, n); });
            images.push_back(button.Owner().Get<UiImage>());
        }
        return group;
    }

    UiBuilder& ui_;
    ColoringBookManager& board_;
    std::shared_ptr<BoardLayout> layout_;
    SceneObject& root_;
    LayoutKeeper& keeper_;
    std::shared_ptr<ToolState> pickers_ = std::make_shared<ToolState>();
};

} // namespace

void BuildPaintScene(SceneControl& scenes, const Services& services) {
    BuildMusicController(scenes, services);
    UiBuilder ui(scenes, services);
    auto layout = std::make_shared<BoardLayout>(ui.Width(), ui.Height(), kBoardCounts, content::kSheetAspect);
    Camera& camera = BuildCamera(scenes, ui, *layout);
    ColoringBookManager& manager = BuildBoard(scenes, ui, camera);
    PaintControls controls(ui, manager, layout);
    controls.Build();
    // On a change of size the canvas takes its new rectangle. The camera's view of the world stays
    // as it was, so the board's quad and the canvas bytes need nothing: only the viewport moves,
    // and the ray cast maps the new rectangle onto the same quad.
    controls.Keeper().OnResize([layout, &camera](float width, float height) {
        *layout = BoardLayout(width, height, kBoardCounts, content::kSheetAspect);
        camera.viewport = layout->Canvas();
    });
}

} // namespace quillory
