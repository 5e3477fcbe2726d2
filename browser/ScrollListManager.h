// The picture carousel: a strip of equal tiles (one row or one column) inside a scroll view whose
// window is one tile large. Once the strip is released and slow, it glides to the nearest tile and
// centres it; the centred tile is drawn enlarged, its neighbours shrink with their distance, and
// optional backward and forward buttons step one tile. Each tile shows the stored progress of its
// picture as a thumbnail, and a click on it opens the board on that picture.
//
// The component sits on the list object (the scroll view's content, with a rectangle and a grid
// layout); its direct children are the tiles; its parent carries the scroll view. The strip's
// position is the list rectangle's offset, the one the scroll view moves. Defined in:
//   ScrollListManager.cpp            set-up, snap windows, SetNewPos
//   ScrollListManagerFrame.cpp       the per-frame update, focus scaling, button steps and look
//   ScrollListManagerThumbnails.cpp  thumbnails, their cache, opening a picture
//
// Thumbnails are decoded off the main thread: each record that must be decoded is read here and
// handed to background work, a few at a time, nearest tile first; a tile shows its thumbnail a
// frame or more after the set-up.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Routines.h"
#include "platform/SceneGraph.h"
#include "platform/Ui.h"

namespace quillory {

// Where a tile's thumbnail comes from: the one stored beside the record, or the record itself.
enum class ThumbnailSource { Stored, Record };

class ScrollListManager : public Component {
public:
    // Picture key to thumbnail; transparent, so a key can be looked up as a string_view.
    using TextureDictionary = std::map<std::string, std::shared_ptr<Sprite>, std::less<>>;

    ScrollListManager();

    // Scene settings and state, in their documented order. Public fields are set by the scene.
    std::string saveIndexString = "ColoringList"; // 1: key of the last opened tile, picture key prefix
    bool horizontalList = false;                  // 2: true: one row along x; false: one column
    float cellSizeX = 512.0f;                     // 3: tile width
    float cellSizeY = 288.0f;                     // 4: tile height
    float spacing = -50.0f;                       // 5: gap between tiles; negative: they overlap
    bool useButtons = false;                      // 6: whether the carousel restyles its buttons
    SceneObject* backwardButton = nullptr;        // 7: shows the previous tile
    SceneObject* forwardButton = nullptr;         // 8: shows the next tile
private:
    std::vector<float> snapPositions;           // 9: list position of every snap point
    float currentCharCheckTemp = 0.0f;          // 10: half the pitch (T)
    Vec3 newLerpPosition{};                     // 11: target local position of the glide
    bool lerping = false;                       // 12
    float lerpingSpeed = 0.1f;                  // 13: part of the way glided per frame
    float focusedElementScale = 1.2f;           // 14: F
    float unfocusedElementsScale = 0.5f;        // 15: U
    std::vector<SceneObject*> listOfCharacters; // 16: the tiles, in child order
    bool buttonPressed = false;                 // 17: a button step holds the strip for 0.4 s
    int currentCharacter = 0;                   // 18: tile index of the current tile
    int firstPos = 0;                           // 19: tile restored at set-up
    int texWidth = 1024;                        // 20: thumbnail width in pixels
    int texHeight = 576;                        // 21: thumbnail height in pixels
    static inline std::unique_ptr<TextureDictionary> allTexturesDic; // 22: this class's cache

    // Found at set-up: the list's rectangle and grid, the parent's rectangle and scroll view.
    UiRect* m_ListRect = nullptr;
    GridLayout* m_Grid = nullptr;
    UiRect* m_ParentRect = nullptr;
    ScrollView* m_ScrollView = nullptr;
    // Dies with the component: a decode that arrives later still fills the cache, but leaves the
    // tiles of a carousel that is gone alone.
    std::shared_ptr<const bool> lifeToken = std::make_shared<const bool>(true);
    // Keys whose records are still to be read, nearest tile first.
    std::deque<std::string> recordsToRead;
    // Values read and decoding at once: the centred tile and its two neighbours. Each arriving
    // thumbnail reads the next one, so copying them out of the store costs the main thread at most
    // this many per frame (a thumbnail is 147 KB; a record 2.4 MB, of an earlier version 3 MB).
    static constexpr int kRecordsInFlight = 3;

public:
    // Engine hooks: the set-up when the list object is created, and the per-frame update, which
    // runs after all other per-frame work of the scene.
    void OnCreate() override;
    void OnLateFrame() override;

