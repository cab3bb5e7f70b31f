/*
 * Edits, wraps and draws a scrolling text held as UTF-16 units, with its lines kept as offset
 * ranges into it. An edit has a fixed order: edit() asks the delegate and replaces the units, the
 * caller sets selection and marked range, and changed() wraps again, scrolls to the caret and
 * tells the listeners. The geometry methods read the lines, so they fit the text only after
 * relayout(). Layout keeps an inner view over the visible bounds, which draws through draw(),
 * painting just the lines in sight. Being first responder sets the editing flag that the caret and
 * its keys depend on.
 */
#include "platform/controls/PfTextView.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/PfControl.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/store/PfPasteboard.h"
#include "platform/ui/PfEvent.h"

namespace pf {

// These three are posted with the view as the object, after any delegate call for the same event.
const char* const TextView::TextDidBeginEditingNotification = "TextViewTextDidBeginEditingNotification";
const char* const TextView::TextDidChangeNotification = "TextViewTextDidChangeNotification";
const char* const TextView::TextDidEndEditingNotification = "TextViewTextDidEndEditingNotification";

namespace {

// Tells the second half of a surrogate pair, so that callers can step over or off a character that
// takes two units.
bool isTrailUnit(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

// The text as drawn: a view over the visible part of the content, moved
// and redrawn as the offset changes, so that a long text keeps one
// screen's worth of pixels. It takes no touches: they go to the text view.
class TextView::Content : public View
{
public:
    // Weak, since the text view holds this view and a strong reference back would keep both alive.
    // It is empty until the first layout, and nothing is drawn until then.
    Weak<TextView> owner;
    const char* className() const override { return "TextViewContent"; }
    void drawRect(const pg::Rect&) override
    {
        Ref<TextView> t = owner.lock();
        pg::Context* c = pg::currentContext();
        if (t && c)
            t->draw(*c);
    }
};

// The tokenizer only stores the reference here, so it can be given before construction is over.
// The content's owner can't be set yet, because shared_from_this() needs an object already held by
// a shared pointer; layoutSubviews() does it.
TextView::TextView() : m_font(Font::systemFontOfSize(17)), m_tokenizer(*this)
{
    setBackgroundColor(Color::white(1));
    setAlwaysBounceVertical(true);
    auto content = make<Content>();
    // Clear and not opaque, so the text view's own background shows behind the letters.
    content->setOpaque(false);
    content->setBackgroundColor(Color::clear());
    content->setUserInteractionEnabled(false);
    m_content = content;
    addSubview(m_content);
}

TextView::~TextView() = default;

std::string TextView::describeState() const
{
    std::string s = ScrollView::describeState() + " text " + quotedForDump(m_text);
    // The selection is written as start and length: 2 to 5 shows as "2 3".
    if (m_editing)
        s += " selection " + std::to_string(m_selStart) + " " + std::to_string(m_selEnd - m_selStart);
    return s;
}

// The same object goes to the scroll view, so one call sets up both the text and the scrolling
// callbacks.
void TextView::setTextViewDelegate(const Weak<TextViewDelegate>& d)
{
    m_textDelegate = d;
    setDelegate(d);
}

// Calls come in pairs around a change, will and then did, and both must carry the same
// selectionOnly.
void TextView::tellInputDelegate(bool selectionOnly, bool will)
{
    if (!m_inputDelegate)
        return;
    if (selectionOnly)
        will ? m_inputDelegate->selectionWillChange(this) : m_inputDelegate->selectionDidChange(this);
    else
        will ? m_inputDelegate->textWillChange(this) : m_inputDelegate->textDidChange(this);
}

// Puts the caret at the end and drops a composition, without a call to the text view delegate. The
// did call comes after relayout(), so an input delegate that asks for the caret's place gets it
// from the new lines.
void TextView::setText(const std::u16string& text)
{
    tellInputDelegate(false, true);
    m_text = text;
    m_marked = false;
    m_selStart = m_selEnd = m_text.size();
    relayout();
    tellInputDelegate(false, false);
}

void TextView::setFont(const Font& f)
{
    m_font = f;
    relayout();
}

void TextView::setTextColor(const Color& c)
{
    m_textColor = c;
    m_content->setNeedsDisplay();
}

// Line breaks don't depend on the alignment, and lineX() works out the shift when asked, so a
// redraw is enough.
void TextView::setTextAlignment(TextAlignment a)
{
    m_alignment = a;
    m_content->setNeedsDisplay();
}

void TextView::setEditable(bool e)
{
    // Set before resigning: if the delegate refuses to end editing, insertText(), deleteBackward()
    // and setMarkedText() already do nothing.
    m_editable = e;
    if (!e && isFirstResponder())
        resignFirstResponder();
}

void TextView::setSelectedRange(const TextViewRange& r)
{
    m_selStart = characterStart(clampOffset(r.location));
    // Capping the length first keeps a huge one from wrapping the sum: in a text of 5 units,
    // location 2 gives at most 2 + 5 = 7, clamped to 5. The max keeps the end from falling before
    // the start.
    m_selEnd = std::max(m_selStart, clampOffset(r.location + std::min(r.length, m_text.size())));
    m_content->setNeedsDisplay();
}

// Lines

void TextView::relayout()
{
    // Lines are [start, end) offsets into m_text, with the line feed in none of them: "ab\ncd" in
    // a wide view gives 0 to 2 and 3 to 5. A wrapped line instead ends where the next one starts,
    // and other methods tell the two cases apart by this.
    m_lines.clear();
    // At least 1, so a view with no size yet doesn't wrap to a zero or negative width.
    const double width = std::max(1.0, bounds().w - 2 * kMargin);
    m_layoutWidth = bounds().w;
    size_t start = 0;
    for (;;)
    {
        size_t nl = m_text.find(u'\n', start);
        if (nl == std::u16string::npos)
            nl = m_text.size();
        const std::u16string para = m_text.substr(start, nl - start);
        for (const auto& piece : TextDrawing::wrapParagraph(para, m_font, width))
            m_lines.push_back(Line{start + piece.first, start + piece.second});
        // A text that ends in a line feed goes round once more with an empty paragraph: in "ab\n"
        // start becomes 3, the length.
        if (nl >= m_text.size())
            break;
        start = nl + 1;
    }
    const double height = std::ceil(m_lines.size() * m_font.lineHeight() + 2 * kMargin);
    setContentSize(Size{bounds().w, height});
    m_content->setNeedsDisplay();
    setNeedsLayout();
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The content draws for its owner once the owner is held.
    Content& content = static_cast<Content&>(*m_content);
    if (!content.owner.lock())
        content.owner = std::static_pointer_cast<TextView>(shared_from_this());
    // relayout() asks for another layout but has stored the width by then, so the next pass finds
    // the two equal and stops there.
    if (m_layoutWidth != bounds().w)
        relayout();
    const pg::Rect b = bounds();
    const pg::Rect f = m_content->frame();
    // The bounds' origin moves with the scroll offset, so scrolling alone gives a new frame and a
    // redraw of the lines now in sight.
    if (f.x != b.x || f.y != b.y || f.w != b.w || f.h != b.h)
    {
        m_content->setFrame(b);
        m_content->setNeedsDisplay();
    }
    // Below the indicators.
    if (!subviews().empty() && subviews().front() != m_content)
        sendSubviewToBack(m_content.get());
}

size_t TextView::lineOfOffset(size_t offset) const
{
    // The last line starting at or before the offset.
    size_t lo = 0, hi = m_lines.size();
    while (hi - lo > 1)
    {
        const size_t mid = (lo + hi) / 2;
        if (m_lines[mid].start <= offset)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

double TextView::lineTop(size_t line) const
{
    return kMargin + line * m_font.lineHeight();
}

double TextView::lineX(size_t line) const
{
    const double width = bounds().w - 2 * kMargin;
    if (m_alignment == TextAlignment::Left || line >= m_lines.size())
        return kMargin;
    size_t end = m_lines[line].end;
    // Spaces and tabs at the end don't count, so it is the visible text that gets centred or put
    // to the right. With 100 to fill and 60 of text, centre shifts by 20 and right by 40.
    while (end > m_lines[line].start && (m_text[end - 1] == u' ' || m_text[end - 1] == u'\t'))
        --end;
    const double w = TextDrawing::width(m_text.substr(m_lines[line].start, end - m_lines[line].start), m_font);
    return kMargin + (m_alignment == TextAlignment::Center ? (width - w) / 2 : width - w);
}

double TextView::xOfOffset(size_t offset) const
{
    offset = clampOffset(offset);
    const size_t line = lineOfOffset(offset);
    const size_t start = m_lines.empty() ? 0 : m_lines[line].start;
    return lineX(line) + TextDrawing::width(m_text.substr(start, offset - start), m_font);
}

size_t TextView::characterStart(size_t offset) const
{
    offset = clampOffset(offset);
    // Steps off the middle of a surrogate pair; 0 and the length stay as they are. Combining marks
    // are not looked at.
    if (offset > 0 && offset < m_text.size() && isTrailUnit(m_text[offset]))
        --offset;
    return offset;
}

size_t TextView::offsetInLineAt(size_t line, double x) const
{
    if (m_lines.empty())
        return 0;
    // A line past the last counts as the last; closestPositionToPoint() relies on this for points
    // below the text.
    line = std::min(line, m_lines.size() - 1);
    const Line& l = m_lines[line];
    // A wrapped line's end is the next line's start: the caret stays before
    // the last character there.
    const bool wrapped = line + 1 < m_lines.size() && m_lines[line + 1].start == l.end;
    const std::u16string piece = m_text.substr(l.start, l.end - l.start);
    const std::vector<size_t> stops = TextInputStringTokenizer::boundaries(piece, TextGranularity::Character);
    const double x0 = lineX(line);
    size_t best = l.start;
    double bestDistance = 1e300;
    for (size_t s : stops)
    {
        if (wrapped && s == piece.size() && s > 0)
            continue;
        // Measures the whole prefix, as xOfOffset() does, so the chosen stop is where the caret is
        // then drawn. On a tie the earlier stop stays.
        const double d = std::fabs(x0 + TextDrawing::width(piece.substr(0, s), m_font) - x);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = l.start + s;
        }
    }
    return best;
}

// Geometry

pg::Rect TextView::caretRectForPosition(const TextPosition& position) const
{
    const size_t offset = clampOffset(position.offset());
    return pg::Rect{std::round(xOfOffset(offset)), lineTop(lineOfOffset(offset)), 2, m_font.lineHeight()};
}

bool TextView::caretRect(pg::Rect& rect) const
{
    // While not editing there is no caret, and rect is left untouched.
    if (!m_editing)
        return false;
    rect = caretRectForPosition(TextPosition(m_selEnd));
    return true;
}

pg::Rect TextView::firstRectForRange(const TextRange& range) const
{
    const size_t a = clampOffset(range.start()->offset());
    size_t b = std::max(a, clampOffset(range.end()->offset()));
    const size_t line = lineOfOffset(a);
    if (!m_lines.empty())
        b = std::min(b, std::max(a, m_lines[line].end));
    const double x0 = xOfOffset(a);
    // Measured from this line's start and not by xOfOffset(b): where the line wraps, b can be the
    // next line's start, and the x would come from there.
    const double x1 = b > a ? lineX(line) + TextDrawing::width(m_text.substr(m_lines[line].start,
                                                                              b - m_lines[line].start),
                                                                m_font)
                            : x0;
    return pg::Rect{x0, lineTop(line), x1 - x0, m_font.lineHeight()};
}

Ref<TextPosition> TextView::closestPositionToPoint(pg::Point point) const
{
    const double lh = m_font.lineHeight();
    const double row = lh > 0 ? std::floor((point.y - kMargin) / lh) : 0;
    // A point above the text counts as on the first line. The limit is applied while row is still
    // a double, since converting a value too large for size_t is undefined.
    const size_t line = row <= 0 ? 0 : size_t(std::min(row, double(m_lines.size())));
    return TextPosition::at(offsetInLineAt(line, point.x));
}

Ref<TextPosition> TextView::closestPositionToPointWithinRange(pg::Point point, const TextRange& range) const
{
    const size_t p = closestPositionToPoint(point)->offset();
    return TextPosition::at(std::max(range.start()->offset(), std::min(range.end()->offset(), p)));
}

Ref<TextRange> TextView::characterRangeAtPoint(pg::Point point) const
{
    const size_t p = closestPositionToPoint(point)->offset();
    if (p >= m_text.size())
        return TextRange::between(p, p);
    size_t e = p + 1;
    // A surrogate pair is taken whole, which makes a range of 2 units.
    if (e < m_text.size() && isTrailUnit(m_text[e]))
        ++e;
    return TextRange::between(p, e);
}

void TextView::scrollRangeToVisible(const TextViewRange& r)
{
    const size_t a = clampOffset(r.location);
    const size_t b = clampOffset(r.location + std::min(r.length, m_text.size()));
    // The lines may still be wrapped for an old width; they must be brought up to date before
    // lineOfOffset() reads them.
    layoutIfNeeded();
    const size_t first = lineOfOffset(a), last = lineOfOffset(b);
    // Covers whole lines with a margin above and below, so that for the first line top is 0 and
    // the text's upper margin shows too.
    const double top = lineTop(first) - kMargin;
    const double bottom = lineTop(last) + m_font.lineHeight() + kMargin;
    scrollRectToVisible(pg::Rect{0, top, 1, bottom - top}, false);
}

// Positions and ranges

Ref<TextPosition> TextView::beginningOfDocument() const
{
    return TextPosition::at(0);
}

Ref<TextPosition> TextView::endOfDocument() const
{
    return TextPosition::at(m_text.size());
}

Ref<TextRange> TextView::textRangeFromPosition(const TextPosition& from, const TextPosition& to) const
{
    const size_t a = clampOffset(from.offset()), b = clampOffset(to.offset());
    return TextRange::between(std::min(a, b), std::max(a, b));
}

Ref<TextPosition> TextView::positionFromPosition(const TextPosition& position, long offset) const
{
    return positionByOffset(position, offset, m_text.size());
}

Ref<TextPosition> TextView::positionFromPositionInDirection(const TextPosition& position,
                                                            TextLayoutDirection direction, long offset) const
{
    switch (direction)
    {
    case TextLayoutDirection::Right: return positionFromPosition(position, offset);
    case TextLayoutDirection::Left: return positionFromPosition(position, -offset);
    case TextLayoutDirection::Up:
    case TextLayoutDirection::Down:
    {
        // Lines up or down at the same x; past the first or last line the
        // start or end of the text.
        const size_t p = clampOffset(position.offset());
        // Signed, so a move above the first line comes out negative. A negative offset turns the
        // direction round.
        const long line = long(lineOfOffset(p)) + (direction == TextLayoutDirection::Down ? offset : -offset);
        if (line < 0)
            return beginningOfDocument();
        if (line >= long(m_lines.size()))
            return endOfDocument();
        // The x is measured from p at each call and no column is remembered, so after passing a
        // short line the caret goes on from the x it had there.
        return TextPosition::at(offsetInLineAt(size_t(line), xOfOffset(p)));
    }
    }
    return nullptr;
}

TextComparison TextView::comparePosition(const TextPosition& a, const TextPosition& b) const
{
    return compareOffsets(a, b);
}

long TextView::offsetFromPosition(const TextPosition& from, const TextPosition& to) const
{
    return long(to.offset()) - long(from.offset());
}

Ref<TextPosition> TextView::positionWithinRangeFarthestInDirection(const TextRange& range,
                                                                   TextLayoutDirection direction) const
{
    return farthestInDirection(range, direction);
}

Ref<TextRange> TextView::characterRangeByExtendingPosition(const TextPosition& position,
                                                           TextLayoutDirection direction) const
{
    return characterRangeExtending(clampOffset(position.offset()), m_text.size(), direction);
}

std::u16string TextView::textInRange(const TextRange& range) const
{
    // Offsets past the text are clamped and a reversed range gives an empty string, so substr()
    // can't throw.
    const size_t a = clampOffset(range.start()->offset());
    const size_t b = std::max(a, clampOffset(range.end()->offset()));
    return m_text.substr(a, b - a);
}

Ref<TextRange> TextView::selectedTextRange() const
{
    return TextRange::between(m_selStart, m_selEnd);
}

void TextView::setSelectedTextRange(const Ref<TextRange>& range)
{
    if (!range)
        return;
    const size_t a = clampOffset(range->start()->offset());
    const size_t b = std::max(a, clampOffset(range->end()->offset()));
    // An unchanged selection returns before selectionChanged(), so the delegate isn't called for
    // it.
    if (a == m_selStart && b == m_selEnd)
        return;
    m_selStart = a;
    m_selEnd = b;
    selectionChanged();
}

Ref<TextRange> TextView::markedTextRange() const
{
    return m_marked ? TextRange::between(m_markStart, m_markEnd) : nullptr;
}

// Editing

bool TextView::edit(size_t start, size_t end, const std::u16string& text)
{
    start = clampOffset(start);
    end = std::max(start, clampOffset(end));
    // Asked before the text is touched, so a refusal leaves the text as it was. After a true
    // result the lines, selection and marked range still belong to the old text: the caller must
    // set the last two and then call changed().
    if (Ref<TextViewDelegate> d = m_textDelegate.lock())
        if (!d->textViewShouldChangeTextInRangeReplacementText(*this, start, end - start, text))
            return false;
    m_text.replace(start, end - start, text);
    return true;
}

void TextView::changed(bool byUser)
{
    // Keeps the view alive to the end of the method, since a delegate or observer called below may
    // drop the last other reference.
    Ref<Object> keep = weak_from_this().lock();
    // Must come before the scrolling, which reads the lines. The caller has set m_selEnd by now,
    // as that is the place scrolled to.
    relayout();
    if (m_editing)
        scrollRangeToVisible(TextViewRange{m_selEnd, 0});
    if (byUser)
        if (Ref<TextViewDelegate> d = m_textDelegate.lock())
            d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
    selectionChanged();
}

void TextView::selectionChanged()
{
    m_content->setNeedsDisplay();
    if (Ref<TextViewDelegate> d = m_textDelegate.lock())
        d->textViewDidChangeSelection(*this);
}

void TextView::replaceRange(const TextRange& range, const std::u16string& text)
{
    const size_t start = clampOffset(range.start()->offset());
    const size_t end = std::max(start, clampOffset(range.end()->offset()));
    if (!edit(start, end, text))
        return;
    m_marked = false;
    // The caret goes after the new text: replacing 2 to 5 with 4 units puts it at 6.
    m_selStart = m_selEnd = start + text.size();
    changed(true);
}

void TextView::insertText(const std::u16string& text)
{
    if (!m_editable)
        return;
    // During a composition the marked range is replaced rather than the selection, so the finished
    // text takes the place of what was being composed.
    const size_t start = m_marked ? m_markStart : m_selStart;
    const size_t end = m_marked ? m_markEnd : m_selEnd;
    if (!edit(start, end, text))
        return;
    m_marked = false;
    m_selStart = m_selEnd = start + text.size();
    changed(true);
}

void TextView::deleteBackward()
{
    if (!m_editable)
        return;
    size_t start = m_selStart, end = m_selEnd;
    if (m_marked)
    {
        // Deleting during a composition takes the marked text back by one.
        if (m_markEnd == m_markStart)
            return;
        start = m_markEnd - 1;
        end = m_markEnd;
        // Both units of a pair go together; the lower bound keeps the deletion inside the marked
        // text.
        if (start > m_markStart && isTrailUnit(m_text[start]))
            --start;
        if (!edit(start, end, u""))
            return;
        // The mark shrinks with the text, and once nothing is left in it the composition is over.
        m_markEnd = start;
        if (m_markEnd == m_markStart)
            m_marked = false;
        m_selStart = m_selEnd = start;
        changed(true);
        return;
    }
    if (start == end)
    {
        if (start == 0)
            return;
        // The whole character before the caret (a cluster of code points);
        // clusters never span a line feed, so only its paragraph is read.
        size_t para = m_text.rfind(u'\n', start - 1);
        para = para == std::u16string::npos ? 0 : para + 1;
        // Here the unit before the caret is itself a line feed. In "ab\ncd" with the caret at 3,
        // para is first 3 and then 2, so 2 to 3 is deleted and the two paragraphs join.
        if (para == start)
            para = start - 1;
        const std::vector<size_t> stops =
            TextInputStringTokenizer::boundaries(m_text.substr(para, start - para), TextGranularity::Character);
        size_t before = 0;
        // Takes the last boundary before the caret. For "ae" followed by a combining accent the
        // stops are 0, 1, 3, so from 3 the e goes together with its accent.
        for (size_t s : stops)
            if (para + s < start)
                before = para + s;
        start = before;
    }
    if (!edit(start, end, u""))
        return;
    m_selStart = m_selEnd = start;
    changed(true);
}

void TextView::setMarkedText(const std::u16string& text, size_t selectionStart, size_t selectionLength)
{
    if (!m_editable)
        return;
    const size_t start = m_marked ? m_markStart : m_selStart;
    const size_t end = m_marked ? m_markEnd : m_selEnd;
    if (!edit(start, end, text))
        return;
    // An empty text ends the composition: edit() has removed what was marked, and the caret stays
    // where it began.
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
        // The selection counts from the start of the marked text and is held inside it: for 3
        // units, start 2 and length 5 become 2 and 1. The start is limited first, so the
        // subtraction can't wrap.
        const size_t s = std::min(selectionStart, text.size());
        const size_t l = std::min(selectionLength, text.size() - s);
        m_selStart = start + s;
        m_selEnd = m_selStart + l;
    }
    changed(true);
}

void TextView::unmarkText()
{
    if (!m_marked)
        return;
    m_marked = false;
    // The composed text stays as plain text with the caret after it. No unit has changed, so
    // selectionChanged() is enough and nothing is wrapped again.
    m_selStart = m_selEnd = m_markEnd;
    selectionChanged();
}

void TextView::moveCaret(size_t offset)
{
    offset = characterStart(offset);
    // Done before the comparison below, because unmarkText() itself moves the caret, to the end of
    // the marked text.
    if (m_marked)
        unmarkText();
    if (m_selStart == offset && m_selEnd == offset)
        return;
    m_selStart = m_selEnd = offset;
    scrollRangeToVisible(TextViewRange{offset, 0});
    selectionChanged();
}

// Responder

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The delegate can refuse before anything has changed. m_editing is set only after the scroll
    // view has accepted too, so a failure on the way leaves it as it was.
    if (Ref<TextViewDelegate> d = m_textDelegate.lock())
        if (!d->textViewShouldBeginEditing(*this))
            return false;
    if (!ScrollView::becomeFirstResponder())
        return false;
    m_editing = true;
    m_content->setNeedsDisplay();
    if (Ref<TextViewDelegate> d = m_textDelegate.lock())
        d->textViewDidBeginEditing(*this);
    NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, this);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return ScrollView::resignFirstResponder();
    if (Ref<TextViewDelegate> d = m_textDelegate.lock())
        if (!d->textViewShouldEndEditing(*this))
            return false;
    Ref<Object> keep = weak_from_this().lock();
    if (!ScrollView::resignFirstResponder())
        return false;
    // The composed text is kept. The mark is cleared by hand rather than by unmarkText(), so the
    // delegate gets no selection call while editing ends.
    if (m_marked)
    {
        m_marked = false;
        m_selStart = m_selEnd = m_markEnd;
    }
    m_editing = false;
    m_content->setNeedsDisplay();
    if (Ref<TextViewDelegate> d = m_textDelegate.lock())
        d->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, this);
    return true;
}

