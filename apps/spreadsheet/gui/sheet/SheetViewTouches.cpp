// The sheet view's touches: the active cell and the selection by tap and
// double-tap drag, dragging of the selection handles, cell references for a
// formula being typed, in-place editing, the clipboard menu, autoscroll
// near the edges and bringing the active cell into view.
#include "apps/spreadsheet/clipboard/TBClipboard.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "apps/spreadsheet/gui/sheet/SheetViewOutlet.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>

namespace sheet_touches {

using ORX::TB_Engine::TCellRange;
using ORX::TB_Engine::TCellRef;

// The float 0.8 widened: a press must last longer than this.
const double kLongPress = static_cast<double>(0.8f);
// Side of the square in which a touch grabs a selection handle, centred on the handle's position:
// 14 points to each side of it.
const double kHandleBox = 28;
// Distance from an edge of the content frame within which a drag starts to scroll the sheet.
const double kAutoscrollEdge = 20;
// Seconds between two autoscroll steps, so ten steps a second while the finger rests near an edge.
const double kAutoscrollTick = 0.1;

// Rows and columns count from 0, so -1 in either one marks "no cell"; (0, 0) is a real cell and
// counts as set.
bool isSet(const TCellRef& c)
{
    return c.row != -1 && c.col != -1;
}

// One missing coordinate is enough to make the whole range count as unset.
bool isSet(const TCellRange& r)
{
    return r.topLeft.row != -1 && r.topLeft.col != -1 && r.bottomRight.row != -1 && r.bottomRight.col != -1;
}

int orientation()
{
    return static_cast<int>(pf::Application::shared().statusBarOrientation());
}

// The values 3 and 4 are the landscape ones; touchesEndedWithEvent tests for 1 and 2 instead, so
// an orientation outside 1 to 4 counts as neither.
bool landscape()
{
    const int o = orientation();
    return o == 3 || o == 4;
}

std::u16string cellName(const TCellRef& c)
{
    // Both parts are shifted from 0-based to 1-based: TCellRef(4, 2) asks for the name of column 3
    // and appends "5".
    const std::string col = SheetView::GetColName(static_cast<unsigned short>(c.col + 1));
    const std::string s = col + std::to_string(c.row + 1);
    // Widening char by char is correct only because a cell name is plain ASCII.
    return std::u16string(s.begin(), s.end());
}

// A null outlet gives a null bar, so callers need a single null test for both.
FormulaBar* formulaBar(SheetViewOutlet* o)
{
    return o ? o->formulaBarOutlet() : nullptr;
}

bool barEditing(SheetViewOutlet* o)
{
    FormulaBar* b = formulaBar(o);
    return b && b->getIsEditing();
}

// Only the first finger drives the selection. The set keeps ownership of the touch, so the pointer
// is for use while the set is alive.
pf::Touch* firstTouch(const pf::TouchSet& touches)
{
    return touches.empty() ? nullptr : touches.front().get();
}

} // namespace sheet_touches

using sheet_touches::TCellRange;
using sheet_touches::TCellRef;

// Gives the editor's frame in the zoomed coordinates of the scrolled content. The shown rectangle
// is relative to the unzoomed scroll position, so that position is added back before scaling: at
// zoom 2 and offset 100 the scroll position is 50, and a cell shown at 30 lands at (30 + 50) * 2 =
// 160.
pg::Rect SheetView::editorRect(const ORX::TB_Engine::TCellRefEx& a) const
{
    // The offset is divided by the zoom below, so a zoom of zero falls back to 1.
    const double z = zoomRate() > 0 ? zoomRate() : 1;
    const pg::Point o = m_transparentScroll ? m_transparentScroll->contentOffset() : pg::Point{};
    const pg::Rect scrolled{o.x / z, o.y / z, 0, 0};
    // The whole merged area is measured, not just the active cell, so the editor covers all of it.
    const pg::Rect r = GetShownCellsRect(MergedAreaAt(a.sheet, TCellRef(a.row, a.col)), scrolled, nullptr);
    return pg::Rect{(r.x + scrolled.x) * z, (r.y + scrolled.y) * z, r.w * z, r.h * z};
}

// Turns a point of the data content view into a cell. The view's frame origin is added to get the
// place in the zoomed sheet, then the zoom is divided out: at zoom 2 with the frame at x 300, a
// point at x 50 gives (50 + 300) / 2 = 175, which GetColNumber maps to a column.
TCellRef SheetView::cellAtContentPoint(pg::Point p) const
{
    const double z = zoomRate();
    pg::Rect f = m_dataContentView ? m_dataContentView->frame() : pg::Rect{};
    // The frozen rows and columns stay at the top and left whatever the
    // scrolling: a point over them is in them.
    const pf::Size frozen = FrozenSize();
    const pg::Point o = FrozenOrigin();
    // Over the frozen columns the scroll position must not count, so the frozen origin replaces
    // the frame's x. The test takes in the partly covered last point: a frozen width of 80.5 at
    // zoom 1 includes every x below 81. Rows are handled the same way, on their own.
    if (frozen.w > 0 && p.x < std::floor(frozen.w * z) + 1)
        f.x = o.x * z;
    if (frozen.h > 0 && p.y < std::floor(frozen.h * z) + 1)
        f.y = o.y * z;
    auto index = [z](double v) {
        // A zoom of zero makes the quotient infinite or NaN, and either becomes 0. The cap at 2e9
        // comes before the cast because converting a double that does not fit an int is undefined.
        const double t = std::trunc(v / z);
        // Far outside the sheet counts as its last row or column.
        return !std::isfinite(t) || t < 0 ? 0 : t > 2e9 ? 2000000000 : static_cast<int>(t);
    };
    return TCellRef(GetRowNumber(index(p.y + f.y)), GetColNumber(index(p.x + f.x)));
}

bool SheetViewOutlet::getIsEditing() const
{
    FormulaBar* b = const_cast<SheetViewOutlet*>(this)->formulaBarOutlet();
    return b && b->getIsEditing();
}

bool SheetViewOutlet::getIsFunction() const
{
    FormulaBar* b = const_cast<SheetViewOutlet*>(this)->formulaBarOutlet();
    return b && b->getIsFunction();
}

