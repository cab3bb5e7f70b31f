// The spreadsheet screen's views (the tablet's layout: navigation bar,
// header with the formula bar, grid and toolbar), its appearing and
// disappearing, and what the three Parts' files share: the script's
// listener, the count of running work, the parameters and the alerts.
#include "apps/spreadsheet/screen/TabulorViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/screen/ProgressObject.h"
#include "apps/spreadsheet/screen/TabulorScreenInternal.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfImage.h"

#include <algorithm>
#include <cmath>

namespace tabulor_screen {

// Atomic because the last copy of a countWork answer may be dropped on a work thread while the
// main thread reads the count in settle.
std::atomic<int> g_pendingWork{0};

// A local static, so it exists from the first call on, whatever the order of static
// initialisation. It is returned by reference so that setEditListener can replace it.
std::function<void(const std::string&)>& listener()
{
    static std::function<void(const std::string&)> l;
    return l;
}

std::string utf8(const std::u16string& s)
{
    return ORX::ToUtf8(reinterpret_cast<const unsigned short*>(s.data()), s.size());
}

// A null string and one without a buffer both become empty text. The length comes from the count,
// not from a terminator, so embedded zeros survive.
std::u16string fromCs(const CsString* s)
{
    return s && s->m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(s->m_pBuffer), s->m_ulCount)
                             : std::u16string();
}

CsString toCs(const std::u16string& s)
{
    CsString c;
    c.append(reinterpret_cast<const unsigned short*>(s.data()), static_cast<uint32_t>(s.size()));
    return c;
}

// Row and column count from 0: row 4, column 0 asks GetColName for column 1 and appends "5".
std::string cellName(int row, int col)
{
    return SheetView::GetColName(static_cast<unsigned short>(col + 1)) + std::to_string(row + 1);
}

pf::ImageRef bundleImage(const char* name)
{
    if (!gTabulorViewerBundle)
        return nullptr;
    // The extension is left empty because callers pass the whole file name, such as
    // "function_button.png".
    const std::string path = gTabulorViewerBundle->pathForResource(name, "");
    return path.empty() ? nullptr : pf::Image::fromFile(path);
}

} // namespace tabulor_screen

using namespace tabulor_screen;

// The pointer itself is null, so testing it says nothing; what counts is the deleter, which a
// shared_ptr runs even for null. It runs once, when the last copy goes, and so lowers the count
// exactly once per call.
std::shared_ptr<void> tabulor_screen::countWork()
{
    ++g_pendingWork;
    return std::shared_ptr<void>(nullptr, [](void*) { --g_pendingWork; });
}

void TabulorViewController::defineViewerClass()
{
    ViewerClassRegistry::defineClass("TabulorViewController", [] {
        pf::Ref<TabulorViewController> screen = pf::make<TabulorViewController>();
        screen->initScreen();
        return screen;
    });
}

int TabulorViewController::pendingWork()
{
    return g_pendingWork;
}

// Drives the main loop until the running work has ended. Blocking here instead would never finish,
// since work is counted until its last step on the main thread. With two pieces running and one at
// a hold, 2 > 1 keeps the loop going; once the free one ends, 1 > 1 stops it.
void TabulorViewController::settle()
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    // Work that waits at a script's hold counts as settled.
    while (g_pendingWork > ProgressObject::heldCount())
    {
        // When the loop had nothing to do, a millisecond's sleep gives the workers time instead of
        // spinning.
        if (!loop.runOnce(0))
            pf::Thread::sleepFor(0.001);
        loop.runUntilIdle();
    }
}

// An empty function switches the telling off, as tellEdit checks for one before calling.
void TabulorViewController::setEditListener(std::function<void(const std::string&)> l)
{
    listener() = std::move(l);
}

void TabulorViewController::tellEdit(const std::string& line)
{
    if (listener())
        listener()(line);
}

std::string TabulorViewController::parameterPath(const char16_t* key) const
{
    return zvplatform::utf::Utf16ToUtf8(parameterText(key));
}

// No dictionary, no such key and a value of another kind all give empty text, so callers cannot
// tell a missing parameter from an empty one.
std::u16string TabulorViewController::parameterText(const char16_t* key) const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return std::u16string();
    const pf::Value& v = p[key];
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

// The caller's absent value also answers for values of the wrong kind: the string "1" gives
// absent, not true.
bool TabulorViewController::parameterBool(const char16_t* key, bool absent) const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return absent;
    const pf::Value& v = p[key];
    if (v.kind() == pf::Value::Kind::Bool)
        return v.toBool();
    // Numbers are taken as flags too: 0 is false, anything else, such as 2, is true.
    if (v.kind() == pf::Value::Kind::Integer)
        return v.toInt() != 0;
    return absent;
}

