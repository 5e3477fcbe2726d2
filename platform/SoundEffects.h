// The interface sounds and the sound switch, as the board and the carousel use them. The one
// sound controller of the run implements it and registers itself; before it exists, or in a
// scene set up without one, Current() is nullptr and nothing plays.
#pragma once

namespace quillory {

enum class InterfaceSound { Click, Camera };

class SoundEffects {
public:
    SoundEffects() = default;
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;
    SoundEffects(SoundEffects&&) = delete;
    SoundEffects& operator=(SoundEffects&&) = delete;
    virtual ~SoundEffects() {
        if (current_ == this) {
            current_ = nullptr;
        }
    }

    // One shot of the sound on the interface's audio source.
    virtual void Play(InterfaceSound sound) const = 0;
    // Sound on becomes off and off becomes on; the setting is stored.
    virtual void ToggleSound() = 0;

    static SoundEffects* Current() { return current_; }

protected:
    // The implementation that is the run's sound controller registers itself; Resign undoes it.
    void Register() { current_ = this; }
    void Resign() {
        if (current_ == this) {
            current_ = nullptr;
        }
    }

private:
    static inline SoundEffects* current_ = nullptr;
};

// Plays the sound when the run has a sound controller.
inline void PlayInterfaceSound(InterfaceSound sound) {
    if (const SoundEffects* effects = SoundEffects::Current()) {
        effects->Play(sound);
    }
}

} // namespace quillory
