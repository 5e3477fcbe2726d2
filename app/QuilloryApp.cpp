#include "app/QuilloryApp.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/DemoScript.h"
#include "app/DesktopKeptPictures.h"
#include "app/DesktopServices.h"
#include "app/DeviceServices.h"
#include "app/HeadlessHost.h"
#include "app/Options.h"
#include "app/PictureExport.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/StderrLog.h"
#include "app/WindowHost.h"
#include "backend/headless/HeadlessAudio.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "backend/sdl/SdlMixerAudio.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/services/PngFiles.h"
#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "engine/AssetCache.h"
#include "engine/PreferenceCache.h"
#include "scenes/SceneList.h"
#include "shell/ParentsGateOpener.h"

namespace quillory {

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kFileProblem = 1;

const char* Environment(const char* name) {
    return std::getenv(name);
}

bool IsSet(const char* name) {
    const char* value = Environment(name);
    return value != nullptr && value[0] != '\0';
}

std::string AssetFolder() {
    return IsSet("QUILLORY_ASSETS") ? Environment("QUILLORY_ASSETS") : QUILLORY_ASSET_DIR;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return file.bad() ? std::nullopt : std::optional(text.str());
}

bool MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

// What runs: the window, a script (in the window or headless) or the demo (headless).
struct Plan {
    std::unique_ptr<SdlWindow> window; // none: headless
    std::string scriptText;
    std::string scriptName;
    std::string outputFolder; // where relative script paths go
    bool scripted = false;
};

// Opens the window unless told not to; without a display, says so in one line and falls back.
RunOutcome ChooseDisplay(const Options& options, Plan& plan) {
    if (options.display == Display::Headless) {
        return {};
    }
    std::string why = "DISPLAY and WAYLAND_DISPLAY are unset";
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
        plan.window = std::make_unique<SdlWindow>(options.width, options.height, "Quillory");
        if (plan.window->Ready()) {
            return {};
        }
        why = plan.window->Error();
        plan.window.reset();
    }
    if (plan.scripted) {
        std::fprintf(stderr, "quillory: no display (%s); running %s headless\n", why.c_str(),
                     plan.scriptName.c_str());
        return {};
    }
    plan.outputFolder = options.dataFolder + "/demo";
    if (!MakeFolder(plan.outputFolder)) {
        return {kFileProblem, "quillory: cannot create the folder " + plan.outputFolder};
    }
    std::fprintf(stderr, "quillory: no display (%s); running the built-in demo headless, screenshots in %s\n",
                 why.c_str(), plan.outputFolder.c_str());
    plan.scripted = true;
    plan.scriptName = "demo";
    plan.scriptText = DemoScript(options.width, options.height);
    return {};
}

RunOutcome MakePlan(const Options& options, Plan& plan) {
    if (!MakeFolder(options.dataFolder)) {
        return {kFileProblem, "quillory: cannot create the data folder " + options.dataFolder};
    }
    if (options.script) {
        const auto text = ReadWholeFile(*options.script);
        if (!text) {
            return {kFileProblem, "quillory: cannot read the script " + *options.script};
        }
        plan.scripted = true;
        plan.scriptName = *options.script;
        plan.scriptText = *text;
    }
    return ChooseDisplay(options, plan);
}

// The window plays through the sound device; a headless run mixes into memory instead, so it needs
// no device and a script can write out what it would have sounded like.
struct SoundOutput {
    SoundOutput(const Plan& plan, Log& log) {
        if (plan.window != nullptr) {
            device = std::make_unique<SdlMixerAudio>(&log);
        } else {
            memory = std::make_unique<HeadlessAudio>();
        }
    }

    Audio& Service() { return device != nullptr ? static_cast<Audio&>(*device) : *memory; }
    ClipStore& Clips() { return device != nullptr ? static_cast<ClipStore&>(*device) : *memory; }

    std::unique_ptr<SdlMixerAudio> device;
    std::unique_ptr<HeadlessAudio> memory;
};

// Headless and scripted runs get every background completion on the frame after its job was posted,
// so two runs give the same bytes; a live window shows whatever has finished.
CompletionTiming CompletionsFor(const Plan& plan) {
    return plan.window == nullptr || plan.scripted ? CompletionTiming::NextFrame
                                                   : CompletionTiming::AsFinished;
}

