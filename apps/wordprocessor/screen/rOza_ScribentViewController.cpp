// The phone's word-processor screen: its class in the viewer table, its
// 320 x 460 view with the toolbar at the bottom, the two-page toolbox of
// the Format command with the text view refitted at every step of the
// slide, the navigation bar while a full-size toolbox item shows, Done and
// the shake clearing the toolbox, keyboard and menus first.
#include "apps/wordprocessor/screen/rOza_ScribentViewController.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxParagraphPage.h"
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ScribentScreenInternal.h"
#include "apps/wordprocessor/view/rOza_CustomTextView.h"
#include "apps/wordprocessor/view/rOza_RichTextView.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cstring>

using ORX::SC_App::ScribentWorkLock;

// What the toolbox pages read and change, and the screen's side of the
// toolbar's and toolbox's transitions.
class rOza_ScribentToolboxModel : public ToolboxDelegateProtocol,
                                  public ToolboxFontProtocol,
                                  public ToolboxParagraphProtocol,
                                  public ToolbarDelegate
{
public:
    // The model keeps a plain reference to the screen, while the screen holds the model in
    // m_toolboxModel. The screen therefore has to be alive for every call the toolbar or a page
    // makes here.
    explicit rOza_ScribentToolboxModel(rOza_ScribentViewController& screen) : m_screen(screen) {}

    bool responds(const char* s) const override
    {
        // Names are compared whole, colon included, so "toolboxControlWillChange" without its
        // colon is answered false. A caller that asks first learns of an override only through
        // this table, so a new optional method needs its name added here as well.
        static const char* const answered[] = {
            "toolboxShowFullSizeItemWillStart:", "toolboxHideFullSizeItemWillStart", "toolboxControlWillChange:",
            "toolboxControlDidChange",           "fillableSelectionAvailable",       "textableSelectionAvailable",
            "switchToToolboxPhase1WillStart:",   "switchToToolboxPhase2Finished",    "switchToToolbarPhase1WillStart:",
            "switchToToolbarPhase2Finished",     "setHorizontalAlignment:",          "highlightColorMode"};
        for (const char* a : answered)
            if (std::strcmp(a, s) == 0)
                return true;
        return false;
    }

    // -- ToolboxDelegateProtocol
    void toolboxShowFullSizeItem(pf::View& item) override
    {
        // The toolbox hands over a bare view. One that does not implement ToolboxItemProtocol
        // makes the cast null and is shown with an empty title.
        auto* page = dynamic_cast<ToolboxItemProtocol*>(&item);
        m_screen.showFullSizeItemTitle(page ? page->title() : std::u16string());
    }
    void toolboxHideFullSizeItem() override { m_screen.hideFullSizeItemTitle(); }
    void toolboxShowFullSizeItemWillStart(const pg::Rect& item) override
    {
        Toolbar* toolbar = m_screen.toolbar();
        if (m_screen.isRotation() || !toolbar)
            return;
        // The toolbar's frame grown upward to the item's height.
        pg::Rect f = toolbar->frame();
        // The bottom edge stays put, so y has to be computed before the height is replaced. With a
        // toolbar at y 416, 44 high, and an item 260 high, y becomes 416 + 44 - 260 = 200 and the
        // bottom is still 460. fitRichTextViewSize() then ends the text view at 200.
        f.y += f.h - item.h;
        f.h = item.h;
        m_screen.fitRichTextViewSize(f);
    }
    void toolboxHideFullSizeItemWillStart() override
    {
        // The text goes back to ending at the toolbar's own top edge, which undoes the grown frame
        // used when the item was about to show.
        if (!m_screen.isRotation() && m_screen.toolbar())
            m_screen.fitRichTextViewSize(m_screen.toolbar()->frame());
    }
    // Before the change the text is fitted to the frame passed in, as the toolbar's own frame may
    // not have moved yet. Afterwards toolboxControlDidChange() fits it again to the frame the
    // toolbar really has.
    void toolboxControlWillChange(const pg::Rect& frame) override { m_screen.fitRichTextViewSize(frame); }
    void toolboxControlDidChange() override
    {
        if (m_screen.toolbar())
            m_screen.fitRichTextViewSize(m_screen.toolbar()->frame());
    }
    bool fillableSelectionAvailable() override { return false; }
    bool textableSelectionAvailable() override { return true; }

    // -- ToolbarDelegate
    pf::View* view() override { return &m_screen.view(); }
    void switchToToolboxPhase1WillStart(const pg::Rect&) override
    {
        // Touches on the text and the navigation bar stay off from here until
        // switchToToolboxPhase2Finished() turns them on again. The two calls belong together: an
        // early return added to one needs its match in the other.
        if (!m_screen.isRotation())
            m_screen.setScreenControlsEnabled(false);
    }
    void switchToToolboxPhase2Finished() override
    {
        if (m_screen.isRotation())
            return;
        // The opening slide is over: Done appears, the text is fitted to the final toolbar frame,
        // and only then are touches let through again.
        m_screen.showDoneButton();
        if (m_screen.toolbar())
            m_screen.fitRichTextViewSize(m_screen.toolbar()->frame());
        m_screen.setScreenControlsEnabled(true);
        ScribentViewController::tellEdit("toolbox: shown, text view " +
                                         std::to_string(int(m_screen.textView()->frame().h)) + " high");
    }
    void switchToToolbarPhase1WillStart(const pg::Rect& frame) override
    {
        // The frame given is where the text has to end while the toolbox slides away. The
        // toolbar's own frame is used only once phase 2 has finished.
        if (!m_screen.isRotation())
            m_screen.fitRichTextViewSize(frame);
    }
    void switchToToolbarPhase2Finished() override
    {
        if (m_screen.isRotation())
            return;
        // Searching has its own use for the Done button, so closing the toolbox leaves it in place
        // in that mode. onActionDone() makes the same exception.
        if (!m_screen.isSearchingMode())
            m_screen.hideDoneButton();
        if (m_screen.toolbar())
            m_screen.fitRichTextViewSize(m_screen.toolbar()->frame());
        ScribentViewController::tellEdit("toolbox: hidden, text view " +
                                         std::to_string(int(m_screen.textView()->frame().h)) + " high");
    }

    // -- ToolboxFontProtocol: read under a tried lock, changes as operations.
    template <class F> auto read(F f, decltype(f(std::declval<ORX::SC_App::ScribentController&>())) absent)
    {
        // The lock is tried, not waited for, so a page that reads its state never stalls the
        // interface behind running work. The price is that "absent" can mean busy as well as
        // unset: during an operation the pages may see an empty font name, size 0 or bold off.
        if (!ScribentWorkLock::TryHold(m_screen.workThreadLock()))
            return absent;
        // The result is stored in a local before the lock is released, so f should return a value
        // that stands alone and not a pointer into the document.
        auto value = f(*m_screen.controller());
        ScribentWorkLock::Release(m_screen.workThreadLock());
        return value;
    }
    template <class F> void change(const char* what, F f)
    {
        ORX::SC_App::ScribentController* wp = m_screen.controller();
        // The closure copies both the controller pointer and f, so it does not depend on this
        // call's locals. When startOperation() returns false the change is dropped, not queued,
        // and the log line ends in " refused".
        const bool started = m_screen.startOperation([wp, f] { f(*wp); });
        ScribentViewController::tellEdit(std::string("command: ") + what + (started ? "" : " refused"));
    }
    std::u16string fontName() override
    {
        return read([](ORX::SC_App::ScribentController& c) { return c.GetFontName(); }, std::u16string());
    }
    uint32_t fontSize() override
    {
        return read([](ORX::SC_App::ScribentController& c) { return c.GetFontHeight(); }, 0u);
    }
    void setFontNameWithFontSize(const std::u16string& name, uint32_t size) override
    {
        // Name and size travel together in one operation, so they are applied by a single
        // SetFont() call. Both are captured by value because the name arrives as a reference to
        // the caller's string.
        change("applyFontOperation", [name, size](ORX::SC_App::ScribentController& c) { c.SetFont(name, size); });
    }
    int isBold() override
    {
        // 0 stands both for text that is not bold and for a lock that could not be taken. Italic
        // and underline follow the same rule.
        return read([](ORX::SC_App::ScribentController& c) { return c.IsBold() ? 1 : 0; }, 0);
    }
    int isItalic() override
    {
        return read([](ORX::SC_App::ScribentController& c) { return c.IsItalic() ? 1 : 0; }, 0);
    }
    int isUnderline() override
    {
        return read([](ORX::SC_App::ScribentController& c) { return c.IsUnderline() ? 1 : 0; }, 0);
    }
    void toggleBold() override { change("formatBold", [](ORX::SC_App::ScribentController& c) { c.ToggleBold(); }); }
    void toggleItalic() override { change("formatItalic", [](ORX::SC_App::ScribentController& c) { c.ToggleItalic(); }); }
    void toggleUnderline() override
    {
        change("formatUnderline", [](ORX::SC_App::ScribentController& c) { c.ToggleUnderline(); });
    }
    static std::optional<pf::Color> colourOf(bool found, const ORX::SCEngine::SC_Color& c)
    {
        // No colour found becomes nullopt, which is distinct from black. Otherwise each channel is
        // scaled from 0..255 to 0..1, for example 51 to 0.2.
        if (!found)
            return std::nullopt;
        return pf::Color{c.Red() / 255.0f, c.Green() / 255.0f, c.Blue() / 255.0f, c.Alpha() / 255.0f};
    }
    std::optional<pf::Color> fontColor() override
    {
        return read(
            [](ORX::SC_App::ScribentController& w) {
                // This is only a starting value for the call to fill in. colourOf() looks at it
                // only when the call reported a colour.
                ORX::SCEngine::SC_Color c(0, 0, 0, 0);
                const bool found = w.GetActiveFontColor(c);
                return colourOf(found, c);
            },
            std::optional<pf::Color>());
    }
    std::optional<pf::Color> highlightColor() override
    {
        // The mode is fetched before the lock is tried and captured by value, so the swatches
        // compared here come from the same mode that highlightColorMode() reports to the page.
        const int mode = highlightColorMode();
        return read(
            [mode](ORX::SC_App::ScribentController& w) {
                ORX::SCEngine::SC_Color c(0, 0, 0, 0);
                const bool found = w.GetActiveHighlightColor(c);
                // The grid shows the dark cyan, magenta and yellow in their
                // 139 forms while a highlight index reads as the 128 form:
                // the grid's swatch of the same Word 97 colour is reported,
                // so that the grid marks it as chosen.
                const std::vector<pf::Color> swatches = ToolboxColorPicker::swatches(mode);
                const int i = w.GetActiveHighlightColorIndexInTable(swatches);
                // A negative index means no swatch matches. The colour read above is then reported
                // as it is, or nullopt if there was none.
                if (i >= 0)
                    return std::optional<pf::Color>(swatches[size_t(i)]);
                return colourOf(found, c);
            },
            std::optional<pf::Color>());
    }
    void setFontColor(const pf::Color& colour) override
    {
        change("text colour", [colour](ORX::SC_App::ScribentController& c) { c.SetFontColor(colour); });
    }
    void setHighlightColor(const pf::Color& colour) override
    {
        change("highlight", [colour](ORX::SC_App::ScribentController& c) { c.SetTextHightlightColor(colour); });
    }
    bool highlightColorSupported() override { return true; }
    // highlightColor() builds its swatch table from this same value. Changing it changes which
    // swatch is reported as chosen.
    int highlightColorMode() override { return 1; }

    // -- ToolboxParagraphProtocol
    int horizontalAlignment() override
    {
        // Only 1 and 2 pass through. Any other alignment value, 3 for instance, is reported as 0,
        // and so is a read refused because the lock was busy.
        const int a = read([](ORX::SC_App::ScribentController& c) { return int(c.GetTextAlign()); }, 0);
        return a == 1 || a == 2 ? a : 0;
    }
    bool isVerticalAlignSupported() override { return false; }
    void setHorizontalAlignment(const pf::Value& alignment) override
    {
        // A value that is not an integer becomes -1 and so takes the fallback below, as an integer
        // out of range does.
        const int64_t h = alignment.kind() == pf::Value::Kind::Integer ? alignment.toInt() : -1;
        // The choices 0, 1 and 2 fire commands 20, 21 and 22. Anything else, such as 5, aligns
        // left through the named operation, so the call always asks for some alignment. These
        // command numbers must stay consecutive and in this order.
        if (h >= 0 && h <= 2)
            ScribentViewController::fireCommand(uint32_t(20 + h));
        else
            m_screen.startOperationByName("alignTextLeft");
    }
    void increaseFirstLineIndent() override { m_screen.increaseFirstLineIndent(); }
    void decreaseFirstLineIndent() override { m_screen.decreaseFirstLineIndent(); }
    void increaseParagraphIndent() override { m_screen.increaseParagraphIndent(); }
    void decreaseParagraphIndent() override { m_screen.decreaseParagraphIndent(); }
    // Any bullet type toggles the plain bulleted list.
    void changeBulletType(int) override { m_screen.startOperationByName("addBulletedList"); }
    // The reported type is fixed and does not follow the list style of the selected text.
    int bulletType() override { return 0; }

private:
    rOza_ScribentViewController& m_screen;
};

