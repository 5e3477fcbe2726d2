/*
 * Reads the clock afresh on each call, caching nothing.
 */
#include "backend/services/SystemCalendar.h"

#include <ctime>

namespace quillory {

LocalDate SystemCalendar::Today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    // tm counts years from 1900 and months from 0: 124, 0 becomes 2024, 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace quillory
