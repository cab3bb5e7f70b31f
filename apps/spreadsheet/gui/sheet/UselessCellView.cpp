/*
 * Lifted touches pass their tap count to tapped, which drives the sheet view's selection and edit
 * menu. The drawing reads the selection back from the model through the same test the tap uses, so
 * the corner keeps no state of its own beyond the sheet view pointer.
 */
#include "apps/spreadsheet/gui/sheet/UselessCellView.h"

#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"

namespace corner_cell {

ORX::TB_Engine::TCellRange wholeSheet()
{
    return ORX::TB_Engine::TCellRange(0, 0, BaseSheetView::kMaxRow, BaseSheetView::kMaxCol);
}

bool wholeSheetSelected(SheetView* v)
{
    ORX::TB_App::TabulorModel* m = v ? v->model() : nullptr;
    return m && m->GetSelectedRange() == wholeSheet();
}

} // namespace corner_cell

pf::Ref<UselessCellView> UselessCellView::create(const pg::Rect& frame, SheetView* sheetView)
{
    pf::Ref<UselessCellView> v = pf::make<UselessCellView>();
    v->setFrame(frame);
    v->m_sheetView = sheetView;
    return v;
}

void UselessCellView::touchesEnded(const pf::TouchSet& touches, pf::Event*)
{
    tapped(touches.empty() ? 0 : touches.front()->tapCount());
}

void UselessCellView::tapped(int tapCount)
{
    if (!m_sheetView)
        return;
    // A count of 0, from an empty touch set, also lands here: the menu is requested and the
    // selection stays.
    if (tapCount != 1)
    {
        m_sheetView->showClipboardUI();
        return;
    }
    // An open editor that refuses to close keeps everything as it is.
    if (!m_sheetView->landscapeDoneButtonPressed())
        return;
    if (corner_cell::wholeSheetSelected(m_sheetView))
    {
        m_sheetView->showClipboardUI();
        return;
    }
    m_sheetView->selectWholeSheet();
    m_sheetView->showClipboardUI();
}

void UselessCellView::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    // The size test also keeps the division by r.w below valid.
    if (!c || !m_sheetView || r.w <= 0 || r.h <= 0)
        return;
    const pf::Color* start = m_sheetView->GetColor(corner_cell::wholeSheetSelected(m_sheetView) ? 12 : 6);
    const pf::Color* grey = m_sheetView->GetColor(GridColors::kViewBackground);
    if (!start || !grey)
        return;
    c->save();
    c->setFillColor(grey->rgba());
    c->fillRect(r);
    // A one-point grey line stays on the right and bottom edges.
    c->clipToRect(pg::Rect{0, 0, r.w - 1, r.h - 1});
    // The scale turns the circle into an ellipse centred on the bottom right corner: for 40 by 20
    // it is 0.5, so the centre (40, 40) lands at (40, 20). The clip is set first because its
    // one-point edge is in unscaled points.
    c->scaleCTM(1, r.h / r.w);
    c->drawRadialGradient(pg::Gradient(start->rgba(), pg::Rgba{1, 1, 1, 1}), pg::Point{r.w, r.w}, r.w);
    c->restore();
}