void TextView::touchesEnded(const TouchSet& touches, Event* event)
{
    // Only a touch the scroll view did not take ends here (a drag cancels
    // it): a tap.
    ScrollView::touchesEnded(touches, event);
    if (touches.empty() || !m_editable)
        return;
    Ref<Object> keep = weak_from_this().lock();
    // Worked out before becoming first responder, so it refers to the lines as they were when
    // touched, even if a delegate then changes the text. moveCaret() clamps it again.
    const size_t at = closestPositionToPoint(touches.front()->locationInView(this))->offset();
    if (!m_editing)
    {
        if (!becomeFirstResponder())
            return;
    }
    moveCaret(at);
}

bool TextView::performKeyCommand(const std::string& key, unsigned modifiers)
{
    if (performEditShortcut(*this, key, modifiers))
        return true;
    if (m_editing && modifiers == 0)
    {
        const size_t caret = m_marked ? m_markEnd : m_selEnd;
        Ref<TextPosition> to;
        // With a selection, Left goes to its start and Right to its end, with no further step.
        // Otherwise Left goes back one unit and moveCaret() steps off a pair: with a pair at 1 and
        // 2, it goes from 3 to 2 and then to 1.
        if (key == "Left")
            to = m_selEnd > m_selStart ? TextPosition::at(m_selStart)
                                       : positionFromPosition(TextPosition(characterStart(caret)), -1);
        else if (key == "Right")
        {
            // The same pair going right: from 1 to 2, then over the trail unit to 3. At the end of
            // the text next stays at the caret.
            size_t next = caret < m_text.size() ? caret + 1 : caret;
            if (next < m_text.size() && isTrailUnit(m_text[next]))
                ++next;
            to = m_selEnd > m_selStart ? TextPosition::at(m_selEnd) : TextPosition::at(next);
        }
        else if (key == "Up")
            to = positionFromPositionInDirection(TextPosition(caret), TextLayoutDirection::Up, 1);
        else if (key == "Down")
            to = positionFromPositionInDirection(TextPosition(caret), TextLayoutDirection::Down, 1);
        else if (key == "Home" || key == "End")
        {
            const size_t line = lineOfOffset(caret);
            if (m_lines.empty())
                to = TextPosition::at(0);
            else if (key == "Home")
                to = TextPosition::at(m_lines[line].start);
            else
            {
                // Before the line feed, or before a wrapped line's last space.
                const bool wrapped = line + 1 < m_lines.size() && m_lines[line + 1].start == m_lines[line].end;
                const size_t end = m_lines[line].end;
                to = TextPosition::at(wrapped && end > m_lines[line].start ? end - 1 : end);
            }
        }
        if (to)
        {
            moveCaret(to->offset());
            return true;
        }
        // Only Left at 0 gets here, as Right always has a target. The key counts as handled, so
        // the scroll view isn't given it.
        if (key == "Left" || key == "Right")
            return true; // at an end of the text: nothing to do
    }
    return ScrollView::performKeyCommand(key, modifiers);
}