// The outlet may be null, and every use in the touch and editing code tests for that; without one,
// taps and keys change the active cell with nobody to veto it.
void SheetView::setViewControllerOutlet(SheetViewOutlet* outlet)
{
    m_outlet = outlet;
    setFormulaPeer(outlet);
}

// Fills positions[i] only where shown[i] is true and leaves the other entries untouched, so
// callers must test shown first. It returns false, with nothing shown, when the view hands back a
// list that is not four long.
bool SheetView::selectionMarkers(pg::Point positions[4], bool shown[4]) const
{
    for (int i = 0; i < 4; ++i)
        shown[i] = false;
    std::vector<pf::Layer*> markers(4, nullptr);
    if (m_dataContentView)
        m_dataContentView->getMarkerLayers(markers);
    if (markers.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        pf::Layer* m = markers[i];
        if (!m || m->isHidden())
            continue;
        // A layer's position is relative to its superlayer. It is converted to the data content
        // view's layer so that it can be compared with a touch located in that view.
        positions[i] = m->superlayer() ? m->superlayer()->convertPointTo(m->position(), &m_dataContentView->layer())
                                       : m->position();
        shown[i] = true;
    }
    return true;
}

// Prepares the gesture: notes when it began, finds out whether a selection handle was grabbed, and
// locks scrolling if the drag will change the selection.
void SheetView::touchesBeganWithEvent(const pf::TouchSet& touches, pf::Event* event)
{
    pf::Touch* t = sheet_touches::firstTouch(touches);
    if (!t || !m_controller)
        return;
    const pg::Point L = t->locationInView(m_dataContentView.get());
    const TCellRef cell = cellAtContentPoint(L);
    const ORX::TB_Engine::TCellRefEx active = m_controller->ActiveCell();
    m_touchesBeganTimeStamp = (event ? event->timestamp() : t->timestamp());
    // A touch away from the active cell must not count as a long press. Pushing its start 86400
    // ahead makes the duration negative: began at 100, stored as 86500, ended at 102 gives -86398,
    // which is not above the limit.
    if (cell.row != active.row || cell.col != active.col)
        m_touchesBeganTimeStamp += 86400;

    if (!isInCellEditMode())
    {
        pg::Point pos[4];
        bool shown[4];
        selectionMarkers(pos, shown);
        m_markerIsCaptured = false;
        for (uint8_t i = 0; i < 4; ++i)
        {
            if (!shown[i])
                continue;
            // Near the top or left the box is moved inwards, not cut, so it keeps its full size: a
            // handle at x 5 would start at -9, is clamped to 0 and reaches to 28.
            const pg::Rect box{std::max(pos[i].x - sheet_touches::kHandleBox / 2, 0.0), std::max(pos[i].y - sheet_touches::kHandleBox / 2, 0.0),
                               sheet_touches::kHandleBox, sheet_touches::kHandleBox};
            if (L.x >= box.x && L.x < box.x + box.w && L.y >= box.y && L.y < box.y + box.h)
            {
                // The first box that contains the touch wins when handles lie close together and
                // their boxes overlap.
                m_capturedMarker = i;
                m_markerIsCaptured = true;
                break;
            }
        }
        if (m_markerIsCaptured && model())
        {
            const TCellRange s = model()->GetSelectedRange();
            // Handles 0 and 1 move the top and bottom edge, 2 and 3 the left and right one, so an
            // odd number means the far side. The corner across from the moved edge stays put as
            // the anchor.
            m_anchorCellForSelection = (m_capturedMarker & 1) ? s.topLeft : s.bottomRight;
        }
    }
    // With scrolling left on, the scroll view would compete for the same drag.
    // touchesEndedWithEvent and touchesCancelledWithEvent switch it on again.
    if ((t->tapCount() == 2 || m_markerIsCaptured) && m_transparentScroll)
        m_transparentScroll->setScrollEnabled(false);
}

void SheetView::touchesMovedWithEvent(const pf::TouchSet& touches, pf::Event*)
{
    pf::Touch* t = sheet_touches::firstTouch(touches);
    if (!t)
        return;
    // A double-tap drag comes before a captured handle. A single-tap drag off the handles changes
    // nothing here and is left to scrolling.
    if (t->tapCount() == 2)
        touchToSelectCells(*t);
    else if (m_markerIsCaptured)
        touchToMoveMarker(*t);
}

// Stretches a range from a fixed cell to the one under the finger. The fixed cell is the active
// cell, or, while the formula bar is being edited, the cell whose name was last typed into the
// formula.
void SheetView::touchToSelectCells(pf::Touch& touch)
{
    if (!m_controller || !model())
        return;
    // This location is in the sheet view's own coordinates, because autoscrollTimerFired compares
    // it with the content scroll view's frame; the cell lookup needs the data content view's
    // coordinates instead.
    m_touchOnSheetLocation = touch.locationInView(this);
    startAutoscrollTimer();
    const TCellRef cell = cellAtContentPoint(touch.locationInView(m_dataContentView.get()));
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    const TCellRange r(TCellRef(a.row, a.col), cell);
    if (m_transparentScroll)
        m_transparentScroll->setScrollEnabled(false);
    if (sheet_touches::barEditing(m_outlet))
    {
        // The anchor is set by the first tap of the double tap in touchesEndedWithEvent. Without
        // one there is no reference to extend, and the drag is ignored; in both cases the sheet's
        // selection stays as it is.
        if (sheet_touches::isSet(m_rangeToInsertAnchor))
        {
            const TCellRange r2(m_rangeToInsertAnchor, cell);
            // The range is stored and redrawn only when the finger reaches another cell, not on
            // every small movement.
            if (r2 != m_rangeToInsert)
            {
                m_rangeToInsert = r2;
                selectionInvalidate();
            }
        }
        return;
    }
    if (r != model()->GetSelectedRange())
        m_controller->SetSelectedRange(r);
}

