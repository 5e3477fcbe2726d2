// Today's date from the system clock in the local time zone, for the app's dated file names.
#pragma once

#include "platform/Calendar.h"

namespace quillory {

class SystemCalendar : public Calendar {
public:
    LocalDate Today() const override;
};

} // namespace quillory
