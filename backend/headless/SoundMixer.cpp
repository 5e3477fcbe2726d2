/*
 * Sums the playing voices into a 32-bit buffer, then scales and clamps that buffer into the
 * caller's 16-bit output. Clips stay in a growing list and their index is their id, so a voice
 * needs just the id and a frame position. The play calls set up voices and Mix moves them on,
 * which makes the result depend on the order of calls and the number of samples asked for.
 */
#include "backend/headless/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillory {

int SoundMixer::AddClip(std::vector<int16_t> samples) {
    // An incomplete last frame is cut off, so 5 samples become 4; otherwise a loop would swap left
    // and right at its seam.
    samples.resize(samples.size() - samples.size() % kOutputChannels);
    clips_.push_back(std::move(samples));
    return static_cast<int>(clips_.size() - 1);
}

bool SoundMixer::HasClip(int id) const {
    return id >= 0 && static_cast<size_t>(id) < clips_.size();
}

size_t SoundMixer::ClipFrames(int id) const {
    return HasClip(id) ? clips_[static_cast<size_t>(id)].size() / kOutputChannels : 0;
}

void SoundMixer::PlayOnce(int id) {
    // ClipFrames gives 0 for an unknown id as well as for an empty clip. An empty clip must not
    // get a voice: looped, it would keep AddVoice running forever without adding a frame.
    if (ClipFrames(id) == 0) {
        return;
    }
    auto slot = std::find_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.clip < 0; });
    if (slot == oneShots_.end()) {
        // With no free voice, the smallest startOrder marks the one started longest ago, and the
        // new sound cuts it off.
        slot = std::min_element(oneShots_.begin(), oneShots_.end(),
                                [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
    }
    *slot = Voice{id, 0, nextOrder_++};
}

void SoundMixer::PlayLoop(int id) {
    if (ClipFrames(id) == 0) {
        return;
    }
    music_ = Voice{id, 0, nextOrder_++};
    musicFrames_ = 0;
}

void SoundMixer::AddVoice(Voice& voice, std::span<int32_t> sums, Repeat repeat) const {
    const std::vector<int16_t>& clip = clips_[static_cast<size_t>(voice.clip)];
    const size_t length = clip.size() / kOutputChannels;
    size_t done = 0;
    const size_t wanted = sums.size() / kOutputChannels;
    while (done < wanted) {
        // Each pass copies up to the end of the clip or of the request, whichever is nearer. A
        // looping clip of 100 frames at frame 90, asked for 30, adds 10, wraps to 0, adds 20 and
        // stops at frame 20.
        const size_t run = std::min(wanted - done, length - voice.frame);
        const int16_t* from = clip.data() + voice.frame * kOutputChannels;
        int32_t* to = sums.data() + done * kOutputChannels;
        for (size_t i = 0; i < run * kOutputChannels; ++i) {
            to[i] += from[i];
        }
        done += run;
        voice.frame += run;
        if (voice.frame == length) {
            if (repeat == Repeat::Once) {
                // Resetting the voice frees its slot, and the rest of sums keeps what other voices
                // put there.
                voice = Voice{};
                return;
            }
            voice.frame = 0;
        }
    }
}

void SoundMixer::Mix(std::span<int16_t> out) {
    // Zeroed on each call because the voices add to what is there. An odd sample at the end of out
    // is left out here and set to silence below.
    sums_.assign(out.size() - out.size() % kOutputChannels, 0);
    if (music_.clip >= 0) {
        AddVoice(music_, sums_, Repeat::Forever);
        musicFrames_ += sums_.size() / kOutputChannels;
    }
    for (Voice& voice : oneShots_) {
        if (voice.clip >= 0) {
            AddVoice(voice, sums_, Repeat::Once);
        }
    }
    Scale(out.first(sums_.size()));
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(sums_.size()), out.end(), int16_t{0});
}

void SoundMixer::Scale(std::span<int16_t> out) const {
    constexpr int32_t kLowest = std::numeric_limits<int16_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int16_t>::max();
    const float volume = std::clamp(volume_, 0.0f, 1.0f);
    if (volume == 0.0f) {
        std::fill(out.begin(), out.end(), int16_t{0});
    } else if (volume == 1.0f) {
        // The sound switch's two settings take the plain integer path, which the compiler vectorises.
        for (size_t i = 0; i < out.size(); ++i) {
            // Clamping comes after all voices are summed: two samples of 30000 make 60000, which
            // is written as 32767 instead of wrapping round to a negative value.
            out[i] = static_cast<int16_t>(std::clamp(sums_[i], kLowest, kHighest));
        }
    } else {
        // Sums of 16 voices stay below 2^24, so the float product is exact before rounding.
        for (size_t i = 0; i < out.size(); ++i) {
            const float scaled = std::round(static_cast<float>(sums_[i]) * volume);
            out[i] = static_cast<int16_t>(
                std::clamp(scaled, static_cast<float>(kLowest), static_cast<float>(kHighest)));
        }
    }
}

size_t SoundMixer::OneShotsPlaying() const {
    return static_cast<size_t>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.clip >= 0; }));
}

std::optional<SoundMixer::LoopState> SoundMixer::Loop() const {
    if (music_.clip < 0) {
        return std::nullopt;
    }
    return LoopState{music_.clip, musicFrames_};
}

} // namespace quillory
