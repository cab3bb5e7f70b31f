/*
 * Implements an editable one-line text control that holds UTF-16 text plus a selection and a
 * composition (marked) range, both kept as code unit offsets into it. Typed, composed, pasted and
 * deleted text passes through edit(), which may refuse it; on success the caller repairs the
 * offsets and calls changed() to redraw and announce. setText and the clear button write the
 * string directly. The geometry methods and drawRect share one text origin and font, so touches,
 * caret and highlights line up. Gaining and losing first responder status flips m_editing, which
 * governs the caret, the truncation and the clear button.
 */
#include "platform/controls/PfTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/PfControlDrawing.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/store/PfPasteboard.h"
#include "platform/ui/PfEvent.h"

namespace pf {

const char* const TextField::TextDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
const char* const TextField::TextDidChangeNotification = "TextFieldTextDidChangeNotification";
const char* const TextField::TextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

namespace {

// Both the text rectangle and the button rectangle derive from this side length, so the text makes
// room for the button as drawn.
const double kClearSide = 19;
const char16_t kBullet = u'\u2022';

// Matches the second half of a surrogate pair. Counting the units that fail this test counts code
// points: a letter plus an emoji is three units, one of them low, so two are counted.
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

TextField::TextField() : m_font(Font::systemFontOfSize(17)), m_tokenizer(*this)
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

TextField::~TextField() = default;

// The flags pick one of four callbacks. Callers send will and did as a pair around the change, and
// paste and deleteSelection send the closing call even when edit() refuses.
void TextField::tellInputDelegate(bool selectionOnly, bool will)
{
    if (!m_inputDelegate)
        return;
    if (selectionOnly)
        will ? m_inputDelegate->selectionWillChange(this) : m_inputDelegate->selectionDidChange(this);
    else
        will ? m_inputDelegate->textWillChange(this) : m_inputDelegate->textDidChange(this);
}

// Asks no delegate and does not call changed(), so neither the editing-changed event nor the
// notification goes out. The composition is dropped because its offsets belong to the old string,
// and the caret moves to the new end.
void TextField::setText(const std::u16string& text)
{
    tellInputDelegate(false, true);
    m_text = text;
    m_marked = false;
    m_selStart = m_selEnd = m_text.size();
    setNeedsDisplay();
    tellInputDelegate(false, false);
}

void TextField::setPlaceholder(const std::u16string& p)
{
    m_placeholder = p;
    setNeedsDisplay();
}

void TextField::setFont(const Font& f)
{
    m_font = f;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& c)
{
    m_textColor = c;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment a)
{
    m_alignment = a;
    setNeedsDisplay();
}

void TextField::setBorderStyle(BorderStyle b)
{
    m_border = b;
    setNeedsDisplay();
}

void TextField::setBackground(const ImageRef& image)
{
    m_background = image;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(ViewMode m)
{
    m_clearMode = m;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool s)
{
    m_secure = s;
    setNeedsDisplay();
}

// For secure text the result can be shorter than m_text, so offsets into m_text must not index it;
// xOfOffset converts them.
std::u16string TextField::displayedText() const
{
    if (!m_secure)
        return m_text;
    // One bullet per character: a surrogate pair is one.
    std::u16string out;
    for (char16_t c : m_text)
        if (!isLowSurrogate(c))
            out += kBullet;
    return out;
}

// Geometry

pg::Rect TextField::textRectForBounds(const pg::Rect& b) const
{
    // With a rounded border, a width of 200 leaves 200 - 16 = 184 for text, and 184 - 19 - 4 = 161
    // when the clear button shows. The max calls stop a narrow field from getting a negative
    // width.
    double inset = m_border == BorderStyle::RoundedRect ? 8 : (m_border == BorderStyle::None ? 0 : 4);
    pg::Rect r{b.x + inset, b.y, std::max(0.0, b.w - 2 * inset), b.h};
    if (isClearButtonShown())
        r.w = std::max(0.0, r.w - kClearSide - 4);
    return r;
}

pg::Rect TextField::clearButtonRectForBounds(const pg::Rect& b) const
{
    // In a field 200 wide at x 0 the button spans 175 to 194, leaving 6 units to the right edge.
    return pg::Rect{b.x + b.w - kClearSide - 6, b.y + (b.h - kClearSide) / 2, kClearSide, kClearSide};
}

bool TextField::isClearButtonShown() const
{
    if (m_text.empty())
        return false;
    switch (m_clearMode)
    {
    case ViewMode::Never: return false;
    case ViewMode::WhileEditing: return m_editing;
    case ViewMode::UnlessEditing: return !m_editing;
    case ViewMode::Always: return true;
    }
    return false;
}

// While editing, the full text comes back so that caret and selection offsets still match what is
// drawn. Otherwise text that is too wide is laid out as one line with its tail cut.
std::u16string TextField::shownText() const
{
    const std::u16string shown = displayedText();
    if (m_editing)
        return shown;
    // A text longer than the field ends in an ellipsis until it is edited.
    const double room = textRectForBounds(bounds()).w;
    if (TextDrawing::width(shown, m_font) <= room)
        return shown;
    const std::vector<TextDrawing::Line> lines = TextDrawing::layout(shown, m_font, room, LineBreakMode::TruncateTail, 1);
    return lines.empty() ? std::u16string() : lines.front().text;
}

// Measures the full displayed text, not the truncated form. With r.x 8, r.w 184 and text 100 wide,
// the origin is 8 for left, 50 for centre and 92 for right. Text wider than the room gives an
// origin left of r.x for the last two.
double TextField::textOriginX() const
{
    const pg::Rect r = textRectForBounds(bounds());
    const double w = TextDrawing::width(displayedText(), m_font);
    switch (m_alignment)
    {
    case TextAlignment::Left: return r.x;
    case TextAlignment::Center: return r.x + (r.w - w) / 2;
    case TextAlignment::Right: return r.x + r.w - w;
    }
    return r.x;
}

double TextField::xOfOffset(size_t offset) const
{
    offset = clampOffset(offset);
    std::u16string before = m_text.substr(0, offset);
    if (m_secure)
    {
        // The prefix is cut in m_text units first and then turned into bullets. For a letter plus
        // an emoji, offset 3 becomes two bullets, which matches displayedText().
        size_t n = 0;
        for (char16_t c : before)
            if (!isLowSurrogate(c))
                ++n;
        before.assign(n, kBullet);
    }
    return textOriginX() + TextDrawing::width(before, m_font);
}

pg::Rect TextField::caretRectForPosition(const TextPosition& position) const
{
    const pg::Rect b = bounds();
    const double h = m_font.lineHeight();
    // Rounding puts the caret on a whole coordinate, so it does not blur between two pixel
    // columns.
    return pg::Rect{std::round(xOfOffset(position.offset())), b.y + (b.h - h) / 2, 2, h};
}

// Returns false and leaves rect untouched when not editing. With a selection, the caret is
// reported at its end.
bool TextField::caretRect(pg::Rect& rect) const
{
    if (!m_editing)
        return false;
    rect = caretRectForPosition(TextPosition(m_selEnd));
    return true;
}

// There is a single line, so one rectangle covers any range; an empty range gives zero width.
pg::Rect TextField::firstRectForRange(const TextRange& range) const
{
    const pg::Rect b = bounds();
    const double h = m_font.lineHeight();
    const double x0 = xOfOffset(range.start()->offset());
    const double x1 = xOfOffset(range.end()->offset());
    return pg::Rect{x0, b.y + (b.h - h) / 2, x1 - x0, h};
}

// Considers character boundaries alone, so a touch cannot put the caret inside a surrogate pair or
// a cluster. The strict comparison lets the earlier stop win a tie. Each step measures a prefix
// again, so the cost grows faster than the text length.
Ref<TextPosition> TextField::closestPositionToPoint(pg::Point point) const
{
    const std::vector<size_t> stops =
        TextInputStringTokenizer::boundaries(m_text, TextGranularity::Character);
    size_t best = 0;
    double bestDistance = 1e300;
    for (size_t s : stops)
    {
        const double d = std::fabs(xOfOffset(s) - point.x);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = s;
        }
    }
    return TextPosition::at(best);
}

Ref<TextPosition> TextField::closestPositionToPointWithinRange(pg::Point point, const TextRange& range) const
{
    const size_t p = closestPositionToPoint(point)->offset();
    return TextPosition::at(std::max(range.start()->offset(), std::min(range.end()->offset(), p)));
}

Ref<TextRange> TextField::characterRangeAtPoint(pg::Point point) const
{
    const size_t p = closestPositionToPoint(point)->offset();
    const std::vector<size_t> stops = TextInputStringTokenizer::boundaries(m_text, TextGranularity::Character);
    for (size_t i = 0; i + 1 < stops.size(); ++i)
        if (stops[i] <= p && p < stops[i + 1])
            return TextRange::between(stops[i], stops[i + 1]);
    // Reached when no character starts at p, as at the end of the text: with stops 0, 1, 2, p = 1
    // gives 1 to 2, but p = 2 gives the empty range 2 to 2.
    return TextRange::between(p, p);
}

// Positions and ranges

Ref<TextPosition> TextField::beginningOfDocument() const
{
    return TextPosition::at(0);
}

Ref<TextPosition> TextField::endOfDocument() const
{
    return TextPosition::at(m_text.size());
}

Ref<TextRange> TextField::textRangeFromPosition(const TextPosition& from, const TextPosition& to) const
{
    return TextRange::between(clampOffset(from.offset()), clampOffset(to.offset()));
}

Ref<TextPosition> TextField::positionFromPosition(const TextPosition& position, long offset) const
{
    return positionByOffset(position, offset, m_text.size());
}

// Left is a negated move to the right, while up and down ignore the offset.
Ref<TextPosition> TextField::positionFromPositionInDirection(const TextPosition& position,
                                                             TextLayoutDirection direction, long offset) const
{
    // One line: up and down go to the ends.
    switch (direction)
    {
    case TextLayoutDirection::Right: return positionFromPosition(position, offset);
    case TextLayoutDirection::Left: return positionFromPosition(position, -offset);
    case TextLayoutDirection::Up: return beginningOfDocument();
    case TextLayoutDirection::Down: return endOfDocument();
    }
    return nullptr;
}

TextComparison TextField::comparePosition(const TextPosition& a, const TextPosition& b) const
{
    return compareOffsets(a, b);
}

long TextField::offsetFromPosition(const TextPosition& from, const TextPosition& to) const
{
    // Converting before subtracting allows a negative result: from 5 to 2 is -3, where unsigned
    // arithmetic would wrap.
    return long(to.offset()) - long(from.offset());
}

Ref<TextPosition> TextField::positionWithinRangeFarthestInDirection(const TextRange& range,
                                                                    TextLayoutDirection direction) const
{
    return farthestInDirection(range, direction);
}

Ref<TextRange> TextField::characterRangeByExtendingPosition(const TextPosition& position,
                                                            TextLayoutDirection direction) const
{
    return characterRangeExtending(clampOffset(position.offset()), m_text.size(), direction);
}

std::u16string TextField::textInRange(const TextRange& range) const
{
    // substr throws when its start lies beyond the string, so a position kept from a longer text
    // has to be clamped first.
    const size_t a = clampOffset(range.start()->offset());
    const size_t b = clampOffset(range.end()->offset());
    return m_text.substr(a, b - a);
}

Ref<TextRange> TextField::selectedTextRange() const
{
    return TextRange::between(m_selStart, m_selEnd);
}

// A null range is ignored. The max keeps m_selStart <= m_selEnd, which the code that subtracts the
// two relies on. The input delegate is not told here; select() and selectAll() do that around the
// call.
void TextField::setSelectedTextRange(const Ref<TextRange>& range)
{
    if (!range)
        return;
    m_selStart = clampOffset(range->start()->offset());
    m_selEnd = std::max(m_selStart, clampOffset(range->end()->offset()));
    setNeedsDisplay();
}

// Null means no composition is active; m_markStart and m_markEnd count only while m_marked is
// true.
Ref<TextRange> TextField::markedTextRange() const
{
    return m_marked ? TextRange::between(m_markStart, m_markEnd) : nullptr;
}

// Editing

bool TextField::edit(size_t start, size_t end, const std::u16string& text)
{
    start = clampOffset(start);
    // Raising end to start keeps the unsigned length end - start from wrapping to a huge value.
    end = std::max(start, clampOffset(end));
    // A number pad has the ten digits only: any other typed, composed or
    // pasted text is not taken.
    if (m_keyboard == KeyboardType::NumberPad)
        for (char16_t c : text)
            if (c < u'0' || c > u'9')
                return false;
    // The delegate receives a start and a length, not an end. Without a delegate the change is
    // accepted.
    if (Ref<TextFieldDelegate> d = m_delegate.lock())
        if (!d->textFieldShouldChangeCharactersInRangeReplacementString(*this, start, end - start, text))
            return false;
    m_text.replace(start, end - start, text);
    return true;
}

// Call this after the selection and marked range are settled, because the listeners it runs can
// read them at once.
void TextField::changed()
{
    setNeedsDisplay();
    sendEvents(ControlEventEditingChanged, nullptr);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
}

void TextField::replaceRange(const TextRange& range, const std::u16string& text)
{
    // edit() clamps its own copies, so the start is clamped here as well to place the caret.
    // Replacing 2 to 5 of "abcdefg" with "xy" gives "abxyfg" and the caret at 4.
    const size_t start = clampOffset(range.start()->offset());
    const size_t end = std::max(start, clampOffset(range.end()->offset()));
    if (!edit(start, end, text))
        return;
    m_marked = false;
    m_selStart = m_selEnd = start + text.size();
    changed();
}

void TextField::insertText(const std::u16string& text)
{
    // A newline on its own is a command and is not inserted; a longer text that contains one goes
    // on to edit().
    if (text == u"\n")
    {
        // The return key: the delegate decides; then editing ends on exit,
        // which ends editing when anyone listens for it.
        Ref<Object> keep = weak_from_this().lock();
        if (Ref<TextFieldDelegate> d = m_delegate.lock())
            if (!d->textFieldShouldReturn(*this))
                return;
        sendEvents(ControlEventEditingDidEndOnExit, nullptr);
        if (allControlEvents() & ControlEventEditingDidEndOnExit)
            resignFirstResponder();
        return;
    }
    // During a composition the new text replaces the whole marked range, not the selection inside
    // it. With 3 to 6 marked, committing two units leaves the caret at 5.
    const size_t start = m_marked ? m_markStart : m_selStart;
    const size_t end = m_marked ? m_markEnd : m_selEnd;
    if (!edit(start, end, text))
        return;
    m_marked = false;
    m_selStart = m_selEnd = start + text.size();
    changed();
}

void TextField::deleteBackward()
{
    size_t start = m_selStart, end = m_selEnd;
    if (m_marked)
    {
        // Deleting during a composition takes the marked text back by one.
        if (m_markEnd == m_markStart)
            return;
        start = m_markEnd - 1;
        end = m_markEnd;
        // Takes both halves of a pair: if an emoji fills marked units 4 to 6, start is first 5, a
        // low surrogate, and then 4. The bound keeps the deletion within the marked range.
        if (start > m_markStart && isLowSurrogate(m_text[start]))
            --start;
        if (!edit(start, end, u""))
            return;
        // The marked range shrinks with the text, and the composition ends once nothing is left of
        // it.
        m_markEnd = start;
        if (m_markEnd == m_markStart)
            m_marked = false;
        m_selStart = m_selEnd = start;
        changed();
        return;
    }
    // A selection is deleted as it stands; just a bare caret needs the search for the preceding
    // character.
    if (start == end)
    {
        if (start == 0)
            return;
        // The whole character before the caret (a cluster of code points).
        const std::vector<size_t> stops = TextInputStringTokenizer::boundaries(m_text, TextGranularity::Character);
        // Finds the last boundary below the caret. With stops 0, 1, 3 and the caret at 3, this
        // gives 1, so units 1 to 3 go together.
        size_t before = 0;
        for (size_t s : stops)
            if (s < start)
                before = s;
        start = before;
    }
    if (!edit(start, end, u""))
        return;
    m_selStart = m_selEnd = start;
    changed();
}

// The selection arguments count from the start of the marked text, not of the document. Each call
// replaces the previous provisional text, or the selection if no composition is active.
void TextField::setMarkedText(const std::u16string& text, size_t selectionStart, size_t selectionLength)
{
    const size_t start = m_marked ? m_markStart : m_selStart;
    const size_t end = m_marked ? m_markEnd : m_selEnd;
    if (!edit(start, end, text))
        return;
    // Empty text ends the composition, its earlier provisional text having just been removed.
    if (text.empty())
    {
        m_marked = false;
        m_selStart = m_selEnd = start;
    }
    else
    {
        m_marked = true;
        m_markStart = start;
        m_markEnd = start + text.size();
        // Clamping the start first, then the length to what remains, avoids adding two caller
        // values that could overflow. For three units, start 5 and length 2 become 3 and 0, a
        // caret at the end of the marked text.
        const size_t s = std::min(selectionStart, text.size());
        const size_t l = std::min(selectionLength, text.size() - s);
        m_selStart = start + s;
        m_selEnd = m_selStart + l;
    }
    changed();
}

// Accepts the provisional text as ordinary text. The string does not change, so changed() is not
// called.
void TextField::unmarkText()
{
    if (!m_marked)
        return;
    m_marked = false;
    m_selStart = m_selEnd = m_markEnd;
    setNeedsDisplay();
}

// Responder

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled();
}

bool TextField::becomeFirstResponder()
{
    // A repeated call succeeds without asking the delegate or announcing the start of editing
    // again.
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (Ref<TextFieldDelegate> d = m_delegate.lock())
        if (!d->textFieldShouldBeginEditing(*this))
            return false;
    if (!Control::becomeFirstResponder())
        return false;
    // Set once the base class has accepted and before anything is announced, so listeners already
    // see the field as editing.
    m_editing = true;
    // Clearing through setText means the delegate is not asked about this change and no
    // editing-changed event is sent.
    if (m_clearsOnBegin && !m_text.empty())
        setText(u"");
    m_selStart = m_selEnd = m_text.size();
    setNeedsDisplay();
    if (Ref<TextFieldDelegate> d = m_delegate.lock())
        d->textFieldDidBeginEditing(*this);
    sendEvents(ControlEventEditingDidBegin, nullptr);
    NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, this);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return Control::resignFirstResponder();
    if (Ref<TextFieldDelegate> d = m_delegate.lock())
        if (!d->textFieldShouldEndEditing(*this))
            return false;
    // The base class call, the delegate and the listeners can each release the field, yet the
    // lines below still use it.
    Ref<Object> keep = weak_from_this().lock();
    if (!Control::resignFirstResponder())
        return false;
    // A pending composition is kept as plain text before the end of editing is announced.
    unmarkText();
    m_editing = false;
    setNeedsDisplay();
    if (Ref<TextFieldDelegate> d = m_delegate.lock())
        d->textFieldDidEndEditing(*this);
    sendEvents(ControlEventEditingDidEnd, nullptr);
    NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, this);
    return true;
}

