// Canvas and set-up: the full-screen quad, the choice between an outline picture and a blank
// sheet, the canvas texture, the outline bytes, the first history snapshot, clear and upload.
#include "board/ColoringBookManager.h"

#include <algorithm>
#include <cstring>

#include "platform/Services.h"

namespace quillory {

namespace {

constexpr int kBlankWidth = 1024;
constexpr int kBlankHeight = 576;
constexpr int kBoardSortingOrder = -99;

} // namespace

void ColoringBookManager::OnCreate() {
    m_Raycaster = Platform().scenes->FindFirst<UiRaycaster>();
    m_EventSystem = Platform().scenes->FindFirst<EventSystem>();
    m_MainCamera = Platform().scenes->MainCamera();
    openingReleaseSeconds = Platform().input->LastReleaseSeconds();
    if (auto* renderer = Owner().Get<MeshRenderer>()) {
        renderer->sortingOrder = kBoardSortingOrder;
    }
    maskTex = nullptr;
    if (maskTexIndex >= 0) {
        // An index past the list would read outside it; such a hand-over opens a blank sheet.
        if (static_cast<size_t>(maskTexIndex) < maskTexList.size() &&
            maskTexList[static_cast<size_t>(maskTexIndex)]) {
            maskTex = DuplicateTexture(*maskTexList[static_cast<size_t>(maskTexIndex)]->texture);
        } else {
            Platform().log->Warning("outline picture " + std::to_string(maskTexIndex) +
                                    " does not exist; opening a blank sheet");
        }
    }
    InitializeEverything();
}

void ColoringBookManager::InitializeEverything() {
    CreateFullScreenQuad();
    auto* renderer = Owner().Get<MeshRenderer>();
    if (maskTex) {
        renderer->material = maskTexMaterial;
        texWidth = maskTex->Width();
        texHeight = maskTex->Height();
        renderer->material->SetTexture("_MaskTex", maskTex);
        useLockArea = true;
    } else {
        texWidth = kBlankWidth;
        texHeight = kBlankHeight;
        useLockArea = false;
    }
    if (renderer->material == nullptr || !renderer->material->HasInput("_MainTex")) {
        Platform().log->Error("Fatal error: Current shader doesn't have a property: '_MainTex'");
    }
    tex = std::make_shared<Texture>(texWidth, texHeight, PixelFormat::Rgba8, Mipmaps::None);
    if (renderer->material) {
        renderer->material->SetTexture("_MainTex", tex);
    }
    pixels.assign(CanvasBytes(), 0);
    OnClearButtonClicked();
    tex->SetFilter(FilterMode::Point);
    tex->SetWrap(WrapMode::Clamp);
    if (maskTex) {
        ReadMaskImage();
    }
    undoPixels =
        std::make_unique<SnapshotHistory>(*Platform().compressor, texWidth, texHeight, historyBudgetBytes);
    historyTouched = TouchedTiles(undoPixels->Grid());
    SetRedoIndex(0);
    if (auto stored = LoadImage(ID)) {
        pixels = std::move(*stored);
        Upload();
    }
    // The first snapshot is the starting canvas: the stored picture, or white.
    undoPixels->Append(pixels);
    historyTouched.Clear();
    SetRedoIndex(0);
    if (useLockArea) {
        lockMaskPixels.assign(CanvasBytes(), 0);
    }
    // What was opened is what is stored: nothing to save until the canvas is written again.
    openedKey = ID;
    canvasWritten = false;
}

void ColoringBookManager::CreateFullScreenQuad() {
    auto* holder = Owner().Get<MeshHolder>();
    Camera* camera = m_MainCamera;
    Mesh& mesh = *holder->mesh;
    mesh.Clear();
    const float depth = camera->nearClipPlane + 0.1f;
    // The corners of the camera's view: its viewport on the screen, the whole screen by default.
    const RectF view = camera->Viewport();
    const float left = view.x;
    const float bottom = view.y;
    const float right = view.x + view.width;
    const float top = view.y + view.height;
    mesh.vertices = {
        camera->ScreenToWorldPoint({left, bottom, depth}), camera->ScreenToWorldPoint({left, top, depth}),
        camera->ScreenToWorldPoint({right, top, depth}), camera->ScreenToWorldPoint({right, bottom, depth})};
    mesh.uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.RecalculateNormals();
    mesh.tangents.assign(4, Vec4{1.0f, 0.0f, 0.0f, -1.0f});
    RememberFittedView(); // the picture opens whole
    if (auto* collider = Owner().Get<MeshCollider>()) {
        collider->sharedMesh = holder->mesh;
    }
}

void ColoringBookManager::ReadMaskImage() {
    // The float read of every pixel and trunc(c * 255) give back the stored bytes exactly, so the
    // outline picture's bytes are taken as they are: same result, one copy.
    maskPixels.assign(CanvasBytes(), 0);
    const auto source = maskTex->Bytes();
    std::copy_n(source.begin(), std::min(source.size(), maskPixels.size()), maskPixels.begin());
}

std::shared_ptr<Texture> ColoringBookManager::DuplicateTexture(const Texture& originalTexture) {
    Graphics& graphics = *Platform().graphics;
    const int w = originalTexture.Width();
    const int h = originalTexture.Height();
    auto target = graphics.AcquireTemporaryTarget(w, h, DepthBuffer::None);
    graphics.CopyTexture(originalTexture, *target);
    auto previous = graphics.ActiveTarget();
    graphics.SetActiveTarget(target);
    auto copy = std::make_shared<Texture>(w, h);
    graphics.ReadPixels({0, 0, w, h}, *copy, 0, 0);
    copy->Commit();
    graphics.SetActiveTarget(previous);
    graphics.ReleaseTemporaryTarget(target);
    return copy;
}

void ColoringBookManager::OnClearButtonClicked() {
    std::fill(pixels.begin(), pixels.end(), uint8_t{255});
    historyTouched.MarkAll();
    Upload();
    if (undoPixels && RedoIndex() > 0) {
        DropUndoneSnapshots();
    }
}

void ColoringBookManager::UpdateTexture() {
    if (textureNeedsUpdate) {
        textureNeedsUpdate = false;
        UploadRows(dirtyRowBegin, dirtyRowEnd);
    }
}

void ColoringBookManager::Upload() {
    canvasWritten = true; // clear, undo, redo and a stored picture replace the whole canvas
    UploadRows(0, texHeight);
}

void ColoringBookManager::MarkRowsChanged(int firstRow, int endRow) {
    canvasWritten = true; // every dab, line, fill and stamp passes here
    firstRow = std::clamp(firstRow, 0, texHeight);
    endRow = std::clamp(endRow, firstRow, texHeight);
    if (dirtyRowEnd <= dirtyRowBegin) {
        dirtyRowBegin = firstRow;
        dirtyRowEnd = endRow;
    } else {
        dirtyRowBegin = std::min(dirtyRowBegin, firstRow);
        dirtyRowEnd = std::max(dirtyRowEnd, endRow);
    }
}

void ColoringBookManager::UploadRows(int firstRow, int endRow) {
    // Only the rows that changed since the last upload are copied; the texture then holds the
    // whole canvas again, which is all the drawing side ever sees.
    const size_t rowBytes = static_cast<size_t>(texWidth) * 4;
    const auto begin = static_cast<size_t>(std::clamp(firstRow, 0, texHeight));
    const auto end = static_cast<size_t>(std::clamp(endRow, static_cast<int>(begin), texHeight));
    if (end > begin) {
        std::memcpy(tex->Bytes().data() + begin * rowBytes, pixels.data() + begin * rowBytes,
                    (end - begin) * rowBytes);
    }
    tex->CommitRows(static_cast<int>(begin), static_cast<int>(end));
    dirtyRowBegin = dirtyRowEnd = 0;
}

size_t ColoringBookManager::CanvasBytes() const {
    return static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight) * 4;
}

} // namespace quillory
