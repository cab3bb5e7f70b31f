/*
 * Builds the editing box over a cell and carries its text between the text view, the sheet and the
 * screen outlet. create sets it up from the cell's record; after that a reported text change runs
 * through updateInputFrame, which grows the box and may scroll the sheet, and is then passed to
 * the outlet. m_origText is the baseline that decides whether there is anything to store. Ending
 * the edit goes through removeEditor, which takes effect once. Sheet movement must be reported to
 * parentViewDidScroll or parentViewFrameChanged, because scrolling the box into view relies on the
 * stored m_rectToFit.
 */
#include "apps/spreadsheet/gui/sheet/CellEditView.h"

#include "apps/kit/drawing/FontCreator.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "apps/spreadsheet/gui/sheet/SheetViewOutlet.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfScrollView.h"
#include "platform/controls/PfTextField.h"
#include "platform/graphics/PgContext.h"

#include <algorithm>
#include <cmath>

namespace cell_edit {

// A colour word 0x00BBGGRR as an opaque colour.
pf::Color colourOf(uint32_t rgb)
{
    // Red sits in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green
    // 128/255 (about 0.5) and blue 1.
    return pf::Color{(rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0, 1};
}

// A missing sheet gives a null outlet, so callers have one pointer to test.
SheetViewOutlet* outletOf(SheetView* v)
{
    return v ? v->viewControllerOutlet() : nullptr;
}

} // namespace cell_edit

using cell_edit::colourOf;
using cell_edit::outletOf;

CellEditView::CellEditView() = default;

CellEditView::~CellEditView()
{
    // The text view may be held elsewhere and outlive the editor, so it is left with no delegate
    // to call.
    if (m_textView)
        m_textView->setTextViewDelegate(pf::Weak<pf::TextViewDelegate>());
}

// Widens the cell by 7 on each side, then limits the result: a cell of 80 x 20 at (100, 50) gives
// a box of 94 x 34 at (93, 43). The minimum width is applied after the parent's width and so wins
// in a very narrow parent.
pg::Rect CellEditView::limitedFrame(const pg::Rect& cellRect) const
{
    pg::Rect f{cellRect.x - kFrameMargin, cellRect.y - kFrameMargin, cellRect.w + 2 * kFrameMargin,
               cellRect.h + 2 * kFrameMargin};
    // Comparisons with NaN are false, so a NaN size passes these limits untouched and is left to
    // the isfinite test below.
    if (m_parentView && f.w > static_cast<pf::View*>(m_parentView)->frame().w)
        f.w = static_cast<pf::View*>(m_parentView)->frame().w;
    if (f.h > kMaxHeight)
        f.h = kMaxHeight;
    if (f.w < kMinWidth)
        f.w = kMinWidth;
    // A NaN or infinite rectangle (a broken cell geometry) gives an empty box.
    if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.w) || !std::isfinite(f.h))
        f = pg::Rect{0, 0, kMinWidth, 2 * kFrameMargin};
    return f;
}

