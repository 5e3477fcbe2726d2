// A random source for tests: hands out a fixed cycle of numbers and records every request, so a
// test can check how many draws were made, with which range, and what each one did.
#pragma once

#include <utility>
#include <vector>

#include "platform/Clock.h"

namespace quillory::testing {

class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> cycle) : cycle_(std::move(cycle)) {}

    int Range(int min, int max) override {
        requests.emplace_back(min, max);
        const int value = cycle_.empty() ? min : cycle_[next_++ % cycle_.size()];
        return value;
    }

    std::vector<std::pair<int, int>> requests;

private:
    std::vector<int> cycle_;
    size_t next_ = 0;
};

} // namespace quillory::testing
