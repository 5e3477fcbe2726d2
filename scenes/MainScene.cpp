#include "scenes/MainScene.h"

#include <algorithm>
#include <string>

#include "board/ColoringBookManager.h"
#include "browser/ScrollListManager.h"
#include "browser/ScrollListManagercopy.h"
#include "scenes/Content.h"
#include "scenes/LayoutKeeper.h"
#include "scenes/MenuAds.h"
#include "scenes/MusicObject.h"
#include "scenes/UiBuilder.h"
#include "shell/MainManager.h"
#include "shell/ParentsCorner.h"

namespace quillory {

namespace {

// The screen size the carousels' default sizes were made for; other screens scale them.
constexpr float kReferenceShortSide = 720.0f;
constexpr float kColoringSpacing = -50.0f; // neighbours tuck under the centred page
constexpr float kPaintingSpacing = 170.0f; // sheets stand apart, all enlarged: a clear gap between
// On a tall screen the tiles follow the width instead: the centred one (enlarged 1.2) takes 72% of
// it and a part of each neighbour shows at either side: a colouring page's neighbours (at half
// size) a seventh of the width, a sheet's (all enlarged) a twelfth beyond a clear gap.
constexpr float kPortraitCellShare = 0.6f;         // of the width
constexpr float kPortraitColoringDistance = 0.51f; // between tile centres, of the width
constexpr float kPortraitPaintingDistance = 0.78f;

enum class TileKind { Outlined, Blank };

// One panel: the names of its objects start with `name` ("Coloring", "Painting").
struct PanelContent {
    const char* name;
    const char* icon;
    std::string_view saveIndexString;
    TileKind tiles;
    int tileCount;
};

class MainMenu {
public:
    MainMenu(SceneControl& scenes, const Services& services, UiBuilder& ui, MainManager& manager)
        : scenes_(scenes), services_(services), ui_(ui), manager_(manager), root_(ui.Root()),
          unit_(ui.ShortSide()), gap_(ui.ShortSide() * 0.04f), app_(services.app),
          keeper_(root_.Add<LayoutKeeper>()) {}

    void Build() {
        FollowScreen(root_);
        Background(root_);
        Menu();
        manager_.coloringMenu = &Panel({"Coloring", "icons/coloring.png", kColoringListKey,
                                        TileKind::Outlined, static_cast<int>(content::kPages.size())});
        manager_.paintingMenu = &Panel(
            {"Painting", "icons/painting.png", kPaintingListKey, TileKind::Blank, content::kPaintingSheets});
        SceneObject& back = BackButton(); // made after the panels, so it is drawn over the open one
        BindMenuButtons(back);
        ReopenLastPanel(back);
        ParentsCornerPanel(); // last: over everything of the menu
    }

private:
    // Every binding captures only what lives as long as the scene: the controller and objects.
    std::function<void()> Clicked(std::function<void()> action) const {
        return [manager = &manager_, action = std::move(action)] {
            manager->PlaySoundClick();
            action();
        };
    }

    // After a change of size (a resize, a rotation) the parts that cover the screen cover it
    // again; everything anchored inside them moves with them, at the sizes it was built with.
    void FollowScreen(SceneObject& object, Placement built) {
        keeper_.Keep(*object.Get<UiRect>(), [app = app_, built] {
            Placement now = built;
            if (app != nullptr) {
                now.size.x = static_cast<float>(app->ScreenWidth());
                if (built.anchor.y == 0.0f) { // a whole-screen part, not a strip across it
                    now.size.y = static_cast<float>(app->ScreenHeight());
                }
            }
            return now;
        });
    }
    void FollowScreen(SceneObject& object) {
        FollowScreen(object, {{0, 0}, {0, 0}, {}, {ui_.Width(), ui_.Height()}});
    }

    // The carousel sits a little above the middle, leaving room below for the step buttons.
    float Lift() const { return unit_ * 0.04f; }

    Placement Square(Vec2 anchor, Vec2 pivot, Vec2 position, float side) const {
        return {anchor, pivot, position, {side, side}};
    }

    void Background(SceneObject& parent) {
        SceneObject& background = ui_.Panel("Background", parent, {}, content::kMenuBackground);
        FollowScreen(background);
        background.Get<UiImage>()->raycastTarget = false;
    }