// -- Views ------------------------------------------------------------------------------------

void TabulorViewController::loadView()
{
    // The tablet's application area below the status bar.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 768, 1004});
    // The views built later rely on their autoresizing masks to follow this view when its size
    // changes.
    view->setAutoresizesSubviews(true);
    setView(view);
}

// The toolbar's host: the view its popups open in (the screen's view).
class TabulorViewController::ToolbarHost : public ToolbarDelegate
{
public:
    explicit ToolbarHost(TabulorViewController& screen) : m_screen(screen) {}
    pf::View* view() override { return &m_screen.view(); }

private:
    // The screen owns this host through m_toolbarHost, so a plain reference is enough and keeps no
    // screen alive.
    TabulorViewController& m_screen;
};

// The navigation bar's back button asks the screen.
class TabulorViewController::NavigationBarHost : public pf::NavigationBarDelegate
{
public:
    explicit NavigationBarHost(TabulorViewController& screen) : m_screen(screen) {}
    bool navigationBarShouldPopItem(pf::NavigationBar&, pf::NavigationItem&) override
    {
        return m_screen.navigationBarShouldPopItem();
    }

private:
    TabulorViewController& m_screen;
};

// Needs the screen's view to exist. The returned height is where buildViews starts the header.
double TabulorViewController::buildNavigationBar()
{
    const pg::Rect b = view().bounds();
    const double bar = pf::NavigationBar::kHeight;
    // The screen's own navigation bar, titled with the document's name: a
    // presented screen has no navigation controller's bar. Its back button
    // ("Documents") asks the shell to close the document.
    m_navigationBar = pf::make<pf::NavigationBar>();
    m_navigationBar->setFrame(pg::Rect{0, 0, b.w, bar});
    m_navigationBar->setAutoresizingMask(pf::FlexibleWidth);
    pf::Ref<pf::NavigationItem> back = pf::make<pf::NavigationItem>(TabulorLocalizedString(u"Documents"));
    pf::Ref<pf::NavigationItem> item =
        pf::make<pf::NavigationItem>(parameterText(u"DocumentViewerOriginalFilenameKey"));
    // The order matters: the last item is the top one, whose title the bar shows, and the one
    // below it supplies the back button. doneButtonNavigationItem also relies on the document's
    // item being on top.
    m_navigationBar->setItems({back, item});
    // The bar holds its delegate weakly, so the member is what keeps the host alive; a local
    // pointer would leave the bar without a delegate once this method returned.
    m_navigationBarHost = std::make_shared<NavigationBarHost>(*this);
    m_navigationBar->setDelegate(pf::Weak<pf::NavigationBarDelegate>(m_navigationBarHost));
    view().addSubview(m_navigationBar);
    return bar;
}

