// The word-processor screen's views (the tablet's layout: navigation bar
// over the rich-text view), the edit the view hands over, and what the
// screen's files share: the script's listener, the count of running work,
// the parameters and the alerts.
#include "apps/wordprocessor/screen/ScribentViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ScribentScreenInternal.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfBars.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfKeyboard.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

using ORX::SC_App::ScribentController;
using ORX::SC_App::ScribentWorkLock;

namespace scribent_screen {

// Raised and lowered through countWork's token; atomic because the last copy of a token may be
// dropped on a thread other than the main one.
std::atomic<int> g_pendingWork{0};

std::function<void(const std::string&)>& listener()
{
    static std::function<void(const std::string&)> l;
    return l;
}

std::string utf8(const std::u16string& s)
{
    // The cast only bridges two 16-bit unit types; the length is passed along, so no terminator is
    // relied on.
    return ORX::ToUtf8(reinterpret_cast<const unsigned short*>(s.data()), s.size());
}

std::atomic<bool> g_holdStart{false};
std::atomic<bool> g_holdWritten{false};

namespace {
// The threads waiting at a hold point, and the flag each waits on.
std::mutex g_heldMutex;
// Guarded by g_heldMutex. Queue workers are entered with a null thread, so two of them waiting on
// one flag give equal pairs.
std::vector<std::pair<pf::Thread*, const std::atomic<bool>*>> g_heldThreads;
} // namespace

void holdPoint(const std::atomic<bool>& flag)
{
    // A queue's worker has no Thread object: it waits for the flag alone.
    pf::Thread* thread = pf::Thread::current();
    // The main thread must not wait here: it runs the loop that settle drives, and held work would
    // then stop everything else.
    if (!flag || pf::RunLoop::isMainThread())
        return;
    {
        std::lock_guard<std::mutex> guard(g_heldMutex);
        // Entered before the main loop is woken, so a heldWork call made on that wake-up already
        // counts this thread.
        g_heldThreads.emplace_back(thread, &flag);
    }
    // The main loop hears that the work now waits.
    pf::RunLoop::main().perform([] {});
    // Flag and cancellation are polled each millisecond, as neither signals a waiter. With a null
    // thread only the flag ends the wait.
    while (flag && !(thread && thread->isCancelled()))
        pf::Thread::sleepFor(0.001);
    // The lock is taken anew rather than kept through the wait, which would block heldWork and
    // every other thread arriving at a hold point.
    std::lock_guard<std::mutex> guard(g_heldMutex);
    // One entry goes, and this call added one, so the search finds it. Of equal pairs it does not
    // matter which is removed.
    g_heldThreads.erase(std::find(g_heldThreads.begin(), g_heldThreads.end(), std::make_pair(thread, &flag)));
}

int heldWork()
{
    // Released or cancelled work is about to go on: it no longer counts.
    std::lock_guard<std::mutex> guard(g_heldMutex);
    int n = 0;
    // A listed thread pointer is still good here, since its thread takes the entry out under the
    // same lock before it leaves holdPoint.
    for (const auto& held : g_heldThreads)
        if (*held.second && !(held.first && held.first->isCancelled()))
            ++n;
    return n;
}

std::shared_ptr<void> countWork()
{
    ++g_pendingWork;
    // The pointer is null, yet the deleter still runs once, when the last copy goes. The token
    // therefore tests false as a bool even while it counts; keep it, don't test it.
    return std::shared_ptr<void>(nullptr, [](void*) { --g_pendingWork; });
}

} // namespace scribent_screen

using namespace scribent_screen;

void ScribentViewController::defineViewerClass()
{
    ViewerClassRegistry::defineClass("ScribentViewController", [] {
        pf::Ref<ScribentViewController> screen = pf::make<ScribentViewController>();
        // A separate step, because inside the constructor no Ref owns the object yet and
        // shared_from_this cannot be used.
        screen->initScreen();
        return screen;
    });
}

int ScribentViewController::pendingWork()
{
    return g_pendingWork;
}

// Call it on the main thread: it drives the main loop by hand so that the work's last steps, which
// run there, can finish.
void ScribentViewController::settle()
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    // Held work is left out, or a script's hold would keep this loop going forever. With three
    // pieces running and one held, 3 > 1 goes on; once the other two end, 1 > 1 stops it.
    while (g_pendingWork > scribent_screen::heldWork())
    {
        // When runOnce answers false, a short sleep leaves time to the worker threads instead of
        // spinning.
        if (!loop.runOnce(0))
            pf::Thread::sleepFor(0.001);
        loop.runUntilIdle();
    }
}

