/*
 * Puts the services together behind Engine, whose public methods pass straight on to one Impl. The
 * scene tree reports added, switched, destroyed and freed objects to Impl, which hands them to the
 * lifecycle, the routines and the UI events. Scene changes, immediate or requested, end in Load,
 * and both public RunFrame overloads end in the one frame loop. Components and scene builders
 * reach the services through a single Services table filled in here.
 */
#include "engine/Engine.h"

#include "engine/CpuGraphics.h"
#include "engine/DrawListBuilder.h"
#include "engine/GameClock.h"
#include "engine/Lifecycle.h"
#include "engine/MeshPhysics.h"
#include "engine/PointerInput.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneWorld.h"
#include "engine/SeededRandom.h"
#include "engine/UiEvents.h"
#include "engine/UiSystem.h"
#include "engine/WorkerPool.h"

namespace quillory {

// The hub: owns the services and routes the scene tree's events to them.
struct Engine::Impl : ObjectEvents {
    // The world takes a reference to the services table while its pointers are still unset; the
    // body fills them once every member exists.
    explicit Impl(EngineConfig engineConfig)
        : config(engineConfig), random(config.seed), world(services), scenes(world, services),
          routines(clock), lifecycle(world), graphics(config.width, config.height), physics(world),
          ui(world, config.width, config.height), events(world, ui, clock), drawing(world, ui) {
        services.scenes = &scenes;
        services.routines = &routines;
        services.graphics = &graphics;
        services.physics = &physics;
        services.input = &input;
        services.ui = &ui;
        services.clock = &clock;
        services.random = &random;
        services.work = &work;
        // Comes last, since the handlers below use the lifecycle, the routines and the UI events.
        world.SetEvents(this);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    Impl(Impl&&) = delete;
    Impl& operator=(Impl&&) = delete;
    // The work is done in the body because members are destroyed only after it, so OnDestroy hooks
    // still find the services. Objects that outlast the scene's own are destroyed by the loop.
    ~Impl() override {
        // Components still get their OnDestroy when the engine goes away.
        world.DestroySceneObjects();
        for (EngineObject* object : world.LiveObjects()) {
            object->Destroy();
        }
        world.FreeDestroyed();
    }

    // The camera gets its pixel size before the lifecycle hears of it, so a hook run from there
    // can already rely on the size.
    void ComponentAdded(EngineObject& object, int slot) override {
        SizeCamera(*object.Slot(slot).component);
        lifecycle.ComponentAdded(object, slot);
    }
    // Going inactive also stops the routines of each follower; going active again does not restart
    // them here.
    void ActivityChanged(EngineObject& root, Activity now) override {
        for (EngineObject* object : SceneWorld::FollowersOf(root)) {
            if (now == Activity::Active) {
                lifecycle.Enable(*object);
            } else {
                lifecycle.Disable(*object);
                routines.StopRoutinesOf(*object);
            }
        }
    }
    // Routines and UI events let go of the object as soon as it is destroyed, while its OnDestroy
    // hooks wait until it is freed.
    void Destroyed(EngineObject& object) override {
        routines.StopAllOf(object);
        events.Forget(object);
    }
    void Freeing(EngineObject& object) override { lifecycle.RunDestroyHooks(object); }

    void SizeCamera(Component& component) const {
        if (auto* camera = dynamic_cast<Camera*>(&component)) {
            camera->pixelWidth = config.width;
            camera->pixelHeight = config.height;
        }
    }
    void SizeCameras() const {
        for (EngineObject* object : world.LiveObjects()) {
            for (int i = 0; i < object->SlotCount(); ++i) {
                SizeCamera(*object->Slot(i).component);
            }
        }
    }

    // The old scene's objects are destroyed and freed before the new index becomes active, so the
    // two scenes' objects do not mix. The builder runs between the begin and end calls of the
    // lifecycle, and cameras are sized before the end call, so creation hooks see the right size.
    void Load(int buildIndex) {
        world.DestroySceneObjects();
        world.FreeDestroyed();
        scenes.SetActive(buildIndex);
        lifecycle.BeginSceneBuild();
        // A copy: the builder may register scenes (and so move the one it runs from).
        const SceneBuilder builder = scenes.Builder(buildIndex);
        builder(scenes, services);
        SizeCameras();
        lifecycle.EndSceneBuild();
    }
    // Takes one request per call. A request made while that scene loads waits for the next call.
    void LoadRequested() {
        if (const auto request = scenes.TakeRequest()) {
            Load(*request);
        }
    }

    void RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches, double deltaSeconds,
                  FrameDrawer& drawer);