    // The logo, the two menu buttons side by side under it, and the rate button in a corner.
    void Menu() {
        // Twice as wide as high: on a narrow screen the width decides.
        const float logoHeight = std::min(ui_.Height() * 0.3f, (ui_.Width() - 2.0f * gap_) * 0.5f);
        ui_.Image("Logo", root_, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -gap_}, {logoHeight * 2.0f, logoHeight}},
                  ui_.Picture(content::kLogo))
            .raycastTarget = false;
        const float side = unit_ * 0.38f;
        const float offset = side * 0.5f + gap_;
        auto menuButton = [&](const char* name, const char* icon, float x) -> UiButton& {
            const Placement place = Square({0.5f, 0.4f}, {0.5f, 0.5f}, {x, 0.0f}, side);
            Placement frame = place;
            frame.size = {side + gap_ * 2.0f, side + gap_ * 2.0f};
            // A rounded white card behind each big button.
            UiImage& card = *ui_.Panel(std::string(name) + "Frame", root_, frame, kWhite).Get<UiImage>();
            card.sprite = ui_.Picture(content::kCard);
            card.preserveAspect = false;
            card.raycastTarget = false;
            return ui_.Button(name, root_, place, ui_.Picture(icon), nullptr);
        };
        coloringButton_ = &menuButton("ColoringMenuButton", "icons/coloring.png", -offset);
        paintingButton_ = &menuButton("PaintingMenuButton", "icons/painting.png", offset);
        manager_.coloringMenuButton = coloringButton_->Owner().Get<UiRect>();
        manager_.paintingMenuButton = paintingButton_->Owner().Get<UiRect>();
        MainManager* manager = &manager_;
        ui_.Button("RateButton", root_, Square({1.0f, 0.0f}, {1.0f, 0.0f}, {-gap_, gap_}, unit_ * 0.16f),
                   ui_.Picture("icons/rate.png"), Clicked([manager] { manager->Rate(); }));
        // Small and quiet in the far corner: for the grown-ups, behind the parents' check.
        parentsButton_ = &ui_.Button("ParentsButton", root_,
                                     Square({1.0f, 1.0f}, {1.0f, 1.0f}, {-gap_, -gap_}, unit_ * 0.1f),
                                     ui_.Picture("icons/parents.png"), nullptr);
    }

    // The parents' corner over the menu. The current tile is the centred one of the carousel the
    // child chose last; a deleted picture's tile forgets its thumbnail at once.
    void ParentsCornerPanel() {
        ParentsCorner& corner = scenes_.CreateObject("ParentsCorner", &root_).Add<ParentsCorner>();
        const PreferenceStore* preferences = services_.preferences;
        ScrollListManager* coloring = coloringList_;
        ScrollListManager* painting = paintingList_;
        corner.currentPictureKey = [preferences, coloring, painting] {
            const bool paintingLast =
                preferences != nullptr && preferences->GetInt(MainManager::kIsPaintingKey, 0) == 1;
            return (paintingLast ? painting : coloring)->CurrentPictureKey();
        };
        corner.pictureDeleted = [coloring, painting](const std::string& key) {
            coloring->ForgetThumbnail(key);
            painting->ForgetThumbnail(key);
        };
        ParentsCorner* opened = &corner;
        parentsButton_->AddListener(Clicked([opened] { opened->OnParentsButtonClicked(); }));
    }

    // A menu button records the choice, opens its panel and shows the way back.
    void BindMenuButtons(SceneObject& back) {
        MainManager* manager = &manager_;
        SceneObject* backButton = &back;
        coloringButton_->AddListener(Clicked([manager, backButton] {
            manager->OnMenuButtonClicked(false);
            manager->BTNcoloringMenu();
            backButton->SetActive(true);
        }));
        paintingButton_->AddListener(Clicked([manager, backButton] {
            manager->OnMenuButtonClicked(true);
            manager->BTNpaintingMenu();
            backButton->SetActive(true);
        }));
    }