// -- Creation ---------------------------------------------------------------------------------

rOza_ScribentViewController::rOza_ScribentViewController()
{
    setFinderViewBackgroundColor(pf::Color{0.22f, 0.427f, 0.82f, 1});
}

rOza_ScribentViewController::~rOza_ScribentViewController()
{
    // The status bar handlers capture a raw this, so they must be gone before the screen is. One
    // call is enough because all three were registered with the same owner token. teardownViewer()
    // does the same earlier, and this covers a screen destroyed without it.
    pf::NotificationCenter::defaultCenter().removeObserver(&m_statusBarOwner);
}

const pf::Color& rOza_ScribentViewController::navigationTint()
{
    // buildViews() and hideFullSizeItemTitle() both take the tint from here, so the bar returns to
    // exactly the colour it started with after a full-size item.
    static const pf::Color tint{0.271f, 0.502f, 0.843f, 1};
    return tint;
}

void rOza_ScribentViewController::defineViewerClass()
{
    ViewerClassRegistry::defineClass("rOza_ScribentViewController", [] {
        // initScreen() is called on the finished object, not from the constructor.
        // shared_from_this(), which viewDidLoad() relies on, needs an owning pointer, and virtual
        // calls made while a base is being constructed do not reach this class's overrides.
        pf::Ref<rOza_ScribentViewController> screen = pf::make<rOza_ScribentViewController>();
        screen->initScreen();
        return screen;
    });
}

