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

// The screen in the units the menu is laid out in; worked out again after every change of size.
struct MenuMetrics {
    float width = 0.0f;
    float height = 0.0f;
    float unit = 0.0f; // the shorter side: every size follows it
    float gap = 0.0f;

    static MenuMetrics Of(float width, float height) {
        const float unit = std::min(width, height);
        return {width, height, unit, unit * 0.04f};
    }
    // The carousel sits a little above the middle, leaving room below for the step buttons.
    float Lift() const { return unit * 0.04f; }
};

Placement Square(Vec2 anchor, Vec2 pivot, Vec2 position, float side) {
    return {anchor, pivot, position, {side, side}};
}

// The tiles' size and the spacing between them for a screen's shape.
struct TileRow {
    Vec2 cell;
    float spacing = 0.0f;

    static TileRow For(const MenuMetrics& m, TileKind tiles) {
        const bool coloring = tiles == TileKind::Outlined;
        if (m.height > m.width) {
            const float cellWidth = m.width * kPortraitCellShare;
            const float distance =
                m.width * (coloring ? kPortraitColoringDistance : kPortraitPaintingDistance);
            return {{cellWidth, cellWidth * 9.0f / 16.0f}, distance - cellWidth};
        }
        // Tiles keep the pages' 16:9 shape at two fifths of the shorter side, enlarged 1.2 when centred.
        const float cellHeight = m.unit * 0.4f;
        const float scale = m.unit / kReferenceShortSide;
        return {{cellHeight * 16.0f / 9.0f, cellHeight},
                (coloring ? kColoringSpacing : kPaintingSpacing) * scale};
    }
};

// Where the menu's parts go on a screen; each is worked out again after a change of size.
using MenuPlace = std::function<Placement(const MenuMetrics&)>;

Placement LogoPlace(const MenuMetrics& m) {
    // Twice as wide as high: on a narrow screen the width decides.
    const float logoHeight = std::min(m.height * 0.3f, (m.width - 2.0f * m.gap) * 0.5f);
    return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -m.gap}, {logoHeight * 2.0f, logoHeight}};
}

// The two big menu buttons side by side (side -1: left, 1: right) and the white cards behind them.
Placement MenuButtonPlace(const MenuMetrics& m, float side) {
    const float edge = m.unit * 0.38f;
    return Square({0.5f, 0.4f}, {0.5f, 0.5f}, {side * (edge * 0.5f + m.gap), 0.0f}, edge);
}
Placement MenuCardPlace(const MenuMetrics& m, float side) {
    Placement card = MenuButtonPlace(m, side);
    card.size = {card.size.x + m.gap * 2.0f, card.size.y + m.gap * 2.0f};
    return card;
}

// Under the carousel (side -1: backward, 1: forward), clear of the tiles so a thumb on them never
// opens a picture, and clear of the banner strip along the bottom edge.
Placement StepButtonPlace(const MenuMetrics& m, float side) {
    const float edge = m.unit * 0.18f;
    const float x = edge * 0.5f + m.gap * 2.0f;
    return Square({0.5f, 0.0f}, {0.5f, 0.0f}, {side * x, m.gap + m.unit * 0.075f}, edge);
}

class MainMenu {
public:
    MainMenu(SceneControl& scenes, const Services& services, UiBuilder& ui, MainManager& manager)
        : scenes_(scenes), services_(services), ui_(ui), manager_(manager), root_(ui.Root()),
          built_(MenuMetrics::Of(ui.Width(), ui.Height())), app_(services.app),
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

    // The screen now: the app's size once the menu is up, the size it was built for without one.
    static MenuMetrics MetricsNow(const AppServices* app, const MenuMetrics& built) {
        if (app == nullptr) {
            return built;
        }
        return MenuMetrics::Of(static_cast<float>(app->ScreenWidth()),
                               static_cast<float>(app->ScreenHeight()));
    }

    // Places the object now and again after every change of size (a resize, a rotation).
    SceneObject& Keep(SceneObject& object, MenuPlace place) {
        keeper_.Keep(*object.Get<UiRect>(), [app = app_, built = built_, place = std::move(place)] {
            return place(MetricsNow(app, built));
        });
        return object;
    }

