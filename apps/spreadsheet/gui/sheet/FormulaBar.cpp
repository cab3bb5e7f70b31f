/*
 * Runs the bar in which a cell's formula is edited: a text view with two buttons, a hint and a
 * frame that grows with the text. setParts comes first, then setupSubviews, which routes the
 * controls' events back to the bar; connectEventsDelegate supplies the selectors that pass them
 * on. The text given to setText is kept as the baseline against which changes are detected and to
 * which cancel returns. The text view's callbacks keep the saved selection current, and a flag
 * makes becomeFirstResponder put it back once. The edit state can be written to a coder and
 * resumed from it.
 */
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"

#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"
#include "apps/spreadsheet/gui/sheet/HintView.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/store/PfCoder.h"

#include <algorithm>
#include <cstdint>

const char* const FormulaBar::kFormulaBarInEditStateKey = "FormulaBarInEditStateKey";
const char* const FormulaBar::kFormulaBarText = "FormulaBarText";
const char* const FormulaBar::kFormulaBarSavedText = "FormulaBarSavedText";
const char* const FormulaBar::kFormulaBarCursorPosition = "FormulaBarCursorPosition";
const char* const FormulaBar::kFormulaBarSavedSelection = "FormulaBarSavedSelection";

namespace formula_bar {

// A range with this location has no position; the two range setters below turn it into 0 and keep
// its length.
const size_t kNotFound = 0x7FFFFFFF;

bool isLetterOrDigit(char16_t c)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return true;
    // Latin, Greek and Cyrillic letters, without the two operators among them.
    return c >= 0xC0 && c < 0x0530 && c != 0xD7 && c != 0xF7;
}

} // namespace formula_bar

FormulaBar::FormulaBar() = default;

FormulaBar::~FormulaBar()
{
    // The hint is held weakly and sits in the parent view, so it can outlive the bar and has to be
    // hidden here.
    if (pf::Ref<HintView> h = m_hint.lock())
        h->hide();
    // The text view is shared and may outlive the bar too; an empty delegate stops it from calling
    // back.
    if (m_formulaView)
        m_formulaView->setTextViewDelegate(pf::Weak<pf::TextViewDelegate>());
}

void FormulaBar::setParts(const pf::Ref<FormulaTextView>& text, const pf::Ref<pf::Button>& function,
                          const pf::Ref<pf::Button>& cancel, double formulaViewMargin, double minHeight)
{
    m_formulaView = text;
    m_functionButton = function;
    m_cancelButton = cancel;
    m_formulaViewMargin = formulaViewMargin;
    m_formulaBarMinHeight = minHeight;
}

void FormulaBar::setupSubviews()
{
    // Needs the bar to be owned by a shared pointer already, so this can't be done from the
    // constructor.
    pf::Ref<FormulaBar> self = std::static_pointer_cast<FormulaBar>(shared_from_this());
    if (m_functionButton)
    {
        m_functionButton->addTarget(
            self, "functionButtonPressed",
            [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<FormulaBar&>(t).functionButtonPressed(); },
            pf::ControlEventTouchUpInside);
        addSubview(m_functionButton);
    }
    if (m_cancelButton)
    {
        m_cancelButton->addTarget(
            self, "cancelButtonPressed",
            [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<FormulaBar&>(t).cancelButtonPressed(); },
            pf::ControlEventTouchUpInside);
        addSubview(m_cancelButton);
    }
    if (m_formulaView)
    {
        m_formulaView->setTextViewDelegate(self);
        // The bar owns the text view, so a strong reference in its callback would form a cycle and
        // neither would be freed.
        pf::Weak<FormulaBar> weak = self;
        m_formulaView->setResignResponderSelector([weak] {
            if (pf::Ref<FormulaBar> b = weak.lock())
                b->formulaViewDidResignFirstResponder();
        });
        addSubview(m_formulaView);
    }
    setBackgroundColor(pf::Color::clear());
    // Has an effect only if the bar is already in a view: the parent is raised above its siblings,
    // so a bar that grows is not covered by them.
    if (pf::View* s = superview())
    {
        s->setBackgroundColor(pf::Color::clear());
        if (pf::View* top = s->superview())
            top->bringSubviewToFront(s);
    }
}

