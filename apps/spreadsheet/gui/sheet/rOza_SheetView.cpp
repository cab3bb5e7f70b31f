#include "apps/spreadsheet/gui/sheet/rOza_SheetView.h"

#include "apps/spreadsheet/gui/sheet/GridColors.h"

rOza_SheetView::rOza_SheetView(ORX::TB_App::TabulorController* controller) : SheetView(controller) {}

void rOza_SheetView::doInit()
{
    // The set-up reads colour 5 for the background: the table comes first.
    ClearColors();
    GridColors::Fill(*this);
    SheetView::doInit();
    const pg::Rect b = bounds();
    m_laidOutSize = pf::Size{b.w, b.h};
}

void rOza_SheetView::selectionDidChanged()
{
    if (m_owner)
        m_owner->selectionDidChange();
}

bool rOza_SheetView::tryStopCellEdit(bool)
{
    if (!cellEditView())
        return true;
    // The editor stores its text and goes only when it accepts the text.
    const bool applied = stopCellEdit();
    if (!cellEditView() && m_owner)
        m_owner->cellEditStateChanged();
    return applied;
}

void rOza_SheetView::relayoutSubviewsProperly()
{
    SheetView::layoutSubviews();
    calcNonemptyDataSize();
    layoutSubviewsAnimFinished();
    const pg::Rect b = bounds();
    m_laidOutSize = pf::Size{b.w, b.h};
}

void rOza_SheetView::layoutSubviews()
{
    SheetView::layoutSubviews();
    const pg::Rect b = bounds();
    if (transparentScrollView() && pf::Size{b.w, b.h} != m_laidOutSize)
        relayoutSubviewsProperly();
}
