// The house ad network's foot in the frame: a component on the network's kept object that lets
// the network advance its timers and hand out its events once per frame, on the main thread.
#pragma once

#include "platform/SceneGraph.h"

namespace quillory {

class HouseAdNetwork;

class HouseAdPump : public Component {
public:
    explicit HouseAdPump(HouseAdNetwork& network) : network_(&network) {}

    void OnFrame() override;
    void OnDestroy() override;
    // The network is going away first: the pump has nothing left to drive.
    void Detach() { network_ = nullptr; }

private:
    HouseAdNetwork* network_;
};

} // namespace quillory