// The edit menu

bool TextView::canPerformAction(const std::string& action, Object*) const
{
    // Copy needs just a selection, so it also works while not editing; actions that change the
    // text need m_editing.
    const bool selected = m_selEnd > m_selStart;
    if (action == "copy")
        return selected;
    if (action == "cut" || action == "delete")
        return selected && m_editing;
    if (action == "paste")
        return m_editing && !Pasteboard::general().string().empty();
    if (action == "select" || action == "selectAll")
        return !m_text.empty() && !(m_selStart == 0 && m_selEnd == m_text.size());
    return false;
}

void TextView::copySelection() const
{
    Pasteboard::general().setString(m_text.substr(m_selStart, m_selEnd - m_selStart));
}

void TextView::deleteSelection()
{
    // The keyboard didn't make this edit, so the input delegate is told of it. The did call comes
    // even when the edit is refused, so that the will call has its partner.
    tellInputDelegate(false, true);
    if (edit(m_selStart, m_selEnd, u""))
    {
        m_selEnd = m_selStart;
        changed(true);
    }
    tellInputDelegate(false, false);
}

bool TextView::performAction(const std::string& action, Object* sender)
{
    // Checked at the moment of acting, so an action that isn't possible now changes nothing and
    // gives false.
    if (!canPerformAction(action, sender))
        return false;
    if (action == "copy")
        copySelection();
    else if (action == "cut")
    {
        // Copied first, while the text is still there. If the delegate then refuses the deletion,
        // the copy stays on the pasteboard.
        copySelection();
        deleteSelection();
    }
    else if (action == "delete")
        deleteSelection();
    else if (action == "paste")
    {
        const std::u16string s = Pasteboard::general().string();
        tellInputDelegate(false, true);
        if (edit(m_selStart, m_selEnd, s))
        {
            m_marked = false;
            // The right side still reads the old m_selStart: pasting 4 units over 2 to 5 puts the
            // caret at 6.
            m_selStart = m_selEnd = m_selStart + s.size();
            changed(true);
        }
        tellInputDelegate(false, false);
    }
    else
    {
        // select: the word around the caret, else everything; selectAll.
        Ref<TextRange> range;
        if (action == "select")
        {
            // Backward comes first, so a caret just after a word picks that word: in "ab cd" at 2
            // it is 0 to 2. At 0 nothing lies behind, and forward then finds 0 to 2.
            range = m_tokenizer.rangeEnclosingPosition(TextPosition(m_selStart), TextGranularity::Word,
                                                       TextStorageDirection::Backward);
            if (!range)
                range = m_tokenizer.rangeEnclosingPosition(TextPosition(m_selStart), TextGranularity::Word,
                                                           TextStorageDirection::Forward);
        }
        if (!range)
            range = TextRange::between(0, m_text.size());
        // setSelectedTextRange() tells only the text view delegate, so the input delegate is told
        // around it here.
        tellInputDelegate(true, true);
        setSelectedTextRange(range);
        tellInputDelegate(true, false);
    }
    return true;
}

