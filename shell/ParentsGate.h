// The parents' check on the screen: a product of two numbers from 3 to 9, written in words (a
// reader of six or seven cannot work it out, an adult sees it at a glance), four answers in a
// random order and a close button, on a layer that takes every touch. The right answer closes it
// and runs what was waiting for it; a wrong answer or the close button only closes it. Objects:
// "ParentsGate" (this component's object), "GateQuestion", "GateAnswer0" to "GateAnswer3",
// "GateCloseButton".
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/SceneGraph.h"

namespace quillory {

class ParentsGate : public Component {
public:
    static constexpr int kAnswerCount = 4;
    static constexpr int kSmallest = 3;
    static constexpr int kLargest = 9;

    explicit ParentsGate(std::function<void()> passed) : passed_(std::move(passed)) {}

    // Draws the question from the engine's seeded random source and builds the check's objects.
    void OnCreate() override;

    // Bound to the check's buttons.
    void OnAnswerButtonClicked(int index);
    void OnCloseButtonClicked();

    int First() const { return first_; }
    int Second() const { return second_; }
    const std::array<int, kAnswerCount>& Answers() const { return answers_; }
    // The index of the answer button that carries the product.
    int RightAnswer() const;
    // "What is seven times six?"
    std::string Question() const;

private:
    void DrawQuestion();
    void Build();
    void Close();

    std::function<void()> passed_;
    int first_ = kSmallest;
    int second_ = kSmallest;
    std::array<int, kAnswerCount> answers_{};
};

} // namespace quillory
