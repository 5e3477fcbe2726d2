// The share sheet of a desktop run. A desktop has no system share sheet, so nothing is sent
// anywhere: each request is reported in the log as not shared, with its files and subject.
#pragma once

#include "platform/App.h"
#include "platform/Share.h"

namespace quillory {

class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(Log& log) : log_(log) {}

    void Open(const ShareRequest& request) override;

private:
    Log& log_;
};

} // namespace quillory