// Stacks the screen from top to bottom: navigation bar, header, grid, toolbar. In a view 1004 high
// with a bar of 44, the grid would start at 88, end at 960 and be 872 high. m_controller must be
// set before, because the grid receives it.
void TabulorViewController::buildViews()
{
    const pg::Rect b = view().bounds();
    const double bar = buildNavigationBar();

    // The header: the formula bar across the screen.
    const double headerHeight = 44;
    m_headerView = pf::View::create(pg::Rect{0, bar, b.w, headerHeight});
    m_headerView->setAutoresizingMask(pf::FlexibleWidth);
    m_headerView->setBackgroundColor(pf::Color{0.86, 0.87, 0.89, 1});
    view().addSubview(m_headerView);
    pf::Ref<FormulaBar> formula = pf::make<FormulaBar>();
    formula->setFrame(pg::Rect{0, 0, b.w, headerHeight});
    formula->setAutoresizingMask(pf::FlexibleWidth);
    auto button = [](const char* image, const pg::Rect& frame) {
        pf::Ref<pf::Button> btn = pf::Button::buttonWithType(pf::Button::Type::Custom);
        // A missing picture leaves a button without an image but with its frame, so the bar's
        // layout does not change.
        if (pf::ImageRef i = bundleImage(image))
            btn->setImage(i, pf::ControlStateNormal);
        btn->setShowsTouchWhenHighlighted(true);
        btn->setFrame(frame);
        return btn;
    };
    pf::Ref<pf::Button> function = button("function_button.png", pg::Rect{5, 5, 34, 34});
    // 39 is the button's 34 plus a margin of 5: on a width of 768 it spans 729 to 763. The
    // flexible left margin keeps it at the right edge when the width changes.
    pf::Ref<pf::Button> cancel = button("cancel_button.png", pg::Rect{b.w - 39, 5, 34, 34});
    cancel->setAutoresizingMask(pf::FlexibleLeftMargin);
    pf::Ref<FormulaTextView> text = pf::make<FormulaTextView>();
    // The text lies between the two buttons with 5 points on either side: on a width of 768 it is
    // 680 wide and runs from 44 to 724.
    text->setFrame(pg::Rect{44, 5, b.w - 88, FormulaBar::kLineHeight});
    text->setFont(pf::Font::systemFontOfSize(17));
    text->setTextColor(pf::Color::white(0.2));
    text->setBackgroundColor(pf::Color::white(1));
    text->setAutoresizingMask(pf::FlexibleWidth);
    // The fourth argument is the space left below the text line within the header. The parts are
    // handed over before setupSubviews is called on the bar.
    formula->setParts(text, function, cancel, headerHeight - (5 + FormulaBar::kLineHeight), headerHeight);
    m_headerView->addSubview(formula);
    formula->setupSubviews();
    m_formulaBar = formula;

    // The toolbar at the bottom, with the screen's commands.
    const double toolbarHeight = 44;
    // The toolbar gets a bare pointer to this host, so the member has to stay in place for as long
    // as the toolbar may call it.
    m_toolbarHost = std::make_unique<ToolbarHost>(*this);
    m_toolbar = Toolbar::create(pg::Rect{0, b.h - toolbarHeight, b.w, toolbarHeight}, CommandList::sharedCommandList());
    m_toolbar->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    m_toolbar->setDelegate(m_toolbarHost.get());
    m_toolbar->setBackgroundColorAndTopColorAndBottomColor(pf::Color{0.714, 0.714, 0.714, 1},
                                                          pf::Color{0.541, 0.541, 0.541, 1},
                                                          pf::Color{0.353, 0.353, 0.353, 1});
    // Items are added in the order written here, which is deliberately not numeric order, so the
    // list must not be sorted.
    for (uint32_t id : {2u, 9u, 3u, 5u, 4u, 8u})
        m_toolbar->addItemVerticalOrientation(id, true);

    // The grid between the header and the toolbar.
    const double top = bar + headerHeight;
    pf::Ref<SheetView> grid = pf::make<SheetView>(m_controller.get());
    // The lower bound of 0 matters for a short view: with a height of 100 and a bar of 44, the
    // difference would be -32.
    grid->setFrame(pg::Rect{0, top, b.w, std::max(0.0, b.h - top - toolbarHeight)});
    grid->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view().addSubview(grid);
    grid->ClearColors();
    GridColors::Fill(*grid);
    // The member and the outlet are set before doInit, so anything it asks of the screen through
    // the outlet already finds sheetView().
    m_sheetView = grid;
    m_sheetView->setViewControllerOutlet(this);
    m_sheetView->doInit();
    // Added after the grid, so that the toolbar lies above it. The header then moves to the very
    // front, and whatever reaches below its edge is drawn over the grid.
    view().addSubview(m_toolbar);
    view().bringSubviewToFront(m_headerView.get());
}

// The screen draws its own bar, so the done button belongs in that bar's top item; the
// controller's own item serves only while no bar has been built.
pf::NavigationItem* TabulorViewController::doneButtonNavigationItem()
{
    return m_navigationBar ? m_navigationBar->topItem() : &navigationItem();
}

void TabulorViewController::viewDidAppear(bool animated)
{
    ZVViewController::viewDidAppear(animated);
    pf::UndoManager& undo = screenUndoManager();
    undo.setLevelsOfUndo(kUndoLevels);
    // With grouping by event off, a turn of the run loop no longer closes an undo step; the code
    // that registers changes has to open and close its groups itself.
    undo.setGroupsByEvent(false);
    // Becoming first responder would take the keyboard away from a running edit, be it in the cell
    // or in the formula bar.
    const bool editing = (m_sheetView && m_sheetView->cellEditView()) || (m_formulaBar && m_formulaBar->getIsEditing());
    if (!editing)
        becomeFirstResponder();
}

void TabulorViewController::viewWillDisappear(bool animated)
{
    ZVViewController::viewWillDisappear(animated);
    if (isFirstResponder())
        resignFirstResponder();
}