// The services and the engine, in the order they must be torn down (the engine first).
struct AppSession {
    AppSession(const Options& options, const Plan& plan, Log& log)
        : preferences(std::make_unique<SqlitePreferenceFile>(options.dataFolder, compressor, &log)),
          sound(plan, log), assets(AssetFolder(), &log, &sound.Clips()), assetCache(assets),
          app(options.width, options.height, options.dataFolder, DefaultCacheFolder(Environment), log,
              plan.window ? UrlOpening::Launch : UrlOpening::LogOnly),
          devices(log), pictures(PicturesFolder(Environment, options.dataFolder)),
          engine({options.width, options.height, options.seed, CompletionsFor(plan)}) {
        engine.SetPreferences(&preferences);
        engine.SetAudio(&sound.Service());
        engine.SetAppServices(&app);
        engine.SetLog(&log);
        engine.SetAssets(&assetCache);
        engine.SetCompressor(&compressor);
        devices.PlugInto(engine);
        parents.Attach(engine.GetServices());
        engine.SetParentsCheck(&parents);
        pictures.Attach(engine.GetServices());
        engine.SetKeptPictures(&pictures);
        for (SceneEntry& scene : AllScenes()) {
            engine.RegisterScene(std::move(scene.name), std::move(scene.build));
        }
    }

    std::optional<std::string> MissingAsset() const { return assets.FirstFailure(); }

    ZstdCompressor compressor;
    PreferenceCache preferences;
    SoundOutput sound;
    SdlAssetLoader assets;
    AssetCache assetCache;
    DesktopServices app;
    DeviceServices devices;
    ParentsGateOpener parents;
    DesktopKeptPictures pictures;
    Engine engine;
};

RunOutcome RunScripted(AppSession& session, FrameHost& host, const Plan& plan, int height) {
    ScriptContext context{session.engine, host, height, plan.outputFolder};
    context.heard = session.sound.memory.get();
    const ParsedScript script = ParseScript(plan.scriptText, SessionCommands());
    return RunScript(context, script, plan.scriptName, [&session] { return session.MissingAsset(); });
}

RunOutcome RunFrames(AppSession& session, Plan& plan, const Options& options) {
    if (plan.window == nullptr) {
        HeadlessHost host(session.engine, session.app, session.sound.memory.get(), options.width,
                          options.height);
        if (!host.Ready()) {
            return {kFileProblem, "quillory: cannot draw offscreen: " + host.Error()};
        }
        return RunScripted(session, host, plan, options.height);
    }
    WindowHost host(session.engine, session.app, *plan.window);
    if (plan.scripted) {
        return RunScripted(session, host, plan, options.height);
    }
    while (host.RunLiveFrame() == FrameStatus::Running) {
        if (const auto missing = session.MissingAsset()) {
            return MissingAssetOutcome(*missing);
        }
    }
    return {};
}

// The outline pages straight from their files, for a run that starts nothing else.
std::shared_ptr<Texture> ReadPage(std::string_view path) {
    PngPicture picture;
    if (!ReadPng(AssetFolder() + "/" + std::string(path), picture)) {
        return nullptr;
    }
    return std::make_shared<Texture>(picture.width, picture.height, std::move(picture.rgba));
}

RunOutcome RunWithOptions(const Options& options) {
    StderrLog log;
    Plan plan;
    if (RunOutcome problem = MakePlan(options, plan); problem.exitStatus != 0) {
        return problem;
    }
    AppSession session(options, plan, log);
    session.engine.LoadSceneNow(0);
    if (const auto missing = session.MissingAsset()) {
        return MissingAssetOutcome(*missing);
    }
    RunOutcome outcome = RunFrames(session, plan, options);
    if (!session.preferences.Flush()) {
        log.Warning("the settings and pictures could not be saved");
    }
    return outcome;
}

} // namespace

int RunQuillory(std::span<const std::string_view> arguments) {
    const OptionsResult parsed = ParseOptions(arguments, Environment);
    if (!parsed.options) {
        std::fprintf(stderr, "quillory: %s\n%.*s", parsed.error.c_str(), static_cast<int>(UsageText().size()),
                     UsageText().data());
        return kBadCommandLine;
    }
    if (parsed.options->helpAsked) {
        std::fwrite(UsageText().data(), 1, UsageText().size(), stdout);
        return 0;
    }
    if (parsed.options->exportFolder) {
        const RunOutcome exported =
            ExportPictures(parsed.options->dataFolder, *parsed.options->exportFolder, ReadPage);
        std::fprintf(stderr, "%s\n", exported.message.c_str());
        return exported.exitStatus;
    }
    const RunOutcome outcome = RunWithOptions(*parsed.options);
    if (!outcome.message.empty()) {
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
    }
    SDL_Quit(); // after every window, renderer and surface is gone
    return outcome.exitStatus;
}

} // namespace quillory