    // After a change of size the parts that cover the screen cover it again; a strip across the
    // screen keeps its height.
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

    void Background(SceneObject& parent) {
        SceneObject& background = ui_.Panel("Background", parent, {}, content::kMenuBackground);
        FollowScreen(background);
        background.Get<UiImage>()->raycastTarget = false;
    }

    // The logo, the two menu buttons side by side under it, and the rate button in a corner.
    void Menu() {
        Keep(ui_.Image("Logo", root_, LogoPlace(built_), ui_.Picture(content::kLogo)).Owner(), LogoPlace)
            .Get<UiImage>()
            ->raycastTarget = false;
        auto menuButton = [&](const char* name, const char* icon, float side) -> UiButton& {
            const MenuPlace card = [side](const MenuMetrics& m) { return MenuCardPlace(m, side); };
            const MenuPlace place = [side](const MenuMetrics& m) { return MenuButtonPlace(m, side); };
            // A rounded white card behind each big button.
            UiImage& frame = *Keep(ui_.Panel(std::string(name) + "Frame", root_, card(built_), kWhite), card)
                                  .Get<UiImage>();
            frame.sprite = ui_.Picture(content::kCard);
            frame.preserveAspect = false;
            frame.raycastTarget = false;
            UiButton& button = ui_.Button(name, root_, place(built_), ui_.Picture(icon), nullptr);
            Keep(button.Owner(), place);
            return button;
        };
        coloringButton_ = &menuButton("ColoringMenuButton", "icons/coloring.png", -1.0f);
        paintingButton_ = &menuButton("PaintingMenuButton", "icons/painting.png", 1.0f);
        manager_.coloringMenuButton = coloringButton_->Owner().Get<UiRect>();
        manager_.paintingMenuButton = paintingButton_->Owner().Get<UiRect>();
        MainManager* manager = &manager_;
        const MenuPlace rate = [](const MenuMetrics& m) {
            return Square({1.0f, 0.0f}, {1.0f, 0.0f}, {-m.gap, m.gap}, m.unit * 0.16f);
        };
        Keep(ui_.Button("RateButton", root_, rate(built_), ui_.Picture("icons/rate.png"),
                        Clicked([manager] { manager->Rate(); }))
                 .Owner(),
             rate);
        // Small and quiet in the far corner: for the grown-ups, behind the parents' check.
        const MenuPlace parents = [](const MenuMetrics& m) {
            return Square({1.0f, 1.0f}, {1.0f, 1.0f}, {-m.gap, -m.gap}, m.unit * 0.1f);
        };
        parentsButton_ =
            &ui_.Button("ParentsButton", root_, parents(built_), ui_.Picture("icons/parents.png"), nullptr);
        Keep(parentsButton_->Owner(), parents);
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
        const MenuPlace place = [](const MenuMetrics& m) {
            return Square({0, 1}, {0, 1}, {m.gap, -m.gap}, m.unit * 0.16f);
        };
        UiButton& button =
            ui_.Button("BackButton", root_, place(built_), ui_.Picture("icons/back.png"), nullptr);
        SceneObject* back = &Keep(button.Owner(), place);
        button.AddListener(Clicked([manager, back] {
            manager->backbtn();
            back->SetActive(false);
        }));
        back->SetActive(false); // the menu itself has nowhere to go back to
        return *back;
    }

    SceneObject& Panel(const PanelContent& content);
    ScrollListManager& Carousel(SceneObject& panel, const PanelContent& content, const TileRow& row);
    void Tiles(ScrollListManager& list, const PanelContent& content, Vec2 cell);
    void FollowScreenWithCarousel(ScrollListManager& list, TileKind tiles);
    void StepButtons(SceneObject& panel, ScrollListManager& list, const PanelContent& content);

