// What `locate` prints, read back: a rectangle in window pixels (origin top-left), and for the
// board's canvas the window position over a canvas pixel, so a script can touch a chosen pixel
// whatever the layout around the canvas.
#pragma once

#include <charconv>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace quillory::e2e {

struct Located {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The rectangle of the first `locate NAME ...` line of a program's output.
inline std::optional<Located> FindLocated(const std::string& out, const std::string& name) {
    std::istringstream lines(out);
    const std::string start = "locate " + name + " ";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(start)) {
            Located rect;
            std::istringstream numbers(line.substr(start.size()));
            if (numbers >> rect.x >> rect.y >> rect.width >> rect.height) {
                return rect;
            }
        }
    }
    return std::nullopt;
}

// The canvas as a window shows it: canvas pixel (column, row), rows counted from the bottom as the
// canvas bytes keep them, lies under the script position At(column, row).
struct ShownCanvas {
    Located shown;
    int canvasWidth = 1024;
    int canvasHeight = 576;

    double X(double column) const { return shown.x + (column + 0.5) * shown.width / canvasWidth; }
    double Y(double row) const { return shown.y + (canvasHeight - row - 0.5) * shown.height / canvasHeight; }
    std::string At(double column, double row) const {
        std::ostringstream text;
        text << X(column) << " " << Y(row);
        return text.str();
    }
    // A script with canvas pixels written as @COLUMN,ROW, each turned into its window position.
    std::string Aimed(std::string_view script) const {
        std::string aimed;
        size_t at = 0;
        for (size_t mark = script.find('@'); mark != std::string_view::npos; mark = script.find('@', at)) {
            aimed += script.substr(at, mark - at);
            int column = 0;
            int row = 0;
            const std::string_view rest = script.substr(mark + 1, 24);
            const char* const first = rest.data();
            const char* const last = rest.data() + rest.size();
            const std::from_chars_result columnRead = std::from_chars(first, last, column);
            const bool comma =
                columnRead.ec == std::errc{} && columnRead.ptr != last && *columnRead.ptr == ',';
            const std::from_chars_result rowRead =
                comma ? std::from_chars(columnRead.ptr + 1, last, row) : columnRead;
            if (!comma || rowRead.ec != std::errc{}) {
                ADD_FAILURE() << "not a canvas pixel after @: " << rest;
                return aimed;
            }
            aimed += At(column, row);
            at = mark + 1 + static_cast<size_t>(rowRead.ptr - first);
        }
        return aimed + std::string(script.substr(at));
    }
};

} // namespace quillory::e2e