pf::Ref<CellEditView> CellEditView::create(const pg::Rect& cellRect, SheetView* documentView,
                                           pf::ScrollView* parentView,
                                           const ORX::TB_Engine::TCellRefEx& referenceCell)
{
    pf::Ref<CellEditView> v = pf::make<CellEditView>();
    v->m_parentView = parentView;
    v->m_sheetView = documentView;
    v->m_cellRect = cellRect;
    const pg::Rect frame = v->limitedFrame(cellRect);
    v->setFrame(frame);
    v->setBackgroundColor(pf::Color::clear());
    // The content height above which updateInputFrame starts to grow the box: 20 for a cell 20
    // high, but 82 for one 200 high, whose frame was cut to 96.
    v->m_minHeight = frame.h - 2 * kFrameMargin;
    if (parentView)
    {
        // The part of the sheet now on screen, in the same coordinates as the editor's frame;
        // scrollParentViewToFit compares the two.
        const pg::Point o = parentView->contentOffset();
        v->m_rectToFit = pg::Rect{o.x, o.y, static_cast<pf::View*>(parentView)->frame().w, static_cast<pf::View*>(parentView)->frame().h};
    }

    // The cell's look; a cell without a record keeps the record's initial values.
    CellData data;
    ORX::TB_App::TabulorController* controller = documentView ? documentView->controller() : nullptr;
    if (controller && controller->Model())
        controller->Model()->RequestCellData(referenceCell, data);

    v->m_textView = pf::make<pf::TextView>();
    v->m_textView->setFrame(pg::Rect{kTextMargin, kTextMargin, std::max(0.0, frame.w - 2 * kTextMargin),
                                     std::max(0.0, frame.h - 2 * kTextMargin)});
    v->m_textView->setTextColor(colourOf(data.textColor));
    // The same text goes into m_origText and into the view, so isChanged starts out false.
    if (SheetViewOutlet* outlet = outletOf(documentView))
        v->m_origText = outlet->activeCellText();
    v->m_textView->setText(v->m_origText);
    v->m_textView->setBackgroundColor(pf::Color::clear());
    v->m_textView->setBounces(false);
    v->m_textView->setTextAlignment(data.horAlign == 2   ? pf::TextAlignment::Center
                                    : data.horAlign == 3 ? pf::TextAlignment::Right
                                                         : pf::TextAlignment::Left);

    v->m_fontName = data.fontName && data.fontName->m_pBuffer
                        ? ORX::ToUtf8(data.fontName->m_pBuffer, data.fontName->m_ulCount)
                        : std::string();
    v->m_bold = data.isBold;
    v->m_italic = data.isItalic;
    const double zoom = documentView ? documentView->zoomRate() : 1.0;
    // Zoom is multiplied in before the limit, so 42 bounds the size as shown, not the cell's own:
    // 30 pixels at zoom 2 gives 42, not 60.
    v->m_fontSize = std::min(kMaxFontSize, (documentView ? documentView->TwipsToPixels(data.fontSize) : 0) * zoom);
    v->applyFont();

    // Only a cell that already holds text gets the full keyboard; a number, an empty text or a
    // record still marked default starts with number keys.
    const bool holdsText = !data.isDefault && !data.isNumber && !v->m_origText.empty();
    v->m_textView->setKeyboardType(static_cast<int>(holdsText ? pf::TextField::KeyboardType::Default
                                                              : pf::TextField::KeyboardType::NumbersAndPunctuation));
    // The delegate is attached after the text, font and frame are in place, so no callback meets a
    // half-built editor.
    v->m_textView->setTextViewDelegate(v);
    v->m_fillColor = colourOf(data.fillColor);

    v->addSubview(v->m_textView);
    if (parentView)
        parentView->addSubview(v);
    // Focus is requested once both views are in the hierarchy. The fit comes last because it
    // measures the finished text and may scroll the parent.
    v->m_textView->becomeFirstResponder();
    v->updateInputFrame();
    return v;
}

// Only the font gets the truncated size; m_fontSize keeps its fraction so that zoom steps add up.
// A size of 9 scaled twice by 1.5 is 13.5, then 20.25, shown as 13 and 20; scaling the truncated
// 13 would show 19.
void CellEditView::applyFont()
{
    // The size is taken as a whole number of points.
    m_textView->setFont(FontCreator::Create(m_fontName, static_cast<float>(std::trunc(m_fontSize)), m_bold, m_italic));
}

void CellEditView::scale(double factor)
{
    // Each step multiplies the stored size, so a zero, negative or non-finite factor would spoil
    // the later steps too.
    if (!std::isfinite(factor) || factor <= 0)
        return;
    m_fontSize = std::min(kMaxFontSize, m_fontSize * factor);
    applyFont();
}

void CellEditView::updateInputFrame()
{
    if (!m_textView)
        return;
    const double h = m_textView->contentSize().h;
    if (h > m_minHeight)
    {
        // With content 40 high and a minimum of 20, the box becomes 54 and the text view 39.
        // Content 120 high passes the limit, so the box stops at 96 and the text view gets 81 and
        // clips.
        double boxHeight = h + kGrowExtra;
        double textHeight;
        if (boxHeight > kMaxHeight + kGrowExtra)
        {
            boxHeight = kMaxHeight;
            m_textView->setClipsToBounds(true);
            textHeight = kMaxHeight - 15;
        }
        else
        {
            // The whole text fits here, so a leftover scroll offset would only hide its first
            // lines.
            m_textView->setContentOffset(pg::Point{0, 0});
            m_textView->setClipsToBounds(false);
            textHeight = h - 1;
        }
        pg::Rect f = frame();
        f.h = boxHeight;
        setFrame(f);
        pg::Rect t = static_cast<pf::View&>(*m_textView).frame();
        t.h = textHeight;
        m_textView->setFrame(t);
        setNeedsDisplay();
    }
    else
        m_textView->setClipsToBounds(false);
    SheetViewOutlet* outlet = outletOf(m_sheetView);
    if (outlet && outlet->shouldScrollToActiveCell())
        scrollParentViewToFit();
}

