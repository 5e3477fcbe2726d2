#include "app/ScriptCommands.h"

#include <array>
#include <charconv>
#include <vector>

#include "app/Echo.h"
#include "app/Options.h"
#include "app/ScriptContext.h"
#include "backend/headless/WavFile.h"
#include "backend/services/PngFiles.h"
#include "board/ColoringBookManager.h"
#include "platform/Toolchain.h"
#include "scenes/Content.h"
#include "scenes/PaintScene.h"
#include "shell/ParentsGate.h"
#include "shell/ParentsGateOpener.h"

namespace quillory {

namespace {

using Args = std::span<const ScriptArg>;

constexpr int kLastPage = static_cast<int>(content::kPages.size()) - 1;
// Script positions, window pixels either way from the origin: far past any window (8192 pixels at
// most), near enough that a position is exact as a float and every pixel it gives fits an int.
constexpr int kFarthest = 1'000'000;

// "cannot write canvas: FILE: why": a writer's message starts with the path, which is echoed cut.
CommandResult CannotWrite(std::string_view what, const std::string& path, std::string_view message) {
    const std::string named = path + ": ";
    if (message.starts_with(named)) {
        message.remove_prefix(named.size());
    }
    return CommandResult::Failed("cannot write " + std::string(what) + ": " + Echo(path) + ": " +
                                 std::string(message));
}

CommandResult Wait(ScriptContext& context, Args args) {
    return context.RunFrames(args[0].integer);
}

CommandResult Press(ScriptContext& context, Vec2 at) {
    if (!context.pointer.Press(at)) {
        return CommandResult::Error("the pointer is already down; release it first");
    }
    return context.RunFrames(1);
}

CommandResult Release(ScriptContext& context) {
    if (!context.pointer.Release()) {
        return CommandResult::Error("the pointer is not down");
    }
    return context.RunFrames(1);
}

CommandResult Tap(ScriptContext& context, Vec2 at) {
    CommandResult result = Press(context, at);
    return result.kind == CommandResult::Kind::Continue ? Release(context) : result;
}

CommandResult PressAt(ScriptContext& context, Args args) {
    return Press(context, context.FromScript(args[0].number, args[1].number));
}

CommandResult Move(ScriptContext& context, Args args) {
    context.pointer.MoveTo(context.FromScript(args[0].number, args[1].number));
    return context.RunFrames(1);
}

CommandResult ReleaseHere(ScriptContext& context, Args) {
    return Release(context);
}

CommandResult TapAt(ScriptContext& context, Args args) {
    return Tap(context, context.FromScript(args[0].number, args[1].number));
}

CommandResult Drag(ScriptContext& context, Args args) {
    const Vec2 from = context.FromScript(args[0].number, args[1].number);
    const Vec2 to = context.FromScript(args[2].number, args[3].number);
    const int steps = args[4].integer;
    CommandResult result = Press(context, from);
    for (int step = 1; step <= steps && result.kind == CommandResult::Kind::Continue; ++step) {
        context.pointer.MoveTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
        result = context.RunFrames(1);
    }
    return result.kind == CommandResult::Kind::Continue ? Release(context) : result;
}

// Like a drag, but the last move and the release fall in one frame: the pointer lets go while it is
// still moving, so a scroll view keeps the speed it had.
CommandResult Fling(ScriptContext& context, Args args) {
    const Vec2 from = context.FromScript(args[0].number, args[1].number);
    const Vec2 to = context.FromScript(args[2].number, args[3].number);
    const int steps = args[4].integer;
    CommandResult result = Press(context, from);
    for (int step = 1; step < steps && result.kind == CommandResult::Kind::Continue; ++step) {
        context.pointer.MoveTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
        result = context.RunFrames(1);
    }
    if (result.kind != CommandResult::Kind::Continue) {
        return result;
    }
    context.pointer.MoveTo(to);
    return Release(context);
}

// Two fingers on a horizontal line through a centre, a distance apart: down together, then N
// evenly spaced moves of centre and distance to their ends, then up together. The primary pointer
// stays as it is.
struct TwoFingers {
    Vec2 fromCentre;
    float fromDistance = 0.0f;
    Vec2 toCentre;
    float toDistance = 0.0f;
    int steps = 0;
};

CommandResult Gesture(ScriptContext& context, const TwoFingers& gesture) {
    constexpr int64_t kLeft = 0;
    constexpr int64_t kRight = 1;
    const auto finger = [](Vec2 centre, float distance, float side) {
        return Vec2{centre.x + side * distance * 0.5f, centre.y};
    };
    context.touches.FingerDown(kLeft, finger(gesture.fromCentre, gesture.fromDistance, -1.0f));
    context.touches.FingerDown(kRight, finger(gesture.fromCentre, gesture.fromDistance, 1.0f));
    CommandResult result = context.RunFrames(1);
    Vec2 centre = gesture.fromCentre;
    float distance = gesture.fromDistance;
    for (int step = 1; step <= gesture.steps && result.kind == CommandResult::Kind::Continue; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(gesture.steps);
        centre = gesture.fromCentre + (gesture.toCentre - gesture.fromCentre) * t;
        distance = gesture.fromDistance + (gesture.toDistance - gesture.fromDistance) * t;
        context.touches.FingerMoved(kLeft, finger(centre, distance, -1.0f));
        context.touches.FingerMoved(kRight, finger(centre, distance, 1.0f));
        result = context.RunFrames(1);
    }
    // The fingers lift where they are, also when the session ended early, so none stays down.
    context.touches.FingerUp(kLeft, finger(centre, distance, -1.0f));
    context.touches.FingerUp(kRight, finger(centre, distance, 1.0f));
    return result.kind == CommandResult::Kind::Continue ? context.RunFrames(1) : result;
}

CommandResult Pinch(ScriptContext& context, Args args) {
    const Vec2 centre = context.FromScript(args[0].number, args[1].number);
    return Gesture(context, {centre, static_cast<float>(args[2].number), centre,
                             static_cast<float>(args[3].number), args[4].integer});
}

CommandResult Pan(ScriptContext& context, Args args) {
    constexpr float kPanFingerDistance = 120.0f; // screen pixels between the two fingers
    return Gesture(context,
                   {context.FromScript(args[0].number, args[1].number), kPanFingerDistance,
                    context.FromScript(args[2].number, args[3].number), kPanFingerDistance, args[4].integer});
}

// The first active UI object of that name, or none.
SceneObject* FindActive(const Services& services, const std::string& name) {
    SceneObject* target = nullptr;
    services.scenes->ForEachObject([&](SceneObject& object) {
        if (target == nullptr && object.Name() == name && object.ActiveInHierarchy() &&
            object.Get<UiRect>() != nullptr) {
            target = &object;
        }
    });
    return target;
}

CommandResult NoActiveObject(const std::string& name) {
    return CommandResult::Error("no active UI object named '" + Echo(name) + "'");
}

CommandResult Click(ScriptContext& context, Args args) {
    const Services& services = context.Platform();
    SceneObject* target = FindActive(services, args[0].text);
    if (target == nullptr) {
        return NoActiveObject(args[0].text);
    }
    return Tap(context, services.ui->ScreenRect(*target).Center());
}

// The shortest text that reads back as the same float: whole pixels print without a fraction.
std::string Number(float value) {
    std::array<char, 32> text{};
    const auto written = ToChars(text.data(), text.data() + text.size(), value);
    return {text.data(), written.ptr};
}

// The board's canvas is not a UI object, so its name is reserved: it is where the main camera
// shows the canvas.
constexpr std::string_view kCanvasName = "canvas";

CommandResult Locate(ScriptContext& context, Args args) {
    const Services& services = context.Platform();
    const std::string& name = args[0].text;
    RectF screen{};
    if (name == kCanvasName) {
        const auto* board = services.scenes->FindFirst<ColoringBookManager>();
        if (board == nullptr || board->mainCamera == nullptr) {
            return CommandResult::Error("no board in the active scene (open one with open-board)");
        }
        screen = board->mainCamera->Viewport();
    } else {
        SceneObject* target = FindActive(services, name);
        if (target == nullptr) {
            return NoActiveObject(name);
        }
        screen = services.ui->ScreenRect(*target);
    }
    const RectF shown = context.ToScript(screen);
    context.Print("locate " + Echo(name) + " " + Number(shown.x) + " " + Number(shown.y) + " " +
                  Number(shown.width) + " " + Number(shown.height));
    return CommandResult::Ok();
}

// The screen changes size as a window resize or a rotation would; the scenes lay themselves out
// again on the frame this runs.
CommandResult Resize(ScriptContext& context, Args args) {
    if (!context.host.Resize(args[0].integer, args[1].integer)) {
        return CommandResult::Failed("cannot change the screen's size to " + std::to_string(args[0].integer) +
                                     "x" + std::to_string(args[1].integer));
    }
    context.screenHeight = args[1].integer;
    return context.RunFrames(1);
}

// The app goes out of sight and comes back: the hidden notice, then one frame.
CommandResult Hide(ScriptContext& context, Args) {
    context.engine.Notify(AppNotice::Hidden);
    return context.RunFrames(1);
}

CommandResult OpenBoard(ScriptContext& context, Args args) {
    ColoringBookManager::ID = args[0].text;
    ColoringBookManager::maskTexIndex = args[1].integer;
    context.engine.LoadSceneNow(kPaintSceneName);
    if (context.Platform().scenes->ActiveSceneName() != kPaintSceneName) {
        return CommandResult::Failed("the app has no scene named " + std::string(kPaintSceneName));
    }
    return CommandResult::Ok();
}

CommandResult Screenshot(ScriptContext& context, Args args) {
    RenderTarget frame;
    if (!context.host.Drawer().ReadFrame(frame)) {
        return CommandResult::Error("no frame has been drawn yet (run one with 'wait 1')");
    }
    // The frame is opaque: its alpha says nothing, so the file keeps colour only.
    std::vector<uint8_t> rgb(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 3);
    for (size_t pixel = 0; pixel < rgb.size() / 3; ++pixel) {
        std::copy_n(frame.bytes.begin() + static_cast<ptrdiff_t>(pixel * 4), 3,
                    rgb.begin() + static_cast<ptrdiff_t>(pixel * 3));
    }
    const std::string path = context.OutputPath(args[0].text);
    const PngResult written = WritePng(path, rgb, frame.width, frame.height, PngChannels::Rgb);
    return written ? CommandResult::Ok() : CannotWrite("screenshot", path, written.message);
}

CommandResult Canvas(ScriptContext& context, Args args) {
    const auto* board = context.Platform().scenes->FindFirst<ColoringBookManager>();
    if (board == nullptr) {
        return CommandResult::Error("no board in the active scene (open one with open-board)");
    }
    const std::string path = context.OutputPath(args[0].text);
    const PngResult written =
        WritePng(path, board->Canvas(), board->CanvasWidth(), board->CanvasHeight(), PngChannels::Rgba);
    return written ? CommandResult::Ok() : CannotWrite("canvas", path, written.message);
}

// What the run has played since it began or since the last sound line; a window run plays to the
// device, so there is nothing to write.
CommandResult Sound(ScriptContext& context, Args args) {
    if (context.heard == nullptr) {
        return CommandResult::Error("sound is recorded in headless runs only (this one plays to the device)");
    }
    const bool written = WriteWav(context.OutputPath(args[0].text), context.heard->Heard(),
                                  HeadlessAudio::kRate, static_cast<int>(SoundMixer::kOutputChannels));
    context.heard->ForgetHeard();
    return written ? CommandResult::Ok() : CommandResult::Failed("cannot write sound: " + Echo(args[0].text));
}

// Taps the right answer of the parents' check on the screen, as a grown-up would.
CommandResult PassGate(ScriptContext& context, Args) {
    const Services& services = context.Platform();
    const ParentsGate* gate = ParentsGateOpener::OpenGate(*services.scenes);
    if (gate == nullptr) {
        return CommandResult::Error("no parents' check is open");
    }
    const SceneObject* answer =
        services.scenes->FindObject("GateAnswer" + std::to_string(gate->RightAnswer()));
    if (answer == nullptr) {
        return CommandResult::Error("the parents' check has no answer buttons");
    }
    return Tap(context, services.ui->ScreenRect(*answer).Center());
}

constexpr ArgRule Position(std::string_view name) {
    return {ArgKind::Number, name, -kFarthest, kFarthest};
}

constexpr ArgRule Distance(std::string_view name) {
    return {ArgKind::Number, name, 0, kFarthest};
}

constexpr ArgRule kX = Position("X");
constexpr ArgRule kY = Position("Y");
const ArgRule kFile{ArgKind::Rest, "FILE"};
const std::vector<ArgRule> kStroke{
    Position("X1"), Position("Y1"), Position("X2"), Position("Y2"), {ArgKind::Integer, "N", 1}};

const std::vector<ScriptCommand> kCommands = {
    {"wait", {{ArgKind::Integer, "N", 0}}, Wait},
    {"press", {kX, kY}, PressAt},
    {"move", {kX, kY}, Move},
    {"release", {}, ReleaseHere},
    {"tap", {kX, kY}, TapAt},
    {"drag", kStroke, Drag},
    {"fling", kStroke, Fling},
    {"pinch",
     {Position("CX"), Position("CY"), Distance("D1"), Distance("D2"), {ArgKind::Integer, "N", 1}},
     Pinch},
    {"pan", kStroke, Pan},
    {"click", {{ArgKind::Rest, "NAME"}}, Click},
    {"locate", {{ArgKind::Rest, "NAME"}}, Locate},
    {"resize",
     {{ArgKind::Integer, "W", kMinSide, kMaxSide}, {ArgKind::Integer, "H", kMinSide, kMaxSide}},
     Resize},
    {"open-board", {{ArgKind::Word, "KEY"}, {ArgKind::Integer, "INDEX", -1, kLastPage}}, OpenBoard},
    {"screenshot", {kFile}, Screenshot},
    {"canvas", {kFile}, Canvas},
    {"sound", {kFile}, Sound},
    {"pass-gate", {}, PassGate},
    {"hide", {}, Hide},
};

} // namespace

std::span<const ScriptCommand> SessionCommands() {
    return kCommands;
}

} // namespace quillory
