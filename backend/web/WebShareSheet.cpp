/*
 * Reads the request's first file whole into memory, settles its MIME type and hands both to the
 * page to share or download. Each early exit logs its reason and offers nothing.
 */
#include "backend/web/WebShareSheet.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backend/web/WebPage.h"

namespace quillory {

namespace {

// A type given by the request wins over the file's extension.
std::string TypeOf(const SharedFile& file) {
    if (!file.mimeType.empty()) {
        return file.mimeType;
    }
    const std::string extension = std::filesystem::path(file.path).extension().string();
    if (extension == ".jpg" || extension == ".jpeg") {
        return "image/jpeg";
    }
    return extension == ".png" ? "image/png" : "application/octet-stream";
}

} // namespace

void WebShareSheet::Open(const ShareRequest& request) {
    if (request.Files().empty()) {
        log_.Warning("Nothing to share: the request has no file");
        return;
    }
    // The browser offers one file at a time; the capture's request has just one.
    const SharedFile& file = request.Files().front();
    std::ifstream in(file.path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that does not open has failbit without eofbit and stops here. The iterators read the
    // buffer directly and leave the stream's state alone, so an empty file passes on to the next
    // check.
    if (!in.good() && !in.eof()) {
        log_.Warning("Not shared: cannot read " + file.path);
        return;
    }
    if (bytes.empty()) {
        log_.Warning("Not shared: " + file.path + " is empty or missing");
        return;
    }
    log_.Info("Offering " + file.path);
    page::OfferFile(bytes, std::filesystem::path(file.path).filename().string(), TypeOf(file),
                    request.Subject(), request.Text());
}

} // namespace quillory