bool TextField::performKeyCommand(const std::string& key, unsigned modifiers)
{
    if (performEditShortcut(*this, key, modifiers))
        return true;
    return Control::performKeyCommand(key, modifiers);
}

std::string TextField::describeState() const
{
    // Uses the displayed text, so a secure field puts bullets in the dump instead of its contents.
    return Control::describeState() + " text " + quotedForDump(displayedText());
}

void TextField::touchesEnded(const TouchSet& touches, Event* event)
{
    // The touch is tested and located before the base class runs, since the control events it may
    // send can change the view. With no touches, inside is false and p goes unused.
    const bool inside = !touches.empty() && isNear(touches.front()->locationInView(this));
    const pg::Point p = touches.empty() ? pg::Point{} : touches.front()->locationInView(this);
    Ref<Object> keep = weak_from_this().lock();
    Control::touchesEnded(touches, event);
    if (!inside || !isEnabled())
        return;
    const pg::Rect clear = clearButtonRectForBounds(bounds());
    // The touch area reaches 4 units past the drawn button on each side, so the 19 unit square
    // accepts touches over 27.
    if (isClearButtonShown() && p.x >= clear.x - 4 && p.x <= clear.x + clear.w + 4 && p.y >= clear.y - 4 &&
        p.y <= clear.y + clear.h + 4)
    {
        Ref<TextFieldDelegate> d = m_delegate.lock();
        // Clearing has its own delegate question, asked in place of the one in edit().
        if (!d || d->textFieldShouldClear(*this))
        {
            m_text.clear();
            m_marked = false;
            m_selStart = m_selEnd = 0;
            changed();
        }
        // A tap on the button starts editing even if the delegate refused to clear.
        if (!m_editing)
            becomeFirstResponder();
        return;
    }
    // The first tap starts editing with the caret at the end of the text; later taps move the
    // caret to the touched place.
    if (!m_editing)
        becomeFirstResponder();
    else
    {
        m_selStart = m_selEnd = closestPositionToPoint(p)->offset();
        setNeedsDisplay();
    }
}

