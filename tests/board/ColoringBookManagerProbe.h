// Test access to the board's private state, through the friend declaration in its header.
#pragma once

#include "board/ColoringBookManager.h"

namespace quillory {

// Static functions that read or write one board's private fields and keep no state of their own.
// Several getters return references into the board, valid only while it lives, while Snapshot
// returns a copy. The setters assign the field and nothing else: unlike the board's button
// handlers, they refresh no button looks and rebuild no sticker stamp.
class ColoringBookManagerProbe {
public:
    using DrawMode = ColoringBookManager::DrawMode;

    static int RedoIndex(const ColoringBookManager& m) { return m.redoIndex; }
    // Gives 0 when there is no history object, a case that Snapshot doesn't check for.
    static int SnapshotCount(const ColoringBookManager& m) {
        return m.undoPixels ? m.undoPixels->Count() : 0;
    }
    // The buffer gets the canvas's byte size before the copy, so the result can be compared
    // directly with the canvas.
    static std::vector<uint8_t> Snapshot(ColoringBookManager& m, int index) {
        std::vector<uint8_t> out(m.pixels.size());
        m.undoPixels->CopyOut(index, out);
        return out;
    }
    static bool UseLockArea(const ColoringBookManager& m) { return m.useLockArea; }
    static const std::vector<uint8_t>& LockMask(const ColoringBookManager& m) { return m.lockMaskPixels; }
    static const std::vector<uint8_t>& MaskPixels(const ColoringBookManager& m) { return m.maskPixels; }
    // The canvas to write behind the board's back: all of it counts as changed for the history,
    // as a clear would.
    static std::vector<uint8_t>& Pixels(ColoringBookManager& m) {
        // The mark is made at the call, not at the write, so fetch the reference anew for each
        // round of changes.
        m.historyTouched.MarkAll();
        return m.pixels;
    }
    static const std::shared_ptr<Texture>& CanvasTexture(const ColoringBookManager& m) { return m.tex; }
    static bool HasMaskTex(const ColoringBookManager& m) { return m.maskTex != nullptr; }
    static ByteColor MagicColor(const ColoringBookManager& m) { return m.magicColor; }
    static float MagicChangeTime(const ColoringBookManager& m) { return m.changeMagicColorTime; }
    static DrawMode Tool(const ColoringBookManager& m) { return m.drawMode; }
    static int BrushSize(const ColoringBookManager& m) { return m.brushSize; }
    static bool Bucket(const ColoringBookManager& m) { return m.paintBucketMode; }
    static Vec2 PixelUV(const ColoringBookManager& m) { return m.pixelUV; }
    static void SetTool(ColoringBookManager& m, DrawMode mode) { m.drawMode = mode; }
    static void SetBrushSize(ColoringBookManager& m, int size) { m.brushSize = size; }
    static void SetPaintColor(ColoringBookManager& m, ByteColor color) { m.paintColor = color; }
    static void SetBucket(ColoringBookManager& m, bool on) { m.paintBucketMode = on; }
    static void SetMagicColor(ColoringBookManager& m, ByteColor color) { m.magicColor = color; }
    // One size serves as both width and height, so only square patterns can be set.
    static void SetPattern(ColoringBookManager& m, std::vector<uint8_t> bytes, int size) {
        m.patternBrushBytes = std::move(bytes);
        m.customPatternWidth = m.customPatternHeight = size;
    }
};

} // namespace quillory