// Does nothing while no delegate or selector is set. The cancel selector doesn't go through here,
// as it takes the bar and returns a bool.
void FormulaBar::send(Selector s)
{
    if (m_eventsDelegate && s)
        (m_eventsDelegate->*s)();
}

void FormulaBar::connectEventsDelegate(FormulaBarEventsDelegate* d)
{
    m_eventsDelegate = d;
    m_functionButtonSelector = &FormulaBarEventsDelegate::formulaBarFunctionButtonPressed;
    m_cancelButtonSelector = &FormulaBarEventsDelegate::formulaBarCancelButtonPressed;
    m_editStateSelector = &FormulaBarEventsDelegate::formulaBarEditStateChanged;
    m_resignFirstResponderSelector = &FormulaBarEventsDelegate::formulaBarDidResignFirstResponder;
}

void FormulaBar::setText(const std::u16string& text)
{
    // The new text becomes the baseline, so getIsChanged is false right after this call.
    m_formulaText = text;
    if (m_formulaView)
    {
        m_formulaView->setText(text);
        // While the user is typing the scroll position is left alone, or the text would jump under
        // the cursor.
        if (!m_formulaView->isFirstResponder())
            m_formulaView->setContentOffset(pg::Point{0, 0});
    }
    // A remembered cursor position belonged to the previous text.
    m_restoreCursorPosition = false;
}

std::u16string FormulaBar::getText() const
{
    return m_formulaView ? m_formulaView->text() : std::u16string();
}

bool FormulaBar::getIsEmpty() const
{
    return getText().empty();
}

bool FormulaBar::getIsChanged() const
{
    return getText() != m_formulaText;
}

bool FormulaBar::getIsFunction() const
{
    // Just the first character counts: "=A1" is a function, " =A1" is not.
    const std::u16string t = getText();
    return !t.empty() && t[0] == u'=';
}

bool FormulaBar::getIsEditing() const
{
    return m_formulaView && m_formulaView->editing();
}

void FormulaBar::setAllowFx(bool allow)
{
    m_allowFx = allow;
    if (m_functionButton)
        m_functionButton->setEnabled(allow);
}

void FormulaBar::setAllowEdit(bool allow)
{
    m_allowEdit = allow;
    if (m_formulaView)
        m_formulaView->setUserInteractionEnabled(allow);
    setNeedsDisplay();
}

void FormulaBar::setInitialSelectedRange(pf::TextViewRange r)
{
    if (r.location == formula_bar::kNotFound)
        r.location = 0;
    m_initialSelectedRange = r;
}

void FormulaBar::setSavedSelectedRange(pf::TextViewRange r)
{
    if (r.location == formula_bar::kNotFound)
        r.location = 0;
    m_savedSelectedRange = r;
}

