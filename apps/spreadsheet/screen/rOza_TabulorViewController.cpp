/*
 * Lays out the phone's spreadsheet screen and keeps it fitted while bars, keyboard and orientation
 * change, with document work left to the base class. Resizing takes two routes: keyboard
 * notifications end in fitSheetViewAbove, which changes the sheet view's height inside the screen,
 * while status bar notifications end in placeBelowStatusBar, which moves the screen's own view
 * inside its superview. Commands live in the shared CommandList and come back through a delegate
 * and a selector, command 2 to showToolbox and command 8 to the shake. Leaving the screen or
 * shaking with something to undo first passes through applyChangesAndHideMenus, so an open edit is
 * settled before the base class goes on.
 */
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/rOza_FormulaBar.h"
#include "apps/spreadsheet/screen/rOza_TabulorToolboxModel.h"
#include "platform/controls/PfBars.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>

namespace {
// How many phone screens use the viewer's bundle (loaded once and kept).
int gTabulorViewerBundleRefCounter = 0;
} // namespace

// Counts screen objects, not open documents: the constructor and destructor move the number, so a
// screen already torn down but not yet destroyed is still included.
int rOza_TabulorViewController::bundleUseCount()
{
    return gTabulorViewerBundleRefCounter;
}

rOza_TabulorViewController::rOza_TabulorViewController()
{
    ++gTabulorViewerBundleRefCounter;
    // The find bar in the phone's green.
    setFinderViewBackgroundColor(pf::Color{0.388f, 0.635f, 0.196f, 1});
}

// Repeats teardownViewer's observer removal for a screen destroyed without a teardown, because the
// observers capture a bare this. The sheet view is reference counted and also held by its
// superview, so its pointer back to the screen is cleared in case it lives longer.
rOza_TabulorViewController::~rOza_TabulorViewController()
{
    --gTabulorViewerBundleRefCounter;
    m_statusObserverForUndoRedo.reset();
    pf::NotificationCenter::defaultCenter().removeObserver(&m_statusBarOwner);
    if (rOza_SheetView* grid = phoneSheetView())
        grid->setROzaViewController(nullptr);
}

void rOza_TabulorViewController::defineViewerClass()
{
    // The factory calls initScreen as a second step, when a Ref already owns the object;
    // weak_from_this, which the command set-up below relies on, gives an empty reference inside a
    // constructor.
    ViewerClassRegistry::defineClass("rOza_TabulorViewController", [] {
        pf::Ref<rOza_TabulorViewController> screen = pf::make<rOza_TabulorViewController>();
        screen->initScreen();
        return screen;
    });
}

rOza_FormulaBar* rOza_TabulorViewController::phoneFormulaBar() const
{
    // The cast is unchecked and rests on buildViews storing an rOza_FormulaBar in m_formulaBar.
    // Replacing the bar with another type there means changing this too.
    return static_cast<rOza_FormulaBar*>(m_formulaBar.get());
}

rOza_SheetView* rOza_TabulorViewController::phoneSheetView() const
{
    // Null until buildViews has run, so callers such as the destructor and the status bar handlers
    // test the result first.
    return static_cast<rOza_SheetView*>(m_sheetView.get());
}

void rOza_TabulorViewController::initCommandList()
{
    TabulorViewController::initCommandList();
    // Command 8 stands for the shake gesture, which offers undo and redo.
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    pf::Ref<CommandController> actions = pf::make<CommandController>(CommandController::kTypePlain);
    actions->setIconIndex(_Position2D{2, 0});
    actions->setCaption(TabulorLocalizedString(u"Actions operations"));
    // The delegate is passed weakly, so the shared list is not given ownership of the screen here.
    // The selector gets it back as a plain pf::Object, and its cast is right as long as the
    // delegate set here is an rOza_TabulorViewController.
    actions->setDelegate(weak_from_this());
    actions->setSelector([](pf::Object& d, pf::Object*, pf::Object*) {
        static_cast<rOza_TabulorViewController&>(d).simulateShakeGesture();
    });
    ZV_ASSERT(list->addCommandWithCommandId(actions, 8) == 8, "passed and received id's must be equal");
}

