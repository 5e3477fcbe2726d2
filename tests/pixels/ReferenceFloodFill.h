// The fills and the area-lock search written the plain way, to check the span fill against: a
// first-in first-out queue, a new zeroed lock mask per call, the four neighbours in their order,
// the seed queued unmarked, every pixel painted the moment it is accepted. Kept slow on purpose.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "pixels/ByteColor.h"
#include "pixels/PatternView.h"

namespace quillory::testing {

enum class ReferenceWrite { Color, Pattern, Nothing };
enum class ReferenceStop { WhenSeedHasTheColor, Never };

struct ReferenceFill {
    const uint8_t* decision = nullptr; // may be canvas.data(): then the canvas decides as it is painted
    std::vector<uint8_t>* canvas = nullptr;
    std::vector<uint8_t>* lock = nullptr;
    int width = 0;
    int height = 0;
    ReferenceWrite write = ReferenceWrite::Nothing;
    ReferenceStop stop = ReferenceStop::Never;
    ByteColor color{};
    PatternView pattern{};
    bool useLockArea = false;

    static bool Close(uint8_t a, uint8_t b) { return (a > b ? a - b : b - a) <= 128; }

    void Run(int x, int y) const {
        const size_t i = Index(x, y);
        const uint8_t seed[4] = {decision[i], decision[i + 1], decision[i + 2], decision[i + 3]};
        if (stop == ReferenceStop::WhenSeedHasTheColor &&
            ByteColor{seed[0], seed[1], seed[2], seed[3]} == color) {
            return;
        }
        std::deque<std::pair<int, int>> queue{{x, y}};
        *lock = std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        while (!queue.empty()) {
            const auto [cx, cy] = queue.front();
            queue.pop_front();
            const std::pair<int, int> neighbours[4] = {
                {cx, cy - 1}, {cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}};
            for (const auto& [nx, ny] : neighbours) {
                if (ny < 0 || nx >= width || nx < 0 || ny >= height) {
                    continue;
                }
                const size_t n = Index(nx, ny);
                if ((*lock)[n] != 0) {
                    continue;
                }
                if (!Close(decision[n], seed[0]) || !Close(decision[n + 1], seed[1]) ||
                    !Close(decision[n + 2], seed[2]) || !Close(decision[n + 3], seed[3])) {
                    continue;
                }
                queue.emplace_back(nx, ny);
                Accept(n, nx, ny);
            }
        }
    }

private:
    size_t Index(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }

    void Accept(size_t n, int nx, int ny) const {
        switch (write) {
        case ReferenceWrite::Color:
            (*canvas)[n] = color.r;
            (*canvas)[n + 1] = color.g;
            (*canvas)[n + 2] = color.b;
            (*canvas)[n + 3] = color.a;
            (*lock)[n] = 1;
            break;
        case ReferenceWrite::Pattern:
            (*lock)[n] = 1;
            if (!useLockArea || (*lock)[n] == 1) {
                const uint8_t* texel = pattern.Texel(nx, ny);
                for (int c = 0; c < 4; ++c) {
                    (*canvas)[n + static_cast<size_t>(c)] = texel[c];
                }
            }
            break;
        case ReferenceWrite::Nothing:
            (*lock)[n] = 1;
            break;
        }
    }
};

} // namespace quillory::testing