void FormulaBar::addTextAtCursor(const std::u16string& textIn, bool isFunction)
{
    if (!m_formulaView)
        return;
    const std::u16string hintText = textIn;
    std::u16string t = textIn;
    const std::u16string current = m_formulaView->text();

    // The insertion point is the live selection while editing, else the position remembered from
    // an earlier insertion or a restored state, else the end of the text.
    pf::TextViewRange at;
    if (m_formulaView->editing())
        at = m_formulaView->selectedRange();
    else if (m_restoreCursorPosition)
        at = m_savedSelectedRange;
    else
        at = pf::TextViewRange{current.size(), 0};
    const size_t p = std::min(at.location, current.size());
    // Selected text is not replaced: it stays behind the insertion, and its length, cut to what
    // the text still holds, is carried into the new selection.
    const size_t keep = std::min(at.length, current.size() - p);

    std::u16string pre, sep;
    if (isFunction)
    {
        const size_t open = t.find(u'(');
        // Drops the sample arguments between the first bracket and the last character: "SUM(a;b)"
        // becomes "SUM()", while "NOW()" stays as it is. The hint still shows the full form from
        // hintText.
        if (open != std::u16string::npos && t.size() >= 2 && open + 1 < t.size() - 1)
            t.erase(open + 1, t.size() - 1 - (open + 1));
        // A function needs a leading "=". In an empty text it goes right before the name;
        // otherwise it goes in front of the whole text, which shifts the cursor by one.
        if (current.empty())
            sep = u"=";
        else if (current[0] != u'=')
            pre = u"=";
    }
    // An operand right before the cursor would run into the inserted text, so a plus is put
    // between them. Text that starts with ":" is exempt, as it extends a reference: "A1" and ":B2"
    // give "A1:B2".
    if (!current.empty() && p > 0 && formula_bar::isLetterOrDigit(current[p - 1]) && !t.empty() && t[0] != u':')
        sep = u" +";

    const std::u16string next = pre + current.substr(0, p) + sep + t + current.substr(p);
    m_formulaView->setText(next);
    // For "=A1" with the cursor at 3 and "SUM(a;b)" the text becomes "=A1 +SUM()". The location is
    // 3 + 0 + 5 + 2 = 10, and the step back below puts it at 9, between the brackets.
    size_t location = p + pre.size() + t.size() + sep.size();
    if (isFunction && location > 0)
        --location;
    const pf::TextViewRange selection{location, keep};
    m_formulaView->setSelectedRange(selection);
    m_savedSelectedRange = m_formulaView->selectedRange();
    // Has to be tested before the view is marked as editing below. The flag lets
    // becomeFirstResponder return to this position when the view gets the focus later.
    if (!m_formulaView->editing())
        m_restoreCursorPosition = true;
    m_formulaView->setEditing(true);

    if (isFunction)
    {
        const size_t end = std::min(next.size(), location + 1);
        const size_t start = end >= t.size() ? end - t.size() : 0;
        const pg::Rect r = m_formulaView->getFrameForRange(pf::TextViewRange{start, end - start});
        showHintWithText(hintText, r);
    }
}

void FormulaBar::applyAutocorrect()
{
    // Assigns the current range again, so the cursor stays put; the effect rests on what the text
    // view does when a selection is set.
    if (m_formulaView)
        m_formulaView->setSelectedRange(m_formulaView->selectedRange());
}

bool FormulaBar::becomeFirstResponder()
{
    if (!m_formulaView)
        return true;
    // Focus comes first: updateFormulaViewFrame at the end doesn't grow a view that lacks it.
    m_formulaView->becomeFirstResponder();
    if (m_restoreCursorPosition)
    {
        m_formulaView->setSelectedRange(m_savedSelectedRange);
        // Cleared so that a later focus keeps the cursor where the user put it.
        m_restoreCursorPosition = false;
    }
    updateFormulaViewFrame();
    return true;
}

bool FormulaBar::resignFirstResponder()
{
    if (m_formulaView && m_formulaView->isFirstResponder())
        m_formulaView->resignFirstResponder();
    return true;
}

void FormulaBar::hideHint()
{
    if (pf::Ref<HintView> h = m_hint.lock())
        h->hide();
    m_hint.reset();
}

void FormulaBar::cancelButtonPressed()
{
    hideHint();
    if (!m_formulaView)
        return;
    // Cancel works in two stages. With changed text the first press brings back the baseline and
    // its cursor and the delegate isn't asked; with unchanged text the delegate decides, and true
    // from it empties the view.
    if (getIsChanged())
    {
        m_formulaView->setText(m_formulaText);
        m_formulaView->setSelectedRange(m_initialSelectedRange);
        m_savedSelectedRange = m_formulaView->selectedRange();
        updateFormulaViewFrame();
        return;
    }
    if (m_eventsDelegate && m_cancelButtonSelector && (m_eventsDelegate->*m_cancelButtonSelector)(*this))
        m_formulaView->setText(std::u16string());
}

