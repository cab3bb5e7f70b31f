// The phone spreadsheet screen's hooks into the base screen's editing: a
// stored cell text refreshes the toolbox pages, the Done
// item stays while the find bar or the toolbox is up, the phone formula bar
// asks before it takes the focus (the in-place edit ends first), and an
// in-place edit ends the phone grid's way.
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/spreadsheet/gui/sheet/rOza_SheetView.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"

bool rOza_TabulorViewController::setCellContent(const std::u16string& text)
{
    if (!TabulorViewController::setCellContent(text))
        return false;
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
    return true;
}

void rOza_TabulorViewController::hideDoneButton()
{
    if ((m_toolbar && m_toolbar->isToolboxMode()) || finderView())
        return;
    TabulorViewController::hideDoneButton();
}

int rOza_TabulorViewController::formulaBarEditWillStart()
{
    stopCellEditing();
    return 1;
}

bool rOza_TabulorViewController::stopCellEditing()
{
    // The phone grid stores the editor's text and tells the screen.
    rOza_SheetView* grid = phoneSheetView();
    return !grid || grid->tryStopCellEdit(true);
}
