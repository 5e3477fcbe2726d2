// The painting board: keeps the picture being painted as canvas bytes, shows it on a quad that
// covers the camera's view, turns pointer strokes into brush dabs, lines, fills and stamps, and
// keeps the undo history. One class, defined in one source file per concern:
//   ColoringBookManager.cpp          canvas and set-up, clear, upload
//   ColoringBookManagerStroke.cpp    the per-frame stroke loop
//   ColoringBookManagerTools.cpp     the tool table: one row per DrawMode
//   ColoringBookManagerBrushes.cpp   round dabs, lines, pattern bytes
//   ColoringBookManagerFills.cpp     paint bucket fills
//   ColoringBookManagerAreaLock.cpp  the lock mask of the touched outline region
//   ColoringBookManagerStamps.cpp    stickers, spray and the stamp picture transforms
//   ColoringBookManagerHistory.cpp   undo and redo
//   ColoringBookManagerControls.cpp  the tool palette and the board's buttons
//   ColoringBookManagerSaved.cpp     the stored picture
//   ColoringBookManagerAutosave.cpp  storing it after painting, when hidden, quitting or left
//   ColoringBookManagerCapture.cpp   the screenshot button: save to the gallery and share
//   ColoringBookManagerZoom.cpp      two-finger zoom and pan, the fit button
// The per-frame step runs after all other per-frame work of the scene, the UI's included:
//   1. ChangeMagicColor: a new random palette colour for the magic brush every tenth of a second.
//      Then a two-finger gesture, if one is under way, zooms and pans instead of step 2.
//   2. MousePaint: gate (pointer over the board, not over the UI), press stage (lock mask, first
//      stamp), release stage (history snapshot), paint stage (dab, fill or spaced spray stamp),
//      line stage (a line of dabs when the pointer moved more than brushSize canvas pixels), run
//      first through every position a held frame passed on its way.
//      What a stage does for the current tool is read from the tool's row (ToolRow), so a new
//      tool is a row there and a button in the scene, not a case in each stage.
//   3. UpdateTexture: upload the canvas once if anything changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pixels/ByteColor.h"
#include "pixels/FloodFill.h"
#include "pixels/SnapshotHistory.h"
#include "pixels/TouchedTiles.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Routines.h"
#include "platform/SceneGraph.h"
#include "platform/Ui.h"

namespace quillory {

class ColoringBookManager : public Component {
public:
    enum class DrawMode { Pencil = 0, Marker = 1, Spray = 2, Sticker = 3, Pattern = 4, Magic = 5 };