// Moves one edge of the selection to the cell under the finger. The other axis keeps the rows or
// columns of the current selection.
void SheetView::touchToMoveMarker(pf::Touch& touch)
{
    if (!m_controller || !model())
        return;
    m_touchOnSheetLocation = touch.locationInView(this);
    startAutoscrollTimer();
    const TCellRef cell = cellAtContentPoint(touch.locationInView(m_dataContentView.get()));
    const bool horizontal = (m_capturedMarker & 2) != 0;
    const bool farSide = (m_capturedMarker & 1) != 0;
    // Crossing the anchor flips the handle and moves the anchor by one.
    if (horizontal)
    {
        // Example: with columns 3 to 5 selected, the right handle is dragged and the anchor is
        // column 3. When the finger reaches column 1, the handle becomes the left one and the
        // anchor column 2, so columns 1 to 2 are selected and column 3 drops out.
        if (farSide && cell.col < m_anchorCellForSelection.col)
        {
            m_capturedMarker = 2;
            m_anchorCellForSelection.col -= 1;
        }
        else if (!farSide && cell.col > m_anchorCellForSelection.col)
        {
            m_capturedMarker = 3;
            m_anchorCellForSelection.col += 1;
        }
    }
    else
    {
        if (farSide && cell.row < m_anchorCellForSelection.row)
        {
            m_capturedMarker = 0;
            m_anchorCellForSelection.row -= 1;
        }
        else if (!farSide && cell.row > m_anchorCellForSelection.row)
        {
            m_capturedMarker = 1;
            m_anchorCellForSelection.row += 1;
        }
    }
    // Keeps the anchor a real cell whatever it held before, an unset -1 included.
    m_anchorCellForSelection.row = std::clamp(m_anchorCellForSelection.row, 0, int(kMaxRow));
    m_anchorCellForSelection.col = std::clamp(m_anchorCellForSelection.col, 0, int(kMaxCol));
    const TCellRange s = model()->GetSelectedRange();
    // The finger's cell is passed first on whichever side of the anchor it lies, so this relies on
    // TCellRange putting its corners in order; r.topLeft becomes the active cell next.
    const TCellRange r = horizontal ? TCellRange(s.topLeft.row, cell.col, s.bottomRight.row, m_anchorCellForSelection.col)
                                    : TCellRange(cell.row, s.topLeft.col, m_anchorCellForSelection.row, s.bottomRight.col);
    m_controller->SetActiveCell(r.topLeft, false);
    m_controller->SetSelectedRange(r);
    selectionInvalidate();
}

// Ends a range dragged for a formula. The anchor's name is already in the formula, so only a colon
// and the opposite corner are added. A plain tap sets the anchor but no range, so it returns at
// once and the anchor survives for the drag that may follow.
void SheetView::completeReference()
{
    if (!sheet_touches::isSet(m_rangeToInsert))
        return;
    const TCellRange& r = m_rangeToInsert;
    if (!r.IsSingleCell())
    {
        const TCellRef& a = m_rangeToInsertAnchor;
        TCellRef far(-1, -1);
        // The drag may have gone in any direction, so the anchor can be any of the four corners.
        // Anchor (4, 1) dragged to (1, 3) gives the range (1, 1) to (4, 3); the anchor is its
        // bottom left, so the name of (1, 3) is added.
        if (a == r.topLeft)
            far = r.bottomRight;
        else if (a == r.bottomRight)
            far = r.topLeft;
        else if (a == TCellRef(r.topLeft.row, r.bottomRight.col))
            far = TCellRef(r.bottomRight.row, r.topLeft.col);
        else if (a == TCellRef(r.bottomRight.row, r.topLeft.col))
            far = TCellRef(r.topLeft.row, r.bottomRight.col);
        if (sheet_touches::isSet(far) && m_outlet)
            m_outlet->formulaBarAddTextAtCursor(u":" + sheet_touches::cellName(far));
    }
    // Both are cleared so that the next touch does not add the same range again and a later drag
    // cannot grow from an old anchor.
    m_rangeToInsert = TCellRange(-1, -1, -1, -1);
    m_rangeToInsertAnchor = TCellRef(-1, -1);
    selectionInvalidate();
}

// Returns true when no editor is in the way any more, including when none was open. It returns
// false when the editor refuses to store its text; callers must then leave the active cell alone.
// wasOpen tells the caller whether editing was going on, even on refusal.
bool SheetView::closeEditorForTap(bool& wasOpen)
{
    wasOpen = false;
    if (!isInCellEditMode())
        return true;
    wasOpen = true;
    // While this is set, isInCellEditMode answers false, so code called back during the removal
    // does not treat the closing editor as open.
    m_cellEditWillClose = true;
    // The local reference keeps the editor alive through its own removal even if the member is
    // reset meanwhile.
    pf::Ref<CellEditView> editor = m_cellEditView;
    if (!editor->removeAndApplyContent(true))
    {
        m_cellEditWillClose = false;
        return false;
    }
    m_cellEditView.reset();
    m_cellEditWillClose = false;
    selectionInvalidate();
    return true;
}