void ScribentViewController::setHold(bool atStart, bool afterWrite)
{
    // The two holds are independent. Switching one off lets its waiting threads go on at their
    // next poll, about a millisecond later.
    g_holdStart = atStart;
    g_holdWritten = afterWrite;
}

int ScribentViewController::heldWork()
{
    return scribent_screen::heldWork();
}

void ScribentViewController::setEditListener(std::function<void(const std::string&)> l)
{
    // There is one listener for all screens: a new one replaces the last, and an empty function
    // turns the telling off.
    listener() = std::move(l);
}

void ScribentViewController::tellEdit(const std::string& line)
{
    // Calling an empty std::function throws, so without a listener the line is dropped.
    if (listener())
        listener()(line);
}

std::string ScribentViewController::parameterPath(const char16_t* key) const
{
    // A missing or non-text parameter gives an empty path, which callers cannot tell from one that
    // was given empty.
    return zvplatform::utf::Utf16ToUtf8(parameterText(key));
}

std::u16string ScribentViewController::parameterText(const char16_t* key) const
{
    const pf::Value& p = viewerParametersDict();
    // The parameters need not be a dictionary, so the kind is checked before the key is looked up.
    if (p.kind() != pf::Value::Kind::Dictionary)
        return std::u16string();
    const pf::Value& v = p[key];
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

// Integers count as flags too: 0 is false, 2 is true. A missing key, a text such as "1" or
// parameters that are no dictionary give the caller's absent value.
bool ScribentViewController::parameterBool(const char16_t* key, bool absent) const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return absent;
    const pf::Value& v = p[key];
    if (v.kind() == pf::Value::Kind::Bool)
        return v.toBool();
    if (v.kind() == pf::Value::Kind::Integer)
        return v.toInt() != 0;
    return absent;
}

// -- Views ------------------------------------------------------------------------------------

void ScribentViewController::loadView()
{
    // The tablet's application area below the status bar.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 768, 1004});
    // The resizing masks set in buildViews depend on this when the view changes size.
    view->setAutoresizesSubviews(true);
    setView(view);
}

// The toolbar's host view for its menus.
class ScribentViewController::ToolbarHost : public ToolbarDelegate
{
public:
    // A plain reference, as the screen owns this host; a counted one would form a cycle that keeps
    // the screen alive.
    explicit ToolbarHost(ScribentViewController& screen) : m_screen(screen) {}
    pf::View* view() override { return &m_screen.view(); }

private:
    ScribentViewController& m_screen;
};

// The navigation bar's back button asks the screen.
class ScribentViewController::NavigationBarHost : public pf::NavigationBarDelegate
{
public:
    explicit NavigationBarHost(ScribentViewController& screen) : m_screen(screen) {}
    bool navigationBarShouldPopItem(pf::NavigationBar&, pf::NavigationItem&) override
    {
        // The bar and item are ignored; the call goes to a virtual method, so a subclass can
        // answer differently.
        return m_screen.navigationBarShouldPopItem();
    }

private:
    ScribentViewController& m_screen;
};

// Lays out from the view's current bounds, so the view must have its frame first. At a height of
// 1004 the toolbar starts at 960 and the text fills what lies between it and the navigation bar.
void ScribentViewController::buildViews()
{
    const pg::Rect b = view().bounds();
    const double bar = pf::NavigationBar::kHeight;
    // The screen's own navigation bar, titled with the document's name.
    m_navigationBar = pf::make<pf::NavigationBar>();
    m_navigationBar->setFrame(pg::Rect{0, 0, b.w, bar});
    m_navigationBar->setAutoresizingMask(pf::FlexibleWidth);
    pf::Ref<pf::NavigationItem> back = pf::make<pf::NavigationItem>(ScribentLocalizedString(u"Documents"));
    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(parameterText(u"DocumentViewerOriginalFilenameKey"));
    // The order matters: the last item is the one on top and gives the title, the one before it
    // the back button.
    m_navigationBar->setItems({back, item});
    m_navigationBarHost = std::make_shared<NavigationBarHost>(*this);
    // The bar gets only a weak pointer; the member set above is what keeps the host alive.
    m_navigationBar->setDelegate(pf::Weak<pf::NavigationBarDelegate>(m_navigationBarHost));
    view().addSubview(m_navigationBar);
    // The command toolbar at the bottom.
    const double toolbarHeight = 44;
    m_toolbarHost = std::make_shared<ToolbarHost>(*this);
    m_toolbar = Toolbar::create(pg::Rect{0, b.h - toolbarHeight, b.w, toolbarHeight}, CommandList::sharedCommandList());
    // The flexible top margin keeps the toolbar at the bottom edge when the height changes.
    m_toolbar->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    // The toolbar gets a raw pointer, so m_toolbarHost must not be reset while the toolbar can
    // still call it.
    m_toolbar->setDelegate(m_toolbarHost.get());
    m_toolbar->setBackgroundColorAndTopColorAndBottomColor(pf::Color{0.714f, 0.714f, 0.714f, 1},
                                                          pf::Color{0.353f, 0.353f, 0.353f, 1},
                                                          pf::Color{0.541f, 0.541f, 0.541f, 1});
    for (uint32_t id : {1u, 5u, 6u})
        m_toolbar->addItemVerticalOrientation(id, true);
    m_toolbar->addItemVerticalOrientation(3, false);
    // The text between the two bars.
    m_textView = makeRichTextView(pg::Rect{0, bar, b.w, std::max(0.0, b.h - bar - toolbarHeight)});
    // The text takes up any change in height while both bars keep theirs.
    m_textView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_textView->doInit();
    m_textView->setViewController(this);
    view().addSubview(m_textView);
    // Added after the text view, so it lies above it where the two overlap.
    view().addSubview(m_toolbar);
    buildHiddenTextView();
}