void FormulaBar::functionButtonPressed()
{
    hideHint();
    send(m_functionButtonSelector);
}

void FormulaBar::showHintWithText(const std::u16string& text, const pg::Rect&)
{
    pf::View* parent = superview();
    if (!parent || !m_formulaView)
        return;
    // Hiding the previous hint first keeps at most one on screen, since m_hint can track just one.
    hideHint();
    const pg::Rect tv = static_cast<pf::View&>(*m_formulaView).frame();
    // The hint reaches from the parent's top to one point above the text view: a bar at y 100 with
    // the text view at y 6 gives a height of 105.
    const pg::Rect f{tv.x, 0, tv.w, tv.y + frame().y - 1};
    pf::Ref<HintView> h = HintView::create(f, text, parent);
    pf::Ref<FormulaBar> self = std::static_pointer_cast<FormulaBar>(shared_from_this());
    h->setTouchDelegate(self);
    // Weak, so that a hint still on screen doesn't keep the bar alive.
    pf::Weak<FormulaBar> weak = self;
    h->setTouchSelector([weak] {
        if (pf::Ref<FormulaBar> b = weak.lock())
            b->hideHint();
    });
    m_hint = h;
    h->show();
}

void FormulaBar::updateFormulaViewFrame()
{
    if (!m_formulaView)
        return;
    // Without focus the size is left alone and longer text is cut at the view's edge.
    if (!m_formulaView->isFirstResponder())
    {
        m_formulaView->setClipsToBounds(true);
        return;
    }
    const double c = m_formulaView->contentSize().h;
    if (c <= kLineHeight)
    {
        m_formulaView->setClipsToBounds(false);
        return;
    }
    pg::Rect t = static_cast<pf::View&>(*m_formulaView).frame();
    // Past the maximum the height stays fixed and the view clips and scrolls. Below it the whole
    // text fits, so any scroll offset is reset.
    t.h = c - 1;
    if (t.h > kMaxTextHeight)
    {
        t.h = kGrownTextHeight;
        m_formulaView->setClipsToBounds(true);
    }
    else
    {
        m_formulaView->setContentOffset(pg::Point{0, 0});
        m_formulaView->setClipsToBounds(false);
    }
    m_formulaView->setFrame(t);
    pg::Rect f = frame();
    // The bar follows the text view: at y 6 with height 60 and a margin of 4 it becomes 70 high.
    f.h = t.y + t.h + m_formulaViewMargin;
    setFrame(f);
    m_formulaView->setNeedsDisplay();
    setNeedsDisplay();
}

// Collapses the text view to one line and the bar to its minimum height, whatever the text holds.
void FormulaBar::setInitFrameState()
{
    if (m_formulaView)
    {
        pg::Rect t = static_cast<pf::View&>(*m_formulaView).frame();
        t.h = kLineHeight;
        m_formulaView->setFrame(t);
        m_formulaView->setNeedsDisplay();
    }
    pg::Rect f = frame();
    f.h = m_formulaBarMinHeight;
    setFrame(f);
    if (pf::View* s = superview())
    {
        pg::Rect sf = s->frame();
        // The parent ends exactly at the bar's lower edge.
        sf.h = f.y + f.h;
        s->setFrame(sf);
    }
    setNeedsDisplay();
}

void FormulaBar::textViewDidBeginEditing(pf::TextView&)
{
    // Set before the event is sent, so a delegate that asks getIsEditing gets the new state.
    m_formulaView->setEditing(true);
    send(m_editStateSelector);
    updateFormulaViewFrame();
    if (m_functionButton)
        m_functionButton->setEnabled(true);
    if (pf::View* s = superview())
        if (pf::View* top = s->superview())
            top->bringSubviewToFront(s);
}

