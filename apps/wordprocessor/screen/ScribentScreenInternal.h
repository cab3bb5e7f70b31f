#pragma once
// What the word-processor screen's files share (not part of its interface).
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace scribent_screen {

// Loads, saves and exports of all screens still running.
extern std::atomic<int> g_pendingWork;
// Counts one piece of work while the answer (or a copy of it) lives: from
// its start on the main thread to the end of its last main-thread step.
std::shared_ptr<void> countWork();
// A script's hold: work that reaches a hold point while its flag is on
// waits there until the flag goes off or its thread is cancelled. Only
// threads other than the main one wait.
extern std::atomic<bool> g_holdStart;
extern std::atomic<bool> g_holdWritten;
void holdPoint(const std::atomic<bool>& flag);
// The work waiting at a hold point whose flag is still on and whose thread
// is not cancelled.
int heldWork();

std::function<void(const std::string&)>& listener();
std::string utf8(const std::u16string& s);

} // namespace scribent_screen