// Decides what the finished gesture means: end of a dragged reference, a cell name for a formula,
// a new active cell, or the start of editing. The clipboard menu is offered last, when the
// selection is settled.
void SheetView::touchesEndedWithEvent(const pf::TouchSet& touches, pf::Event* event)
{
    // Holds the view until the method returns, in case something called from here releases it.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_transparentScroll)
        m_transparentScroll->setScrollEnabled(true);
    stopAutoscrollTimer();
    pf::Touch* t = sheet_touches::firstTouch(touches);
    m_touchesEndedTimeStamp = event ? event->timestamp() : (t ? t->timestamp() : 0);
    m_singleCellLongTouch = false;
    if (!t || !m_controller)
    {
        m_markerIsCaptured = false;
        return;
    }
    // A tap inside a merged area is a tap on the area: its top-left cell
    // becomes the active cell and the whole area the selection.
    const TCellRange tapped =
        MergedAreaAt(model() ? model()->ActiveSheet() : nullptr, cellAtContentPoint(t->locationInView(m_dataContentView.get())));
    const TCellRef cell = tapped.topLeft;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    // Compared before the tap moves the active cell, so it tells whether the tap hit the cell that
    // was already active.
    const bool onActive = cell.row == a.row && cell.col == a.col;
    const int tapCount = t->tapCount();
    const size_t ended = touches.size();

    // A long press on the active cell is what allows showClipboardUI to open the menu for a
    // selection of one cell.
    if ((ended == 1 || tapCount == 1) && m_touchesEndedTimeStamp - m_touchesBeganTimeStamp > sheet_touches::kLongPress)
        m_singleCellLongTouch = onActive;
    // The end of a pinch must not select the cell under the last finger.
    if (m_didZoom && (ended > 1 || tapCount == 1))
        return;
    // Must run before a tap can type another name below, so that the range's second corner
    // directly follows its first.
    completeReference();

    const bool decelerating = m_transparentScroll && m_transparentScroll->isDecelerating();
    TCellRange selection = model() ? model()->GetSelectedRange() : TCellRange();
    const bool oneCell = IsOneCell(model() ? model()->ActiveSheet() : nullptr, selection);
    // A tap that merely stops a coasting scroll, or the release of a handle, does not move the
    // active cell.
    if (tapCount == 1 && !decelerating && !m_markerIsCaptured)
    {
        // A tap on the cell being edited leaves its editor open.
        if (!(onActive && oneCell && isInCellEditMode()))
        {
            FormulaBar* bar = sheet_touches::formulaBar(m_outlet);
            // While a formula is being typed, a tap names a cell in it instead of selecting it:
            // the active cell, which owns the formula, stays, and the tapped cell becomes the
            // anchor for a range.
            if (bar && bar->getIsEditing() && bar->getIsFunction())
            {
                m_rangeToInsertAnchor = cell;
                if (m_outlet)
                    m_outlet->formulaBarAddTextAtCursor(sheet_touches::cellName(cell));
                m_markerIsCaptured = false;
                return;
            }
            bool wasOpen = false;
            // The editor refused its text, so the active cell stays with it and the user can go on
            // editing.
            if (!closeEditorForTap(wasOpen))
                return;
            if (!m_outlet || m_outlet->shouldChangeActiveCell())
            {
                m_controller->SetActiveCell(cell, false);
                m_controller->SetSelectedRange(tapped);
                selectionInvalidate();
            }
            // In landscape a single tap starts editing; otherwise it does so only if an editor was
            // just closed, so that editing carries on. startCellEdit edits the active cell, so the
            // active cell has to be moved first.
            if (sheet_touches::landscape() || wasOpen)
                startCellEdit();
        }
    }
    else if (tapCount == 2)
    {
        const int o = sheet_touches::orientation();
        // Only portrait opens the editor by double tap, since in landscape the first tap has
        // already done it. During formula editing the double tap belongs to the reference drag.
        if (!(o == 1 || o == 2) || sheet_touches::barEditing(m_outlet))
        {
            m_markerIsCaptured = false;
            return;
        }
        if (!onActive || !oneCell || !isInCellEditMode())
        {
            bool wasOpen = false;
            if (!closeEditorForTap(wasOpen))
            {
                m_markerIsCaptured = false;
                return;
            }
            if (!m_outlet || m_outlet->shouldChangeActiveCell())
            {
                m_controller->SetActiveCell(cell, false);
                m_controller->SetSelectedRange(tapped);
                selectionInvalidate();
            }
            startCellEdit();
        }
    }
    m_markerIsCaptured = false;
    showClipboardUI();
}

// Gives back scrolling and ends the autoscroll, but selects nothing; a selection already changed
// by the drag stays as it is.
void SheetView::touchesCancelledWithEvent(const pf::TouchSet&, pf::Event*)
{
    if (m_transparentScroll)
        m_transparentScroll->setScrollEnabled(true);
    stopAutoscrollTimer();
}

bool SheetView::touchesShouldBeginInContentView(const pf::TouchSet& touches, pf::Event*) const
{
    pf::Touch* t = sheet_touches::firstTouch(touches);
    if (!t)
        return false;
    if (t->tapCount() == 2)
        return true;
    // A single tap during deceleration is kept from the content, while a double tap passes even
    // then. Tap counts of three or more are refused.
    return t->tapCount() == 1 && !(m_transparentScroll && m_transparentScroll->isDecelerating());
}

void SheetView::startAutoscrollTimer()
{
    // Called on every move of a drag, so a running timer must be kept: a new one each time would
    // restart the interval and might never fire while the finger moves.
    if (m_autoscrollTimer && m_autoscrollTimer->isValid())
        return;
    // The weak reference lets the view go away while the timer still runs; the callback then does
    // nothing.
    pf::Weak<SheetView> weak = std::static_pointer_cast<SheetView>(shared_from_this());
    m_autoscrollTimer = pf::Timer::scheduled(sheet_touches::kAutoscrollTick, true, [weak](pf::Timer&) {
        if (pf::Ref<SheetView> s = weak.lock())
            s->autoscrollTimerFired();
    });
}

void SheetView::stopAutoscrollTimer()
{
    // Touches that never started a drag have no timer and so skip the relocation of the content.
    if (!m_autoscrollTimer)
        return;
    hideScrollIndicator();
    m_autoscrollTimer->invalidate();
    m_autoscrollTimer.reset();
    relocateContent(false);
}

// One autoscroll step. The step is a quarter of the finger's distance from the middle of the
// frame, cut to whole points, so it grows towards the edge and beyond it.
void SheetView::autoscrollTimerFired()
{
    if (!m_contentScrollView || !m_transparentScroll)
        return;
    const pg::Rect f = static_cast<pf::View&>(*m_contentScrollView).frame();
    const pg::Point p = m_touchOnSheetLocation;
    // Example: in a frame at y 0 and 400 high, a finger at y 390 gives 200 - 390 = -190, divided
    // by 4 as an integer -47, so the sheet moves 47 points down. In a frame 320 wide a finger at x
    // 10 gives 37.5, so 37 points to the left.
    auto dyOf = [&] { return -static_cast<double>(static_cast<long long>(std::trunc(0.5 * f.h - p.y + f.y)) / 4); };
    auto dxOf = [&] { return -std::trunc((0.5 * f.w - p.x + f.x) * 0.25); };
    // A finger beyond the frame also counts as near: with a height of 400, everything below 20 or
    // above 380 scrolls, negative values included.
    const bool nearY = p.y - f.y < sheet_touches::kAutoscrollEdge || p.y - f.y > f.h - sheet_touches::kAutoscrollEdge;
    const bool nearX = p.x - f.x < sheet_touches::kAutoscrollEdge || p.x - f.x > f.w - sheet_touches::kAutoscrollEdge;
    double dx = 0, dy = 0;
    // A coordinate of exactly -1 rules its axis out, and only the other axis may scroll.
    if (p.x == -1)
    {
        if (nearY)
            dy = dyOf();
    }
    else if (p.y == -1)
    {
        if (nearX)
            dx = dxOf();
    }
    else
    {
        // Each axis scrolls only while the finger is near one of its own
        // edges: a handle dragged down to the bottom edge scrolls down, not
        // sideways as well because the finger is off the middle.
        if (nearX)
            dx = dxOf();
        if (nearY)
            dy = dyOf();
    }
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return;
    const pg::Point o = m_transparentScroll->contentOffset();
    m_transparentScroll->setContentOffset(pg::Point{o.x + dx, o.y + dy});
}