void FormulaBar::textViewDidEndEditing(pf::TextView&)
{
    // The editing mark is cleared before the two events go out, and the frame collapses after
    // both, so the delegate still sees the grown size.
    hideHint();
    m_formulaView->setEditing(false);
    m_formulaView->setClipsToBounds(true);
    send(m_editStateSelector);
    send(m_resignFirstResponderSelector);
    setInitFrameState();
}

void FormulaBar::textViewDidChange(pf::TextView&)
{
    m_savedSelectedRange = m_formulaView->selectedRange();
    updateFormulaViewFrame();
    // updateFormulaViewFrame doesn't shrink the view for a single line, so an emptied one is
    // collapsed here.
    if (getIsEmpty())
        setInitFrameState();
}

void FormulaBar::textViewDidChangeSelection(pf::TextView&)
{
    if (!m_formulaView)
        return;
    m_savedSelectedRange = m_formulaView->selectedRange();
    // Follows the cursor only until the text differs from the baseline, then freezes, so cancel
    // can put the cursor back where it was before the first change.
    if (!getIsChanged())
        m_initialSelectedRange = m_formulaView->selectedRange();
}

void FormulaBar::scrollViewDidScroll(pf::ScrollView& v)
{
    // Text that fits the grown view must not scroll. The extra 1 matches the point that
    // updateFormulaViewFrame takes off the content height.
    if (m_formulaView && &v == m_formulaView.get() && m_formulaView->contentSize().h <= kMaxTextHeight + 1)
    {
        const pg::Point o = m_formulaView->contentOffset();
        // Setting the offset may call this method again; the test for a nonzero offset ends that.
        if (o.x != 0 || o.y != 0)
            m_formulaView->setContentOffset(pg::Point{0, 0});
    }
}

void FormulaBar::saveStateWithCoder(pf::Coder& coder) const
{
    const bool editing = getIsEditing();
    coder.encodeBool(kFormulaBarInEditStateKey, editing);
    // Outside editing the flag alone is stored, and loadStateWithCoder stops at it. Past this
    // point the text view is known to exist, as getIsEditing requires it.
    if (!editing)
        return;
    coder.encodeString(kFormulaBarText, getText());
    coder.encodeString(kFormulaBarSavedText, m_formulaText);
    // Only locations are stored, so a selection comes back as a bare cursor; the cap keeps the
    // value within 32 bits.
    coder.encodeInt32(kFormulaBarCursorPosition,
                      static_cast<int32_t>(std::min<size_t>(m_formulaView->selectedRange().location, INT32_MAX)));
    coder.encodeInt32(kFormulaBarSavedSelection,
                      static_cast<int32_t>(std::min<size_t>(m_initialSelectedRange.location, INT32_MAX)));
}

void FormulaBar::loadStateWithCoder(pf::Coder& coder)
{
    if (!m_formulaView || !coder.containsValueForKey(kFormulaBarInEditStateKey) ||
        !coder.decodeBool(kFormulaBarInEditStateKey))
        return;
    const std::u16string text = coder.decodeString(kFormulaBarText);
    // Written to the view directly, because setText would make the edited text the baseline and
    // the pending change would be lost.
    m_formulaView->setText(text);
    m_formulaText = coder.decodeString(kFormulaBarSavedText);
    // Positions past the restored text (a damaged or foreign state) are
    // held at its end.
    auto clamp = [&](int64_t v) { return static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(v, text.size()))); };
    // Set after the text, since the view's callbacks write the same two fields. With 5 characters,
    // 9 becomes 5 and -3 becomes 0.
    m_savedSelectedRange = pf::TextViewRange{clamp(coder.decodeInt32(kFormulaBarCursorPosition)), 0};
    m_initialSelectedRange = pf::TextViewRange{clamp(coder.decodeInt32(kFormulaBarSavedSelection)), 0};
    // Must precede becomeFirstResponder, which applies the saved cursor only when this is set.
    m_restoreCursorPosition = true;
    becomeFirstResponder();
}

