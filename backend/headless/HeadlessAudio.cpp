#include "backend/headless/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

#include "backend/sdl/WavDecoder.h"

namespace quillory {

namespace {

constexpr size_t kSlicesKept = 12; // the oldest twelfth goes when the limit is reached

} // namespace

std::optional<int> HeadlessAudio::StoreClip(const std::string& path) {
    std::optional<std::vector<int16_t>> samples =
        DecodeWav(path, {kRate, static_cast<int>(SoundMixer::kOutputChannels)});
    if (!samples) {
        return std::nullopt; // the asset loader reports it
    }
    return mixer_.AddClip(std::move(*samples));
}

void HeadlessAudio::Advance(double seconds) {
    secondsMixed_ += seconds;
    const auto due = static_cast<uint64_t>(std::floor(secondsMixed_ * kRate + 1e-3));
    if (due <= framesMixed_) {
        return;
    }
    block_.resize(static_cast<size_t>(due - framesMixed_) * SoundMixer::kOutputChannels);
    mixer_.Mix(block_);
    framesMixed_ = due;
    KeepHeard(block_);
}

void HeadlessAudio::KeepHeard(std::span<const int16_t> block) {
    constexpr size_t kLimit = kHeardLimitSeconds * kRate * SoundMixer::kOutputChannels;
    if (heard_.size() + block.size() > kLimit) {
        // Dropping a whole slice at once keeps the cost of forgetting rare.
        const size_t drop = std::min(heard_.size(), kLimit / kSlicesKept + block.size());
        heard_.erase(heard_.begin(), heard_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    heard_.insert(heard_.end(), block.begin(), block.end());
}

} // namespace quillory
