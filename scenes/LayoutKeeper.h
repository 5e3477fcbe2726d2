// Keeps a scene laid out for the screen: it remembers where each UI object goes, as a function
// worked out again from the screen's size, and when the size changes (a window resize, a
// rotation, a move to another display) it runs the scene's own re-layout and places every object
// again, at the start of that frame's per-frame calls. Nothing else of the scene is touched.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "scenes/UiBuilder.h"

namespace quillory {

class LayoutKeeper : public Component {
public:
    using Place = std::function<Placement()>;

    // Places the rectangle now and again after every change of size.
    void Keep(UiRect& rect, Place place);
    // Runs with the new size (pixels) before the objects are placed again.
    void OnResize(std::function<void(float width, float height)> relayout);

    void OnCreate() override;
    void OnFrame() override;

private:
    static void Apply(UiRect& rect, const Placement& placement);

    std::vector<std::pair<UiRect*, Place>> kept_;
    std::vector<std::function<void(float, float)>> relayouts_;
    int width_ = -1;
    int height_ = -1;
};

} // namespace quillory
