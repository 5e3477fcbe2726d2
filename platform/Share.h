// The system share sheet. A request is put together with chained setters, each returning the same
// request, and Share hands it to the sheet, which opens and returns at once; nothing comes back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillory {

class ShareSheet;

struct SharedFile {
    std::string path;
    std::string mimeType; // empty: the sheet guesses from the file
};

class ShareRequest {
public:
    explicit ShareRequest(ShareSheet& sheet) : sheet_(&sheet) {}

    ShareRequest& AddFile(std::string_view path, std::string_view mimeType = {}) {
        files_.push_back({std::string(path), std::string(mimeType)});
        return *this;
    }
    ShareRequest& SetSubject(std::string_view subject) {
        subject_ = subject;
        return *this;
    }
    ShareRequest& SetText(std::string_view text) {
        text_ = text;
        return *this;
    }
    void Share() const;

    const std::vector<SharedFile>& Files() const { return files_; }
    const std::string& Subject() const { return subject_; }
    const std::string& Text() const { return text_; }

private:
    ShareSheet* sheet_;
    std::vector<SharedFile> files_;
    std::string subject_;
    std::string text_;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    ShareRequest NewRequest() { return ShareRequest(*this); }
    // Shows the sheet for a finished request.
    virtual void Open(const ShareRequest& request) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    ShareSheet() = default;
    ShareSheet(const ShareSheet&) = default;
    ShareSheet& operator=(const ShareSheet&) = default;
    ShareSheet(ShareSheet&&) = default;
    ShareSheet& operator=(ShareSheet&&) = default;
};

inline void ShareRequest::Share() const {
    sheet_->Open(*this);
}

} // namespace quillory
