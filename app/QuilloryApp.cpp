#include "app/QuilloryApp.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/AssetFolder.h"
#include "app/DemoScript.h"
#include "app/DesktopKeptPictures.h"
#include "app/DesktopServices.h"
#include "app/DeviceServices.h"
#include "app/Echo.h"
#include "app/HeadlessHost.h"
#include "app/Options.h"
#include "app/PictureExport.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/StderrLog.h"
#include "app/Version.h"
#include "app/WindowHost.h"
#include "backend/headless/HeadlessAudio.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "backend/sdl/SdlMixerAudio.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/services/PngFiles.h"
#include "backend/services/PrivateFolder.h"
#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "engine/AssetCache.h"
#include "engine/PreferenceCache.h"
#include "pixels/PictureRecord.h"
#include "scenes/SceneList.h"
#include "scenes/StorageWarningObject.h"
#include "shell/ParentsGateOpener.h"

namespace quillory {

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kFileProblem = 1;
constexpr int kPicturesNotKept = 3;

const char* Environment(const char* name) {
    return std::getenv(name);
}

bool IsSet(const char* name) {
    const char* value = Environment(name);
    return value != nullptr && value[0] != '\0';
}

// The script, parsed as it is read, so the file is never held whole; a script that cannot be
// opened or read is one line and status 1 (a folder would read as an empty script otherwise).
RunOutcome ReadScript(const std::string& path, ParsedScript& script) {
    const std::string cannot = "quillory: cannot read the script " + Echo(path) + ": ";
    auto reason = [] { return std::string(errno != 0 ? std::strerror(errno) : "reading it failed"); };
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return {kFileProblem, cannot + std::strerror(EISDIR)};
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {kFileProblem, cannot + reason()};
    }
    script = ParseScript(file, SessionCommands());
    if (file.bad()) {
        return {kFileProblem, cannot + reason()};
    }
    return {};
}

// What runs: the window, a script (in the window or headless) or the demo (headless).
struct Plan {
    std::unique_ptr<SdlWindow> window; // none: headless
    ParsedScript script;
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
                     Echo(plan.scriptName).c_str());
        return {};
    }
    plan.outputFolder = options.dataFolder + "/demo";
    if (!MakePrivateFolder(plan.outputFolder)) {
        return {kFileProblem, "quillory: cannot create the folder " + Echo(plan.outputFolder)};
    }
    std::fprintf(stderr, "quillory: no display (%s); running the built-in demo headless, screenshots in %s\n",
                 why.c_str(), Echo(plan.outputFolder).c_str());
    plan.scripted = true;
    plan.scriptName = "demo";
    plan.script = ParseScript(DemoScript(options.width, options.height), SessionCommands());
    return {};
}

RunOutcome MakePlan(const Options& options, Plan& plan) {
    if (!MakePrivateFolder(options.dataFolder)) {
        return {kFileProblem, "quillory: cannot create the data folder " + Echo(options.dataFolder)};
    }
    if (options.script) {
        if (RunOutcome problem = ReadScript(*options.script, plan.script); problem.exitStatus != 0) {
            return problem;
        }
        plan.scripted = true;
        plan.scriptName = *options.script;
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
    AppSession(const Options& options, const Plan& plan, const std::string& assetFolder, Log& log)
        : preferences(std::make_unique<SqlitePreferenceFile>(options.dataFolder, compressor, &log)),
          sound(plan, log), assets(assetFolder, &log, &sound.Clips()), assetCache(assets),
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
    return RunScript(context, plan.script, plan.scriptName, [&session] { return session.MissingAsset(); });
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

// The run's last flush. Pictures it leaves unstored are named on one line; a scripted run then
// exits 3 (unless it failed already), so whoever ran it knows the work is not on the disk.
RunOutcome AfterLastFlush(PreferenceCache& preferences, const Plan& plan, const Options& options,
                          RunOutcome outcome, Log& log) {
    preferences.Flush();
    // Every setting is an integer entry; the string entries are the pictures and their thumbnails.
    std::vector<std::string> pictures = preferences.PendingKeys(PreferenceKind::String);
    std::erase_if(pictures, [](const std::string& key) { return IsThumbnailKey(key); });
    if (pictures.empty()) {
        if (preferences.PendingChanges() > 0) {
            log.Warning("the settings could not be saved");
        }
        return outcome;
    }
    std::string line =
        "quillory: " + std::to_string(pictures.size()) + (pictures.size() == 1 ? " picture" : " pictures") +
        " could not be stored in " +
        (std::filesystem::path(options.dataFolder) / SqlitePreferenceFile::kFileName).string() + ":";
    for (const std::string& key : pictures) {
        line += " " + key;
    }
    if (!plan.scripted) {
        log.Warning(line);
        return outcome;
    }
    if (outcome.exitStatus != 0) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return outcome;
    }
    return {kPicturesNotKept, line};
}

// The outline pages straight from their files in the asset folder, for a run that starts nothing
// else.
std::shared_ptr<Texture> ReadPage(const std::string& assetFolder, std::string_view path) {
    PngPicture picture;
    if (!ReadPng(assetFolder + "/" + std::string(path), picture)) {
        return nullptr;
    }
    return std::make_shared<Texture>(picture.width, picture.height, std::move(picture.rgba));
}

RunOutcome RunWithOptions(const Options& options) {
    const AssetFolderResult assetFolder = FindAssetFolder(ProgramAssetPlaces(Environment));
    if (!assetFolder.folder) {
        return {kFileProblem, assetFolder.error};
    }
    StderrLog log;
    Plan plan;
    if (RunOutcome problem = MakePlan(options, plan); problem.exitStatus != 0) {
        return problem;
    }
    AppSession session(options, plan, *assetFolder.folder, log);
    session.engine.LoadSceneNow(0);
    BuildStorageWarning(*session.engine.GetServices().scenes, session.engine.GetServices());
    if (const auto missing = session.MissingAsset()) {
        return MissingAssetOutcome(*missing);
    }
    RunOutcome outcome = RunFrames(session, plan, options);
    // However the run ended, the scenes store what must not be lost before the last flush.
    session.engine.Notify(AppNotice::Quitting);
    return AfterLastFlush(session.preferences, plan, options, std::move(outcome), log);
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
    if (parsed.options->versionAsked) {
        std::printf("%s\n", VersionLine().c_str());
        return 0;
    }
    if (parsed.options->exportFolder) {
        const AssetFolderResult assetFolder = FindAssetFolder(ProgramAssetPlaces(Environment));
        if (!assetFolder.folder) {
            std::fprintf(stderr, "%s\n", assetFolder.error.c_str());
            return kFileProblem;
        }
        const RunOutcome exported =
            ExportPictures(parsed.options->dataFolder, *parsed.options->exportFolder,
                           [&](std::string_view path) { return ReadPage(*assetFolder.folder, path); });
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