void rOza_ScribentViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    // placeBelowStatusBar() later changes this view's frame, and subviews with a resizing mask
    // follow it only while this is on.
    view->setAutoresizesSubviews(true);
    setView(view);
}

pf::Ref<ORX::SC_App::CustomTextView> rOza_ScribentViewController::makeHiddenTextView()
{
    return pf::make<ORX::SC_App::rOza_CustomTextView>();
}

pf::Ref<ORX::SC_App::RichTextView> rOza_ScribentViewController::makeRichTextView(const pg::Rect& frame)
{
    return pf::View::create<ORX::SC_App::rOza_RichTextView>(frame);
}

void rOza_ScribentViewController::buildViews()
{
    // The base goes first because the toolbar and navigation bar tested below are never created in
    // this class.
    ScribentViewController::buildViews();
    // The toolbox's transitions and pages are the model's.
    m_toolboxModel = std::make_shared<rOza_ScribentToolboxModel>(*this);
    // The toolbar gets a raw pointer. m_toolboxModel is what keeps the model alive, so it must not
    // be reset or replaced while the toolbar may still call its delegate.
    if (m_toolbar)
        m_toolbar->setDelegate(m_toolboxModel.get());
    if (m_navigationBar)
        m_navigationBar->setTintColor(navigationTint());
}

