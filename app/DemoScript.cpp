#include "app/DemoScript.h"

#include <cmath>
#include <sstream>

namespace quillory {

namespace {

constexpr double kLayoutWidth = 1280.0;
constexpr double kLayoutHeight = 720.0;

struct Stroke {
    double x1, y1, x2, y2; // layout pixels, origin top-left
};

// A wave across the sheet, a slope and a short dash.
constexpr Stroke kSheetStrokes[] = {{160, 420, 420, 300},
                                    {420, 300, 700, 440},
                                    {700, 440, 1000, 320},
                                    {300, 560, 980, 600},
                                    {900, 180, 1040, 240}};
// Across the cat's belly on page 0 and out past its outline: the paint stays inside.
constexpr Stroke kPageStrokes[] = {{470, 470, 610, 560}, {480, 560, 620, 470}, {540, 520, 720, 520}};

void AddStrokes(std::ostringstream& out, const Stroke* first, const Stroke* last, double sx, double sy) {
    for (const Stroke* s = first; s != last; ++s) {
        out << "drag " << std::lround(s->x1 * sx) << " " << std::lround(s->y1 * sy) << " "
            << std::lround(s->x2 * sx) << " " << std::lround(s->y2 * sy) << " 12\n";
    }
}

} // namespace

std::string DemoScript(int width, int height) {
    const double sx = static_cast<double>(width) / kLayoutWidth;
    const double sy = static_cast<double>(height) / kLayoutHeight;
    std::ostringstream out;
    out << "# Built-in demo\n"
        << "open-board DemoSheet -1\n"
        << "wait 2\n";
    AddStrokes(out, std::begin(kSheetStrokes), std::end(kSheetStrokes), sx, sy);
    out << "wait 1\n"
        << "screenshot 1-blank-sheet.png\n"
        << "open-board DemoPage0 0\n"
        << "wait 2\n";
    AddStrokes(out, std::begin(kPageStrokes), std::end(kPageStrokes), sx, sy);
    out << "wait 1\n"
        << "screenshot 2-colouring-page.png\n";
    return out.str();
}

} // namespace quillory
