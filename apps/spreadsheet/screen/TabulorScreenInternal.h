#pragma once
// What the spreadsheet screen's files share (not part of its interface).
#include "foundation/base/CsString.h"
#include "platform/ui/PfImage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TabulorViewController;

namespace tabulor_screen {

// Loads, saves, exports and operations of all screens still running.
extern std::atomic<int> g_pendingWork;
// Counts one piece of work while the answer (or a copy of it) lives: from
// its start on the main thread to the end of its last main-thread step.
std::shared_ptr<void> countWork();

std::function<void(const std::string&)>& listener();
std::string utf8(const std::u16string& s);
std::u16string fromCs(const CsString* s);
CsString toCs(const std::u16string& s);
std::string cellName(int row, int col);
// The picture of the screen's bundle, or null.
pf::ImageRef bundleImage(const char* name);
// Removes the top entry of the screen's state stack when its method is
// method.
void popState(TabulorViewController& screen, const char* method);

} // namespace tabulor_screen