// The edit menu

bool TextField::canPerformAction(const std::string& action, Object*) const
{
    const bool selected = m_selEnd > m_selStart;
    if (action == "cut" || action == "copy")
        return selected && !m_secure;
    if (action == "paste")
        return m_editing && !Pasteboard::general().string().empty();
    if (action == "select" || action == "selectAll")
        return !m_text.empty() && !(m_selStart == 0 && m_selEnd == m_text.size());
    if (action == "delete")
        return selected && m_editing;
    return false;
}

bool TextField::performAction(const std::string& action, Object* sender)
{
    if (!canPerformAction(action, sender))
        return false;
    if (action == "cut")
        cut(sender);
    else if (action == "copy")
        copy(sender);
    else if (action == "paste")
        paste(sender);
    else if (action == "select")
        select(sender);
    else if (action == "selectAll")
        selectAll(sender);
    else if (action == "delete")
        deleteSelection(sender);
    // True means the action was allowed and dispatched, not that the text changed: the delegate
    // may still refuse the edit.
    return true;
}

void TextField::copy(Object* sender)
{
    if (!canPerformAction("copy", sender))
        return;
    Pasteboard::general().setString(m_text.substr(m_selStart, m_selEnd - m_selStart));
}

void TextField::cut(Object* sender)
{
    if (!canPerformAction("cut", sender))
        return;
    // Copied while the selection still exists. If the deletion is then refused, the text stays and
    // the pasteboard keeps the copy.
    Pasteboard::general().setString(m_text.substr(m_selStart, m_selEnd - m_selStart));
    deleteSelection(sender);
}

