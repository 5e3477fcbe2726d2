/*
 * Passes each frame and its own destruction on to the network, until either of the two is gone.
 */
#include "backend/houseads/HouseAdPump.h"

#include "backend/houseads/HouseAdNetwork.h"

namespace quillory {

void HouseAdPump::OnFrame() {
    if (network_ != nullptr) {
        network_->Pump();
    }
}

void HouseAdPump::OnDestroy() {
    if (network_ != nullptr) {
        network_->PumpGone();
        network_ = nullptr;
    }
}

} // namespace quillory