    // Bound to the buttons and the tiles.
    void BackwardButtonPressed();
    void ForwardButtonPressed();
    void LoadGame(int index);

    // A new tile size and spacing (a change of screen size): the strip is laid out again and the
    // centred tile stays centred.
    void Resize(Vec2 cell, float newSpacing);

    // The picture key of the centred tile.
    std::string CurrentPictureKey() const { return PictureKey(currentCharacter); }
    // A picture that is no longer stored: its thumbnail leaves the class's cache and its tiles.
    void ForgetThumbnail(std::string_view key);

protected:
    // What the variant class sets differently from the start.
    struct Variant {
        float spacing = -50.0f;
        float unfocusedElementsScale = 0.5f;
    };
    explicit ScrollListManager(const Variant& variant);

    // The thumbnail cache of the concrete class: each class keeps its own for the whole run.
    virtual std::unique_ptr<TextureDictionary>& ThumbnailCache() { return allTexturesDic; }
    // The click played when a picture is opened (both variants: the run's interface click).
    void PlayClickSound() const;

private:
    friend class ScrollListManagerProbe; // tests look at private state through it

    // Set-up.
    void FindLayoutParts();
    void ArrangeGrid();
    void BuildSnapPoints();
    void SetNewPos(int num);

    // Snap windows: the first snap index whose window holds the list position, if any.
    std::optional<int> SnapWindowAt(float position) const;
    void SetLerpPositionToClosestSnapPoint();
    // Starts a glide to the snap point whose window holds `position` (list units); none: no change.
    void GlideToWindowAt(float position);
    // For a strip let go at `velocity` (list units per second): the position whose snap point the
    // glide heads for.
    float FlingAim(float velocity) const;
    void SetCurrentCharacter();
    // Tile index for snap index i, and snap index for tile c: reversed in a column.
    int TileOfSnap(int i) const;
    int SnapOfTile(int c) const;

    // The per-frame update's steps.
    void TrackTouch();
    void Snap();
    void ScaleFocusedTiles();
    void Glide();
    void UpdateButtons();
    float FocusScale(float distance) const;
    void SetTileScale(int tile, float scale) const;

    // Button steps.
    void StepTo(int tile);
    Routine ButtonPressed();
    void SetButtonActive(SceneObject* button) const;
    void SetButtonInactive(SceneObject* button) const;

    // Thumbnails and opening a picture.
    void LoadAllTexture();
    // What the tile shows now; a record that must be decoded is queued for reading.
    std::shared_ptr<Sprite> LoadImage(std::string_view key, bool update);
    // Reads the next queued picture's thumbnail (its whole record when it has none of the last
    // save) and hands it to background work to decode.
    void ReadNextRecord();
    // `value`: the stored thumbnail or the whole record, as `source` says; `saves`: the count of
    // the record's saves, which a thumbnail made of it keeps.
    void DecodeThumbnail(std::string key, std::string value, int saves, ThumbnailSource source);
    // The tile indices, the current tile first, then outwards: what the child sees first decodes first.
    std::vector<int> TilesNearestFirst() const;
    // A decoded thumbnail (or none, for a bad record) on the tiles of `key`, if they still live.
    void ShowThumbnail(std::string_view key, const std::shared_ptr<Sprite>& sprite) const;
    std::string PictureKey(int index) const;

    // The list position: the list rectangle's offset, with the depth kept on the transform.
    Vec3 ListPosition() const;
    void SetListPosition(Vec3 position) const;
    float AlongList(Vec3 position) const { return horizontalList ? position.x : position.y; }
    int TileCount() const { return static_cast<int>(listOfCharacters.size()); }
};

} // namespace quillory
