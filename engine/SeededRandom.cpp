#include "engine/SeededRandom.h"

namespace quillory {

namespace {

uint64_t RotateLeft(uint64_t value, int shift) {
    return (value << shift) | (value >> (64 - shift));
}

// SplitMix64 spreads one seed over the four state words, so that small or similar seeds still
// start from well-mixed states (an all-zero state would stay zero forever).
uint64_t SplitMix(uint64_t& x) {
    x += 0x9E3779B97F4A7C15ULL;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// One step of xoshiro256**: the output, with the state moved on.
uint64_t Step(std::array<uint64_t, 4>& state) {
    const uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

} // namespace

SeededRandom::SeededRandom(uint64_t seed) {
    for (uint64_t& word : state_) {
        word = SplitMix(seed);
    }
}

uint64_t SeededRandom::Next() {
    return Step(state_);
}

// The state is worked on in a copy: the byte stores could otherwise alias it, and it would be
// read and written back around every one of them.
void SeededRandom::FlipCoins(std::span<uint8_t> out) {
    std::array<uint64_t, 4> state = state_;
    for (uint8_t& draw : out) {
        draw = static_cast<uint8_t>(Step(state) & 1);
    }
    state_ = state;
}

int SeededRandom::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Outputs below `threshold` would make the low residues more likely; drawing again removes
    // the bias. threshold = 2^64 mod span, so at most half of the outputs are ever refused.
    const uint64_t threshold = (0 - span) % span;
    uint64_t draw = Next();
    while (draw < threshold) {
        draw = Next();
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

} // namespace quillory