    // Coming home from the board, the child lands on the panel of the picture just painted, where
    // its carousel shows that tile; at launch the menu itself shows.
    void ReopenLastPanel(SceneObject& back) const {
        auto openedFrom = [](std::string_view prefix) {
            const std::string& key = ColoringBookManager::ID;
            return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
                   std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
        };
        SceneObject* panel = openedFrom(kColoringListKey)   ? manager_.coloringMenu
                             : openedFrom(kPaintingListKey) ? manager_.paintingMenu
                                                            : nullptr;
        if (panel != nullptr) {
            panel->SetActive(true);
            back.SetActive(true);
        }
    }

    SceneObject& BackButton() {
        MainManager* manager = &manager_;
        UiButton& button =
            ui_.Button("BackButton", root_, Square({0, 1}, {0, 1}, {gap_, -gap_}, unit_ * 0.16f),
                       ui_.Picture("icons/back.png"), nullptr);
        SceneObject* back = &button.Owner();
        button.AddListener(Clicked([manager, back] {
            manager->backbtn();
            back->SetActive(false);
        }));
        back->SetActive(false); // the menu itself has nowhere to go back to
        return *back;
    }

    SceneObject& Panel(const PanelContent& content);
    // The tiles' size and the spacing between them for this screen's shape.
    struct TileRow {
        Vec2 cell;
        float spacing = 0.0f;
    };
    TileRow Row(const PanelContent& content) const;
    ScrollListManager& Carousel(SceneObject& panel, const PanelContent& content, const TileRow& row);
    void Tiles(ScrollListManager& list, const PanelContent& content, Vec2 cell);
    void StepButtons(SceneObject& panel, ScrollListManager& list, const PanelContent& content);

    SceneControl& scenes_;
    const Services& services_;
    UiBuilder& ui_;
    MainManager& manager_;
    SceneObject& root_;
    float unit_; // the screen's shorter side: every size follows it
    float gap_;
    const AppServices* app_;
    LayoutKeeper& keeper_;
    UiButton* coloringButton_ = nullptr;
    UiButton* paintingButton_ = nullptr;
    UiButton* parentsButton_ = nullptr;
    ScrollListManager* coloringList_ = nullptr;
    ScrollListManager* paintingList_ = nullptr;
};

// A full-screen panel over the menu: its icon at the top, the carousel on a shelf in the middle,
// the step buttons at either side. Hidden until its menu button opens it.
SceneObject& MainMenu::Panel(const PanelContent& content) {
    SceneObject& panel =
        ui_.Panel(std::string(content.name) + "Panel", root_,
                  {{0, 0}, {0, 0}, {}, {ui_.Width(), ui_.Height()}}, content::kMenuBackground);
    FollowScreen(panel);
    const float iconSide = unit_ * 0.12f;
    ui_.Image(std::string(content.name) + "Title", panel,
              Square({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -gap_}, iconSide), ui_.Picture(content.icon))
        .raycastTarget = false;
    const TileRow row = Row(content);
    const Vec2 cell = row.cell;
    const Placement shelf{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, Lift()}, {ui_.Width(), cell.y * 1.3f}};
    SceneObject& shelfObject =
        ui_.Panel(std::string(content.name) + "Shelf", panel, shelf, content::kPanelColor);
    shelfObject.Get<UiImage>()->raycastTarget = false;
    FollowScreen(shelfObject, shelf);
    ScrollListManager& list = Carousel(panel, content, row);
    (content.tiles == TileKind::Outlined ? coloringList_ : paintingList_) = &list;
    Tiles(list, content, cell);
    StepButtons(panel, list, content);
    panel.SetActive(false);
    return panel;
}

MainMenu::TileRow MainMenu::Row(const PanelContent& content) const {
    const bool coloring = content.tiles == TileKind::Outlined;
    if (ui_.Height() > ui_.Width()) {
        const float width = ui_.Width();
        const float cellWidth = width * kPortraitCellShare;
        const float distance = width * (coloring ? kPortraitColoringDistance : kPortraitPaintingDistance);
        return {{cellWidth, cellWidth * 9.0f / 16.0f}, distance - cellWidth};
    }
    // Tiles keep the pages' 16:9 shape at two fifths of the shorter side, enlarged 1.2 when centred.
    const float cellHeight = unit_ * 0.4f;
    const float scale = unit_ / kReferenceShortSide;
    return {{cellHeight * 16.0f / 9.0f, cellHeight},
            (coloring ? kColoringSpacing : kPaintingSpacing) * scale};
}

