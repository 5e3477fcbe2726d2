#include "shell/ParentsGate.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/Services.h"
#include "shell/PanelParts.h"

namespace quillory {

namespace {

constexpr std::array<std::string_view, ParentsGate::kLargest + 1> kNumberWords{
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr std::string_view kCloseIcon = "icons/close.png";

// Near misses that look as likely as the product to someone guessing: a factor one off, or the
// tens one off.
std::vector<int> WrongAnswers(int a, int b) {
    const int right = a * b;
    std::vector<int> wrong;
    for (const int candidate : {(a - 1) * b, (a + 1) * b, a * (b - 1), a * (b + 1), right - 10, right + 10}) {
        if (candidate > 0 && candidate != right &&
            std::find(wrong.begin(), wrong.end(), candidate) == wrong.end()) {
            wrong.push_back(candidate);
        }
    }
    return wrong;
}

// Moves a random pick of the first `count` places to the front, each chosen from those left.
void ShuffleFront(std::vector<int>& values, size_t count, RandomSource& random) {
    for (size_t i = 0; i < count && i + 1 < values.size(); ++i) {
        const int pick = random.Range(static_cast<int>(i), static_cast<int>(values.size()));
        std::swap(values[i], values[static_cast<size_t>(pick)]);
    }
}

} // namespace

void ParentsGate::OnCreate() {
    DrawQuestion();
    Build();
}

void ParentsGate::DrawQuestion() {
    RandomSource& random = *Platform().random;
    first_ = random.Range(kSmallest, kLargest + 1);
    second_ = random.Range(kSmallest, kLargest + 1);
    std::vector<int> wrong = WrongAnswers(first_, second_);
    ShuffleFront(wrong, kAnswerCount - 1, random);
    std::vector<int> answers{first_ * second_};
    answers.insert(answers.end(), wrong.begin(), wrong.begin() + (kAnswerCount - 1));
    ShuffleFront(answers, kAnswerCount, random);
    std::copy(answers.begin(), answers.end(), answers_.begin());
}

std::string ParentsGate::Question() const {
    return "What is " + std::string(kNumberWords[static_cast<size_t>(first_)]) + " times " +
           std::string(kNumberWords[static_cast<size_t>(second_)]) + "?";
}

int ParentsGate::RightAnswer() const {
    const auto* const right = std::find(answers_.begin(), answers_.end(), first_ * second_);
    return static_cast<int>(right - answers_.begin());
}

void ParentsGate::Build() {
    const PanelParts parts(Platform());
    const float unit = parts.ShortSide();
    SceneObject& root = Owner();
    auto& rect = root.Add<UiRect>();
    rect.anchor = rect.pivot = {0.0f, 0.0f};
    rect.size = {parts.Width(), parts.Height()};
    root.Add<UiImage>().color = kDimColor; // takes every touch meant for what is under it

    // Lifted a little, so the banner strip along the bottom edge stays clear of the answers.
    const Vec2 cardSize{std::min(parts.Width() * 0.92f, unit * 1.3f), unit * 0.74f};
    SceneObject& card = parts.Element(
        "GateCard", &root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, unit * 0.03f}, cardSize}, kPaperColor);
    parts.Label("GateTitle", card,
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -unit * 0.06f}, {cardSize.x * 0.6f, unit * 0.06f}},
                "For grown-ups", parts.TextScale(0.04f));
    parts.Label("GateQuestion", card, {{0.5f, 0.62f}, {0.5f, 0.5f}, {}, {cardSize.x * 0.9f, unit * 0.1f}},
                Question(), parts.TextScale(0.065f));

    const float side = unit * 0.17f;
    const float gap = unit * 0.04f;
    for (int i = 0; i < kAnswerCount; ++i) {
        const float x = (static_cast<float>(i) - (kAnswerCount - 1) * 0.5f) * (side + gap);
        UiButton& answer = parts.TextButton(
            "GateAnswer" + std::to_string(i), card, {{0.5f, 0.27f}, {0.5f, 0.5f}, {x, 0.0f}, {side, side}},
            std::to_string(answers_[static_cast<size_t>(i)]), parts.TextScale(0.08f));
        answer.AddListener([this, i] { OnAnswerButtonClicked(i); });
    }
    const float closeSide = unit * 0.13f; // as large as the ads' close button: easy to find
    parts
        .IconButton("GateCloseButton", card,
                    {{1.0f, 1.0f}, {1.0f, 1.0f}, {-unit * 0.02f, -unit * 0.02f}, {closeSide, closeSide}},
                    kCloseIcon)
        .AddListener([this] { OnCloseButtonClicked(); });
}

void ParentsGate::OnAnswerButtonClicked(int index) {
    const bool right = index == RightAnswer();
    std::function<void()> passed = std::move(passed_);
    Close();
    if (right && passed) {
        passed();
    }
}

void ParentsGate::OnCloseButtonClicked() {
    Close();
}

void ParentsGate::Close() {
    // The objects go at the end of the frame; an answer already given cannot be given again.
    passed_ = nullptr;
    Owner().Destroy();
}

} // namespace quillory