void rOza_ScribentViewController::viewDidLoad()
{
    ScribentViewController::viewDidLoad();
    if (m_textView)
    {
        // The callback is stored in the text view, which the screen itself holds. A strong capture
        // would close a cycle and keep both alive, so the callback locks a weak reference and does
        // nothing once the screen is gone.
        pf::Weak<rOza_ScribentViewController> weak =
            std::static_pointer_cast<rOza_ScribentViewController>(shared_from_this());
        m_textView->setCursorChanged([weak] {
            if (pf::Ref<rOza_ScribentViewController> self = weak.lock())
                self->documentSelectionChanged();
        });
    }
    // Command 6 comes from initCommandList(), so the commands have to be registered before this
    // point. If any of the three is absent, no undo and redo observer is made.
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    pf::Ref<CommandController> actions = list->getCommandByCommandId(6);
    pf::Ref<CommandController> undo = list->getCommandByCommandId(61);
    pf::Ref<CommandController> redo = list->getCommandByCommandId(62);
    if (actions && undo && redo)
        m_statusObserverForUndoRedo = pf::make<ZVStatusObserverForUndoRedo>(actions, undo, redo);
    // This is the baseline for the first status bar change. Left at zero thickness, it would make
    // the "will change" handler treat any first change as one from a hidden bar.
    m_prevStatusBarRect = currentStatusBarFrame();
    m_futureInterfaceOrientation = int(pf::Application::shared().statusBarOrientation());
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    // Unlike the cursor callback, these handlers capture this directly. That is valid only while
    // the registration is removed through &m_statusBarOwner before the screen dies, so a further
    // observer added here should use the same token.
    centre.addObserver(pf::ApplicationWillChangeStatusBarFrameNotification, nullptr,
                       [this](const pf::Notification& n) { appWillChangeStatusBarFrame(n); }, &m_statusBarOwner);
    centre.addObserver(pf::ApplicationDidChangeStatusBarFrameNotification, nullptr,
                       [this](const pf::Notification&) { appDidChangeStatusBarFrame(); }, &m_statusBarOwner);
    centre.addObserver(pf::ApplicationWillChangeStatusBarOrientationNotification, nullptr,
                       [this](const pf::Notification& n) { appWillChangeStatusBarOrientation(n); },
                       &m_statusBarOwner);
}