void SheetView::hideClipboardUI(bool clearLongTouch)
{
    // With the flag cleared, showClipboardUI no longer opens the menu for a single cell until
    // another long press.
    if (clearLongTouch)
        m_singleCellLongTouch = false;
    pf::MenuController::shared().setMenuVisible(false, false);
}

// Opens the menu next to the selection. A range gets it after any touch that reaches this call, a
// single cell only after a long press, and no menu appears during editing.
void SheetView::showClipboardUI()
{
    ORX::TB_App::TabulorModel* m = model();
    if (!m)
        return;
    const TCellRange s = m->GetSelectedRange();
    if (!sheet_touches::isSet(s) || (IsOneCell(m->ActiveSheet(), s) && !m_singleCellLongTouch) || m_disableClipboardUI ||
        isInCellEditMode())
        return;
    if (!becomeFirstResponder())
        return;
    const double z = zoomRate();
    const pg::Rect abs = GetCellsRect(s, pg::Rect{});
    // The cells' rectangle is in unzoomed sheet units; it is scaled first and then converted to
    // this view, in whose coordinates the menu target is given.
    pg::Rect r{abs.x * z, abs.y * z, abs.w * z, abs.h * z};
    if (m_contentScrollView)
        r = m_contentScrollView->convertRectToView(r, this);
    const double colHeading = fixedRowSize(), rowHeading = fixedColSize();
    const pg::Rect b = bounds();
    // A selection down to the last row, such as whole columns, is far taller than the screen. The
    // target is pinned near the top so that the menu has a visible place to point at.
    if (s.bottomRight.row == kMaxRow)
    {
        if (sheet_touches::orientation() == 1)
            r.y = 0;
        else
        {
            r.y = 2 * colHeading;
            r.h = 100;
        }
    }
    if (s.bottomRight.col == kMaxCol)
    {
        // For whole rows the target is the full width of the view, which centres it whatever the
        // horizontal scroll position.
        r.x = 0;
        r.w = b.w;
    }
    // A selection that covers the view from above the top to within 40 points of the bottom has no
    // visible edge. With a height of 460, y -50 and height 600 end at 550, above 420, so the top
    // is moved to 0 or 40.
    if (r.y < 0 && r.y + r.h > b.h - 40)
        r.y = sheet_touches::orientation() == 1 ? 0 : 40;
    // A selection scrolled wholly out of sight gets no menu.
    if (r.x + r.w <= 0 || r.y + r.h <= 0 || r.x >= b.w + rowHeading || r.y >= b.h + colHeading)
        return;
    pf::MenuController& menu = pf::MenuController::shared();
    menu.setTargetRectInView(r, std::static_pointer_cast<pf::View>(shared_from_this()));
    // Hidden first without animation, so that a menu still open for an earlier selection is shown
    // anew at the new target.
    menu.setMenuVisible(false, false);
    menu.setMenuVisible(true, true);
}

bool SheetView::canPerformAction(const std::string& action, pf::Object*) const
{
    if (isInCellEditMode())
        return false;
    if (action == "paste")
        return TBClipboard::isPasteAvailable();
    return action == "cut" || action == "copy";
}

bool SheetView::performAction(const std::string& action, pf::Object* sender)
{
    // Availability is checked again at the moment of the command: a paste is refused if the
    // clipboard has lost its content since the menu opened.
    if (!canPerformAction(action, sender) || !m_outlet)
        return false;
    if (action == "copy")
        m_outlet->clipboardCopy();
    else if (action == "cut")
        m_outlet->clipboardCut();
    else if (action == "paste")
        m_outlet->clipboardPaste();
    return true;
}

// Sets both steps for any key, to zero when it is not an arrow, so the caller can rely on them
// even when the result is false.
bool SheetView::arrowMove(const std::string& key, int& dRow, int& dCol)
{
    dRow = key == "Down" ? 1 : key == "Up" ? -1 : 0;
    dCol = key == "Right" ? 1 : key == "Left" ? -1 : 0;
    return dRow != 0 || dCol != 0;
}

// Walks in one direction over hidden rows or columns, those with no height or width: with rows 5
// and 6 hidden, Down from 4 gives 7. If the edge comes before a shown cell, the result is the
// starting cell, so the step simply does not happen.
TCellRef SheetView::nextShownCell(int row, int col, int dRow, int dCol) const
{
    if (dRow == 0 && dCol == 0)
        return TCellRef(row, col);
    int r = row, c = col;
    for (;;)
    {
        r += dRow;
        c += dCol;
        if (r < 0 || r > kMaxRow || c < 0 || c > kMaxCol)
            return TCellRef(std::clamp(row, 0, int(kMaxRow)), std::clamp(col, 0, int(kMaxCol)));
        // Only the axis being moved along is tested; moving down inside a hidden column still
        // finds the next shown row.
        if ((dRow == 0 || GetRowHeightInPixels(r) > 0) && (dCol == 0 || GetColWidthInPixels(c) > 0))
            return TCellRef(r, c);
    }
}

// Leaves a merged area in one step: from rows 2 to 4, Down starts at 4 and reaches 5, while Up
// starts at 2 and reaches 1. The axis not moved along keeps the active cell's own row or column,
// and a merged area at the target is returned whole.
TCellRange SheetView::nextShownArea(const ORX::TB_Engine::TCellRefEx& a, int dRow, int dCol) const
{
    const TCellRange from = MergedAreaAt(a.sheet, TCellRef(a.row, a.col));
    // The step leaves the area from its far side in the step's direction.
    const int row = dRow > 0 ? from.bottomRight.row : dRow < 0 ? from.topLeft.row : a.row;
    const int col = dCol > 0 ? from.bottomRight.col : dCol < 0 ? from.topLeft.col : a.col;
    return MergedAreaAt(a.sheet, nextShownCell(row, col, dRow, dCol));
}