// Drawing

void TextView::draw(pg::Context& c)
{
    const double lh = m_font.lineHeight();
    // The divisions below need a height above 0; written this way, the test turns away a NaN as
    // well.
    if (m_lines.empty() || !(lh > 0))
        return;
    // Only the lines the visible part of the content shows, in the
    // content's coordinates.
    const pg::Rect b = m_content->frame();
    const size_t first = size_t(std::max(0.0, std::floor((b.y - kMargin) / lh)));
    const size_t last = std::min(m_lines.size(), size_t(std::max(0.0, std::ceil((b.y + b.h - kMargin) / lh))) + 1);
    c.save();
    // From here on the coordinates are those of the whole text, as lineTop(), lineX() and
    // caretRectForPosition() give them.
    c.translateCTM(-b.x, -b.y);
    auto fillRange = [&](size_t a, size_t e, const pg::Rgba& colour) {
        for (size_t line = lineOfOffset(a); line < m_lines.size() && line < last; ++line)
        {
            const size_t s = std::max(a, m_lines[line].start);
            const size_t t = std::min(e, m_lines[line].end);
            // A line with no units of its own in the range, such as an empty one, still gets a
            // rectangle when the range goes on below it; the extra width for the line feed makes
            // it visible.
            if (line >= first && (t > s || (e > m_lines[line].end && line + 1 < m_lines.size())))
            {
                const double x0 = xOfOffset(s);
                double x1 = lineX(line) + TextDrawing::width(m_text.substr(m_lines[line].start, t - m_lines[line].start),
                                                             m_font);
                // A selection going on past a line feed covers a little more.
                if (e > m_lines[line].end && m_lines[line].end < m_text.size() && m_text[m_lines[line].end] == u'\n')
                    x1 += 4;
                c.setFillColor(colour);
                c.fillRect(pg::Rect{x0, lineTop(line), x1 - x0, lh});
            }
            if (m_lines[line].end >= e)
                break;
        }
    };
    // Painted from back to front: the selection, the marked range, the letters over both, and the
    // caret last.
    if (m_editing && m_selEnd > m_selStart)
        fillRange(m_selStart, m_selEnd, pg::Rgba{0.7, 0.82, 1, 1});
    if (m_marked && m_markEnd > m_markStart)
        fillRange(m_markStart, m_markEnd, pg::Rgba{0.85, 0.9, 1, 1});
    for (size_t line = first; line < last; ++line)
    {
        const Line& l = m_lines[line];
        const std::u16string piece = m_text.substr(l.start, l.end - l.start);
        // The lines are already wrapped and placed, so each is drawn as a single left-aligned line
        // at lineX(). The extra 1 leaves room for rounding in the measured width.
        TextDrawing::draw(c, piece, pg::Rect{lineX(line), lineTop(line), TextDrawing::width(piece, m_font) + 1, lh},
                          m_font, m_textColor, LineBreakMode::Clip, TextAlignment::Left, 1);
    }
    // The caret shows only for an empty selection with no composition under way.
    if (m_editing && m_selEnd == m_selStart && !m_marked)
    {
        c.setFillColor(pg::Rgba{0.26, 0.42, 0.95, 1});
        c.fillRect(caretRectForPosition(TextPosition(m_selEnd)));
    }
    c.restore();
}

} // namespace pf
