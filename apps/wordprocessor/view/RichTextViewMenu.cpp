// The rich-text view's edit menu: cut, copy, paste, select and select all,
// shown over the selection (or at a seventh of the view when the selection
// covers all that is visible) or at the caret, where it also offers to
// insert a picture; its items fire the shared command list's commands. A
// busy work-thread lock retries after 0.3 s.
#include "apps/wordprocessor/view/RichTextView.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/ChLog.h"
#include "platform/runtime/PfTimer.h"

#include <algorithm>
#include <cmath>

namespace ORX {
namespace SC_App {

namespace {

// The menu is put up in one routine that takes the work-thread lock, makes sure the view is first
// responder, works out a target rectangle from the selection or caret and hands it to the shared
// menu controller. If the lock is busy, the routine runs again after this many seconds. The menu
// then asks the view which actions apply, and a chosen one is looked up in the table below and
// fired as a command.
constexpr double kMenuRetry = double(0.3f);

struct MenuCommand
{
    const char* action;
    uint32_t id;
    const char* missing;
};

// Ties the menu's action names to ids in the shared command list. An action missing here makes
// performAction return false, even if canPerformAction allows it.
const MenuCommand kMenuCommands[] = {
    {"cut", 41, "Clipboard Cut controller should be initialized"},
    {"copy", 42, "Clipboard Copy controller should be initialized"},
    {"paste", 43, "Clipboard Paste controller should be initialized"},
    {"select", 46, "Select controller should be initialized"},
    {"selectAll", 47, "Select controller should be initialized"},
    {"insertImage", 45, "Insert image controller should be initialized"},
};

} // namespace

void RichTextView::hideClipboardUI()
{
    pf::MenuController::shared().setMenuVisible(false, false);
}

bool RichTextView::canPerformAction(const std::string& action, pf::Object*) const
{
    if (m_disableClipboardUI)
        return false;
    // Pasting depends on the clipboard alone, as it works both over a selection and at a caret.
    if (action == "paste")
        return Clipboard::isPasteAvailable();
    const bool hasSelection = m_facade && !m_facade->MainTextCursorSelection().IsCollapsed();
    const uint32_t n = m_document && m_document->GetDom()
                           ? m_document->GetDom()->MainTextStory().GetDocText().GetNumChars()
                           : 0;
    // Selecting is offered only from a bare caret, and only when the text has at least two
    // characters.
    if (action == "select" || action == "selectAll")
        return !hasSelection && n > 1;
    if (action == "cut" || action == "copy")
        return hasSelection;
    // A picture goes in at the caret.
    if (action == "insertImage")
        return m_facade && !hasSelection;
    return false;
}

bool RichTextView::performAction(const std::string& action, pf::Object*)
{
    for (const MenuCommand& c : kMenuCommands)
    {
        if (action != c.action)
            continue;
        if (action == "select" || action == "selectAll" || action == "insertImage")
            hideClipboardUI();
        const pf::Ref<CommandController> command = CommandList::sharedCommandList()->getCommandByCommandId(c.id);
        if (!command)
        {
            // Reported, as an assertion is; nothing more happens.
            ChLogFunction((std::string("RichTextView::performAction: ") + c.missing).c_str(), 0, ChLogLevelAssert,
                          __FILE__, 0);
            return false;
        }
        command->fireWithSender(this);
        return true;
    }
    return false;
}

void RichTextView::showClipboardUIIfNeeded()
{
    if (m_disableClipboardUI || !m_facade)
        return;
    // A selection is enough to bring up the menu. A caret also needs the single-caret flag, which
    // magnificationEndAnimationFinished sets, and must be in view.
    if (!m_facade->MainTextCursorSelection().IsCollapsed())
        showClipboardUI();
    else if (m_singleClipboardSelection && m_facade->IsCursorInView())
        showClipboardUI();
}

void RichTextView::showClipboardUI()
{
    // A call made while a retry is pending replaces it, so the menu is not put up a second time by
    // the old timer.
    if (const pf::Ref<pf::Timer> t = m_showClipboardUITimer.lock())
        t->invalidate();
    m_showClipboardUITimer.reset();
    if (!m_canBeFirstResponder)
        return;
    if (!tryLock())
    {
        const pf::Weak<RichTextView> weak = self();
        m_showClipboardUITimer = pf::Timer::scheduled(kMenuRetry, false, [weak](pf::Timer&) {
            if (const pf::Ref<RichTextView> view = weak.lock())
            {
                view->m_showClipboardUITimer.reset();
                view->showClipboardUI();
            }
        });
        return;
    }
    const bool rotating = m_viewController && m_viewController->isRotation() &&
                          (m_viewController->isKeyboardShown() || m_viewController->rotateWithKeyboard());
    // From here on the lock is held, so each early return has to release it.
    if (!m_cursor || !m_facade || m_disableClipboardUI || rotating)
    {
        unlock();
        return;
    }
    if (!isFirstResponder())
    {
        setShouldShowFakeKeyboard(true);
        // False matters: with true, taking the focus would go through showClipboardUIIfNeeded and
        // could come back into this routine before it has finished.
        superBecomeFirstResponder(false);
    }
    pg::Rect target;
    const RTEngine::ZV_CursorSelection s = m_facade->MainTextCursorSelection();
    if (!s.IsCollapsed())
    {
        const pg::Rect f = frame();
        const double t = m_viewController ? std::floor(m_viewController->bottomToolbarHeight()) : 0;
        // The document positions at the top left corner and at the bottom right above the toolbar
        // bound what is visible; they are compared with the selection below.
        const int first = m_facade->XyPosToDocPos_MainTextL(RTEngine::Point<RTEngine::kViewSpace>(0, 0));
        const int last = m_facade->XyPosToDocPos_MainTextL(
            RTEngine::Point<RTEngine::kViewSpace>(static_cast<int>(f.w), static_cast<int>(f.h - t)));
        // Brings both selection markers up to date first, as the rectangles read next come from
        // them.
        updateCursor();
        const pg::Rect a = m_cursor->GetSelAnchorLayerRect(), c = m_cursor->GetSelCursorLayerRect();
        const double m = m_cursor->GetMarkerSize();
        const double left = std::min(a.x, c.x);
        // Top and bottom are drawn in by 0.7 of a marker. With markers of 20, edges at 100 and 160
        // become 114 and 146, a target 32 high.
        double top = std::min(a.y, c.y) + 0.7 * m;
        const double right = std::max(a.x + a.w, c.x + c.w);
        const double bottom = std::max(a.y + a.h, c.y + c.h) - 0.7 * m;
        // With both ends off screen there is no marker to point at, so the top is set from the
        // view's shorter side: 700 gives 100. A selection that is merely scrolled out of sight
        // gets no menu.
        if (int(s.Lower()) < first && int(s.Upper()) > last)
            top = std::min(f.w, f.h) / 7;
        else if (!m_cursor->IsSelectionVisible())
        {
            unlock();
            return;
        }
        target = pg::Rect{left, top, right - left, bottom - top};
    }
    else
        target = m_cursor->GetCursorLayerRect();
    m_clipboardTarget = target;
    pf::MenuController& menu = pf::MenuController::shared();
    // Hidden first, so the menu opens anew with the items and target set below.
    menu.setMenuVisible(false, false);
    // Only the picture item is added here; the other actions are the menu's standard ones, and
    // canPerformAction decides which of them appear.
    menu.setMenuItems({pf::MenuItem{ScribentLocalizedString(u"Insert image"), "insertImage"}});
    menu.setTargetRectInView(target, self());
    menu.setMenuVisible(true, true);
    unlock();
}

void RichTextView::magnificationEndAnimationFinished()
{
    // Lets later calls of showClipboardUIIfNeeded show the menu at a bare caret; this call shows
    // it directly, without that check.
    if (m_facade && m_facade->MainTextCursorSelection().IsCollapsed())
        m_singleClipboardSelection = true;
    showClipboardUI();
}

} // namespace SC_App
} // namespace ORX
