// The browser drives the frames: one call per animation frame, with the seconds since the last
// one. The page keeps running after main() returns, so whatever the frames use lives on the heap.
#pragma once

#include <functional>

namespace quillory {

namespace frameloop {

// Calls `frame` once per animation frame from now on; a later call replaces the function.
void RunEveryAnimationFrame(std::function<void(double seconds)> frame);

} // namespace frameloop

} // namespace quillory
