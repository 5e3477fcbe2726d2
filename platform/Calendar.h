// Today's date in the user's time zone. The app logic never reads the wall clock itself, so a test
// or a scripted session can say which day it is.
#pragma once

namespace quillory {

struct LocalDate {
    int year = 1970; // e.g. 2024
    int month = 1;   // 1..12
    int day = 1;     // 1..31
};

class Calendar {
public:
    virtual ~Calendar() = default;
    virtual LocalDate Today() const = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Calendar() = default;
    Calendar(const Calendar&) = default;
    Calendar& operator=(const Calendar&) = default;
    Calendar(Calendar&&) = default;
    Calendar& operator=(Calendar&&) = default;
};

} // namespace quillory