    // Scene settings and state, in their documented order. Public fields are set by the scene.
    // The formatter leaves the table alone, so the numbers stay in one column.
    // clang-format off
    std::shared_ptr<Material> maskTexMaterial;          // 1: material for colouring pages
private:
    std::shared_ptr<Texture> maskTex;                   // 2: readable copy of the outline picture
public:
    std::vector<std::shared_ptr<Sprite>> maskTexList;   // 3: outline pictures, in tile order
    static inline int maskTexIndex = -1;                // 4: picture to open; negative: blank sheet
    static inline std::string ID = "0";                 // 5: picture key of the open picture
    std::vector<ByteColor> paintColors;                 // 6: the palette; entry 2 is the eraser
    std::vector<UiImage*> buttonColors;                 // 7
private:
    ByteColor paintColor{255, 0, 0, 255};               // 8
    int brushSize = 8;                                  // 9: brush radius in canvas pixels
public:
    std::vector<int> brushesSize;                       // 10
    std::vector<UiButton*> buttonBrushesSize;           // 11
    UiButton* paintBucketButton = nullptr;              // 12
private:
    DrawMode drawMode = DrawMode::Pencil;               // 13
    bool useLockArea = true;                            // 14
    std::vector<uint8_t> lockMaskPixels;                // 15: first byte of a slot is 1 inside
    int selectedColorNumber = 0;                        // 16
    ByteColor magicColor{255, 0, 0, 255};               // 17
    float changeMagicColorTime = 0.0f;                  // 18: seconds of game time
public:
    std::vector<std::shared_ptr<Texture>> stickers;     // 19
    std::vector<UiImage*> buttonStickers;               // 20
private:
    int selectedSticker = 0;                            // 21
    std::vector<uint8_t> stickerBytes;                  // 22
    int stickerWidth = 0;                               // 23
    int stickerHeight = 0;                              // 24
    int stickerWidthHalf = 0;                           // 25
    int texWidthMinusStickerWidth = 0;                  // 26
    int texHeightMinusStickerHeight = 0;                // 27
public:
    std::vector<std::shared_ptr<Texture>> customPatterns; // 28
    std::vector<UiImage*> buttonPatterns;               // 29
private:
    std::vector<uint8_t> patternBrushBytes;             // 30: column by column
    int customPatternWidth = 0;                         // 31
    int customPatternHeight = 0;                        // 32
    int selectedPattern = 0;                            // 33
    bool paintBucketMode = false;                       // 34
public:
    std::shared_ptr<Texture> sprayModeBrush;            // 35
private:
    std::vector<uint8_t> sprayModeBrushBytes;           // 36
    int sprayModeWidth = 0;                             // 37
    int sprayModeHeight = 0;                            // 38
    int sprayModeWidthHalf = 0;                         // 39
    int texWidthMinusSprayModeWidth = 0;                // 40
    int texHeightMinusSprayModeHeight = 0;              // 41
    Vec2 lastPaintedSprayModePos{};                     // 42: screen pixels
    std::unique_ptr<SnapshotHistory> undoPixels;        // 43: compressed snapshots, oldest first
    int redoIndex = 0;                                  // 44: read and written through RedoIndex
    std::vector<uint8_t> pixels;                        // 45: the canvas, row 0 at the bottom
    std::vector<uint8_t> maskPixels;                    // 46: outline bytes in canvas layout
    std::shared_ptr<Texture> tex;                       // 47: the canvas texture
    int texWidth = 1024;                                // 48
    int texHeight = 576;                                // 49
    RaycastHit hit;                                     // 50
    bool wentOutside = false;                           // 51
    Vec2 pixelUV{};                                     // 52: canvas pixels
    Vec2 pixelUVOld{};                                  // 53: canvas pixels
    bool textureNeedsUpdate = false;                    // 54
public:
    UiButton* undoButton = nullptr;                     // 55
    UiButton* redoButton = nullptr;                     // 56
    UiButton* musicButtonController = nullptr;          // 57
    std::shared_ptr<Sprite> musicButtonOn;              // 58
    std::shared_ptr<Sprite> musicButtonOff;             // 59
    UiImage* brushColorImage = nullptr;                 // 60
    std::vector<Color> themes;                          // 61
    Camera* mainCamera = nullptr;                       // 62
    SceneObject* waterMark = nullptr;                   // 63
private:
    UiRaycaster* m_Raycaster = nullptr;                 // 64
    EventSystem* m_EventSystem = nullptr;               // 65
    bool clickOnUI = false;                             // 66
    // clang-format on

    // Beyond the documented state: the canvas rows changed since the last upload, [begin, end).
    int dirtyRowBegin = 0;
    int dirtyRowEnd = 0;
    // The history's tiles written since the canvas last equalled the current snapshot.
    TouchedTiles historyTouched;
    // The main camera, found at creation like the raycaster: every ray cast of a frame starts there.
    Camera* m_MainCamera = nullptr;
    // A stroke paints only when its press landed on the board, away from the UI, in this scene and
    // after the double tap that may have opened the board. A finger that slid on from a button, or
    // that was already down when the board came up, never paints or records anything.
    bool strokeOwned = false;
    double openingReleaseSeconds = Input::kNever; // the release before the board, until the first press
    // Zoom: 1x is the main camera as the board was fitted to it; the stroke's starting canvas is
    // kept so a stroke that turns into a two-finger gesture can be taken back.
    struct Gesture {
        bool active = false;
        bool refused = false;    // the second finger came too late: the stroke goes on
        float startDistance = 1; // screen pixels between the fingers at the start
        float startZoom = 1;
        Vec3 anchor{}; // the world point under the fingers' midpoint at the start
    };
    Gesture gesture;
    float zoom = 1.0f;
    float fittedOrthographicSize = 0.0f;
    Vec3 fittedCameraPosition{};
    double strokePressSeconds = Input::kNever;
    std::vector<uint8_t> strokeStartPixels;
    FloodFill fillWorkspace; // reused by the fills and the area-lock search, so they do not allocate
    // Autosave: the picture key the canvas was opened under (the one it is stored under, whatever
    // `ID` says by then), whether the canvas was written since the autosave step last looked,
    // whether it holds what is not stored yet, and since when painting has been quiet.
    std::string openedKey;
    bool canvasWritten = false;
    bool unsavedChanges = false;
    double quietSince = 0.0; // seconds of game time

public:
    // Engine hooks: creation set-up, the palette set-up when the board starts, the autosave step
    // every frame, the per-frame step after all other per-frame work, and storing what is not
    // stored yet when the app is hidden or quitting or the board goes.
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnAppNotice(AppNotice notice) override;
    void OnDestroy() override;