bool SheetView::moveActiveCell(int dRow, int dCol, bool extend)
{
    if (isInCellEditMode() || !m_controller || !m_controller->Model())
        return false;
    // A veto still returns true: the key counts as handled, although nothing moves.
    if (m_outlet && !m_outlet->shouldChangeActiveCell())
        return true;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    if (extend)
    {
        // The corner across from the active cell moves; a selection grown
        // over merged areas keeps the cell the last step reached, which the
        // grown range no longer shows at its corner.
        const TCellRange s = m_controller->Model()->GetSelectedRange();
        // With active cell (3, 3) and rows 3 to 6, columns 1 to 3 selected, the row comes from the
        // bottom and the column from the left, giving the corner (6, 1).
        TCellRef corner(s.topLeft.row == a.row ? s.bottomRight.row : s.topLeft.row,
                        s.topLeft.col == a.col ? s.bottomRight.col : s.topLeft.col);
        // The remembered corner holds only while both the selection and the active cell are what
        // the last step left. After a tap or any other change the comparison fails, and the corner
        // is worked out from the selection again.
        if (m_extendCorner.row >= 0 && s == m_extendedRange && m_extendActive == TCellRef(a.row, a.col))
            corner = m_extendCorner;
        // A merged area the corner stands in is left from its far side, and
        // the selection takes in every merged area it meets, as the
        // spreadsheet programs select.
        const TCellRange from = MergedAreaAt(a.sheet, corner);
        const int row = dRow > 0 ? from.bottomRight.row : dRow < 0 ? from.topLeft.row : corner.row;
        const int col = dCol > 0 ? from.bottomRight.col : dCol < 0 ? from.topLeft.col : corner.col;
        const TCellRef next = nextShownCell(row, col, dRow, dCol);
        const TCellRange grown = CoverMergedAreas(a.sheet, TCellRange(TCellRef(a.row, a.col), next));
        m_controller->SetSelectedRange(grown);
        m_extendCorner = next;
        m_extendedRange = grown;
        m_extendActive = TCellRef(a.row, a.col);
    }
    else
    {
        const TCellRange next = nextShownArea(a, dRow, dCol);
        m_controller->SetActiveCell(next.topLeft, false);
        m_controller->SetSelectedRange(next);
    }
    selectionInvalidate();
    scrollToActiveCell();
    return true;
}

bool SheetView::performKeyCommand(const std::string& key, unsigned modifiers)
{
    if ((key == "a" || key == "A") && modifiers == pf::KeyModifierControl && !isInCellEditMode())
        return selectWholeSheet();
    int dRow = 0, dCol = 0;
    // Only plain arrows and arrows with Shift are taken, so a non-zero modifier here can only be
    // Shift, which extends the selection. During editing the arrows go on to the base class.
    if (arrowMove(key, dRow, dCol) && (modifiers & ~unsigned(pf::KeyModifierShift)) == 0 && !isInCellEditMode())
        return moveActiveCell(dRow, dCol, modifiers != 0);
    return BaseSheetView::performKeyCommand(key, modifiers);
}

bool SheetView::selectWholeSheet()
{
    // An open editor that refuses to close keeps everything as it is.
    if (!landscapeDoneButtonPressed())
        return false;
    ORX::TB_App::TabulorController* c = controller();
    if (!c)
        return false;
    // As elsewhere in these methods, the active cell is set before the range.
    c->SetActiveCell(ORX::TB_Engine::TCellRef(0, 0), false);
    c->SetSelectedRange(ORX::TB_Engine::TCellRange(0, 0, kMaxRow, kMaxCol));
    selectionInvalidate();
    return true;
}

// Bringing the active cell into view.

void SheetView::scrollToActiveCell()
{
    if (!m_transparentScroll)
        return;
    const pg::Point o = m_transparentScroll->contentOffset();
    const pg::Rect f = static_cast<pf::View&>(*m_transparentScroll).frame();
    // The visible area is the scroll offset with the frame's size, in zoomed content coordinates.
    scrollToActiveCellAnimated(pg::Rect{o.x, o.y, f.w, f.h}, true);
}

void SheetView::scrollToActiveCellIfNeeded()
{
    if (!m_transparentScroll)
        return;
    const pg::Point o = m_transparentScroll->contentOffset();
    const pg::Rect f = static_cast<pf::View&>(*m_transparentScroll).frame();
    const pg::Rect v{o.x, o.y, f.w, f.h};
    if (isNeedScrollToActiveCell(v))
        scrollToActiveCellAnimated(v, true);
}

void SheetView::scrollToActiveCellIfNeeded(const pg::Rect& area)
{
    if (!m_transparentScroll)
        return;
    const pg::Point o = m_transparentScroll->contentOffset();
    // The area passed in includes the row and column headings, which cover part of it, so their
    // sizes are taken off to leave the part where cells show.
    const pg::Rect v{o.x, o.y, area.w - fixedColSize(), area.h - fixedRowSize()};
    if (isNeedScrollToActiveCell(v))
        scrollToActiveCellAnimated(v, false);
}

bool SheetView::isNeedScrollToActiveCell(const pg::Rect& v) const
{
    ORX::TB_App::TabulorModel* m = model();
    if (!m)
        return false;
    const TCellRange s = m->GetSelectedRange();
    // For one cell the answer is always yes: scrollToActiveCellAnimated works out the distance
    // itself and moves nothing if the cell is already in view. A larger selection calls for
    // scrolling only when no part of it is visible.
    if (IsOneCell(m->ActiveSheet(), s))
        return true;
    const double z = zoomRate();
    const pg::Rect a = GetCellsRect(s, pg::Rect{});
    const pg::Rect r{a.x * z, a.y * z, a.w * z, a.h * z};
    const bool meets = r.x < v.x + v.w && v.x < r.x + r.w && r.y < v.y + v.h && v.y < r.y + r.h;
    return !meets;
}