void TextField::paste(Object* sender)
{
    if (!canPerformAction("paste", sender))
        return;
    // One line: line breaks of the pasted text become spaces.
    std::u16string s = Pasteboard::general().string();
    // Replaces unit for unit, so the length stays the same and a CR LF pair becomes two spaces.
    for (char16_t& c : s)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    tellInputDelegate(false, true);
    if (edit(m_selStart, m_selEnd, s))
    {
        m_marked = false;
        // The right side is evaluated before either assignment: pasting four units over 2 to 5
        // puts both ends at 6.
        m_selStart = m_selEnd = m_selStart + s.size();
        changed();
    }
    tellInputDelegate(false, false);
}

void TextField::select(Object*)
{
    // The word around the caret, else the whole text.
    Ref<TextRange> word = m_tokenizer.rangeEnclosingPosition(TextPosition(m_selStart), TextGranularity::Word,
                                                             TextStorageDirection::Backward);
    if (!word)
        word = m_tokenizer.rangeEnclosingPosition(TextPosition(m_selStart), TextGranularity::Word,
                                                  TextStorageDirection::Forward);
    tellInputDelegate(true, true);
    if (word)
        setSelectedTextRange(word);
    else
        setSelectedTextRange(TextRange::between(0, m_text.size()));
    tellInputDelegate(true, false);
}

