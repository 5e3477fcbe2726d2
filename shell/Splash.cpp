#include "shell/Splash.h"

#include "platform/Services.h"

namespace quillory {

namespace {

constexpr double kShowSeconds = 0.5; // game time, so a fixed-step session always waits 30 frames
constexpr int kMenuBuildIndex = 1;

} // namespace

void Splash::OnStart() {
    Platform().routines->Start(*this, LoadMenu());
}

Routine Splash::LoadMenu() {
    co_await WaitSeconds{kShowSeconds};
    Platform().scenes->LoadScene(kMenuBuildIndex);
}

} // namespace quillory
