// The spreadsheet screen's rotation and keyboard layout: which turns are
// allowed, the header and toolbar hidden in landscape (the grid takes the
// whole screen) and shown again in portrait, and the grid's height around
// the keyboard. The shell gives the screen's view the place of the new
// orientation; the screen lays its parts out in it.
#include "apps/spreadsheet/screen/TabulorViewController.h"

#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>


pf::View* TabulorViewController::rotatingFooterView() const
{
    return m_toolbar.get();
}

bool TabulorViewController::operationQueued() const
{
    return m_bgOperationIsRunning || m_pendingOperation || (m_queue && m_queue->operationCount() > 0);
}

bool TabulorViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    if (o == pf::InterfaceOrientation::PortraitUpsideDown)
        return false;
    const bool queueEmpty = !operationQueued();
    if (o == pf::InterfaceOrientation::Portrait && queueEmpty && !m_isRotation)
        return true;
    const bool barUnchanged = !m_formulaBar || !m_formulaBar->getIsEditing() || !m_formulaBar->getIsChanged();
    const bool allowed = ZVViewController::shouldAutorotateToInterfaceOrientation(o) && !m_openFileAlertView &&
                         !modalViewController() && barUnchanged && !colorPicker() &&
                         o != pf::Application::shared().statusBarOrientation() && !m_progressObject &&
                         !m_fontView && !finderView() && !alignmentComponent() && queueEmpty && !m_isRotation;
    if (!allowed)
        return false;
    // An unchanged formula bar stops editing before the turn.
    if (m_formulaBar && m_formulaBar->getIsEditing())
    {
        m_formulaBar->resignFirstResponder();
        hideDoneButton();
    }
    return true;
}

void TabulorViewController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds)
{
    ZVViewController::willRotateToInterfaceOrientationDuration(o, seconds);
    m_isRotation = true;
    if (!isLandscape(o))
        return;
    // To landscape: the header and the toolbar (the toolbox closed at once)
    // go; the grid takes the whole screen.
    if (m_toolbar)
    {
        if (m_toolbar->isToolboxMode() || m_toolbar->toolboxIsShowing())
            m_toolbar->hideToolbox(false);
        m_toolbar->closeMenus();
        m_toolbar->setHidden(true);
    }
    if (m_headerView)
        m_headerView->setHidden(true);
    if (m_navigationBar)
        m_navigationBar->setHidden(true);
}

void TabulorViewController::willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o,
                                                                               double seconds)
{
    ZVViewController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
    if (!m_isRotation || !m_sheetView)
        return;
    m_sheetView->setRotationDuration(float(seconds));
    if (m_toolbar)
        m_toolbar->closeMenus();
    if (isLandscape(o))
        m_sheetView->setFrame(view().bounds());
}

void TabulorViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    ZVViewController::didRotateFromInterfaceOrientation(from);
    m_isRotation = false;
    if (!m_sheetView)
        return;
    const pg::Rect b = view().bounds();
    if (isLandscape(pf::Application::shared().statusBarOrientation()))
    {
        m_sheetView->setFrame(b);
        m_sheetView->layoutSubviewsAnimFinished();
        return;
    }
    // Portrait: the navigation bar and header on top, the toolbar at the
    // bottom, the grid between them.
    updateFormulaBar();
    double top = 0;
    if (m_navigationBar)
    {
        m_navigationBar->setHidden(false);
        m_navigationBar->setFrame(pg::Rect{0, 0, b.w, m_navigationBar->frame().h});
        top = m_navigationBar->frame().h;
    }
    if (m_headerView)
    {
        m_headerView->setHidden(false);
        m_headerView->setFrame(pg::Rect{0, top, b.w, m_headerView->frame().h});
        top += m_headerView->frame().h;
    }
    double bottom = b.h;
    if (m_toolbar)
    {
        m_toolbar->setHidden(false);
        const double h = m_toolbar->frame().h;
        m_toolbar->setFrame(pg::Rect{0, b.h - h, b.w, h});
        bottom = b.h - h;
    }
    m_sheetView->setFrame(pg::Rect{0, top, b.w, std::max(0.0, bottom - top)});
    // The grid's tiles take the new size when the parts' move ends (half
    // the turn's time): without it they keep the landscape height and the
    // taller portrait grid is left undrawn at its bottom.
    pf::View::beginAnimations("layoutSubviewsAnim", nullptr);
    pf::View::setAnimationDuration(m_sheetView->rotationDuration() / 2);
    pf::View::setAnimationDelegate(m_sheetView);
    pf::View::setAnimationDidStopSelector([](pf::Object& grid, const std::string&, bool, void*) {
        static_cast<SheetView&>(grid).layoutSubviewsAnimFinished();
    });
    pf::View::commitAnimations();
    m_sheetView->layoutSubviewsWithAnim();
}

double TabulorViewController::calcSheetViewHeight(double keyboardHeight)
{
    double h = view().bounds().h;
    if (isLandscape(pf::Application::shared().statusBarOrientation()))
        return std::max(0.0, h - keyboardHeight);
    if (m_navigationBar && !m_navigationBar->isHidden())
        h -= m_navigationBar->frame().h;
    if (m_headerView)
        h -= m_headerView->frame().h;
    // The toolbar sits at the bottom of the screen, where the keyboard
    // comes up over it: the grid ends at whichever of the two reaches
    // higher, never at the sum of both (that left a band of the toolbar's
    // height empty above the keyboard).
    double covered = keyboardHeight;
    if (m_toolbar && !m_toolbar->isHidden())
        covered = std::max(covered, m_toolbar->frame().h);
    return std::max(0.0, h - covered);
}