// Shifts the offset just far enough to bring the box into m_rectToFit: a box ending at 420 in a
// window ending at 400 gives dx 20. The right and bottom tests come last and overwrite, so they
// win when the box sticks out on both sides. At offset 0 the sheet is already at its start, so no
// shift back is tried.
void CellEditView::scrollParentViewToFit()
{
    if (!m_parentView)
        return;
    const pg::Rect& r = m_rectToFit;
    const pg::Rect f = frame();
    const pg::Point offset = m_parentView->contentOffset();
    double dx = 0, dy = 0;
    if (offset.x != 0 && f.x < r.x)
        dx = f.x - r.x;
    if (f.x + f.w > r.x + r.w)
        dx = f.x + f.w - (r.x + r.w);
    if (offset.y != 0 && f.y < r.y)
        dy = f.y - r.y;
    if (f.y + f.h > r.y + r.h)
        dy = f.y + f.h - (r.y + r.h);
    if (dx != 0 || dy != 0)
        m_parentView->setContentOffset(pg::Point{offset.x + dx, offset.y + dy}, true);
}

void CellEditView::parentViewDidScroll()
{
    if (!m_parentView)
        return;
    // Scrolling moves the window without changing its size. Left stale, it would make the next fit
    // scroll by the wrong distance.
    const pg::Point o = m_parentView->contentOffset();
    m_rectToFit.x = o.x;
    m_rectToFit.y = o.y;
}

void CellEditView::parentViewFrameChanged(const pg::Rect& oldFrame, const pg::Rect& newFrame)
{
    if (!m_parentView || (oldFrame.x == newFrame.x && oldFrame.y == newFrame.y && oldFrame.w == newFrame.w &&
                          oldFrame.h == newFrame.h))
        return;
    // The window is renewed before resize, because resize calls updateInputFrame, which may scroll
    // by it. Its size is read from the parent itself, not from newFrame.
    const pg::Point o = m_parentView->contentOffset();
    m_rectToFit = pg::Rect{o.x, o.y, static_cast<pf::View*>(m_parentView)->frame().w, static_cast<pf::View*>(m_parentView)->frame().h};
    ORX::TB_App::TabulorController* c = m_sheetView ? m_sheetView->controller() : nullptr;
    if (!c)
        return;
    const ORX::TB_Engine::TCellRefEx a = c->ActiveCell();
    // A merged area is edited over the whole area.
    resize(m_sheetView->editorRect(a));
}

void CellEditView::resize(const pg::Rect& cellRect)
{
    // Must be set before updateInputFrame compares the text with it. limitedFrame drops any
    // earlier growth, and updateInputFrame then grows the box again if the text needs it.
    m_minHeight = cellRect.h;
    m_cellRect = cellRect;
    const pg::Rect f = limitedFrame(cellRect);
    setFrame(f);
    if (m_textView)
        m_textView->setFrame(pg::Rect{kTextMargin, kTextMargin, std::max(0.0, f.w - 2 * kTextMargin),
                                      std::max(0.0, f.h - 2 * kTextMargin)});
    refresh();
    updateInputFrame();
    setNeedsDisplay();
    if (m_textView)
        m_textView->scrollRangeToVisible(pf::TextViewRange{m_textView->text().size(), 0});
}

bool CellEditView::isChanged() const
{
    return m_textView && m_textView->text() != m_origText;
}

std::u16string CellEditView::text() const
{
    return m_textView ? m_textView->text() : std::u16string();
}

void CellEditView::setText(const std::u16string& text)
{
    if (!m_textView)
        return;
    m_textView->setText(text);
    updateInputFrame();
}

// False covers both a refusal and having no outlet to ask; either way removeAndApplyContent keeps
// an editor with changed text open.
bool CellEditView::applyContent()
{
    SheetViewOutlet* outlet = outletOf(m_sheetView);
    return outlet && outlet->setCellContent(text());
}

bool CellEditView::removeAndApplyContent(bool apply)
{
    if (m_textView)
    {
        // Setting the selection again commits marked text before the text is read.
        m_textView->unmarkText();
        m_textView->setSelectedRange(m_textView->selectedRange());
    }
    // Unchanged text is not written back, so opening and leaving a cell stores nothing. A refusal
    // returns before removeEditor, which keeps the typed text on screen.
    if (isChanged() && apply && !applyContent())
        return false;
    removeEditor();
    return true;
}

void CellEditView::cancelChangesOrClear()
{
    SheetViewOutlet* outlet = outletOf(m_sheetView);
    if (!isChanged())
    {
        // The baseline is emptied only once the outlet accepts the empty content. After a refusal
        // m_origText still holds the cell's text, and that is shown again below.
        if (outlet && outlet->setCellContent(std::u16string()))
            m_origText.clear();
    }
    if (m_textView)
        m_textView->setText(m_origText);
    updateInputFrame();
    // Setting the text is no edit the text view reports, so the formula bar,
    // which shows the editor's text while it is typed, is told here.
    if (outlet)
        outlet->cellEditTextChanged(m_origText);
}

void CellEditView::refresh()
{
    if (!m_textView)
        return;
    m_textView->setNeedsDisplay();
    for (const pf::Ref<pf::View>& sub : m_textView->subviews())
        sub->setNeedsDisplay();
}