    SceneControl& scenes_;
    const Services& services_;
    UiBuilder& ui_;
    MainManager& manager_;
    SceneObject& root_;
    MenuMetrics built_; // the screen the menu is built for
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
    const MenuPlace title = [](const MenuMetrics& m) {
        return Square({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -m.gap}, m.unit * 0.12f);
    };
    Keep(ui_.Image(std::string(content.name) + "Title", panel, title(built_), ui_.Picture(content.icon))
             .Owner(),
         title)
        .Get<UiImage>()
        ->raycastTarget = false;
    const TileKind tiles = content.tiles;
    const MenuPlace shelf = [tiles](const MenuMetrics& m) {
        const Vec2 cell = TileRow::For(m, tiles).cell;
        return Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, m.Lift()}, {m.width, cell.y * 1.3f}};
    };
    Keep(ui_.Panel(std::string(content.name) + "Shelf", panel, shelf(built_), content::kPanelColor), shelf)
        .Get<UiImage>()
        ->raycastTarget = false;
    const TileRow row = TileRow::For(built_, tiles);
    ScrollListManager& list = Carousel(panel, content, row);
    (tiles == TileKind::Outlined ? coloringList_ : paintingList_) = &list;
    Tiles(list, content, row.cell);
    StepButtons(panel, list, content);
    FollowScreenWithCarousel(list, tiles);
    panel.SetActive(false);
    return panel;
}

ScrollListManager& MainMenu::Carousel(SceneObject& panel, const PanelContent& content, const TileRow& row) {
    const Vec2 cell = row.cell;
    SceneObject& window = scenes_.CreateObject(std::string(content.name) + "Window", &panel);
    auto& windowRect = window.Add<UiRect>();
    windowRect.position = {0.0f, built_.Lift()};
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

// After a change of size the carousel takes the tiles' new size and spacing, its window rises
// with the shelf, and the tile the child had centred stays centred.
void MainMenu::FollowScreenWithCarousel(ScrollListManager& list, TileKind tiles) {
    ScrollListManager* carousel = &list;
    UiRect* window = list.Owner().Parent()->Get<UiRect>();
    keeper_.OnResize([carousel, window, tiles](float width, float height) {
        const MenuMetrics m = MenuMetrics::Of(width, height);
        const TileRow row = TileRow::For(m, tiles);
        window->position = {0.0f, m.Lift()};
        carousel->Resize(row.cell, row.spacing);
    });
}

// Each tile shows its picture's stored progress; a colouring tile carries the page's outline over it.
void MainMenu::Tiles(ScrollListManager& list, const PanelContent& content, Vec2 cell) {
    SceneObject& listObject = list.Owner();
    const TileKind tiles = content.tiles;
    for (int i = 0; i < content.tileCount; ++i) {
        const std::string index = std::to_string(i);
        UiButton& tile =
            ui_.Button(std::string(content.name) + "Tile" + index, listObject,
                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, cell}, nullptr, [&list, i] { list.LoadGame(i); });
        if (tiles == TileKind::Outlined) {
            const auto page = content::kPages[static_cast<size_t>(i)];
            // The tile itself is sized by the carousel's grid; the outline over it follows here.
            const MenuPlace outline = [tiles](const MenuMetrics& m) {
                return Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, TileRow::For(m, tiles).cell};
            };
            Keep(ui_.Image(std::string(content.name) + "Outline" + index, tile.Owner(), outline(built_),
                           ui_.Picture(page))
                     .Owner(),
                 outline)
                .Get<UiImage>()
                ->raycastTarget = false;
        }
    }
}

void MainMenu::StepButtons(SceneObject& panel, ScrollListManager& list, const PanelContent& content) {
    ScrollListManager* carousel = &list;
    auto step = [&](const char* suffix, const char* icon, float side, std::function<void()> onClick) {
        const MenuPlace place = [side](const MenuMetrics& m) { return StepButtonPlace(m, side); };
        UiButton& button = ui_.Button(std::string(content.name) + suffix, panel, place(built_),
                                      ui_.Picture(icon), Clicked(std::move(onClick)));
        return &Keep(button.Owner(), place);
    };
    list.backwardButton =
        step("Backward", "icons/backward.png", -1.0f, [carousel] { carousel->BackwardButtonPressed(); });
    list.forwardButton =
        step("Forward", "icons/forward.png", 1.0f, [carousel] { carousel->ForwardButtonPressed(); });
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