// Finds the smallest scroll that shows the active cell, each axis on its own, then enlarges the
// content if the target lies beyond it and moves there.
void SheetView::scrollToActiveCellAnimated(const pg::Rect& V, bool animated)
{
    if (!m_controller || !m_transparentScroll)
        return;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    const double z = zoomRate();
    const pg::Rect ar = GetCellRect(TCellRef(a.row, a.col), pg::Rect{});
    const pg::Rect c{ar.x * z, ar.y * z, ar.w * z, ar.h * z};
    const pg::Point o = m_transparentScroll->contentOffset();
    // A frozen row or column is always in view; a scrolled one must come
    // out from under the frozen ones.
    const pf::Size frozen = FrozenSize();
    const pg::Point start = FrozenOrigin();
    const double fw = frozen.w * z, fh = frozen.h * z, sx = start.x * z, sy = start.y * z;
    const pg::Point least = MinContentOffset();
    double dx = 0, dy = 0;
    // A cell lying wholly within the frozen columns, give or take one point, needs no horizontal
    // scroll.
    if (!(fw > 0 && c.x >= sx - 1 && c.x + c.w <= sx + fw + 1))
    {
        // First the right edge is brought in: with V from 0 to 300 and a cell from 320 to 400, dx
        // is 100.
        dx = V.x + V.w < c.x + c.w ? (c.x + c.w) - (V.x + V.w) : 0;
        // Then the left edge must clear the frozen columns, and it wins if the cell is too wide
        // for both. With V.x 200, a frozen width of 50 and a cell at 180, dx is 180 - 50 - 200 =
        // -70, limited so that the offset does not pass its least value. At that least value there
        // is nothing left to scroll back.
        if (std::trunc(o.x) + dx != least.x && V.x + fw + dx > c.x)
            dx = std::max(c.x - fw - V.x, least.x - o.x);
    }
    if (!(fh > 0 && c.y >= sy - 1 && c.y + c.h <= sy + fh + 1))
    {
        dy = V.y + V.h < c.y + c.h ? (c.y + c.h) - (V.y + V.h) : 0;
        if (std::trunc(o.y) + dy != least.y && V.y + fh + dy > c.y)
            dy = std::max(c.y - fh - V.y, least.y - o.y);
    }
    // Moves of less than one point on both axes are dropped, so rounding does not cause scrolling.
    if (std::trunc(dx) == 0 && std::trunc(dy) == 0)
    {
        hideScrollIndicator();
        return;
    }
    const pg::Rect f = static_cast<pf::View&>(*m_transparentScroll).frame();
    pf::Size size = m_transparentScroll->contentSize();
    // The content must be large enough for the target. Offset 900, dy 80 and a frame height of 400
    // need 1380; if the content is only 1200 high it grows to 1480, with 100 to spare.
    const double needW = o.x + dx + f.w, needH = o.y + dy + f.h;
    if (size.w < needW)
        size.w = needW + 100;
    if (size.h < needH)
        size.h = needH + 100;
    if (size != m_transparentScroll->contentSize())
    {
        m_transparentScroll->setContentSize(size);
        // Both scroll views get the same content size, so that they can be at the same offset.
        if (m_contentScrollView)
            m_contentScrollView->setContentSize(size);
    }
    m_transparentScroll->setContentOffset(pg::Point{o.x + dx, o.y + dy}, animated);
    hideScrollIndicator();
}

// In-place editing.

bool SheetView::isInCellEditMode() const
{
    // An editor counts as open only while it exists, has not removed itself and is not in the
    // middle of being closed.
    return m_cellEditView && !m_cellEditView->isRemoved() && !m_cellEditWillClose;
}

// Opens the editor over the active cell, unless the outlet forbids it or an editor already exists.
// Callers that need to know the result check isInCellEditMode afterwards.
void SheetView::startCellEdit()
{
    if (!m_controller || (m_outlet && !m_outlet->isCellContextEditAllowed()) || !m_transparentScroll)
        return;
    if (m_cellEditView)
        return;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    createCellEditView(editorRect(a), this, m_transparentScroll.get(), a);
    // The keyboard came up while the editor took the focus, before it was
    // this view's: the box now fits (and is scrolled into) what the
    // keyboard leaves of the sheet.
    if (m_cellEditView)
        m_cellEditView->parentViewFrameChanged(pg::Rect{}, static_cast<pf::View&>(*m_transparentScroll).frame());
    // The overlay puts its handles away while a cell is edited.
    selectionInvalidate();
    // Has to come after the editor is created, because the button is shown only while
    // isInCellEditMode is true.
    updateLandscapeDoneButton();
    if (m_outlet)
        m_outlet->cellEditStateChanged();
}

// Starts editing with the given text in place of the cell's content, as when typing on a selected
// cell. Returns false if an editor or the formula bar is already in use, or if startCellEdit
// declined.
bool SheetView::startCellEditWithText(const std::u16string& text)
{
    if (isInCellEditMode() || sheet_touches::barEditing(m_outlet))
        return false;
    hideClipboardUI(true);
    startCellEdit();
    if (!isInCellEditMode())
        return false;
    m_cellEditView->setText(text);
    // An empty selection behind the last character, so that further typing continues the text.
    if (pf::TextView* t = m_cellEditView->textView())
        t->setSelectedRange(pf::TextViewRange{text.size(), 0});
    if (m_outlet)
        m_outlet->cellEditTextChanged(text);
    return true;
}

// Returns false only when the editor refuses to store its text. True also covers no open editor
// and a vetoed move, in which case the text is stored and the active cell stays. Steps of 0 and 0
// commit in place.
bool SheetView::commitCellEditAndMove(int dRow, int dCol)
{
    if (!isInCellEditMode() || !m_controller)
        return true;
    // The Done button's way: the text stored, the editor gone, the screen
    // told.
    if (!landscapeDoneButtonPressed())
        return false;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    // Skips hidden rows and columns and takes merged areas whole, like the arrow keys.
    const TCellRange next = nextShownArea(a, dRow, dCol);
    if (!m_outlet || m_outlet->shouldChangeActiveCell())
    {
        m_controller->SetActiveCell(next.topLeft, false);
        m_controller->SetSelectedRange(next);
        selectionInvalidate();
        scrollToActiveCell();
    }
    return true;
}

// Closes the editor through removeEditor, without asking it to apply its content as the other
// closing paths do.
void SheetView::cancelCellEdit()
{
    if (!isInCellEditMode())
        return;
    pf::Ref<CellEditView> editor = m_cellEditView;
    m_cellEditWillClose = true;
    editor->removeEditor();
    m_cellEditView.reset();
    m_cellEditWillClose = false;
    selectionInvalidate();
    hideDoneButton();
    if (m_outlet)
    {
        m_outlet->cellEditStateChanged();
        m_outlet->hideDoneButton();
        // The outlet has been following the typed text, so it is given the active cell's own text
        // again.
        m_outlet->cellEditTextChanged(m_outlet->activeCellText());
    }
}