void rOza_TabulorViewController::createFormatGroupController(CommandList& list)
{
    // A plain command whose selector goes straight to showToolbox. Its id, 2, is also the first
    // one buildViews puts on the toolbar, so the two places must agree.
    pf::Ref<CommandController> format = pf::make<CommandController>(CommandController::kTypePlain);
    format->setIconIndex(_Position2D{0, 0});
    format->setCaption(TabulorLocalizedString(u"Format"));
    format->setDelegate(weak_from_this());
    format->setSelector(
        [](pf::Object& d, pf::Object*, pf::Object*) { static_cast<rOza_TabulorViewController&>(d).showToolbox(); });
    format->setUiStyle(2);
    ZV_ASSERT(list.addCommandWithCommandId(format, 2) == 2, "passed and received id's must be equal");
}

void rOza_TabulorViewController::loadView()
{
    // A starting size: a 320 by 480 portrait screen less a 20-point status bar. Subviews follow
    // later changes through their autoresizing masks.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizesSubviews(true);
    setView(view);
}

// Stacks the parts from the top down and gives the sheet view what is left. If the navigation bar
// ends at 44 in a view 460 high, the strip takes 44 to 88, the toolbar 416 to 460, and the sheet
// view the 328 points between.
void rOza_TabulorViewController::buildViews()
{
    const pg::Rect b = view().bounds();
    // The navigation bar on top, then the formula bar in a strip of its
    // own (the hint bubble and the bar's growth use the strip).
    const double top = buildNavigationBar();
    const double barHeight = 44;
    m_formulaStrip = pf::View::create(pg::Rect{0, top, b.w, barHeight});
    m_formulaStrip->setAutoresizingMask(pf::FlexibleWidth);
    view().addSubview(m_formulaStrip);
    pf::Ref<rOza_FormulaBar> bar = rOza_FormulaBar::create(pg::Rect{0, 0, b.w, barHeight});
    bar->setAutoresizingMask(pf::FlexibleWidth);
    m_formulaStrip->addSubview(bar);
    m_formulaBar = bar;
    pf::Ref<rOza_SheetView> grid = pf::make<rOza_SheetView>(m_controller.get());
    // The toolbar at the bottom with the phone's five commands; it turns
    // into the toolbox for command 2.
    const double toolbarHeight = 44;
    // The model must exist before the toolbar is given it as delegate. The toolbar gets a bare
    // pointer, which teardownViewer takes away again.
    m_toolboxModel = pf::make<rOza_TabulorToolboxModel>(*this);
    m_toolbar = Toolbar::create(pg::Rect{0, b.h - toolbarHeight, b.w, toolbarHeight}, CommandList::sharedCommandList());
    m_toolbar->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    m_toolbar->setDelegate(m_toolboxModel.get());
    m_toolbar->setBackgroundColorAndTopColorAndBottomColor(pf::Color{0.714f, 0.714f, 0.714f, 1},
                                                          pf::Color{0.541f, 0.541f, 0.541f, 1},
                                                          pf::Color{0.353f, 0.353f, 0.353f, 1});
    for (uint32_t id : {2u, 5u, 3u, 4u, 8u})
        m_toolbar->addItemVerticalOrientation(id, true);
    m_headerView = m_formulaStrip;
    // The lower limit of 0 keeps the height from going negative in a view shorter than the three
    // bars together.
    grid->setFrame(pg::Rect{0, top + barHeight, b.w, std::max(0.0, b.h - top - barHeight - toolbarHeight)});
    grid->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    grid->setROzaViewController(this);
    view().addSubview(grid);
    // Stored before doInit, so that phoneSheetView already answers if the initialisation calls
    // back into the screen.
    m_sheetView = grid;
    grid->doInit();
    view().addSubview(m_toolbar);
    // Later siblings lie over earlier ones. The strip was added first and would be covered by the
    // sheet view when the formula bar grows downwards, so it is raised here.
    view().bringSubviewToFront(m_formulaStrip.get());
    grid->setViewControllerOutlet(this);
}

