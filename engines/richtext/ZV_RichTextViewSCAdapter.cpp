/*
 * Passes the application's calls down to one DocumentView, either directly or through its
 * main-text view, so cursor, selection and layout state live there and not here. Scale, drawing
 * area, print layout and drawing are handled by the document view, while cursor and selection
 * calls are reached through mainText(), and removal and replacement queries through its edit
 * helper. The Update_ methods take the same path to report document edits to the main text. A few
 * methods do more than forward: they handle negative positions, convert twips to pixels or scroll
 * after a move.
 */
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"

#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLayoutSegment.h"

namespace ORX {
namespace RTEngine {

ZV_RichTextViewSCAdapter::ZV_RichTextViewSCAdapter(ZV_DomAdapter& adapter,
                                                   const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                                   const ORX::Smart_ptr<ZV_FontFactory>& fonts,
                                                   const Rectangle<kViewSpace>& area)
    : m_adapter(adapter), m_view(nullptr)
{
    // Set up before the view exists, so that no layout segment the view makes can precede the
    // custom allocation. For this reason m_view starts as null and gets its object in the body,
    // not in the initialiser list.
    ZV_RichTextLayoutSegment::initCustomMemAllocation();
    m_view = new DocumentView(m_adapter, mapper, fonts, area);
}

ZV_RichTextViewSCAdapter::~ZV_RichTextViewSCAdapter()
{
    // The reverse of the constructor's order: the view goes first, so that any segments it still
    // holds are released while their custom allocation is in place.
    delete m_view;
    ZV_RichTextLayoutSegment::destroyCustomMemAllocation();
}

void ZV_RichTextViewSCAdapter::SetDrawingArea(const Rectangle<kViewSpace>& area)
{
    m_view->SetDrawingArea(area);
}

void ZV_RichTextViewSCAdapter::SetScaleFactor(float scale)
{
    m_view->SetScaleFactor(scale);
}

float ZV_RichTextViewSCAdapter::GetScaleFactor() const
{
    return m_view->GetScaleFactor();
}

void ZV_RichTextViewSCAdapter::SetPrintLayoutMode(bool on)
{
    m_view->SetPrintLayoutMode(on);
}

void ZV_RichTextViewSCAdapter::Draw(ZV_iDevice& device)
{
    m_view->Draw(device);
}

Point<kViewSpace> ZV_RichTextViewSCAdapter::Scroll(int dx, int dy)
{
    return m_view->mainText().ScrollView(dx, dy);
}

void ZV_RichTextViewSCAdapter::SetHScroll(int x)
{
    // The print layout flag is read from the document view on each call and handed over, so the
    // caller doesn't have to know the current mode.
    m_view->mainText().SetHScroll(m_view->IsPrintLayout(), x);
}

void ZV_RichTextViewSCAdapter::GetHScrollSpanAndFocus(int& span, int& focus)
{
    m_view->GetHScrollSpanAndFocus(span, focus);
}

void ZV_RichTextViewSCAdapter::ScrollToCursor()
{
    m_view->mainText().ScrollToCursor();
}

void ZV_RichTextViewSCAdapter::ScrollTo(unsigned pos)
{
    m_view->mainText().ScrollToDocPos(pos);
}

int ZV_RichTextViewSCAdapter::FirstVisibleChar()
{
    return m_view->FirstVisibleChar();
}

bool ZV_RichTextViewSCAdapter::IsCursorInCurrentLayout()
{
    return m_view->mainText().IsCursorInCurrentLayout();
}

bool ZV_RichTextViewSCAdapter::IsCursorInView()
{
    return m_view->mainText().IsCursorInView();
}

void ZV_RichTextViewSCAdapter::UpdateOnScreenCursorPosition(ZV_iDevice& device)
{
    m_view->mainText().updateCursorPositionNoRedraw(device);
}

void ZV_RichTextViewSCAdapter::SetCursorVisibility(ZV_iDevice& device, bool visible)
{
    m_view->mainText().SetCursorVisible(device, visible);
}

void ZV_RichTextViewSCAdapter::SetCursorDocPos(unsigned pos, bool extend, bool scroll)
{
    // Here the caller chooses through scroll whether the text follows the cursor;
    // MoveMainTextCursor scrolls every time.
    m_view->mainText().MoveCursorToCharPos(pos, extend, scroll);
}

void ZV_RichTextViewSCAdapter::MoveMainTextCursor(int direction, bool extend)
{
    MainTextView& main = m_view->mainText();
    main.selectionManager().MoveCursor(direction, extend);
    // Has to come after the move, because it goes to where the cursor stands now; called first, it
    // would bring the old position into view.
    main.ScrollToCursor();
}

void ZV_RichTextViewSCAdapter::SetMainTextSelection(unsigned anchor, unsigned cursor)
{
    m_view->mainText().SetSelection(anchor, cursor);
}

ZV_CursorSelection ZV_RichTextViewSCAdapter::MainTextCursorSelection() const
{
    // Returned by value, so the caller holds a snapshot: changing it doesn't move the cursor.
    return m_view->mainText().selection();
}

int ZV_RichTextViewSCAdapter::XyPosToDocPos_MainTextL(const Point<kViewSpace>& p)
{
    return m_view->mainText().XyPosToDocPos_MainText(p);
}

bool ZV_RichTextViewSCAdapter::DocPosToXyPos_MainText(int pos, Point<kViewSpace>& out)
{
    // A negative position is taken as 0 before the cast; with a 32-bit unsigned, -1 would
    // otherwise turn into 4294967295.
    m_view->mainText().DocPosToXyPos_MainText(static_cast<unsigned>(pos < 0 ? 0 : pos), out);
    return true;
}

void ZV_RichTextViewSCAdapter::GetTextMetricsAtChar_MainText(int pos, unsigned& lineHeight, unsigned& ascent)
{
    MainTextView& main = m_view->mainText();
    main.GetTextMetricsAtChar(static_cast<unsigned>(pos < 0 ? 0 : pos), lineHeight, ascent);
    const ZV_RichTextLayoutContext& context = *main.layout().context();
    // Up to here both results hold twips; they are converted in place, each exactly once, so the
    // caller gets pixels at the layout context's scale.
    lineHeight = static_cast<unsigned>(context.VerticalTwipsToPixels(static_cast<int>(lineHeight), false));
    ascent = static_cast<unsigned>(context.VerticalTwipsToPixels(static_cast<int>(ascent), false));
}

int ZV_RichTextViewSCAdapter::GetTableHorizontalOffset() const
{
    return m_view->mainText().getTableHorizontalOffset();
}

bool ZV_RichTextViewSCAdapter::IsCharPosInTable(int pos) const
{
    // The sign test must stand before the cast, and && then skips the lookup: -1 gives false,
    // where the methods that clamp would answer for character 0.
    return pos >= 0 && m_view->mainText().IsCharPosInTable(static_cast<unsigned>(pos));
}

ZV_CursorSelection ZV_RichTextViewSCAdapter::GetCharRangeForReplacement() const
{
    return m_view->mainText().editHelper().GetCharRangeForReplacement();
}

void ZV_RichTextViewSCAdapter::GetCharRangeCollnForRemoval(std::vector<ZV_CursorSelection>& out) const
{
    // A removal can cover several separate ranges, hence a collection here and a single range in
    // GetCharRangeForReplacement.
    m_view->mainText().editHelper().GetCharRangeCollnForRemoval(out);
}

bool ZV_RichTextViewSCAdapter::CanCharBeRemoved(ZV_EditHelper::RemoveDir direction) const
{
    return m_view->mainText().editHelper().CanCharBeRemoved(direction);
}

bool ZV_RichTextViewSCAdapter::IsRangeReplacementAllowed() const
{
    return m_view->mainText().editHelper().IsRangeReplacementAllowed();
}

// The Update_ methods are virtual: an override has to call this version too, or the main text
// doesn't hear of the change.
void ZV_RichTextViewSCAdapter::Update_ReformatAll()
{
    m_view->mainText().Update_ReformatAll();
}

void ZV_RichTextViewSCAdapter::Update_DrawAreaChanged()
{
    m_view->mainText().Update_DrawAreaChanged();
}

void ZV_RichTextViewSCAdapter::Update_ScaleFactorChanged(unsigned pos)
{
    m_view->mainText().Update_ScaleFactorChanged(pos);
}

void ZV_RichTextViewSCAdapter::Update_FormatChangedInMainText(unsigned begin, unsigned end)
{
    m_view->mainText().Update_FormatChanged(begin, end);
}

void ZV_RichTextViewSCAdapter::Update_RangeRemovedInMainText(unsigned pos, unsigned length)
{
    m_view->mainText().Update_RangeRemoved(pos, length);
}

void ZV_RichTextViewSCAdapter::Update_CharRemovedInMainText(bool forward)
{
    // Only the direction is passed, no position, so the main text has to take the place of the
    // removal from its own state.
    m_view->mainText().Update_CharRemoved(forward);
}

void ZV_RichTextViewSCAdapter::Update_CharInsertedInMainText(unsigned pos, unsigned count)
{
    m_view->mainText().Update_CharInserted(pos, count);
}

void ZV_RichTextViewSCAdapter::Update_ParagraphInsertedInMainText(unsigned pos, unsigned count)
{
    m_view->mainText().Update_ParagraphInserted(pos, count);
}

void ZV_RichTextViewSCAdapter::Update_RangeInsertedInMainText(unsigned pos, unsigned length, unsigned advance)
{
    m_view->mainText().Update_RangeInserted(pos, length, advance);
}

void ZV_RichTextViewSCAdapter::Update_RangeCollnInsertedInMainText(const std::vector<ZV_CursorSelection>& inserted,
                                                                   const std::vector<ZV_CursorSelection>& second)
{
    m_view->mainText().Update_RangeCollnInserted(inserted, second);
}

} // namespace RTEngine
} // namespace ORX
