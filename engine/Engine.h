// Quillory's engine: owns the scenes and their objects, runs the frame loop in the fixed order
// below, and provides the platform services that have no device behind them. A backend feeds it
// pointer samples and a FrameDrawer; the app registers scenes and plugs in device services.
//
// One frame (RunFrame):
//   1. the pointer sample becomes this frame's input;
//   2. the event system handles the UI (scroll-view drags and glides, clicks);
//   3. OnStart for components not started yet, then every OnFrame;
//   4. completions of background work are delivered; then routines waiting for the next frame or
//      for seconds of game time resume;
//   5. every OnLateFrame;
//   6. the frame is drawn: camera background, mesh renderers by sorting order, UI in hierarchy order;
//   7. routines waiting for the end of the frame resume;
//   8. the frame is presented; destroyed objects are freed; a scene load asked for happens now.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "DrawList.h"
#include "FrameDrawer.h"
#include "WorkerPool.h"
#include "platform/Services.h"

namespace quillory {

struct EngineConfig {
    int width = 1280; // screen size in pixels
    int height = 720;
    uint64_t seed = 1; // random source seed
    // Background work: when completions arrive, and how many worker threads (0: the default).
    CompletionTiming completions = CompletionTiming::AsFinished;
    int workerThreads = 0;
    // Set where there are no threads (a browser page): jobs run on the main thread, in this budget.
    std::optional<InlineWork> inlineWork = std::nullopt;
};

// Builds the objects of one scene. Runs with that scene active; components are created after it.
using SceneBuilder = std::function<void(SceneControl& scenes, const Services& services)>;

class Engine {
public:
    explicit Engine(EngineConfig config);
    // Destroys every object, so components get OnDestroy: the device services must outlive it.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    Engine(Engine&&) = delete;
    Engine& operator=(Engine&&) = delete;

    // Scenes get build indices in registration order, from 0.
    void RegisterScene(std::string name, SceneBuilder builder);

    // Device services that the engine does not provide itself. Not owned.
    void SetAudio(Audio* audio);
    void SetPreferences(PreferenceStore* preferences);
    void SetAppServices(AppServices* app);
    void SetLog(Log* log);
    void SetAssets(AssetLoader* assets);
    void SetCompressor(Compressor* compressor);
    void SetPermissions(PermissionService* permissions);
    void SetGallery(GalleryService* gallery);
    void SetShareSheet(ShareSheet* share);
    void SetJpegEncoder(JpegEncoder* jpeg);
    void SetFileSystem(FileSystem* files);
    void SetCalendar(Calendar* calendar);
    void SetAdNetwork(AdNetwork* ads);
    void SetParentsCheck(ParentsCheck* parents);
    void SetKeptPictures(KeptPictures* pictures);

    const Services& GetServices() const;

    // Loads a scene at once (outside a frame), e.g. the first one.
    void LoadSceneNow(std::string_view name);
    void LoadSceneNow(int buildIndex);

    // Tells every component at once (between frames) that the app is hidden or quitting.
    void Notify(AppNotice notice);

    // Runs one frame with the given pointer sample, touches and game-time step (seconds).
    void RunFrame(const PointerState& pointer, double deltaSeconds, FrameDrawer& drawer);
    void RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches, double deltaSeconds,
                  FrameDrawer& drawer);
    // A new screen size in pixels (a resize, a rotation, another display): cameras, the UI's
    // screen and frame reads follow from the next frame on; the scenes lay themselves out again.
    void Resize(int width, int height);

    // The draw list of the last frame (for tests).
    const DrawList& LastDrawList() const;
    uint64_t FrameCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quillory