void TabulorViewController::keyboardWasShown(const pf::Notification& n)
{
    // The grid ends where the keyboard begins.
    pf::Window* win = view().window();
    // Without a grid, a window or a keyboard frame in the notification the height stays as it is,
    // but the done button is still considered below.
    if (m_sheetView && win && !n.userInfo[pf::KeyboardFrameEndUserInfoKey].isNull())
    {
        // The frame arrives in screen coordinates and is converted first to the window's, then to
        // the grid's, so that its height is measured in the same system as the grid's own. A
        // height that is zero or not finite is ignored.
        const pg::Rect keys = m_sheetView->convertRectFromView(
            win->convertRectFromView(pf::rectValue(n.userInfo[pf::KeyboardFrameEndUserInfoKey]), nullptr), win);
        if (std::isfinite(keys.h) && keys.h > 0)
            setSheetViewHeight(calcSheetViewHeight(keys.h));
    }
    if (!modalViewController())
        showDoneButton();
}

void TabulorViewController::keyboardWillBeHidden(const pf::Notification& n)
{
    // A notification without details leaves the height alone here; keyboardDidHidden resets it in
    // any case.
    if (!n.userInfo.isNull())
        setSheetViewHeight(calcSheetViewHeight(0));
    // The done button stays while the finder or a modal screen is open.
    if (!finderView() && !modalViewController())
    {
        hideDoneButton();
        if (m_sheetView)
            m_sheetView->updateLandscapeDoneButton();
    }
}

void TabulorViewController::keyboardDidHidden(const pf::Notification&)
{
    setSheetViewHeight(calcSheetViewHeight(0));
}

void TabulorViewController::setSheetViewHeight(double h)
{
    if (!m_sheetView)
        return;
    const pg::Rect f = m_sheetView->frame();
    // An equal height ends the call early, so when both hiding notifications arrive, the second
    // costs no layout or redraw.
    if (f.h == h)
        return;
    m_sheetView->setFrame(pg::Rect{f.x, f.y, f.w, h});
    // Layout comes first, so that the scroll size and then the redrawn content are worked out from
    // the new frame.
    m_sheetView->layoutIfNeeded();
    m_sheetView->updateScrollContentSize();
    m_sheetView->refreshContent();
}

// Created on first use and kept, so every caller shares one undo history. The limits are set in
// viewDidAppear, not here.
pf::UndoManager& TabulorViewController::screenUndoManager()
{
    if (!m_undoManager)
        m_undoManager = pf::make<pf::UndoManager>();
    return *m_undoManager;
}

ORX::TB_App::TabulorSheetView* TabulorViewController::sheetView()
{
    return m_sheetView.get();
}

// -- Alerts -----------------------------------------------------------------------------------

// The screen's alerts answer through it (the open and save failures).
class TabulorViewController::AlertDelegate : public pf::AlertViewDelegate
{
public:
    // The screen owns this delegate, so a strong reference back would keep both alive for good.
    explicit AlertDelegate(pf::Weak<TabulorViewController> screen) : m_screen(std::move(screen)) {}
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override
    {
        // An alert answered after the screen has gone is dropped. Otherwise the lock holds the
        // screen until the answer is handled, even if the answer closes it.
        if (pf::Ref<TabulorViewController> screen = m_screen.lock())
            screen->alertViewClickedButtonAtIndex(alert, index);
    }

private:
    pf::Weak<TabulorViewController> m_screen;
};

// Builds an alert with a single button but does not show it; that is left to the caller. With
// withDelegate off the weak delegate stays empty and the answer goes nowhere.
pf::Ref<pf::AlertView> TabulorViewController::screenAlert(const std::u16string& title, const std::u16string& message,
                                                          const std::u16string& button, bool withDelegate)
{
    // One delegate serves all later alerts of the screen. shared_from_this requires the screen to
    // be held by a shared pointer already.
    if (withDelegate && !m_alertDelegate)
        m_alertDelegate = pf::make<AlertDelegate>(std::static_pointer_cast<TabulorViewController>(shared_from_this()));
    pf::Weak<pf::AlertViewDelegate> delegate;
    if (withDelegate)
        delegate = m_alertDelegate;
    auto alert = pf::make<ZVAlertView>(title, message, delegate, button, std::vector<std::u16string>());
    // The listener hears of the alert when it is built, before it is shown, as a line like: alert
    // "Title" "Message".
    tellEdit("alert \"" + utf8(title) + "\" \"" + utf8(message) + "\"");
    return alert;
}

void TabulorViewController::showAlert(const std::u16string& title, const std::u16string& message,
                                      const std::u16string& button)
{
    pf::Ref<pf::AlertView> alert = screenAlert(title, message, button, false);
    // The cast holds because screenAlert makes a ZVAlertView; another type there would have to
    // change this line too.
    static_cast<ZVAlertView&>(*alert).show();
}
