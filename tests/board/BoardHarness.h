// Runs a real board through the engine with a scripted pointer. The screen has the canvas's size,
// so a screen pixel is a canvas pixel; positions are screen pixels with the origin at the bottom
// left, as the engine reads them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/services/ZstdCompressor.h"
#include "board/ColoringBookManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "shell/MusicController.h"
#include "tests/board/ColoringBookManagerProbe.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {

class NullDrawer : public FrameDrawer {
public:
    void Draw(DrawList& frame) override { (void)frame; }
    bool ReadFrame(RenderTarget& target) override {
        (void)target;
        return false;
    }
    void Present() override {}
};

class RecordingLog : public Log {
public:
    void Write(LogLevel level, std::string_view message) override {
        lines.push_back((level == LogLevel::Error ? "error: " : "") + std::string(message));
    }
    std::vector<std::string> lines;
};

// The harness's preference store: the real cache, with every string set counted per key (a
// picture saved again, even unchanged, is a set).
class CountingStore : public PreferenceStore {
public:
    explicit CountingStore(PreferenceStore& inner) : inner_(inner) {}

    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return inner_.GetInt(key, fallback); }
    void SetInt(std::string_view key, int value) override { inner_.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return inner_.GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string value) override {
        ++stringSets[std::string(key)];
        inner_.SetString(key, std::move(value));
    }
    bool Flush() override { return inner_.Flush(); }
    bool Keeping() const override { return inner_.Keeping(); }

    int SetsOf(const std::string& key) const {
        const auto found = stringSets.find(key);
        return found == stringSets.end() ? 0 : found->second;
    }

private:
    PreferenceStore& inner_;
    std::map<std::string, int> stringSets;
};

// A picture from rows of characters, top row first: '#' opaque black, '.' transparent.
std::shared_ptr<Texture> OutlineFromRows(const std::vector<std::string>& rows);

struct BoardOptions {
    std::shared_ptr<Texture> outline; // nullptr: a blank sheet of 1024 x 576
    bool mainTexInput = true;         // whether the scene material has "_MainTex"
    size_t historyBudget = SnapshotHistory::kDefaultBudgetBytes;
    StoredPreferences* stored = nullptr; // storage shared across runs; nullptr: the harness's own
    std::string pictureKey = "test";
    int screenWidth = 0; // 0: the canvas's size, so a screen pixel is a canvas pixel
    int screenHeight = 0;
    double frameSeconds = 1.0 / 60.0;
    // Start in a menu whose one button, as large as the screen, opens the board when clicked; the
    // board exists only once a test has opened it (OpenBoardNow, or a tap on that button).
    bool startInMenu = false;

    static BoardOptions Outline(std::shared_ptr<Texture> picture) {
        BoardOptions options;
        options.outline = std::move(picture);
        return options;
    }
    static BoardOptions FrameSeconds(double seconds) {
        BoardOptions options;
        options.frameSeconds = seconds;
        return options;
    }
    static BoardOptions HistoryBudget(size_t bytes) {
        BoardOptions options;
        options.historyBudget = bytes;
        return options;
    }
    static BoardOptions InMenu() {
        BoardOptions options;
        options.startInMenu = true;
        return options;
    }
    static BoardOptions WithoutMainTex() {
        BoardOptions options;
        options.mainTexInput = false;
        return options;
    }
};

class BoardHarness {
public:
    // Builds the board scene and runs one idle frame, so the board has started (in a menu, see
    // BoardOptions::startInMenu: builds the menu and runs nothing).
    explicit BoardHarness(BoardOptions options = {});
    ~BoardHarness();
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;
    BoardHarness(BoardHarness&&) = delete;
    BoardHarness& operator=(BoardHarness&&) = delete;

    ColoringBookManager& Board() { return *board_; }
    const ColoringBookManager& Board() const { return *board_; }
    Engine& GetEngine() { return engine_; }
    RecordingLog& GetLog() { return log_; }
    UiButton& UndoButton() { return *undo_; }
    UiButton& RedoButton() { return *redo_; }
    // A button at the screen's top-left corner, 40 x 40 pixels.
    UiButton& UiBlocker() { return *blocker_; }
    UiButton& BucketButton() { return *bucket_; }
    UiButton& MusicButton() { return *music_; }
    UiImage& Preview() { return *preview_; }
    std::vector<UiButton*>& SizeButtons() { return sizeButtons_; }
    RecordingAudio& GetAudio() { return audio_; }
    PreferenceStore& Preferences() { return counting_; }
    // How many times the board set the picture under this key (saved it).
    int SavesOf(const std::string& key) const { return counting_.SetsOf(key); }
    StoredPreferences& Stored() { return *stored_; }
    Camera& MainCamera() { return *camera_; }

    void Press(float x, float y) { Frame({true, true, false, {x, y}}); }
    void Move(float x, float y) { Frame({false, true, false, {x, y}}); }
    // A held frame whose pointer passed `path` (screen pixels, oldest first) on its way to (x, y).
    void MoveThrough(std::vector<Vec2> path, float x, float y) {
        Frame({false, true, false, {x, y}, std::move(path)});
    }
    void Release() { Frame({false, false, true, last_.position}); }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame({false, false, false, last_.position});
        }
    }
    void Tap(float x, float y) {
        Press(x, y);
        Release();
    }
    void Stroke(float x0, float y0, float x1, float y1, int steps);
    // A frame with this pointer sample and these fingers.
    void FrameWith(const PointerState& pointer, std::vector<TouchPoint> touches);
    // Two fingers on a horizontal line through a centre, a distance apart: down together, `steps`
    // even moves of centre and distance, up together; the primary pointer stays up.
    void TwoFingers(Vec2 fromCentre, float fromDistance, Vec2 toCentre, float toDistance, int steps);
    void Pinch(Vec2 centre, float fromDistance, float toDistance, int steps) {
        TwoFingers(centre, fromDistance, centre, toDistance, steps);
    }
    // Loads the board between two frames, whatever the pointer is doing.
    void OpenBoardNow();
    bool BoardOpen() const { return board_ != nullptr; }

    std::vector<uint8_t> Canvas() const { return {board_->Canvas().begin(), board_->Canvas().end()}; }
    // RGBA of canvas pixel (x, y), row 0 at the bottom.
    ByteColor Pixel(int x, int y) const;
    // How many canvas pixels have exactly this colour.
    int Count(ByteColor color) const;

private:
    void Frame(const PointerState& pointer);

    void BuildScene(SceneControl& scenes, const EngineConfig& config);
    void BuildButtons(SceneControl& scenes, SceneObject& root, const EngineConfig& config);
    void BuildMenu(SceneControl& scenes, const EngineConfig& config);

    BoardOptions options_;
    ZstdCompressor compressor_;
    RecordingLog log_;
    StoredPreferences ownStored_;
    StoredPreferences* stored_;
    std::unique_ptr<PreferenceCache> preferences_;
    CountingStore counting_{*preferences_};
    RecordingAudio audio_;
    NullDrawer drawer_;
    Engine engine_;
    PointerState last_{};
    ColoringBookManager* board_ = nullptr;
    UiButton* undo_ = nullptr;
    UiButton* redo_ = nullptr;
    UiButton* blocker_ = nullptr;
    UiButton* bucket_ = nullptr;
    UiButton* music_ = nullptr;
    UiImage* preview_ = nullptr;
    Camera* camera_ = nullptr;
    std::vector<UiButton*> sizeButtons_;
};

} // namespace quillory::testing
