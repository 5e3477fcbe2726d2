// The launch screen's component: half a second of game time after it starts, it loads the main
// menu (build index 1) in place of the splash scene.
#pragma once

#include "platform/Routines.h"
#include "platform/SceneGraph.h"

namespace quillory {

class Splash : public Component {
public:
    void OnStart() override;

private:
    Routine LoadMenu();
};

} // namespace quillory