void rOza_TabulorViewController::viewDidLoad()
{
    TabulorViewController::viewDidLoad();
    // Command 8 (undo and redo offered together) is enabled while either is.
    if (pf::Ref<CommandList> list = CommandList::sharedCommandList())
    {
        pf::Ref<CommandController> actions = list->getCommandByCommandId(8);
        pf::Ref<CommandController> undo = list->getCommandByCommandId(81);
        pf::Ref<CommandController> redo = list->getCommandByCommandId(82);
        // The observer needs all three commands; if one is not registered, none is made.
        if (actions && undo && redo)
            m_statusObserverForUndoRedo = pf::make<ZVStatusObserverForUndoRedo>(actions, undo, redo);
    }
    // The screen's bar (its item names the document) in the phone's green.
    if (m_navigationBar)
        m_navigationBar->setTintColor(pf::Color{0.463f, 0.682f, 0.239f, 1});
    // Gives the two frame handlers something to compare with. Left at the zero rectangle, the
    // first growth from 20 to 40 points would count as a bar appearing from nothing and be handled
    // before the change instead of after it.
    m_prevStatusBarRect = currentStatusBarFrame();
    m_futureInterfaceOrientation = int(pf::Application::shared().statusBarOrientation());
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    // The address of m_statusBarOwner is the token for the three observations, so one
    // removeObserver call ends them together.
    centre.addObserver(pf::ApplicationWillChangeStatusBarFrameNotification, nullptr,
                       [this](const pf::Notification& n) { appWillChangeStatusBarFrame(n); }, &m_statusBarOwner);
    centre.addObserver(pf::ApplicationDidChangeStatusBarFrameNotification, nullptr,
                       [this](const pf::Notification&) { appDidChangeStatusBarFrame(); }, &m_statusBarOwner);
    centre.addObserver(pf::ApplicationWillChangeStatusBarOrientationNotification, nullptr,
                       [this](const pf::Notification& n) { appWillChangeStatusBarOrientation(n); },
                       &m_statusBarOwner);
}

void rOza_TabulorViewController::teardownViewer()
{
    if (m_toolbar)
    {
        // The toolbar is cut off from the toolbox model before the base teardown, so that it no
        // longer calls a model built on this screen while the document is being taken down.
        m_toolbar->resetDelegate();
        m_toolbar->resetToolboxDelegate();
    }
    TabulorViewController::teardownViewer();
    pf::NotificationCenter::defaultCenter().removeObserver(&m_statusBarOwner);
}

void rOza_TabulorViewController::selectionDidChange()
{
    // The toolbox pages follow the selection.
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
}

pg::Rect rOza_TabulorViewController::currentStatusBarFrame()
{
    // The platform's bar, as tall as the shell says (the in-call bar is 40).
    pg::Rect f = pf::Application::shared().statusBarFrame();
    // A height of 0 is kept, because the frame handlers treat a bar that was not there as a case
    // of its own. In landscape the platform's rectangle is passed on unchanged.
    if (!pf::isLandscape(pf::Application::shared().statusBarOrientation()) && f.h > 0)
        f.h = ZelvaneAppDelegate::statusBarHeight();
    return f;
}

void rOza_TabulorViewController::appWillChangeStatusBarOrientation(const pf::Notification& n)
{
    const int o = int(n.userInfo[pf::ApplicationStatusBarOrientationUserInfoKey].toInt());
    // Any other number leaves the last known orientation in place.
    if (o >= 1 && o <= 4)
        m_futureInterfaceOrientation = o;
}

// Compares both the present orientation and the announced one. During a turn they differ, so frame
// changes arriving then do not move the view. Upside-down portrait does not count either.
bool rOza_TabulorViewController::statusBarPortrait() const
{
    return pf::Application::shared().statusBarOrientation() == pf::InterfaceOrientation::Portrait &&
           m_futureInterfaceOrientation == int(pf::InterfaceOrientation::Portrait);
}

// Fills the window from the bar's lower edge to the bottom. In a window 480 high, a bar of 20
// gives the view 460 points and a bar of 40 gives it 440. Without a window or superview there is
// nothing to measure against, and the frame stays.
void rOza_TabulorViewController::placeBelowStatusBar(const pg::Rect& bar)
{
    pf::Window* win = view().window();
    pf::View* parent = view().superview();
    if (!win || !parent)
        return;
    const pg::Rect w = win->bounds();
    const double top = bar.y + bar.h;
    const pg::Rect inWindow{bar.x, top, view().frame().w, std::max(0.0, w.y + w.h - top)};
    // The rectangle was worked out in window coordinates, while a frame is given in the
    // superview's.
    view().setFrame(parent->convertRectFromView(inWindow, nullptr));
    if (rOza_SheetView* grid = phoneSheetView())
        grid->relayoutSubviewsProperly();
}

void rOza_TabulorViewController::appWillChangeStatusBarFrame(const pf::Notification& n)
{
    // A shrinking bar: the view grows before the change.
    const pf::Value& given = n.userInfo[pf::ApplicationStatusBarFrameUserInfoKey];
    if (given.isNull())
        return;
    const pg::Rect next = pf::rectValue(given);
    // The shorter side is the thickness, whether the rectangle comes as 320 by 20 or turned as 20
    // by 320.
    const double oldThickness = std::min(m_prevStatusBarRect.w, m_prevStatusBarRect.h);
    const double newThickness = std::min(next.w, next.h);
    // From 40 to 20 the view is enlarged at once, so no gap opens under the shrinking bar. An old
    // thickness of 0 belongs here too, and the handler below leaves that case out, so the view is
    // not placed twice.
    if ((oldThickness > newThickness || oldThickness == 0) && statusBarPortrait())
        placeBelowStatusBar(next);
}

