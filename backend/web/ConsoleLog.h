// The app's log in a browser page: the browser's console, at the matching level (an Info is
// console.log, a Warning console.warn, an Error console.error).
#pragma once

#include "platform/App.h"

namespace quillory {

class ConsoleLog : public Log {
public:
    void Write(LogLevel level, std::string_view message) override;
};

} // namespace quillory
