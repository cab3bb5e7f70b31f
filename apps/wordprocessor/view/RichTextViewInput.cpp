// The rich-text view as the keyboard's text input over the main text: key
// input, positions and ranges, marked text, the placeholder keyboard, the
// autocorrection steps and the correction prompt. Edits go to the view
// controller one request at a time, through the edit queue while the
// work-thread lock is busy.
#include "apps/wordprocessor/view/RichTextView.h"

#include "apps/kit/drawing/FontCreator.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/view/PlaceholderKeyboard.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "foundation/engine/Utf8.h"
#include "platform/ui/PfKeyboard.h"

#include <algorithm>
#include <cstdlib>

namespace ORX {
namespace SC_App {

namespace {

// Keyboard calls become small edit requests that are applied on the spot when the work-thread lock
// is free, and otherwise wait in a queue that a one-shot timer tries again after this many
// seconds. Requests are applied in the order they came, with the lock held, and each reaches the
// document through the view controller or the layout facade. Queries about text and geometry take
// the same lock for a moment and give an empty answer when it is busy. Changes of first responder
// swap the system keyboard for a placeholder view, and short timers bring the focus back.
constexpr double kEditRetry = 0.1;
constexpr double kRefocusDelay = 0.1;
constexpr double kKeyboardRequestDelay = 0.5;

// Positions arrive as the platform's base type. One of another class gives null here, and the
// callers answer that with a neutral result.
const ZVTextPosition* zvPosition(const pf::TextPosition& p)
{
    return dynamic_cast<const ZVTextPosition*>(&p);
}

const ZVTextRange* zvRange(const pf::TextRange& r)
{
    return dynamic_cast<const ZVTextRange*>(&r);
}

} // namespace

pf::Ref<RichTextView> RichTextView::self()
{
    return std::static_pointer_cast<RichTextView>(shared_from_this());
}

// ---- Edits and the queue ----

void RichTextView::submitEdit(EditRequest request)
{
    // A free lock is not enough: while older requests wait, a new one must line up behind them. If
    // "a" is queued and "b" is typed before the retry, applying "b" at once would put it ahead of
    // "a".
    if (m_editQueue.empty() && tryLock())
    {
        applyEdit(request);
        unlock();
        return;
    }
    m_editQueue.push(std::move(request));
    scheduleEditRetry();
}

void RichTextView::scheduleEditRetry()
{
    // The weak reference is live while a retry is pending, so a burst of keys shares one timer.
    if (!m_editRetryTimer.expired())
        return;
    // The timer holds the view weakly, so a pending retry neither keeps a closed view alive nor
    // calls into one that is gone.
    const pf::Weak<RichTextView> weak = self();
    m_editRetryTimer = pf::Timer::scheduled(kEditRetry, false, [weak](pf::Timer&) {
        if (const pf::Ref<RichTextView> view = weak.lock())
            view->editRetryFired();
    });
}

void RichTextView::editRetryFired()
{
    // Cleared before anything else: the firing timer may still be alive, and scheduleEditRetry
    // would then take it for a pending one and leave the queue without a retry.
    m_editRetryTimer.reset();
    if (m_editQueue.empty())
        return;
    if (!tryLock())
    {
        scheduleEditRetry();
        return;
    }
    // The whole queue is applied under one hold of the lock, so no work-thread command can come
    // between two queued keys.
    m_editQueue.drain([this](const EditRequest& r) { applyEdit(r); });
    unlock();
}

// Runs with the work-thread lock held by submitEdit or editRetryFired, which also release it. The
// cases may therefore break out early without any unlocking of their own.
void RichTextView::applyEdit(const EditRequest& request)
{
    if (!m_viewController)
        return;
    // A tap still waiting for its count was the user's last act before this
    // key: the caret goes where it was, then the key acts there. Left to its
    // timer it would move the caret in the middle of the typing.
    handlePendingTap();
    // The menu points at text that is about to change.
    if (request.kind != EditRequest::kUnmark)
        hideClipboardUI();
    switch (request.kind)
    {
    case EditRequest::kInsert:
        // kNotFound stands for the current selection or caret in place of a fixed range, so the
        // target is settled when the request is applied and not when the key was pressed.
        m_viewController->changeTextInRangeWithText(EditRequest::kNotFound, 0, request.text);
        if (m_inputDelegate)
            m_inputDelegate->textDidChange(this);
        break;
    case EditRequest::kReplace:
        m_viewController->changeTextInRangeWithText(request.location, request.length, request.text);
        break;
    case EditRequest::kMark:
    {
        if (!m_facade || !m_cursor)
            break;
        // Read before the text changes, because the edit moves the caret. While marking goes on,
        // the selection set below starts at the marked text's start, so this gives the same place
        // each time.
        const uint32_t s = SelectedRange().First();
        const uint32_t n = static_cast<uint32_t>(request.text.size());
        // The first marking inserts at the caret; a later one replaces the text marked before it.
        // The old range must still be untouched here, since its length says how much to replace.
        if (!m_markedRange)
            m_viewController->changeTextInRangeWithText(EditRequest::kNotFound, 0, request.text);
        else
            m_viewController->changeTextInRangeWithText(s, static_cast<uint32_t>(m_markedRange->length()),
                                                        request.text);
        // Only now does the range follow the new text. With the caret at 10, marking "ni" gives 10
        // to 12; marking "nih" next replaces 2 characters at 10 and moves the end to 13.
        if (!m_markedRange)
            m_markedRange = pf::make<ZVTextRange>(int32_t(s), int32_t(s + n));
        else
            m_markedRange->setEndValue(m_markedRange->zvStart().value() + int32_t(n));
        // The marked text selected, shown without markers or caret.
        m_cursor->SetMarkerCaptured(true);
        // Setting the position without extending puts the anchor at the start, and the extending
        // call after it moves the other end. The next marking relies on that anchor to find where
        // its text begins.
        m_facade->SetCursorDocPos(s, false, false);
        m_cursor->SwapSelectionMarkers(false);
        m_facade->SetCursorDocPos(s + n, true, false);
        m_cursor->SetMarkerCaptured(false);
        m_cursor->SetSelectionMode(false);
        m_cursor->SetCursorVisible(false);
        UpdateDrawState();
        setNeedsDisplay();
        break;
    }
    case EditRequest::kMove:
    {
        // Caret keys do nothing while text is marked, as moving the selection would lose the place
        // the next marking starts from.
        if (!m_facade || !m_cursor || m_markedRange)
            break;
        // Here location carries the direction code from performKeyCommand and length is the Shift
        // flag. With 4 to 9 selected, Left without Shift goes to 4 and Right to 9, while Up, Down,
        // Home and End move the caret from where it is.
        const RTEngine::ZV_CursorSelection before = m_facade->MainTextCursorSelection();
        // Without Shift a selection collapses at its end in the key's
        // direction, as in every editor; else the caret moves.
        if (request.length == 0 && !before.IsCollapsed() && request.location <= 1)
            m_facade->SetCursorDocPos(request.location == 0 ? before.Lower() : before.Upper(), false, true);
        else
            m_facade->MoveMainTextCursor(int(request.location), request.length != 0);
        // The selection is read back and set again through setSelectedRange, which brings
        // selection mode, markers and draw state into line and reports the caret change. Anchor
        // and cursor keep their order, so a selection extended backwards stays so.
        const RTEngine::ZV_CursorSelection s = m_facade->MainTextCursorSelection();
        setSelectedRange(SCEngine::SC_CursorRange(s.anchor, s.cursor));
        break;
    }
    case EditRequest::kDeleteForward:
    {
        if (!m_facade || !m_cursor || m_markedRange)
            break;
        // The character after the caret selected, then deleted as the
        // selection is; at the text's end nothing is.
        if (m_facade->MainTextCursorSelection().IsCollapsed())
        {
            // Extends the selection one step to the right. With the caret at 5 before a plain
            // letter, the selection becomes 5 to 6 and the deletion below takes that letter; a
            // selection that already exists skips this step and is deleted as it stands.
            m_facade->MoveMainTextCursor(1, true);
            const RTEngine::ZV_CursorSelection s = m_facade->MainTextCursorSelection();
            if (s.IsCollapsed())
                break;
            setSelectedRange(SCEngine::SC_CursorRange(s.anchor, s.cursor));
        }
        m_viewController->changeTextInRangeWithText(EditRequest::kNotFound, 0, std::u16string());
        if (m_inputDelegate)
            m_inputDelegate->textDidChange(this);
        break;
    }
    case EditRequest::kUnmark:
        if (m_markedRange)
        {
            // The marked text stays in the document and the caret goes to its end. The range is
            // dropped last, as the end is read from it.
            const uint32_t e = static_cast<uint32_t>(std::max(0, m_markedRange->zvEnd().value()));
            setSelectedRange(SCEngine::SC_CursorRange(e, e));
            if (m_cursor)
                m_cursor->SetSelectionMode(false);
            m_markedRange.reset();
        }
        break;
    }
}

// ---- Key input ----

bool RichTextView::hasText() const
{
    return m_domAdapter && m_domAdapter->GetDocumentLength() > 0;
}

void RichTextView::insertText(const std::u16string& text)
{
    // Empty text must stop here: with the default kind, an empty request is exactly what
    // deleteBackward sends, so it would delete.
    if (text.empty())
        return;
    EditRequest r;
    r.text = text;
    submitEdit(std::move(r));
}

void RichTextView::deleteBackward()
{
    // A request left at its defaults has the same kind as insertText's, but no text. Replacing the
    // selection with nothing deletes it, and at a bare caret the character before it is taken.
    submitEdit(EditRequest());
}

void RichTextView::takePendingTap()
{
    // If the lock is busy the tap is left waiting; applyEdit handles it later, before the next
    // edit it applies.
    if (!m_pendingTap || !tryLock())
        return;
    handlePendingTap();
    unlock();
}

// True means the key was taken, even if its edit is still in the queue. Whatever is not matched
// goes on to the base view.
bool RichTextView::performKeyCommand(const std::string& key, unsigned modifiers)
{
    static const struct
    {
        // The numbers are passed on unchanged to MoveMainTextCursor, and applyEdit counts on 0 and
        // 1 being Left and Right when it collapses a selection.
        const char* key;
        uint32_t direction;
    } kMoves[] = {{"Left", 0}, {"Right", 1}, {"Up", 2}, {"Down", 3}, {"Home", 6}, {"End", 7}};
    const bool shift = (modifiers & pf::KeyModifierShift) != 0;
    // The editing shortcuts (paste, undo, select all) act where a waiting
    // tap puts the caret, as the typed keys do.
    takePendingTap();
    if (m_facade && key == "Delete" && modifiers == 0)
    {
        EditRequest e;
        e.kind = EditRequest::kDeleteForward;
        submitEdit(std::move(e));
        return true;
    }
    // Shift is the only modifier allowed with these keys. Shift+Home becomes a move with location
    // 6 and length 1; Left with any other modifier goes to the base view.
    if (m_facade && (modifiers & ~unsigned(pf::KeyModifierShift)) == 0)
        for (const auto& m : kMoves)
            if (key == m.key)
            {
                EditRequest e;
                e.kind = EditRequest::kMove;
                e.location = m.direction;
                e.length = shift ? 1 : 0;
                submitEdit(std::move(e));
                return true;
            }
    return pf::View::performKeyCommand(key, modifiers);
}

void RichTextView::replaceRange(const pf::TextRange& range, const std::u16string& text)
{
    const ZVTextRange* r = zvRange(range);
    if (!r)
        return;
    // The length is held at zero or more before it becomes unsigned. A range from 8 back to 5
    // would otherwise wrap to a huge length; it becomes an insertion at 8.
    const int32_t a = r->zvStart().value(), b = r->zvEnd().value();
    EditRequest e;
    e.kind = EditRequest::kReplace;
    e.location = static_cast<uint32_t>(std::max(0, a));
    e.length = static_cast<uint32_t>(std::max(0, b - a));
    e.text = text;
    submitEdit(std::move(e));
}

// The two size arguments are not used: the marked text is selected as a whole when the request is
// applied.
void RichTextView::setMarkedText(const std::u16string& text, size_t, size_t)
{
    if (text.empty())
    {
        unmarkText();
        return;
    }
    EditRequest e;
    e.kind = EditRequest::kMark;
    e.text = text;
    submitEdit(std::move(e));
}

void RichTextView::unmarkText()
{
    // Unmarking goes through the queue too, so it cannot overtake a marking that still waits
    // there.
    EditRequest e;
    e.kind = EditRequest::kUnmark;
    submitEdit(std::move(e));
}

// Asked by the window's front end on every turn of the loop, whatever the
// operation queue is doing: while a command holds the document (an undo
// relaying out the text) the caret is not asked for, and the input method's
// window stays where it was.
bool RichTextView::caretRect(pg::Rect& rect) const
{
    // On false the caller's rectangle is left as it was.
    if (!m_facade || !tryLock())
        return false;
    const RTEngine::ZV_CursorSelection s = m_facade->MainTextCursorSelection();
    // caretRectForPosition takes the lock a second time inside this hold, so the call depends on
    // the lock being one its holder can take again.
    rect = caretRectForPosition(ZVTextPosition(int32_t(s.cursor)));
    unlock();
    return true;
}

// ---- Positions and ranges ----

pf::Ref<pf::TextPosition> RichTextView::beginningOfDocument() const
{
    return pf::make<ZVTextPosition>(0);
}

pf::Ref<pf::TextPosition> RichTextView::endOfDocument() const
{
    return pf::make<ZVTextPosition>(m_domAdapter ? m_domAdapter->GetDocumentLength() : 0);
}

pf::Ref<pf::TextPosition> RichTextView::positionFromPosition(const pf::TextPosition& position, long offset) const
{
    const ZVTextPosition* p = zvPosition(position);
    if (!p)
        return nullptr;
    // The sum is not held to the document's bounds here, so a position can lie before the start or
    // past the end. Code that reads the document by position has to check, as textInRange does.
    return pf::make<ZVTextPosition>(int32_t(p->value() + offset));
}

pf::Ref<pf::TextPosition> RichTextView::positionFromPositionInDirection(const pf::TextPosition& position,
                                                                        pf::TextLayoutDirection, long offset) const
{
    return positionFromPosition(position, offset);
}

pf::TextComparison RichTextView::comparePosition(const pf::TextPosition& a, const pf::TextPosition& b) const
{
    const ZVTextPosition *pa = zvPosition(a), *pb = zvPosition(b);
    if (!pa || !pb)
        return pf::TextComparison::Same;
    const int c = pa->compareWith(*pb);
    return c == 0 ? pf::TextComparison::Same : c > 0 ? pf::TextComparison::Descending : pf::TextComparison::Ascending;
}

long RichTextView::offsetFromPosition(const pf::TextPosition& from, const pf::TextPosition& to) const
{
    const ZVTextPosition *a = zvPosition(from), *b = zvPosition(to);
    if (!a || !b)
        return 0;
    // The distance carries no sign: from 7 to 3 gives 4, just as from 3 to 7. The order of two
    // positions has to come from comparePosition.
    return std::labs(long(b->value()) - long(a->value()));
}

pf::Ref<pf::TextRange> RichTextView::textRangeFromPosition(const pf::TextPosition& from,
                                                           const pf::TextPosition& to) const
{
    const ZVTextPosition *a = zvPosition(from), *b = zvPosition(to);
    if (!a || !b)
        return nullptr;
    return pf::make<ZVTextRange>(a->value(), b->value());
}

pf::Ref<pf::TextRange> RichTextView::selectedTextRange() const
{
    if (!m_facade)
        return pf::make<ZVTextRange>(0, 0);
    const RTEngine::ZV_CursorSelection s = m_facade->MainTextCursorSelection();
    // Reported from the lower to the upper end, so the answer does not tell which end is the
    // moving one.
    return pf::make<ZVTextRange>(int32_t(s.Lower()), int32_t(s.Upper()));
}

void RichTextView::setSelectedTextRange(const pf::Ref<pf::TextRange>& range)
{
    const ZVTextRange* r = range ? zvRange(*range) : nullptr;
    // Unlike the edits, a selection set while the lock is busy is dropped and not queued.
    if (!r || !m_facade || !tryLock())
        return;
    m_facade->SetMainTextSelection(static_cast<unsigned>(std::max(0, r->zvStart().value())),
                                   static_cast<unsigned>(std::max(0, r->zvEnd().value())));
    setNeedsDisplay();
    unlock();
}

std::u16string RichTextView::textInRange(const pf::TextRange& range) const
{
    const ZVTextRange* r = zvRange(range);
    // The document is read only while no command holds it.
    if (!r || r->length() == 0 || !m_domAdapter || !m_facade || !tryLock())
        return std::u16string();
    // Releases the lock on every way out below, the early return included.
    struct Held
    {
        const RichTextView& view;
        ~Held() { view.unlock(); }
    } held{*this};
    const int length = m_domAdapter->GetDocumentLength();
    // No more than the document holds (and the line feed before it).
    const size_t n = std::min<size_t>(r->length(), size_t(length) + 1);
    const int32_t start = r->zvStart().value();
    std::u16string out(n, u'\0');
    size_t at = 0;
    int from = start;
    // Position -1 stands for a line feed ahead of the text. For -1 to 3 in a document of 10, four
    // units are wanted: the line feed, then three copied from position 0.
    if (start == -1)
    {
        out[at++] = u'\n';
        from = 0;
    }
    if (from < 0 || from > length)
        return std::u16string();
    std::vector<unsigned short> units(n - at, 0);
    // A range from -1 to 0 is filled by the line feed alone, which leaves nothing to copy.
    const int copied = units.empty() ? 0 : m_domAdapter->CopyText(from, units.data(), int(units.size()));
    for (int i = 0; i < copied; ++i)
        out[at + size_t(i)] = char16_t(units[size_t(i)]);
    // Cut to what was really copied, so a range reaching past the end carries no trailing zeros.
    out.resize(at + size_t(std::max(0, copied)));
    // The paragraph mark just before the caret reads as a line feed.
    const long d = long(m_facade->MainTextCursorSelection().cursor) - long(start);
    // Here d is the caret's offset within the result. With a start of 5 and the caret at 8, d is 3
    // and unit 2 is looked at; the bounds keep a caret outside the returned text from touching it.
    if (d > 0 && size_t(d) <= out.size() && out[size_t(d) - 1] == u'\u2029')
        out[size_t(d) - 1] = u'\n';
    return out;
}

pg::Rect RichTextView::firstRectForRange(const pf::TextRange& range) const
{
    const ZVTextRange* r = zvRange(range);
    if (!r)
        return pg::Rect{20, 40, 50, 20};
    if (!m_facade || !tryLock())
        return pg::Rect{};
    const int a = r->zvStart().value(), b = r->zvEnd().value();
    // The range may run backwards, so the box begins at whichever end comes first.
    const int lo = std::min(a, b);
    RTEngine::Point<RTEngine::kViewSpace> p;
    m_facade->DocPosToXyPos_MainText(lo, p);
    unsigned h1 = 0, h2 = 0, ascent = 0;
    m_facade->GetTextMetricsAtChar_MainText(lo, h1, ascent);
    m_facade->GetTextMetricsAtChar_MainText(b, h2, ascent);
    unlock();
    // The width is worked out from the view's right side and not from the range's end, and the
    // height is the larger of those measured at the two ends.
    return pg::Rect{double(p.x) + 2, double(p.y), frame().w - p.x + 2, double(std::max(h1, h2))};
}

pg::Rect RichTextView::caretRectForPosition(const pf::TextPosition& position) const
{
    const ZVTextPosition* p = zvPosition(position);
    if (!p || !m_facade || !tryLock())
        return pg::Rect{};
    // The measuring is done one character before the position. Zero stays zero, so the index
    // cannot go negative.
    const int q = p->value() > 0 ? p->value() - 1 : 0;
    RTEngine::Point<RTEngine::kViewSpace> at;
    m_facade->DocPosToXyPos_MainText(q, at);
    unsigned h = 0, ascent = 0;
    m_facade->GetTextMetricsAtChar_MainText(q, h, ascent);
    unlock();
    return pg::Rect{double(at.x) + 2, double(at.y), 1, double(h)};
}

RichTextView::TextStyling RichTextView::textStylingAtPosition(const pf::TextPosition&) const
{
    // Black with a default font is the answer whenever the real format cannot be read. Otherwise
    // the font is the one the controller reports for the current formatting; the position asked
    // about plays no part.
    TextStyling styling{pf::Color{0, 0, 0, 1}, pf::Font()};
    ScribentController* controller = m_viewController ? m_viewController->controller() : nullptr;
    if (!controller || !m_document || !tryLock())
        return styling;
    // Twips to whole points; a mixed size has its top bit set.
    const uint32_t twips = controller->GetFontHeight() & 0x7FFFFFFFu;
    const std::u16string name = controller->GetFontName();
    // The division is between integers, so part points are lost before the zoom: 240 twips give 12
    // and 230 give 11. At a zoom of 1.5, the 12 becomes 18.
    const float points = float(twips / 20) * zoom();
    styling.font = FontCreator::Create(ORX::ToUtf8(reinterpret_cast<const unsigned short*>(name.data()), name.size()),
                                       points, controller->GetFontBold(), controller->GetFontItalic());
    unlock();
    return styling;
}

// ---- Autocorrection ----

void RichTextView::applyAutocorrection()
{
    if (!isFirstResponder())
        return;
    // The keyboard going and coming back below is no real change for the controller, so its
    // keyboard events are ignored until the flag is cleared. The two calls must stay paired.
    if (m_viewController)
        m_viewController->setShouldIgnoreKeyboardEvents(true);
    // The keyboard commits its pending correction when its responder goes
    // and comes back; the placeholder logic is left out of it.
    pf::View::resignFirstResponder();
    pf::View::becomeFirstResponder();
    if (m_viewController)
        m_viewController->setShouldIgnoreKeyboardEvents(false);
}

void RichTextView::cancelAutocorrection()
{
    if (m_inputDelegate)
    {
        // No text changes here. The pair of notices makes the input side treat its context as
        // changed and let go of the correction it had pending.
        m_inputDelegate->textWillChange(this);
        m_inputDelegate->textDidChange(this);
    }
}

// ---- First responder and the placeholder keyboard ----

bool RichTextView::shouldShowFakeKeyboard() const
{
    return m_shouldShowFakeKeyboard || (m_viewController && m_viewController->isFinderShown());
}

pf::Ref<pf::View> RichTextView::inputView() const
{
    // Null leaves the choice to the system, which shows its normal keyboard.
    if (!(m_fakeKeyboardFeatureEnabled && shouldShowFakeKeyboard()))
        return nullptr;
    // Made on first use and then kept, so later queries get the same view; the const_cast is there
    // because the query is const.
    if (!m_fakeTransparentKeyboard)
        const_cast<RichTextView*>(this)->m_fakeTransparentKeyboard = PlaceholderKeyboard::create();
    return m_fakeTransparentKeyboard;
}

bool RichTextView::becomeFirstResponder()
{
    showCursor(true);
    if (!m_fakeKeyboardFeatureEnabled)
        return pf::View::becomeFirstResponder();
    // Already first responder with the placeholder up, the view only clears the flag; the update
    // below then has the keyboard ask for its input view again. A view without the focus takes it
    // first and keeps the flag as it is.
    if (shouldShowFakeKeyboard() && isFirstResponder())
        setShouldShowFakeKeyboard(false);
    else
        pf::View::becomeFirstResponder();
    pf::Keyboard::shared().update();
    return true;
}

bool RichTextView::resignFirstResponder()
{
    showCursor(false);
    if (!m_fakeKeyboardFeatureEnabled)
        return pf::View::resignFirstResponder();
    // With the placeholder feature on, resigning does not give up the focus for good. The flag is
    // set first, and when the timer takes the focus back, inputView hands out the placeholder.
    setShouldShowFakeKeyboard(true);
    pf::View::resignFirstResponder();
    pf::Keyboard::shared().update();
    if (m_superBecomeTimer.expired())
    {
        const pf::Weak<RichTextView> weak = self();
        m_superBecomeTimer = pf::Timer::scheduled(kRefocusDelay, false, [weak](pf::Timer&) {
            if (const pf::Ref<RichTextView> view = weak.lock())
            {
                view->m_superBecomeTimer.reset();
                view->superBecomeFirstResponder(true);
            }
        });
    }
    return true;
}

// Calls the base class directly: this class's own becomeFirstResponder could clear the placeholder
// flag. The caller says whether the menu may follow.
void RichTextView::superBecomeFirstResponder(bool showMenu)
{
    pf::View::becomeFirstResponder();
    pf::Keyboard::shared().update();
    if (showMenu && m_document)
        showClipboardUIIfNeeded();
}

void RichTextView::activeKeyboardTimer()
{
    if (m_viewController && m_viewController->isKeyboardShown())
        return;
    // A new call replaces the pending one, so the keyboard is asked for once, half a second after
    // the last call.
    if (const pf::Ref<pf::Timer> pending = m_keyboardShownTimer.lock())
        pending->invalidate();
    const pf::Weak<RichTextView> weak = self();
    m_keyboardShownTimer = pf::Timer::scheduled(kKeyboardRequestDelay, false, [weak](pf::Timer&) {
        if (const pf::Ref<RichTextView> view = weak.lock())
        {
            view->m_keyboardShownTimer.reset();
            if (view->m_viewController)
                view->m_viewController->showKeyboard();
        }
    });
}

// ---- The correction prompt ----

void RichTextView::didCompleteAddingSubview(pf::View* v)
{
    pf::View::didCompleteAddingSubview(v);
    if (m_properTextInput || !v || v->superview() != this)
        return;
    // The view's own touch-catching scroll view is a subview as well, and must not be taken for a
    // prompt.
    if (dynamic_cast<CustomScrollView*>(v))
        return;
    // True when the view added is already the known prompt. Any other subview that gets this far
    // is adopted as the prompt, and is placed without taking the lock.
    const bool handed = v == correctView();
    if (!handed)
        m_correctView = std::static_pointer_cast<pf::View>(v->shared_from_this());
    if (handed && !tryLock())
    {
        // Busy: the prompt goes rather than stand in the wrong place.
        v->removeFromSuperview();
        return;
    }
    if (m_document && m_facade)
    {
        const uint32_t cursor = m_facade->MainTextCursorSelection().cursor;
        const SCEngine::SC_DocumentText& text = m_document->GetDom()->MainTextStory().GetDocText();
        // The prompt is tied to the start of the word at the caret, not to the caret. In "hello
        // wrld" with the caret at 8, that is position 6.
        m_correctViewDocPos = int(text.WordFromCharPosForFormatting(cursor).First());
    }
    updateCorrectView();
    setNeedsDisplay();
    if (handed)
        unlock();
}

void RichTextView::willRemoveSubview(pf::View* v)
{
    pf::View::willRemoveSubview(v);
    if (v && v == correctView())
    {
        // From here on the departing view's frame changes go through setEveryFrame.
        v->setFrameFilter(&RichTextView::setEveryFrame);
        m_correctView.reset();
    }
}

void RichTextView::updateCorrectView()
{
    pf::View* prompt = correctView();
    if (!prompt || !m_facade)
        return;
    RTEngine::Point<RTEngine::kViewSpace> p;
    m_facade->DocPosToXyPos_MainText(m_correctViewDocPos, p);
    // Text inside a table may be scrolled sideways on its own, so the prompt is shifted by the
    // table's offset to stay with its word.
    const int shift = m_facade->IsCharPosInTable(m_correctViewDocPos) ? m_facade->GetTableHorizontalOffset() : 0;
    prompt->setFrame(pg::Rect{double(p.x) + 2 + shift, double(p.y), 0, 0});
}

// Only the frame's origin counts, and it becomes the centre; the size is dropped. A frame at 120,
// 300 sized 80 by 30 centres the view on 120, 300 and leaves its size alone.
void RichTextView::setEveryFrame(pf::View& view, const pg::Rect& frame)
{
    view.setCenter(pg::Point{frame.x, frame.y});
}

} // namespace SC_App
} // namespace ORX
