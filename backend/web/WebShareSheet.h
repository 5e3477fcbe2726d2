// The share sheet of a browser page: the request's file goes to the Web Share API where the
// browser can share files, and is offered as a download where it cannot. Files are read from the
// page's file system; a request without a readable file is said in the log and goes nowhere.
#pragma once

#include "platform/App.h"
#include "platform/Share.h"

namespace quillory {

class WebShareSheet : public ShareSheet {
public:
    explicit WebShareSheet(Log& log) : log_(log) {}
    void Open(const ShareRequest& request) override;

private:
    Log& log_;
};

} // namespace quillory