// -- The status bar ---------------------------------------------------------------------------

pg::Rect rOza_ScribentViewController::currentStatusBarFrame()
{
    // The platform's bar, as tall as the shell says (the in-call bar is 40).
    pg::Rect f = pf::Application::shared().statusBarFrame();
    // Only a visible bar in portrait takes the shell's height. A hidden bar keeps height 0, which
    // the two handlers below treat as a case of its own, and landscape keeps the platform's frame.
    if (!pf::isLandscape(pf::Application::shared().statusBarOrientation()) && f.h > 0)
        f.h = ZelvaneAppDelegate::statusBarHeight();
    return f;
}

void rOza_ScribentViewController::appWillChangeStatusBarOrientation(const pf::Notification& n)
{
    const int o = int(n.userInfo[pf::ApplicationStatusBarOrientationUserInfoKey].toInt());
    // Values outside 1 to 4, the range of the interface orientations, are ignored and the last
    // known orientation stands.
    if (o >= 1 && o <= 4)
        m_futureInterfaceOrientation = o;
}

bool rOza_ScribentViewController::statusBarPortrait() const
{
    // Both the present and the announced orientation must be portrait. During a turn the two
    // differ, so a frame change caused by the rotation itself does not move the view. Portrait
    // upside down does not count.
    return pf::Application::shared().statusBarOrientation() == pf::InterfaceOrientation::Portrait &&
           m_futureInterfaceOrientation == int(pf::InterfaceOrientation::Portrait);
}