void TextField::selectAll(Object*)
{
    tellInputDelegate(true, true);
    setSelectedTextRange(TextRange::between(0, m_text.size()));
    tellInputDelegate(true, false);
}

void TextField::deleteSelection(Object*)
{
    if (m_selEnd <= m_selStart)
        return;
    tellInputDelegate(false, true);
    if (edit(m_selStart, m_selEnd, u""))
    {
        // Collapsing the end onto the start leaves a caret where the deleted text began.
        m_selEnd = m_selStart;
        changed();
    }
    tellInputDelegate(false, false);
}

// Drawing

void TextField::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->save();
    // A background image takes the place of the border drawing, though the border style still sets
    // the text inset.
    if (m_background)
        m_background->drawInRect(*c, b);
    else
        switch (m_border)
        {
        case BorderStyle::None: break;
        case BorderStyle::Line:
            c->setStrokeColor(pg::Rgba{0, 0, 0, 1});
            c->setLineWidth(1);
            // A stroke is centred on its path, so the half unit inset keeps the one unit line
            // within the bounds, covering 0 to 1 instead of -0.5 to 0.5.
            c->strokeRect(pg::Rect{b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1});
            break;
        case BorderStyle::Bezel:
            c->setFillColor(pg::Rgba{1, 1, 1, 1});
            c->fillRect(b);
            c->setStrokeColor(pg::Rgba{0.45, 0.45, 0.45, 1});
            c->setLineWidth(1);
            c->strokeRect(pg::Rect{b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1});
            c->setStrokeColor(pg::Rgba{0.7, 0.7, 0.7, 1});
            c->beginPath();
            c->moveTo(b.x + 1.5, b.y + b.h - 1);
            c->lineTo(b.x + 1.5, b.y + 1.5);
            c->lineTo(b.x + b.w - 1, b.y + 1.5);
            c->strokePath();
            break;
        case BorderStyle::RoundedRect:
            c->beginPath();
            controldrawing::addRoundedRect(*c, pg::Rect{b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, 7);
            c->setFillColor(pg::Rgba{1, 1, 1, 1});
            c->setStrokeColor(pg::Rgba{0.6, 0.6, 0.6, 1});
            c->setLineWidth(1);
            c->drawPath(pg::DrawMode::FillStroke);
            break;
        }
    const pg::Rect tr = textRectForBounds(b);
    const double lh = m_font.lineHeight();
    const pg::Rect line{tr.x, b.y + (b.h - lh) / 2, tr.w, lh};
    // The two extra units leave room for the caret, which is 2 wide, when it stands at the right
    // edge of the text area.
    c->clipToRect(pg::Rect{tr.x, b.y, tr.w + 2, b.h});
    if (m_editing && m_selEnd > m_selStart)
    {
        const pg::Rect sel = firstRectForRange(*selectedTextRange());
        c->setFillColor(pg::Rgba{0.7, 0.82, 1, 1});
        c->fillRect(sel);
    }
    if (m_marked)
    {
        const pg::Rect mark = firstRectForRange(*markedTextRange());
        c->setFillColor(pg::Rgba{0.85, 0.9, 1, 1});
        c->fillRect(mark);
        c->setFillColor(pg::Rgba{0.2, 0.35, 0.8, 1});
        c->fillRect(pg::Rect{mark.x, mark.y + mark.h - 1.5, mark.w, 1.5});
    }
    if (m_text.empty())
    {
        if (!m_placeholder.empty())
            TextDrawing::draw(*c, m_placeholder, line, m_font, Color::white(0.7), LineBreakMode::TruncateTail,
                              m_alignment, 1);
    }
    else
    {
        Color color = m_textColor;
        if (!isEnabled())
            color = color.withAlpha(color.a * 0.5);
        const std::u16string shown = shownText();
        const double width = TextDrawing::width(shown, m_font);
        // Truncated text starts at the left of the text area, since textOriginX() measures the
        // full text and could lie outside it. The alignment is already part of x, so the draw call
        // below uses Left.
        const double x = shown == displayedText() ? textOriginX() : tr.x;
        TextDrawing::draw(*c, shown, pg::Rect{x, line.y, std::max(tr.w, width + 1), lh}, m_font, color,
                          LineBreakMode::Clip, TextAlignment::Left, 1);
    }
    // A selection or a composition has its own highlight, so the caret is left out for both.
    if (m_editing && m_selEnd == m_selStart && !m_marked)
    {
        c->setFillColor(pg::Rgba{0.26, 0.42, 0.95, 1});
        c->fillRect(caretRectForPosition(TextPosition(m_selEnd)));
    }
    // Ends the clip before the clear button is drawn, because the button lies to the right of the
    // text area.
    c->restore();
    if (isClearButtonShown())
    {
        const pg::Rect cb = clearButtonRectForBounds(b);
        c->save();
        c->setFillColor(pg::Rgba{0.7, 0.7, 0.7, 1});
        c->fillEllipseInRect(cb);
        c->setStrokeColor(pg::Rgba{1, 1, 1, 1});
        c->setLineWidth(2);
        // The arms reach 4.5 units from the centre along each axis, which keeps the cross inside
        // the circle of radius 9.5.
        const double k = 4.5, cx = cb.x + cb.w / 2, cy = cb.y + cb.h / 2;
        c->beginPath();
        c->moveTo(cx - k, cy - k);
        c->lineTo(cx + k, cy + k);
        c->moveTo(cx + k, cy - k);
        c->lineTo(cx - k, cy + k);
        c->strokePath();
        c->restore();
    }
}

// Keeps the offered width and computes the height alone: a line height of 20.3 rounds up to 21,
// plus 14 for any border gives 35.
Size TextField::sizeThatFits(Size size) const
{
    const double h = std::ceil(m_font.lineHeight()) + (m_border == BorderStyle::None ? 0 : 14);
    return Size{size.w, h};
}

} // namespace pf
