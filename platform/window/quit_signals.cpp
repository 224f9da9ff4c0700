#include "platform/window/quit_signals.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::atomic<bool> signalled{false};
std::mutex action_lock;
// Never destroyed: the waiting thread may still run while the process exits.
std::function<void()>& Action() {
  static auto* action = new std::function<void()>;
  return *action;
}

sigset_t QuitSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

void WaitForSignals() {
  const sigset_t set = QuitSet();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    signalled = true;
    const std::lock_guard lock(action_lock);
    if (Action()) Action()();
  }
}

}  // namespace

void CatchQuitSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    const sigset_t set = QuitSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // SDL's own handlers would never run now; they are not installed at all.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::thread(WaitForSignals).detach();
  });
}

bool QuitSignalled() {
  return signalled;
}

void SetQuitSignalAction(std::function<void()> action) {
  const std::lock_guard lock(action_lock);
  Action() = std::move(action);
}

}  // namespace platform
