/*
 * Compares the sign with the store at creation and again late in each frame; a missing store
 * counts as keeping.
 */
#include "shell/StorageWarningSign.h"

#include "platform/Services.h"

namespace quillory {

void StorageWarningSign::OnCreate() {
    Owner().KeepAcrossScenes();
    Show();
}

void StorageWarningSign::OnLateFrame() {
    Show();
}

void StorageWarningSign::Show() const {
    const PreferenceStore* preferences = Platform().preferences;
    const bool keeping = preferences == nullptr || preferences->Keeping();
    // Equal flags mean the sign is wrong: shown while keeping, or hidden while not.
    if (sign != nullptr && sign->ActiveSelf() == keeping) {
        sign->SetActive(!keeping);
    }
}

} // namespace quillory