    // Shown while zoomed in; its click returns to 1x. Set by the scene, may stay null.
    UiButton* fitButton = nullptr;
    // 1x is the main camera as it is now: called at set-up, and again whenever the layout fits it.
    void RememberFittedView();
    float Zoom() const { return zoom; }

    // Bound to buttons.
    void OnFitButtonClicked();
    void OnClearButtonClicked();
    void OnUndoButtonClicked();
    void OnRedoButtonClicked();
    void OnPencilButtonClicked();
    void OnMarkerButtonClicked();
    void OnSprayButtonClicked();
    void OnMagicButtonClicked();
    void OnEraserButtonClicked();
    void OnChangeColorButtonClicked(int num);
    void OnStickerButtonClicked();
    void OnStickerButtonClicked(int num);
    void OnPatternButtonClicked();
    void OnPatternButtonClicked(int num);
    void OnChangeBrushSizeButtonClicked(int num);
    void OnChangeBrushSizeMenuButtonClicked();
    void SetPaintBucketMode(bool value);
    void OnChangeThemeButtonClicked(bool set = false);
    void OnMusicControllerButtonClicked();
    void PlaySoundButtonClicked();
    void OnHomeButtonClicked();
    void GotoNextLevel();
    void GotoPreviousLevel();
    void QuitApplication();
    void OnScreenshotButtonClicked();
    // The screen rectangle (pixels, origin bottom-left) around the object's renderer bounds, and
    // the main camera's world-to-screen mapping it is made with.
    RectF GUIRectWithObject(const SceneObject& go) const;
    Vec2 WorldToGUIPoint(Vec3 world) const;

    // Read access for the script runner and tests: the canvas bytes, RGBA, row 0 at the bottom.
    std::span<const uint8_t> Canvas() const { return pixels; }
    int CanvasWidth() const { return texWidth; }
    int CanvasHeight() const { return texHeight; }
    // What the controls show as chosen: the colour painted with, the brush radius, the bucket.
    ByteColor ChosenColor() const { return paintColor; }
    int ChosenBrushSize() const { return brushSize; }
    bool BucketChosen() const { return paintBucketMode; }

    // The memory budget of the undo history in compressed bytes (set before the board is created).
    size_t historyBudgetBytes = SnapshotHistory::kDefaultBudgetBytes;
    // Painting is stored once it has been quiet this long (seconds of game time).
    static constexpr double kAutosaveQuietSeconds = 2.0;

private:
    friend class ColoringBookManagerProbe; // tests look at private state through it

    // Canvas and set-up.
    void InitializeEverything();
    void CreateFullScreenQuad();
    void ReadMaskImage();
    std::shared_ptr<Texture> DuplicateTexture(const Texture& originalTexture);
    void UpdateTexture();
    void Upload();
    // Narrows the next per-frame upload to the rows painted since the last one.
    void MarkRowsChanged(int firstRow, int endRow);
    void UploadRows(int firstRow, int endRow);
    size_t CanvasBytes() const;

    // The stroke loop.
    struct CanvasPoint {
        int x;
        int y;
    };
    void ChangeMagicColor();
    void MousePaint();
    // The gate: sets clickOnUI and tells whether the pointer is over the board object.
    bool PointerOverBoard(Vec2 screen);
    // Whether a press now may begin a stroke: over the board, away from the UI, not the second tap.
    bool PressOwnsStroke(bool overBoard) const;
    bool PressStage(Vec2 screen);
    void PaintAt(int x, int y, Vec2 screen);
    // A position the pointer passed within the frame, for a tool with a line: dabbed and joined
    // as on a held frame of its own.
    void PassThrough(Vec2 screen);
    void LineStage(bool pressed);
    // A ray from the main camera through the pointer against layer 0; a hit is kept in `hit`.
    bool BoardRaycast();
    bool BoardRaycastAt(Vec2 screen);
    void UpdatePosition();
    CanvasPoint OntoCanvas(int x, int y) const;
    // A dab, a fill or a stamp at a canvas pixel, with the rows it may change marked for the upload.
    using CanvasOperation = void (ColoringBookManager::*)(int, int);
    void Dab(int x, int y, CanvasOperation dab);
    void Fill(int x, int y, CanvasOperation fill);
    void StampAt(int x, int y, CanvasOperation stamp);
    void MarkStampArea(int x, int y);