pf::Ref<ORX::SC_App::RichTextView> ScribentViewController::makeRichTextView(const pg::Rect& frame)
{
    return pf::View::create<ORX::SC_App::RichTextView>(frame);
}

pf::View* ScribentViewController::bottomToolbar() const
{
    // Null until buildViews has made the toolbar.
    return m_toolbar.get();
}

void ScribentViewController::viewDidAppear(bool animated)
{
    ZVViewController::viewDidAppear(animated);
    // A keyboard that went while another screen covered this one (the
    // picture picker, unheard meanwhile) leaves no room behind.
    if (m_keyboardShown && !pf::Keyboard::shared().isVisible())
    {
        // Both halves of a hiding are played in their usual order with an empty notification, so
        // neither handler may count on its contents.
        const pf::Notification none;
        keyboardWillBeHidden(none);
        keyboardDidHidden(none);
    }
    // Focus waits for a loaded document.
    if (m_textView && m_loaded)
        m_textView->becomeFirstResponder();
    if (m_showKeyboardOnAppear)
    {
        // Cleared before the call, so one request shows the keyboard once and later appearances do
        // not repeat it.
        m_showKeyboardOnAppear = false;
        showKeyboard();
    }
}

// -- Alerts -----------------------------------------------------------------------------------

class ScribentViewController::AlertDelegate : public pf::AlertViewDelegate
{
public:
    // Weak, because the screen owns this delegate and a strong pointer back would keep both alive.
    explicit AlertDelegate(pf::Weak<ScribentViewController> screen) : m_screen(std::move(screen)) {}
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override
    {
        // The lock keeps the screen alive while it handles the answer; an answer that comes after
        // the screen has gone is dropped.
        if (pf::Ref<ScribentViewController> screen = m_screen.lock())
            screen->alertViewClickedButtonAtIndex(alert, index);
    }

private:
    pf::Weak<ScribentViewController> m_screen;
};

const pf::Ref<pf::AlertViewDelegate>& ScribentViewController::alertDelegate()
{
    // Made on first use, since shared_from_this needs an owned screen. All alerts with a delegate
    // share this one, so the handler must tell them apart by the alert passed in.
    if (!m_alertDelegate)
        m_alertDelegate = pf::make<AlertDelegate>(std::static_pointer_cast<ScribentViewController>(shared_from_this()));
    return m_alertDelegate;
}

pf::Ref<pf::AlertView> ScribentViewController::screenAlert(const std::u16string& title, const std::u16string& message,
                                                           const std::u16string& button, bool withDelegate)
{
    pf::Weak<pf::AlertViewDelegate> delegate;
    // The alert holds the delegate weakly; m_alertDelegate keeps it alive. Without a delegate the
    // screen does not hear which button was pressed.
    if (withDelegate)
        delegate = alertDelegate();
    auto alert = pf::make<ZVAlertView>(title, message, delegate, button, std::vector<std::u16string>());
    // Told when the alert is made, before it shows: title A and message B give alert "A" "B".
    // Showing it is left to the caller.
    tellEdit("alert \"" + utf8(title) + "\" \"" + utf8(message) + "\"");
    return alert;
}

void ScribentViewController::showAlert(const std::u16string& title, const std::u16string& message)
{
    pf::Ref<pf::AlertView> alert = screenAlert(title, message, ScribentLocalizedString(u"OK"), false);
    // The cast holds because screenAlert makes a ZVAlertView; change the two together.
    static_cast<ZVAlertView&>(*alert).show();
}
