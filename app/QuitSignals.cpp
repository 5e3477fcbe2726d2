#include "app/QuitSignals.h"

#include <csignal>

namespace quillory {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void NoteQuitSignal(int signal) {
    (void)signal;
    quitSignalled = 1;
}

} // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes under way carry on: the store's transaction is not cut short by the signal.
    // A second signal finds the default action again and ends a run that no longer reads the note.
    action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
    for (const int signal : kQuitSignals) {
        sigaction(signal, &action, nullptr);
    }
}

bool QuitSignalled() {
    return quitSignalled != 0;
}

} // namespace quillory
