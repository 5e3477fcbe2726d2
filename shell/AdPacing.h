// When a full-screen ad may show, so that ads stay a rare, calm break: never in the first two
// minutes of game time after the start, at most one every three minutes, and never within a
// minute after the last one was closed. Times are seconds of game time since the start.
#pragma once

#include <optional>

namespace quillory {

class AdPacing {
public:
    static constexpr double kQuietStartSeconds = 120.0;
    static constexpr double kBetweenShowsSeconds = 180.0;
    static constexpr double kAfterCloseSeconds = 60.0;

    bool Allows(double now) const {
        return now >= kQuietStartSeconds && (!lastShown_ || now - *lastShown_ >= kBetweenShowsSeconds) &&
               (!lastClosed_ || now - *lastClosed_ >= kAfterCloseSeconds);
    }
    void Shown(double now) { lastShown_ = now; }
    void Closed(double now) { lastClosed_ = now; }

private:
    std::optional<double> lastShown_;
    std::optional<double> lastClosed_;
};

} // namespace quillory
