// SIGTERM and SIGINT (the session ending, kill, Ctrl+C in a terminal) end the game as closing
// its window does. A thread of its own takes them instead of a signal handler, so that what
// it does needs no care for interrupted code: the window wakes its loop with a quit request
// and takes down a message box that is open, whose nested wait would hold the loop back.
#pragma once

#include <functional>

namespace platform {

// Blocks SIGTERM and SIGINT in the calling thread, and so in every thread started from it
// later, and starts the thread that waits for them. Call it first in main, before any other
// thread starts; later calls do nothing.
void CatchQuitSignals();

// True once SIGTERM or SIGINT came after CatchQuitSignals.
bool QuitSignalled();

// What the waiting thread does when a signal comes, after QuitSignalled turned true; null
// does nothing. Runs on that thread. Replacing the action waits until a running one has
// returned, so that its owner may go away afterwards.
void SetQuitSignalAction(std::function<void()> action);

}  // namespace platform
