// Sound: clips played once on an audio source, mixed over what it already plays, and the global
// listener volume that scales everything (0 silences music and effects alike).
#pragma once

#include <memory>
#include <string>

#include "SceneGraph.h"

namespace quillory {

// A decoded sound; the backend keeps the samples, the app only passes clips around.
struct AudioClip {
    std::string name;
    int id = -1; // the audio service's handle
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual float ListenerVolume() const = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual void PlayOneShot(const AudioClip& clip) = 0;
    // Starts a clip looping as background music; it follows the listener volume.
    virtual void PlayLoop(const AudioClip& clip) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Audio() = default;
    Audio(const Audio&) = default;
    Audio& operator=(const Audio&) = default;
    Audio(Audio&&) = default;
    Audio& operator=(Audio&&) = default;
};

// The component the app plays its sounds on.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> loopClip; // played in a loop from start when set
    void OnStart() override;
    void PlayOneShot(const AudioClip& clip) const;
};

} // namespace quillory