void SheetView::createCellEditView(const pg::Rect& r, SheetView* documentView, pf::ScrollView* parentView,
                                   const ORX::TB_Engine::TCellRefEx& referenceCell)
{
    m_cellEditView = CellEditView::create(r, documentView, parentView, referenceCell);
}

void SheetView::resizeCellEditView()
{
    if (!isInCellEditMode() || !m_controller)
        return;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    // The frame is computed afresh from the current zoom and scroll offset, so this can be called
    // after either changes.
    m_cellEditView->resize(editorRect(a));
}

void SheetView::refreshCellEditView()
{
    if (isInCellEditMode())
        m_cellEditView->refresh();
}

// Stores the text and drops the editor, or keeps both on refusal. It does not tell the outlet;
// landscapeDoneButtonPressed adds that.
bool SheetView::stopCellEdit()
{
    if (!isInCellEditMode())
        return true;
    m_cellEditWillClose = true;
    pf::Ref<CellEditView> editor = m_cellEditView;
    const bool ok = editor->removeAndApplyContent(true);
    // The member is reset before the flag is lowered, so isInCellEditMode never answers true for
    // an editor that is already gone.
    if (ok)
        m_cellEditView.reset();
    m_cellEditWillClose = false;
    if (ok)
        selectionInvalidate();
    return ok;
}

bool SheetView::tryStopCellEdit(bool)
{
    return true;
}

// The full way to finish editing, shared by the button, commitCellEditAndMove and
// selectWholeSheet. With no editor open it succeeds at once; on refusal the button stays and the
// outlet hears nothing.
bool SheetView::landscapeDoneButtonPressed()
{
    if (!isInCellEditMode())
        return true;
    if (m_dataContentView)
        m_dataContentView->selectionInvalidate();
    if (!stopCellEdit())
        return false;
    hideDoneButton();
    if (m_outlet)
    {
        m_outlet->cellEditStateChanged();
        m_outlet->hideDoneButton();
    }
    return true;
}

void SheetView::updateLandscapeDoneButton()
{
    if (sheet_touches::landscape() && isInCellEditMode())
        showDoneButton();
    else
        hideDoneButton();
}

void SheetView::showDoneButton()
{
    // One button at a time, so repeated updates during an edit do not stack several.
    if (m_doneButton)
        return;
    const std::u16string title =
        gTabulorViewerBundle ? gTabulorViewerBundle->localizedString(u"Done") : std::u16string(u"Done");
    const pf::Font font = pf::Font::boldSystemFontOfSize(14);
    const double width = std::trunc(pf::TextDrawing::width(title, font) + 26);
    pf::ImageRef image;
    if (gTabulorViewerBundle)
    {
        const std::string path = gTabulorViewerBundle->pathForResource("DoneButton.png", "");
        if (!path.empty())
            image = pf::Image::fromFile(path);
    }
    if (image)
        image = image->stretchableImage(5, 0);
    // Without the bundle or its image the button is still usable, plain and 30 points high.
    const double height = image ? image->size().h : 30;
    m_doneButton = pf::Button::buttonWithType(pf::Button::Type::Custom);
    const pg::Rect b = frame();
    // Placed 9 points from the right edge and 4 from the top: in a view 480 wide, a button of 60
    // starts at x 411.
    m_doneButton->setFrame(pg::Rect{b.w - width - 9, 4, width, height});
    if (image)
        m_doneButton->setBackgroundImage(image, pf::ControlStateNormal);
    m_doneButton->setTitle(title, pf::ControlStateNormal);
    m_doneButton->titleLabel().setFont(font);
    m_doneButton->titleLabel().setShadowOffset(pf::Size{0, -1});
    pf::Ref<SheetView> self = std::static_pointer_cast<SheetView>(shared_from_this());
    m_doneButton->addTarget(
        self, "landscapeDoneButtonPressed",
        [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<SheetView&>(t).landscapeDoneButtonPressed(); },
        pf::ControlEventTouchUpInside);
    addSubview(m_doneButton);
}

void SheetView::hideDoneButton()
{
    if (!m_doneButton)
        return;
    m_doneButton->removeFromSuperview();
    m_doneButton.reset();
}

// The insert and delete animations, played by the cell content view.

void SheetView::InsertColumnsStart(int flag)
{
    // The flag is passed on unchanged; the layers are built and kept by the data content view, and
    // InsertColumnsComplete finds them there.
    if (m_dataContentView)
        m_dataContentView->DrawColumnsInsertingStart(flag);
}

void SheetView::InsertColumnsComplete()
{
    // A start that found nothing to animate built no layers.
    if (m_dataContentView && m_dataContentView->colsInsertingLayer())
        m_dataContentView->DrawColumnsInsertingComplete();
}

void SheetView::DeleteColumnsStart()
{
    if (m_dataContentView)
        m_dataContentView->DrawColumnsDeletingStart();
}

void SheetView::DeleteColumnsComplete()
{
    // A start that found nothing to animate built no layers.
    if (m_dataContentView && m_dataContentView->colsDeletingLayer())
        m_dataContentView->DrawColumnsDeletingComplete();
}

void SheetView::InsertingRowsStart(int flag)
{
    // Rows have layers of their own, apart from those for columns, so each start must be followed
    // by the complete call of the same kind.
    if (m_dataContentView)
        m_dataContentView->DrawRowsInsertingStart(flag);
}

void SheetView::InsertingRowsComplete()
{
    // A start that found nothing to animate built no layers.
    if (m_dataContentView && m_dataContentView->rowsInsertingLayer())
        m_dataContentView->DrawRowsInsertingComplete();
}

void SheetView::DeleteRowsStart()
{
    if (m_dataContentView)
        m_dataContentView->DrawRowsDeletingStart();
}

void SheetView::DeleteRowsComplete()
{
    // A start that found nothing to animate built no layers.
    if (m_dataContentView && m_dataContentView->rowsDeletingLayer())
        m_dataContentView->DrawRowsDeletingComplete();
}
