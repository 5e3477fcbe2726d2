// A check that a grown-up is at the screen, asked before anything leaves the app (a link to a
// store page, a picture to other apps) and before the parents' settings. Ask returns at once;
// `passed` runs later on the main thread, once, only when the check is passed. A check that is
// failed, closed or gone with its scene runs nothing.
#pragma once

#include <functional>

namespace quillory {

class ParentsCheck {
public:
    virtual ~ParentsCheck() = default;
    ParentsCheck() = default;
    ParentsCheck(const ParentsCheck&) = delete;
    ParentsCheck& operator=(const ParentsCheck&) = delete;
    ParentsCheck(ParentsCheck&&) = delete;
    ParentsCheck& operator=(ParentsCheck&&) = delete;
    // One check at a time: asking while one is open runs nothing for the second asker.
    virtual void Ask(std::function<void()> passed) = 0;
};

} // namespace quillory
