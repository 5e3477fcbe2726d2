#include "backend/headless/HeadlessAudio.h"

namespace quillory {

void HeadlessAudio::PlayOneShot(const AudioClip& clip) {
    (void)clip;
    ++oneShots_;
    SayOnce();
}

void HeadlessAudio::PlayLoop(const AudioClip& clip) {
    (void)clip;
    ++loops_;
    SayOnce();
}

void HeadlessAudio::SayOnce() {
    if (!said_ && log_ != nullptr) {
        log_->Info("no sound output: sounds are not played");
    }
    said_ = true;
}

} // namespace quillory
