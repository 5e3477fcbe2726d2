// Quillory in a browser page: the page's storage is read in from IndexedDB first, then the app
// starts and the browser runs its frames. main() returns at once; the page keeps the app alive.
#include <SDL.h>
#include <memory>

#include "app/web/WebSession.h"
#include "backend/web/PageStorage.h"
#include "backend/web/WebFrameLoop.h"
#include "backend/web/WebPage.h"

namespace {

std::unique_ptr<quillory::WebSession>& Session() {
    static std::unique_ptr<quillory::WebSession> session;
    return session;
}

void StartApp(bool stored) {
    using namespace quillory;
    // Keys go to the canvas only, so the page's own shortcuts keep working.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    Session() = std::make_unique<WebSession>(page::Size(), stored);
    if (!Session()->Start()) {
        return;
    }
    page::OnHidden([] { Session()->StoreNow(); });
    if (stored) {
        page::AskToKeepStorage();
    }
    frameloop::RunEveryAnimationFrame([](double seconds) { Session()->Frame(seconds); });
    page::PublishReady();
}

} // namespace

int main() {
    quillory::PageStorage::Load(quillory::WebSession::kDataFolder, StartApp);
    return 0;
}