void rOza_ScribentViewController::placeBelowStatusBar(const pg::Rect& bar)
{
    pf::Window* win = view().window();
    pf::View* parent = view().superview();
    // Without a window and a parent there are no coordinates to convert between, so the frame is
    // left alone.
    if (!win || !parent)
        return;
    const pg::Rect w = win->bounds();
    const double top = bar.y + bar.h;
    // The view takes everything below the bar. In a window 480 high, a bar of 20 gives top 20 and
    // height 460, and a bar of 40 gives 40 and 440. The height never goes below 0.
    const pg::Rect inWindow{bar.x, top, view().frame().w, std::max(0.0, w.y + w.h - top)};
    // The rectangle was worked out in window coordinates, which is what the null source view
    // stands for, while a frame is expressed in the parent's coordinates.
    view().setFrame(parent->convertRectFromView(inWindow, nullptr));
    if (m_textView)
        m_textView->setNeedsDisplay();
    tellEdit("status bar: view " + std::to_string(int(view().frame().y)) + " " + std::to_string(int(view().frame().h)) +
             ", text view " + std::to_string(int(m_textView ? m_textView->frame().h : 0)) + " high");
}

void rOza_ScribentViewController::appWillChangeStatusBarFrame(const pf::Notification& n)
{
    // A shrinking bar: the view grows before the change.
    const pf::Value& given = n.userInfo[pf::ApplicationStatusBarFrameUserInfoKey];
    if (given.isNull())
        return;
    const pg::Rect next = pf::rectValue(given);
    // The smaller side is the bar's thickness whichever way its frame lies, so 320 x 20 and 20 x
    // 480 both give 20.
    const double oldThickness = std::min(m_prevStatusBarRect.w, m_prevStatusBarRect.h);
    const double newThickness = std::min(next.w, next.h);
    // From 40 to 20 the view is placed here, before the change. From 20 to 40 it is left to
    // appDidChangeStatusBarFrame(). A bar appearing from thickness 0 is also handled here although
    // it grows, and the other handler excludes it so the view is not placed twice.
    if ((oldThickness > newThickness || oldThickness == 0) && statusBarPortrait())
        placeBelowStatusBar(next);
}

void rOza_ScribentViewController::appDidChangeStatusBarFrame()
{
    // A growing bar: the view shrinks after the change.
    const pg::Rect now = currentStatusBarFrame();
    const double oldThickness = std::min(m_prevStatusBarRect.w, m_prevStatusBarRect.h);
    const double newThickness = std::min(now.w, now.h);
    if (oldThickness < newThickness && oldThickness != 0 && statusBarPortrait())
        placeBelowStatusBar(now);
    // The stored frame is updated only here, after the comparison and whether or not the view
    // moved. The "will change" handler therefore still compares with the old bar, and the next
    // change starts from the right one.
    m_prevStatusBarRect = now;
}

void rOza_ScribentViewController::teardownViewer()
{
    ScribentViewController::teardownViewer();
    // From here on status bar changes no longer reach the screen, even if something still holds a
    // reference to it.
    pf::NotificationCenter::defaultCenter().removeObserver(&m_statusBarOwner);
}

bool rOza_ScribentViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    // Most transition handlers of the model do nothing while isRotation() is true. If that became
    // true halfway through an opening slide, switchToToolboxPhase2Finished() would return before
    // turning the screen's controls back on.
    if (m_toolbar && (m_toolbar->toolboxIsShowing() || m_toolbar->toolboxIsHiding()))
    {
        tellEdit("rotation refused (toolbox sliding)");
        return false;
    }
    return ScribentViewController::shouldAutorotateToInterfaceOrientation(o);
}

// -- Commands ---------------------------------------------------------------------------------

void rOza_ScribentViewController::initCommandList()
{
    ScribentViewController::initCommandList();
    // Command 6 stands for the shake gesture, which offers undo and redo.
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    pf::Ref<CommandController> actions = pf::make<CommandController>(CommandController::kTypePlain);
    actions->setIconIndex(_Position2D{3, 0});
    actions->setCaption(ScribentLocalizedString(u"Actions operations"));
    // The command holds the screen weakly, so the shared command list does not keep a closed
    // screen alive.
    actions->setDelegate(weak_from_this());
    // The cast is unchecked, so this selector may only ever be paired with a delegate of this
    // class.
    actions->setSelector([](pf::Object& d, pf::Object*, pf::Object*) {
        static_cast<rOza_ScribentViewController&>(d).simulateShakeGesture();
    });
    registerCommand(*list, 6, actions);
}