    // The tool table (ColoringBookManagerTools.cpp): what each DrawMode does at each stage of a
    // stroke. Operations are members of the board; a null one is a stage the tool leaves alone.
    using LineOperation = void (ColoringBookManager::*)(Vec2 start, Vec2 end);
    using ControlOperation = void (ColoringBookManager::*)();
    enum class BucketLine { Drawn, Skipped };    // the line stage while paintBucketMode is on
    enum class StrokeHistory { Snapshot, None }; // what the release of a stroke records
    struct BucketFill {
        CanvasOperation outline = nullptr; // on a colouring page: the outline picture's region
        CanvasOperation blank = nullptr;   // on a blank sheet: the canvas's own region
    };
    struct ToolRow {
        DrawMode mode{}; // the row's index in the table
        // Press stage: once, where the press lands.
        CanvasOperation pressStamp = nullptr;
        // Paint stage, every held frame, the press frame included: the fill while the bucket is
        // on, else the dab, else the spaced stamp once the pointer is 2 * sprayModeWidthHalf / 3
        // screen pixels from the last one.
        BucketFill fill{}; // none: the tool cannot turn the bucket on
        CanvasOperation dab = nullptr;
        CanvasOperation spacedStamp = nullptr;
        // Line stage: joins a move longer than brushSize canvas pixels.
        LineOperation line = nullptr;
        BucketLine lineWithBucket = BucketLine::Drawn;
        // Release stage. No default: a row that leaves it out draws a missing-initializer warning.
        StrokeHistory history{};
        // A new brush size re-cuts the tool's stamp.
        ControlOperation resize = nullptr;

        bool UsesBucket() const { return fill.outline != nullptr; }
    };
    static const ToolRow& Tool(DrawMode mode);

    // Round brushes and lines.
    void DrawCircle(int x, int y);
    void DrawAdditiveCircle(int x, int y);
    void DrawPatternCircle(int x, int y);
    void DrawMagicCircle(int x, int y);
    void DrawLine(Vec2 start, Vec2 end);
    void DrawAdditiveLine(Vec2 start, Vec2 end);
    void DrawLineWithPattern(Vec2 start, Vec2 end);
    void DrawMagicLine(Vec2 start, Vec2 end);
    void DrawPoint(int pixel);
    void PreparePattern(int num);

    // Fills.
    void FloodFillMaskOnlyWithThreshold(int x, int y);
    void FloodFillWithTreshold(int x, int y);
    void FloodFillPatternMaskOnlyWithThreshold(int x, int y);
    void FloodFillPatternWithTreshold(int x, int y);
    void DrawPatternPaintBucketCircle(int x, int y);
    static bool CompareThreshold(uint8_t a, uint8_t b);

    // Area lock.
    void CreateAreaLockMask(int x, int y);
    void LockAreaFillWithThresholdMaskOnly(int x, int y);

    // Stamps.
    void DrawSticker(int px, int py);
    void DrawSprayBrush(int px, int py);
    void ReadSprayModeTexture();
    void PrepareSticker();
    std::shared_ptr<Texture> ResizeTexture(const Texture& originalTexture, int targetX, int targetY);
    std::shared_ptr<Texture> RotateTexture(const Texture& originalTexture, float eulerAngles);
    std::shared_ptr<Texture> FlipTexture(const Texture& originalTexture, bool upSideDown);

    // Controls.
    void LoadSetting();
    void ApplyMusicIcon();
    void ShowPreviewColor(ByteColor color);
    void ShowPreviewPicture(const std::shared_ptr<Texture>& picture);

    // Saved pictures.
    void SaveImage(const std::string& key);
    std::optional<std::vector<uint8_t>> LoadImage(const std::string& key);

    // Autosave.
    // Takes in the canvas writes since the last look; true when the canvas holds unstored work.
    bool NoteCanvasWrites();
    // Stores the canvas now when it holds unstored work, a stroke in progress included.
    void SaveUnsaved();

    // History.
    int RedoIndex() const { return redoIndex; }
    void SetRedoIndex(int value);
    void RecordSnapshot();
    void DropUndoneSnapshots();
    bool RestoreSnapshot(int index);
    // Marks canvas pixels [x0, x1) x [y0, y1) as written: their rows for the next upload, their
    // tiles for the next snapshot. The area may reach past the canvas.
    void MarkAreaChanged(int x0, int y0, int x1, int y1);

    // Zoom and pan.
    bool TwoFingerGesture(); // true while two fingers hold the board (no stroke step then)
    // Zoom and camera position that put world point `world` under screen point `screen`.
    void ApplyZoom(float newZoom, Vec2 screen, Vec3 world);
    void ShowFitButton();
    void RememberStrokeStart();
    void TakeBackStroke();

    // Capture and share.
    Routine OnSavePictureClickListener();
};

} // namespace quillory