void rOza_TabulorViewController::appDidChangeStatusBarFrame()
{
    // A growing bar: the view shrinks after the change.
    const pg::Rect now = currentStatusBarFrame();
    const double oldThickness = std::min(m_prevStatusBarRect.w, m_prevStatusBarRect.h);
    const double newThickness = std::min(now.w, now.h);
    // From 20 to 40 the view gives way now. A shrink was already handled before the change, so it
    // gets just a relayout here.
    if (oldThickness < newThickness && oldThickness != 0 && statusBarPortrait())
        placeBelowStatusBar(now);
    else if (rOza_SheetView* grid = phoneSheetView())
        grid->relayoutSubviewsProperly();
    // Stored last, and not by the handler before the change, so that both compare with the same
    // old thickness.
    m_prevStatusBarRect = now;
}

void rOza_TabulorViewController::willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o,
                                                                                   double seconds)
{
    TabulorViewController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
    if (m_sheetView && isRotation())
        m_sheetView->layoutSubviewsWithAnim();
}

void rOza_TabulorViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    TabulorViewController::didRotateFromInterfaceOrientation(from);
    if (m_sheetView)
        m_sheetView->layoutSubviewsAnimFinished();
}

void rOza_TabulorViewController::keyboardWillBeShown(const pf::Notification& n)
{
    pf::Window* win = view().window();
    if (!m_sheetView || !win)
        return;
    // The keyboard's end frame is given on the screen.
    pg::Rect keyboard = pf::rectValue(n.userInfo[pf::KeyboardFrameEndUserInfoKey]);
    // Goes from the screen to the window and then to this view, because the edge is compared with
    // the sheet view's frame. A keyboard starting at 264 on the screen starts at 244 in a view
    // placed at 20.
    keyboard = view().convertRectFromView(win->convertRectFromView(keyboard, nullptr), win);
    // An empty or non-finite rectangle gives no usable edge; the toolbar and the sheet view then
    // stay as they are.
    if (!std::isfinite(keyboard.y) || keyboard.h <= 0)
        return;
    // The toolbar goes while the keyboard is up.
    if (m_toolbar)
        m_toolbar->setHidden(true);
    fitSheetViewAbove(keyboard.y);
    // The keyboard comes for a cell's editor or the formula bar: the
    // active cell moves into what is left of the grid (the editor is
    // not yet the sheet view's while its text view takes the keys).
    m_sheetView->scrollToActiveCell();
}

void rOza_TabulorViewController::keyboardWillBeHidden(const pf::Notification& n)
{
    TabulorViewController::keyboardWillBeHidden(n);
    if (!m_sheetView)
        return;
    const bool landscape = statusBarLandscape();
    if (m_toolbar && !landscape)
        m_toolbar->setHidden(false);
    // The grid reaches down to the toolbar again without jumping to the
    // active cell.
    m_shouldScrollToActiveCell = false;
    // In landscape the toolbar stays hidden, so the grid may run to the view's bottom edge instead
    // of the toolbar's top.
    fitSheetViewAbove(m_toolbar && !landscape ? m_toolbar->frame().y : view().bounds().h);
    m_sheetView->updateScrollContentSize();
    // Raised again only after the content size is updated, so that neither of the two calls above
    // runs with scrolling to the active cell switched on.
    m_shouldScrollToActiveCell = true;
}

// Needs an existing sheet view; the callers check that. With the sheet view's top at 88, an edge
// at 244 gives a height of 156, an edge below the view is cut to its bounds, and an edge above 88
// gives 0. An unchanged height skips the layout and the refresh.
void rOza_TabulorViewController::fitSheetViewAbove(double y)
{
    const pg::Rect b = view().bounds();
    const pg::Rect f = m_sheetView->frame();
    const double h = std::max(0.0, std::min(y, b.h) - f.y);
    if (h == f.h)
        return;
    m_sheetView->setFrame(pg::Rect{f.x, f.y, f.w, h});
    // Layout comes before the refresh, so the content is redrawn for the new size and not the old
    // one.
    m_sheetView->layoutIfNeeded();
    m_sheetView->refreshContent();
}