ScrollListManager& MainMenu::Carousel(SceneObject& panel, const PanelContent& content, const TileRow& row) {
    const Vec2 cell = row.cell;
    SceneObject& window = scenes_.CreateObject(std::string(content.name) + "Window", &panel);
    auto& windowRect = window.Add<UiRect>();
    windowRect.position = {0.0f, Lift()};
    windowRect.size = cell;
    auto& scroll = window.Add<ScrollView>();
    SceneObject& listObject = scenes_.CreateObject(std::string(content.name) + "List", &window);
    scroll.content = &listObject;
    listObject.Add<UiRect>().size = cell;
    listObject.Add<GridLayout>();
    ScrollListManager& list = content.tiles == TileKind::Outlined ? listObject.Add<ScrollListManager>()
                                                                  : listObject.Add<ScrollListManagercopy>();
    list.saveIndexString = std::string(content.saveIndexString);
    list.horizontalList = true; // a landscape screen: the strip runs left and right
    list.cellSizeX = cell.x;
    list.cellSizeY = cell.y;
    list.spacing = row.spacing;
    list.useButtons = true;
    return list;
}

// Each tile shows its picture's stored progress; a colouring tile carries the page's outline over it.
void MainMenu::Tiles(ScrollListManager& list, const PanelContent& content, Vec2 cell) {
    SceneObject& listObject = list.Owner();
    for (int i = 0; i < content.tileCount; ++i) {
        const std::string index = std::to_string(i);
        UiButton& tile =
            ui_.Button(std::string(content.name) + "Tile" + index, listObject,
                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, cell}, nullptr, [&list, i] { list.LoadGame(i); });
        if (content.tiles == TileKind::Outlined) {
            const auto page = content::kPages[static_cast<size_t>(i)];
            ui_.Image(std::string(content.name) + "Outline" + index, tile.Owner(),
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, cell}, ui_.Picture(page))
                .raycastTarget = false;
        }
    }
}

// Under the carousel, side by side, clear of the tiles so a thumb on them never opens a picture.
void MainMenu::StepButtons(SceneObject& panel, ScrollListManager& list, const PanelContent& content) {
    const float side = unit_ * 0.18f;
    const float x = side * 0.5f + gap_ * 2.0f;
    const float lift = gap_ + unit_ * 0.075f; // clear of the banner strip along the bottom edge
    ScrollListManager* carousel = &list;
    list.backwardButton =
        &ui_.Button(std::string(content.name) + "Backward", panel,
                    Square({0.5f, 0.0f}, {0.5f, 0.0f}, {-x, lift}, side), ui_.Picture("icons/backward.png"),
                    Clicked([carousel] { carousel->BackwardButtonPressed(); }))
             .Owner();
    list.forwardButton =
        &ui_.Button(std::string(content.name) + "Forward", panel,
                    Square({0.5f, 0.0f}, {0.5f, 0.0f}, {x, lift}, side), ui_.Picture("icons/forward.png"),
                    Clicked([carousel] { carousel->ForwardButtonPressed(); }))
             .Owner();
}

} // namespace

std::vector<MenuPicture> MenuPictures() {
    std::vector<MenuPicture> pictures;
    for (size_t i = 0; i < content::kPages.size(); ++i) {
        pictures.push_back({std::string(kColoringListKey) + std::to_string(i), content::kPages[i]});
    }
    for (int i = 0; i < content::kPaintingSheets; ++i) {
        pictures.push_back({std::string(kPaintingListKey) + std::to_string(i), {}});
    }
    return pictures;
}

void BuildMainScene(SceneControl& scenes, const Services& services) {
    BuildMusicController(scenes, services);
    UiBuilder ui(scenes, services);
    MainManager& manager = scenes.CreateObject("MainManager").Add<MainManager>();
    MainMenu(scenes, services, ui, manager).Build();
    BuildMenuAds(scenes);
}

} // namespace quillory
