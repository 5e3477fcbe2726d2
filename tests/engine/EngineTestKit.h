// Shared pieces of the engine tests: a journal that hooks, routines and the drawer write to, a
// component that records its hooks, a recording frame drawer and log, and pointer samples.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace quillory::enginetest {

inline constexpr double kStep = 1.0 / 60.0;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
};

// Records every hook as "<label>.<hook>"; `onFrame` and friends add behaviour to a hook.
class ProbeComponent : public Component {
public:
    ProbeComponent(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void OnCreate() override { Note("create", onCreate); }
    void OnEnable() override { Note("enable", onEnable); }
    void OnStart() override { Note("start", onStart); }
    void OnFrame() override { Note("frame", onFrame); }
    void OnLateFrame() override { Note("late", onLateFrame); }
    void OnDestroy() override { Note("destroy", nullptr); }
    void OnNamedCall(std::string_view name) override { journal_.Add(label_ + ".call " + std::string(name)); }
    void OnAppNotice(AppNotice notice) override {
        journal_.Add(label_ + (notice == AppNotice::Hidden ? ".hidden" : ".quitting"));
    }

    std::function<void()> onCreate;
    std::function<void()> onEnable;
    std::function<void()> onStart;
    std::function<void()> onFrame;
    std::function<void()> onLateFrame;

private:
    void Note(const char* hook, const std::function<void()>& extra) {
        journal_.Add(label_ + "." + hook);
        if (extra) {
            extra();
        }
    }

    Journal& journal_;
    std::string label_;
};

// Writes "draw" and "present"; ReadFrame hands out `frame` once one is set.
class RecordingDrawer : public FrameDrawer {
public:
    explicit RecordingDrawer(Journal* journal = nullptr) : journal_(journal) {}

    void Draw(DrawList& list) override {
        lists.push_back(list);
        if (journal_ != nullptr) {
            journal_->Add("draw");
        }
    }
    bool ReadFrame(RenderTarget& target) override {
        if (frame.width == 0) {
            return false;
        }
        target = frame;
        return true;
    }
    void Present() override {
        if (journal_ != nullptr) {
            journal_->Add("present");
        }
    }

    std::vector<DrawList> lists;
    RenderTarget frame;

private:
    Journal* journal_;
};

class RecordingLog : public Log {
public:
    void Write(LogLevel level, std::string_view message) override {
        entries.emplace_back(level, std::string(message));
    }
    std::vector<std::pair<LogLevel, std::string>> entries;
};

inline PointerState Idle() {
    return {};
}
inline PointerState Press(Vec2 at) {
    return {true, true, false, at};
}
inline PointerState Hold(Vec2 at) {
    return {false, true, false, at};
}
inline PointerState Release(Vec2 at) {
    return {false, false, true, at};
}

// Runs `count` idle frames of one fixed step.
inline void RunIdleFrames(Engine& engine, FrameDrawer& drawer, int count) {
    for (int i = 0; i < count; ++i) {
        engine.RunFrame(Idle(), kStep, drawer);
    }
}

// Names a parameterised case after its `name` field.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

// Joins journal lines for failure messages.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += (out.empty() ? "" : ", ") + line;
    }
    return out;
}

} // namespace quillory::enginetest