void rOza_ScribentViewController::createFormatGroupController(CommandList& list)
{
    // The base's Format members, which the tablet's menus and the edit
    // menu fire, and command 1 opening the toolbox.
    ScribentViewController::createFormatGroupController(list);
    pf::Ref<CommandController> format = pf::make<CommandController>(CommandController::kTypePlain);
    format->setIconIndex(_Position2D{0, 0});
    format->setCaption(ScribentLocalizedString(u"Format"));
    format->setSelector(
        [](pf::Object& d, pf::Object*, pf::Object*) { static_cast<rOza_ScribentViewController&>(d).showToolbox(); });
    format->setUiStyle(2);
    registerCommand(list, 1, format);
}

void rOza_ScribentViewController::showToolbox()
{
    // A second call while the toolbox is open is ignored, as is one without a toolbar or before
    // the document has loaded.
    if (!m_toolbar || !documentLoaded() || m_toolbar->isToolboxMode())
        return;
    rOza_ScribentToolboxModel* model = m_toolboxModel.get();
    // Both pages are built anew at each opening and share the one model. The font page takes a raw
    // pointer and the paragraph page a weak one, so neither owns the model.
    std::vector<pf::Ref<pf::View>> pages{
        ToolboxFontPage::create(model),
        ToolboxParagraphPage::create(
            pf::Weak<ToolboxParagraphProtocol>(std::shared_ptr<ToolboxParagraphProtocol>(m_toolboxModel)), false)};
    // The toolbar is raised before the slide starts, so that no sibling view covers the pages as
    // they come in.
    view().bringSubviewToFront(m_toolbar.get());
    m_toolbar->showToolboxWithItems(pages, model);
    tellEdit("toolbox: open");
}

void rOza_ScribentViewController::fitRichTextViewSize(const pg::Rect& frame)
{
    if (!m_textView)
        return;
    pg::Rect f = m_textView->frame();
    // This comes down to frame.y - f.y: the text view keeps its top and ends where the given frame
    // begins. With y 44 and height 372, a frame at 200 gives 372 - (416 - 200) = 156, and a later
    // frame at 416 gives 156 - (200 - 416) = 372 again. Only frame.y matters, it must be in the
    // text view's parent coordinates, and a frame above the text gives height 0.
    f.h = std::max(0.0, f.h - (f.y + f.h - frame.y));
    m_textView->setNewFrame(f, false);
    m_textView->setNeedsDisplay();
}

void rOza_ScribentViewController::documentSelectionChanged()
{
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
    updateAlignmentComponent();
}

void rOza_ScribentViewController::setScreenControlsEnabled(bool enabled)
{
    // The toolbar is left out on purpose of the callers' needs: only the text and the navigation
    // bar are switched, and either may be absent.
    if (m_textView)
        m_textView->setUserInteractionEnabled(enabled);
    if (m_navigationBar)
        m_navigationBar->setUserInteractionEnabled(enabled);
}

void rOza_ScribentViewController::showFullSizeItemTitle(const std::u16string& title)
{
    pf::NavigationItem* item = m_navigationBar ? m_navigationBar->topItem() : nullptr;
    if (!item)
        return;
    m_navigationBar->setTintColor(pf::Color{0, 0, 0, 1});
    // The title is saved only if none is held yet. If a second item is shown before the first is
    // hidden, the screen's own title is not overwritten by the first item's.
    if (!m_oldNavigationTitle)
        m_oldNavigationTitle = item->title();
    item->setTitle(title);
    item->setHidesBackButton(true, false);
    if (const pf::Ref<pf::BarButtonItem>& right = item->rightBarButtonItem())
    {
        // The style is kept as an int for hideFullSizeItemTitle() to cast back, so it has to be
        // read before the next line replaces it.
        m_oldDoneButtonStyle = int(right->style());
        right->setStyle(pf::BarButtonItem::Style::Done);
    }
    m_navigationBar->setItems(m_navigationBar->items());
    tellEdit("navigation bar: \"" + scribent_screen::utf8(title) + "\" full size");
}

