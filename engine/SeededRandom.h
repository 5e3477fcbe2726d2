// A small deterministic generator (xoshiro256**) behind RandomSource: the same seed gives the
// same sequence on every machine, and Range is free of modulo bias.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Clock.h"

namespace quillory {

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed);

    int Range(int min, int max) override;
    // Range(0, 2) never refuses a draw, so each output's lowest bit is the number.
    void FlipCoins(std::span<uint8_t> out) override;

    // The next raw 64-bit output.
    uint64_t Next();

private:
    std::array<uint64_t, 4> state_{};
};

} // namespace quillory
