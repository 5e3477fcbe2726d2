// The app's log: one line per message on stderr, prefixed by its level ("Info: ...").
#pragma once

#include "platform/App.h"

namespace quillory {

class StderrLog : public Log {
public:
    void Write(LogLevel level, std::string_view message) override;
};

} // namespace quillory