void FormulaBar::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c || !m_formulaView)
        return;
    const pg::Rect b = bounds();
    const pg::Rect tv = static_cast<pf::View&>(*m_formulaView).frame();
    const double minH = m_formulaBarMinHeight;
    const double margin = m_formulaViewMargin;
    c->save();
    c->setFillColor(pg::Rgba{1, 1, 1, 0.7});
    c->fillRect(b);
    c->setFillColor(pg::Rgba{1, 1, 1, 1});
    c->fillRect(pg::Rect{tv.x, tv.y, tv.w, std::max(0.0, minH - tv.y)});

    // The outline: the bar down to its minimum height, with a tab hanging
    // around the text view while it reaches below.
    auto outline = [&] {
        c->beginPath();
        c->moveTo(0, 0);
        c->lineTo(0, minH);
        const double tabBottom = tv.y + tv.h + margin;
        // With a minimum height of 44, a text view at y 6 and a margin of 4, height 34 ends at 44
        // and draws no tab, while height 60 ends at 70 and does. The half point absorbs rounding.
        if (tabBottom > minH + 0.5)
        {
            const double l = tv.x - margin, r = tv.x + tv.w + margin;
            c->addArcToPoint(l, minH, l, tabBottom, 2);
            c->addArcToPoint(l, tabBottom, r, tabBottom, 5.2);
            c->addArcToPoint(r, tabBottom, r, minH, 5.2);
            c->addArcToPoint(r, minH, b.w, minH, 2);
        }
        c->lineTo(b.w, minH);
        c->lineTo(b.w, 0);
        c->closePath();
    };
    outline();
    // Clipping uses up the current path, which is why outline runs again before the stroke.
    c->clip();
    // The frame around the text view, with an inner shadow cast on it.
    c->save();
    // Two nested shapes under the even-odd rule leave the area between them: the fills below
    // colour the bar but spare the rounded text area.
    c->beginPath();
    c->addRect(pg::Rect{-10, -10, b.w + 20, b.h + 20});
    c->moveTo(tv.x + 5, tv.y);
    c->addArcToPoint(tv.x, tv.y, tv.x, tv.y + tv.h, 5);
    c->addArcToPoint(tv.x, tv.y + tv.h, tv.x + tv.w, tv.y + tv.h, 5);
    c->addArcToPoint(tv.x + tv.w, tv.y + tv.h, tv.x + tv.w, tv.y, 5);
    c->addArcToPoint(tv.x + tv.w, tv.y, tv.x, tv.y, 5);
    c->closePath();
    c->eoClip();
    c->setShadow(pg::Point{0, 1}, 2, pg::Rgba{0, 0, 0, 1});
    c->setFillColor(pg::Rgba{0.43, 0.52, 0.64, 1});
    c->fillRect(pg::Rect{-10, -10, b.w + 20, b.h + 20});
    // The shadow is switched off so that the gradient doesn't cast one as well.
    c->setShadow(pg::Point{0, 0}, 0, pg::Rgba{0, 0, 0, 0});
    c->drawLinearGradient(pg::Gradient(pg::Rgba{1, 1, 1, 1}, pg::Rgba{0.88, 0.88, 0.88, 1}), pg::Point{0, 0},
                          pg::Point{0, b.h}, false, false);
    c->restore();
    // Drops the outline's clip; under it the outer half of the line stroked next would be cut
    // away.
    c->restore();
    c->save();
    outline();
    c->setStrokeColor(pg::Rgba{0.25, 0.33, 0.43, 1});
    c->setLineWidth(1);
    c->strokePath();
    c->restore();
}