void rOza_ScribentViewController::hideFullSizeItemTitle()
{
    pf::NavigationItem* item = m_navigationBar ? m_navigationBar->topItem() : nullptr;
    if (!item)
        return;
    m_navigationBar->setTintColor(navigationTint());
    if (m_oldNavigationTitle)
        item->setTitle(*m_oldNavigationTitle);
    // Clearing the saved title lets the next full-size item save the current one afresh, which
    // matters if the title has changed in between.
    m_oldNavigationTitle.reset();
    item->setHidesBackButton(false, false);
    if (const pf::Ref<pf::BarButtonItem>& right = item->rightBarButtonItem())
        right->setStyle(pf::BarButtonItem::Style(m_oldDoneButtonStyle));
    m_navigationBar->setItems(m_navigationBar->items());
    tellEdit("navigation bar: \"" + scribent_screen::utf8(item->title()) + "\"");
}

// -- Done, the keyboard and the shake ---------------------------------------------------------

void rOza_ScribentViewController::onActionDone()
{
    // Done is ignored while the magnifier is up or a zoom is running.
    if (!m_textView || m_textView->magnificationIsOn() || m_textView->isZooming())
        return;
    // Done steps back one level per tap. With the keyboard up the base handles it and the toolbox
    // stays open. The next tap leaves a full-size item, and the one after that closes the toolbox.
    if (m_toolbar && m_toolbar->isToolboxMode() && !isKeyboardShown())
    {
        if (fullSizeItemShown())
            m_toolbar->exitFullSizeMode();
        else
        {
            if (!isSearchingMode())
                hideDoneButton();
            m_toolbar->hideToolbox();
        }
        return;
    }
    ScribentViewController::onActionDone();
}

void rOza_ScribentViewController::keyboardWillBeHidden(const pf::Notification& n)
{
    // The toolbox state is read before the base runs, so whatever the base does while the keyboard
    // leaves cannot change the decision.
    const bool toolbox = m_toolbar && m_toolbar->isToolboxMode() && !isRotation();
    ScribentViewController::keyboardWillBeHidden(n);
    // The toolbox keeps its Done button.
    if (toolbox && !shouldIgnoreKeyboardEvents())
        showDoneButton();
}

void rOza_ScribentViewController::motionEnded(pf::MotionType motion, pf::Event* event)
{
    bool canUndoOrRedo = false;
    // If work holds the lock, the answer stays false and nothing is cleared away, but the base
    // still receives the motion. The lock is released before any view is touched.
    if (motion == pf::MotionType::Shake && ScribentWorkLock::TryHold(workThreadLock()))
    {
        canUndoOrRedo = controller()->CanUndo() || controller()->CanRedo();
        ScribentWorkLock::Release(workThreadLock());
    }
    if (canUndoOrRedo)
    {
        // The undo prompt comes with the toolbox, the keyboard and the
        // menus out of its way.
        if (m_toolbar && m_toolbar->isToolboxMode())
        {
            hideDoneButton();
            m_toolbar->hideToolbox(false);
        }
        if (isKeyboardShown() && !isSearchingMode() && m_textView)
        {
            // The pending correction is applied while the keyboard is still up, since hiding it
            // ends the typing session the correction belongs to.
            m_textView->applyAutocorrection();
            hideKeyboard();
        }
        // This follows hideKeyboard(), so the text view takes the first responder role after the
        // keyboard has been dismissed and not before.
        if (m_textView && !m_textView->properTextInput())
            m_textView->becomeFirstResponder();
        if (m_toolbar)
            m_toolbar->closeMenus();
    }
    // The base runs last, once the screen is clear, and for every motion, including those that are
    // not a shake.
    ScribentViewController::motionEnded(motion, event);
}