void CellEditView::removeEditor()
{
    if (m_removed)
        return;
    // Set before any call out, since giving up focus or detaching can lead back here; a second
    // entry then returns at once. The reference taken next keeps the editor alive when its parent
    // lets go of it.
    m_removed = true;
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_textView)
    {
        // Cleared first, so that losing focus reports nothing to an editor that is closing.
        m_textView->setTextViewDelegate(pf::Weak<pf::TextViewDelegate>());
        if (m_textView->isFirstResponder())
            m_textView->resignFirstResponder();
        m_textView->removeFromSuperview();
    }
    if (SheetViewOutlet* outlet = outletOf(m_sheetView))
        outlet->becomeFirstResponder();
    removeFromSuperview();
}

void CellEditView::textViewDidChange(pf::TextView&)
{
    updateInputFrame();
    if (SheetViewOutlet* outlet = outletOf(m_sheetView))
        outlet->cellEditTextChanged(text());
}

bool CellEditView::textViewShouldChangeTextInRangeReplacementText(pf::TextView&, size_t, size_t,
                                                                  const std::u16string& text)
{
    // Only a lone line break or tab counts as a key; longer text that contains one, such as a
    // pasted paragraph, goes in as it is.
    if (m_typingLineBreak || m_removed || !m_sheetView || (text != u"\n" && text != u"\t"))
        return true;
    // Return stores the text and moves down, Tab moves right; the key
    // types nothing into the cell.
    pf::Ref<pf::Object> keep = shared_from_this();
    // The commit can close the editor while the text view still waits for this answer, so editor,
    // text view and sheet are all held until the call returns.
    pf::Ref<pf::Object> keepText = m_textView;
    pf::Ref<pf::Object> keepSheet = m_sheetView->shared_from_this();
    const bool down = text == u"\n";
    m_sheetView->commitCellEditAndMove(down ? 1 : 0, down ? 0 : 1);
    return false;
}

bool CellEditView::performKeyCommand(const std::string& key, unsigned modifiers)
{
    if (!m_removed && m_sheetView && modifiers == 0 && key == "Escape")
    {
        pf::Ref<pf::Object> keep = shared_from_this();
        pf::Ref<pf::Object> keepSheet = m_sheetView->shared_from_this();
        m_sheetView->cancelCellEdit();
        return true;
    }
    if (!m_removed && m_textView && modifiers == pf::KeyModifierAlt && key == "Return")
    {
        // A line break inside the cell's text (stored with wrapping on).
        m_typingLineBreak = true;
        // The raised flag makes the delegate method above let this line break through instead of
        // taking it for Return and storing the cell.
        m_textView->insertText(u"\n");
        m_typingLineBreak = false;
        return true;
    }
    return pf::View::performKeyCommand(key, modifiers);
}

// The point is relative to the box, so the frame's origin is added before comparing with the cell.
// With the cell at (100, 50) and the box at (93, 43), point (3, 3) becomes (96, 46) and is
// refused. The cell's right and bottom edges are excluded, so they fall to the neighbours.
bool CellEditView::pointInside(pg::Point p) const
{
    const pg::Rect f = frame();
    const pg::Point q{p.x + f.x, p.y + f.y};
    const pg::Rect& c = m_cellRect;
    return pf::View::pointInside(p) && q.x >= c.x && q.x < c.x + c.w && q.y >= c.y && q.y < c.y + c.h;
}

void CellEditView::scrollViewDidScroll(pf::ScrollView& v)
{
    if (&v == m_textView.get() && m_textView->contentSize().h < kMaxHeight)
        m_textView->setContentOffset(pg::Point{0, 0});
}

void CellEditView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b0 = bounds();
    // The 6 left free on each side give the shadow room.
    const pg::Rect b{6, 6, b0.w - 12, b0.h - 12};
    if (b.w <= 0 || b.h <= 0)
        return;
    c->save();
    c->setFillColor(m_fillColor.rgba());
    // Set between save and restore, so the fill casts the shadow and the highlights drawn
    // afterwards do not.
    c->setShadow(pg::Point{-0.7, 1.0}, 7, pg::Rgba{0, 0, 0, 1});
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, b, 5);
    c->fillPath();
    c->restore();

    c->save();
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, b, 5);
    c->clip();
    c->setFillColor(pg::Rgba{0.65, 0.65, 1.0, 0.09});
    c->fillRect(b);
    c->setFillColor(pg::Rgba{1, 1, 1, 0.35});
    // Centred on the box's top edge, so the clip leaves only the lower half: for a height of 50 it
    // runs from 10 above the edge to 10 below.
    c->fillEllipseInRect(pg::Rect{b.x, b.y - b.h / 5, b.w, b.h / 2.5});
    c->restore();
}
