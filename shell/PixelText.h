// Words on the screen in Quillory's own pixel font. Each letter is 5 font pixels wide and 7 high
// above the line (two more below it for g, j, p, q, y and the like), with one font pixel between
// letters; a picture of text is white where the letters are and clear elsewhere, so an image's
// colour tints it, and it is drawn one font pixel to `scale` x `scale` screen pixels.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Math.h"

namespace quillory {

inline constexpr int kGlyphColumns = 5; // font pixels across a letter
inline constexpr int kGlyphRows = 9;    // font pixels down a letter, descender included
inline constexpr int kLetterPitch = 6;  // a letter and the gap after it
inline constexpr int kLinePitch = 11;   // a line and the gap under it

// The letter's rows from the top, kGlyphRows strings of kGlyphColumns characters, '#' for a
// pixel that is set. A character the font does not have is drawn as '?'.
const std::vector<std::string_view>& GlyphRows(char letter);

// The text's lines: split at line breaks, and where `columns` > 0, broken so that no line is
// longer than that, after a space or a slash where there is one (the space is dropped).
std::vector<std::string> WrapText(std::string_view text, int columns = 0);

// The lines as an RGBA texture (row 0 at the bottom), `scale` texels to a font pixel; point
// filtered, so the letters stay sharp when drawn at their own size.
std::shared_ptr<Texture> TextTexture(const std::vector<std::string>& lines, int scale);

// The size in screen pixels of the text's picture at `scale`.
Vec2 TextSize(const std::vector<std::string>& lines, int scale);

} // namespace quillory