    // Members are constructed in the order declared here, not in that of the initialiser list. The
    // configuration must stay first because later ones read the seed, the screen size and the
    // worker settings from it.
    EngineConfig config;
    Services services;
    GameClock clock;
    SeededRandom random;
    PointerInput input;
    SceneWorld world;
    SceneRegistry scenes;
    RoutineScheduler routines;
    Lifecycle lifecycle;
    CpuGraphics graphics;
    MeshPhysics physics;
    UiSystem ui;
    UiEvents events;
    DrawListBuilder drawing;
    DrawList lastDrawList;
    // Raised before it is handed out, so the first frame is number 1.
    uint64_t frameCount = 0;
    // Declared last: its workers are joined and its undelivered completions dropped before the
    // other services go.
    WorkerPool work = config.inlineWork ? WorkerPool(*config.inlineWork, config.completions)
                                        : WorkerPool(config.workerThreads, config.completions);
};

// The configuration is changed first because SizeCameras reads the size from it, as the next draw
// list does.
void Engine::Resize(int width, int height) {
    impl_->config.width = width;
    impl_->config.height = height;
    impl_->graphics.SetScreenSize(width, height);
    impl_->ui.SetScreenSize(width, height);
    impl_->SizeCameras();
}

void Engine::Impl::RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches,
                            double deltaSeconds, FrameDrawer& drawer) {
    LoadRequested(); // a load asked for between frames
    ++frameCount;
    routines.BeginFrame(frameCount);
    work.BeginFrame(frameCount);
    // Must precede the input, which is stamped with the new time: with steps of 0.5, the third
    // frame's input carries 1.5.
    clock.Advance(deltaSeconds);
    SizeCameras();
    // The drawer is borrowed for this call only; frame reads go to it until the reset at the end.
    graphics.SetFrameSource(&drawer);

    // Steps 1 to 5: input, the UI (laid out first), the per-frame calls, resumed routines, the late calls.
    input.Set(pointer, touches, clock.SinceStart());
    // Pointer handling needs current rectangles, so layouts are arranged before it.
    ui.ArrangeLayouts();
    events.Handle(pointer);
    lifecycle.RunStartAndFrame();
    // Completions come before the routines, so a routine resumed in this frame can already use a
    // finished job's result.
    work.DeliverCompletions();
    routines.ResumeFrameWaits();
    lifecycle.RunLateFrame();
    // Steps 6 to 8: draw, end-of-frame routines, present, then frees and a scene load.
    ui.ArrangeLayouts();
    // The layouts have just been arranged a second time, so what hooks and routines moved or added
    // since the input step is drawn in place.
    drawing.Build(config.width, config.height, lastDrawList);
    drawer.Draw(lastDrawList);
    // The frame is drawn but not yet shown, so these routines can read its pixels. What they
    // change in the scene appears in the next frame.
    routines.ResumeEndOfFrame();
    drawer.Present();
    // Freeing and loading wait until no hook or routine of this frame is left to run, so none
    // loses its objects midway.
    world.FreeDestroyed();
    LoadRequested();

    graphics.SetFrameSource(nullptr);
}

Engine::Engine(EngineConfig config) : impl_(std::make_unique<Impl>(config)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
Engine::~Engine() = default;

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    impl_->scenes.Register(std::move(name), std::move(builder));
}

// Like the setters below, writes into the shared table without a check, so null is stored as it
// is.
void Engine::SetAudio(Audio* audio) {
    impl_->services.audio = audio;
}
void Engine::SetPreferences(PreferenceStore* preferences) {
    impl_->services.preferences = preferences;
}
void Engine::SetAppServices(AppServices* app) {
    impl_->services.app = app;
}
void Engine::SetLog(Log* log) {
    impl_->services.log = log;
}
void Engine::SetAssets(AssetLoader* assets) {
    impl_->services.assets = assets;
}
void Engine::SetCompressor(Compressor* compressor) {
    impl_->services.compressor = compressor;
}
void Engine::SetPermissions(PermissionService* permissions) {
    impl_->services.permissions = permissions;
}
void Engine::SetGallery(GalleryService* gallery) {
    impl_->services.gallery = gallery;
}
void Engine::SetShareSheet(ShareSheet* share) {
    impl_->services.share = share;
}
void Engine::SetJpegEncoder(JpegEncoder* jpeg) {
    impl_->services.jpeg = jpeg;
}
void Engine::SetFileSystem(FileSystem* files) {
    impl_->services.files = files;
}
void Engine::SetCalendar(Calendar* calendar) {
    impl_->services.calendar = calendar;
}
void Engine::SetAdNetwork(AdNetwork* ads) {
    impl_->services.ads = ads;
}
void Engine::SetParentsCheck(ParentsCheck* parents) {
    impl_->services.parents = parents;
}
void Engine::SetKeptPictures(KeptPictures* pictures) {
    impl_->services.pictures = pictures;
}

const Services& Engine::GetServices() const {
    return impl_->services;
}

// An unknown name changes nothing: it is resolved before Load destroys the current scene.
void Engine::LoadSceneNow(std::string_view name) {
    if (const auto index = impl_->scenes.Resolve(name)) {
        impl_->Load(*index);
    }
}

void Engine::LoadSceneNow(int buildIndex) {
    if (const auto index = impl_->scenes.Resolve(buildIndex)) {
        impl_->Load(*index);
    }
}

void Engine::Notify(AppNotice notice) {
    impl_->lifecycle.Notify(notice);
}

void Engine::RunFrame(const PointerState& pointer, double deltaSeconds, FrameDrawer& drawer) {
    impl_->RunFrame(pointer, {}, deltaSeconds, drawer);
}

void Engine::RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches, double deltaSeconds,
                      FrameDrawer& drawer) {
    impl_->RunFrame(pointer, touches, deltaSeconds, drawer);
}

// Refers to the list that the next frame rebuilds, so copy it to keep it longer.
const DrawList& Engine::LastDrawList() const {
    return impl_->lastDrawList;
}
uint64_t Engine::FrameCount() const {
    return impl_->frameCount;
}

} // namespace quillory