void rOza_TabulorViewController::fitSheetViewSize(double y)
{
    if (m_sheetView)
        fitSheetViewAbove(y);
}

bool rOza_TabulorViewController::statusBarLandscape() const
{
    return pf::isLandscape(pf::Application::shared().statusBarOrientation());
}

void rOza_TabulorViewController::showToolbox()
{
    if (!m_toolbar || !documentLoaded())
        return;
    // The edit menu would stay over the toolbox's tabs: it goes, and the
    // grid does not show it again until the toolbox has gone.
    if (m_sheetView)
    {
        m_sheetView->hideClipboardUI(true);
        m_sheetView->setDisableClipboardUI(true);
    }
    rOza_TabulorToolboxModel* model = m_toolboxModel.get();
    // The alignment and border pages hold weak references to their protocol types. The converted
    // pointers share ownership with m_toolboxModel, so those references stay valid as long as the
    // member keeps the model, not just while this local copy exists.
    std::shared_ptr<rOza_TabulorToolboxModel> shared = m_toolboxModel;
    std::vector<pf::Ref<pf::View>> pages{
        ToolboxFontPage::create(model),
        ToolboxAlignmentPage::create(pf::Weak<ToolboxAlignmentProtocol>(std::shared_ptr<ToolboxAlignmentProtocol>(shared))),
        ToolboxBorderPage::create(pf::Weak<ToolboxBorderProtocol>(std::shared_ptr<ToolboxBorderProtocol>(shared))),
        ToolboxCellPage::create(model)};
    // buildViews left the formula strip in front; the toolbar is raised above it before it opens
    // into the toolbox.
    view().bringSubviewToFront(m_toolbar.get());
    m_toolbar->showToolboxWithItems(pages, model);
    tellEdit("toolbox: open");
}

bool rOza_TabulorViewController::setNumberFormat(const std::shared_ptr<NumberFormat>& format)
{
    const bool done = TabulorViewController::setNumberFormat(format);
    // Refreshes the pages whether or not the format was taken, so that they show what the
    // selection now has.
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
    return done;
}

bool rOza_TabulorViewController::applyChangesAndHideMenus()
{
    // The in-place editor comes first, and a refusal returns before the formula bar, toolbox, find
    // bar or menus are touched.
    if (m_sheetView && m_sheetView->isInCellEditMode() && !m_sheetView->landscapeDoneButtonPressed())
        return false;
    if (m_formulaBar && m_formulaBar->getIsEditing())
    {
        const std::u16string text = m_formulaBar->getText();
        // Both tests are needed to avoid an empty write: a bar edited from 7 to 78 and back to 7
        // may be marked as changed, yet its text equals the cell's and nothing is stored.
        const bool changed = m_formulaBar->getIsChanged() && text != activeCellText();
        if (changed && !setCellContent(text))
            m_formulaBar->becomeFirstResponder();
        else
        {
            m_formulaBar->resignFirstResponder();
            becomeFirstResponder();
        }
    }
    if (m_toolbar && m_toolbar->isToolboxMode())
        m_toolbar->hideToolbox(false);
    if (FinderView* finder = finderView())
        finder->hideToOpacity();
    if (m_toolbar)
        m_toolbar->closeMenus();
    return true;
}

void rOza_TabulorViewController::motionEnded(pf::MotionType motion, pf::Event* event)
{
    ORX::TB_App::EngineProxy* engine = m_controller ? m_controller->Engine() : nullptr;
    // With nothing to undo or redo, or no engine yet, open edits are left alone. The base class
    // gets the motion in either case.
    if (motion == pf::MotionType::Shake && engine && (engine->CanRedo() || engine->CanUndo()))
        applyChangesAndHideMenus();
    TabulorViewController::motionEnded(motion, event);
}

bool rOza_TabulorViewController::navigationBarShouldPopItem()
{
    if (!applyChangesAndHideMenus())
        return false;
    // Has to follow applyChangesAndHideMenus, because this class's hideDoneButton does nothing
    // while the toolbar is in toolbox mode.
    hideDoneButton();
    return TabulorViewController::navigationBarShouldPopItem();
}

bool rOza_TabulorViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    // Refuses to turn while the toolbox is moving in or out, so its animation does not run against
    // a changing layout.
    if (m_toolbar && (m_toolbar->toolboxIsShowing() || m_toolbar->toolboxIsHiding()))
        return false;
    return TabulorViewController::shouldAutorotateToInterfaceOrientation(o);
}
