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

std::function<void(const std::string&)>& listener();
std::string utf8(const std::u16string& s);

} // namespace scribent_screen
