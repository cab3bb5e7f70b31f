/*
 * Shows a bar of edit actions near a target rectangle and sends the chosen one to the responder
 * chain. setMenuVisible() collects the items that can be performed now, computes the bar's frame
 * and shows a screen-sized MenuWindow. That window draws and hit-tests from the shared
 * controller's m_shown and m_frame, so both must be set before it appears. A tap leads to
 * performItem(), which hides the menu first and then looks up the performer again.
 */
#include "platform/controls/PfMenuController.h"

#include <algorithm>

#include "platform/controls/PfControlDrawing.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfPasteboard.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

namespace pf {

const char* const MenuController::WillShowMenuNotification = "MenuControllerWillShowMenuNotification";
const char* const MenuController::DidShowMenuNotification = "MenuControllerDidShowMenuNotification";
const char* const MenuController::WillHideMenuNotification = "MenuControllerWillHideMenuNotification";
const char* const MenuController::DidHideMenuNotification = "MenuControllerDidHideMenuNotification";

namespace {

// Space on either side of a title: one 30 wide makes a button 50 wide.
const double kItemPadding = 10;
const double kArrow = 8;

// Layout, drawing and tap handling all measure titles with this font; if one of them used another,
// taps would miss the buttons drawn.
Font menuFont()
{
    return Font::boldSystemFontOfSize(14);
}

// The responder of the chain, from the first responder on, that can
// perform the action now.
ActionResponder* performerOf(const std::string& action, Object* sender)
{
    // Responders that take no actions are passed over. The pointer returned is not owned, so
    // callers use it at once and do not keep it.
    for (Responder* r = Responder::firstResponder(); r; r = r->nextResponder())
        if (auto* a = dynamic_cast<ActionResponder*>(r))
            if (a->canPerformAction(action, sender))
                return a;
    return nullptr;
}

} // namespace

// The menu's window: covers the screen but takes only touches on the menu;
// any other touch hides the menu and goes on to the windows below.
class MenuWindow : public Window
{
public:
    const char* className() const override { return "MenuWindow"; }
    View* hitTest(pg::Point p) override
    {
        if (isHidden())
            return nullptr;
        const pg::Rect f = MenuController::shared().m_frame;
        // The right and bottom edges are outside the menu.
        if (p.x >= f.x && p.x < f.x + f.w && p.y >= f.y && p.y < f.y + f.h)
            return this;
        // Handed to the run loop, so the window is not hidden in the middle of hit testing. The
        // null result lets the touch go on to another window.
        RunLoop::main().perform([] { MenuController::shared().setMenuVisible(false); });
        return nullptr;
    }
    void touchesEnded(const TouchSet& touches, Event*) override
    {
        if (touches.empty())
            return;
        // The window's frame starts at 0, 0, so this point can be compared with m_frame directly.
        // Only the first touch counts.
        const pg::Point p = touches.front()->locationInView(this);
        MenuController& m = MenuController::shared();
        double x = m.m_frame.x;
        // Walks the buttons from the left with the widths setMenuVisible() added up. With the menu
        // at 100 and buttons 50 and 60 wide, a tap at 150 belongs to the second.
        for (size_t i = 0; i < m.m_shown.size(); ++i)
        {
            const double w = TextDrawing::width(m.m_shown[i].title, menuFont()) + 2 * kItemPadding;
            if (p.x >= x && p.x < x + w)
            {
                m.performItem(i);
                // The action may have rebuilt m_shown, so the loop must not go on.
                return;
            }
            x += w;
        }
    }
    void drawRect(const pg::Rect&) override
    {
        pg::Context* c = pg::currentContext();
        MenuController& m = MenuController::shared();
        if (!c || m.m_shown.empty())
            return;
        const pg::Rect f = m.m_frame;
        c->save();
        c->beginPath();
        controldrawing::addRoundedRect(*c, f, 8);
        c->setFillColor(pg::Rgba{0.1, 0.1, 0.12, 0.92});
        c->fillPath();
        double x = f.x;
        const Font font = menuFont();
        for (size_t i = 0; i < m.m_shown.size(); ++i)
        {
            const double w = TextDrawing::width(m.m_shown[i].title, font) + 2 * kItemPadding;
            // A divider stands at the left edge of every button but the first, 6 short of the bar
            // at top and bottom: 28 high in a bar of 40.
            if (i > 0)
            {
                c->setFillColor(pg::Rgba{0.45, 0.45, 0.48, 1});
                c->fillRect(pg::Rect{x, f.y + 6, 1, f.h - 12});
            }
            TextDrawing::draw(*c, m.m_shown[i].title,
                              pg::Rect{x, f.y + (f.h - font.lineHeight()) / 2, w, font.lineHeight()}, font,
                              Color{1, 1, 1, 1}, LineBreakMode::Clip, TextAlignment::Center, 1);
            x += w;
        }
        c->restore();
    }
};

MenuController::MenuController() = default;

MenuController& MenuController::shared()
{
    // Never destroyed: its window must not outlive the list of windows at
    // exit.
    static MenuController* menu = new MenuController;
    return *menu;
}

void MenuController::setMenuItems(const std::vector<MenuItem>& items)
{
    // A menu already open keeps its items until update() or the next setMenuVisible(true).
    m_items = items;
}

void MenuController::setTargetRectInView(const pg::Rect& rect, const Ref<View>& view)
{
    m_targetRect = rect;
    // Held weakly, so the menu does not keep the view alive; checkTarget() notices when it is
    // gone.
    m_targetView = view;
}

void MenuController::build()
{
    // Action name and title. The order here is the order in the bar, with the custom items after
    // them.
    static const std::pair<const char*, const char16_t*> standard[] = {
        {"cut", u"Cut"},         {"copy", u"Copy"},   {"paste", u"Paste"}, {"select", u"Select"},
        {"selectAll", u"Select All"}, {"delete", u"Delete"},
    };
    m_shown.clear();
    // Paste is offered for what the desktop's clipboard holds now.
    Pasteboard::syncWithDesktop();
    for (const auto& s : standard)
        if (performerOf(s.first, nullptr))
            m_shown.push_back(Shown{s.second, s.first});
    for (const MenuItem& item : m_items)
        if (performerOf(item.action, nullptr))
            m_shown.push_back(Shown{item.title, item.action});
}

std::vector<std::u16string> MenuController::visibleTitles() const
{
    std::vector<std::u16string> out;
    if (m_visible)
        for (const Shown& s : m_shown)
            out.push_back(s.title);
    return out;
}

pg::Rect MenuController::menuFrame() const
{
    return m_visible ? m_frame : pg::Rect{};
}

void MenuController::update()
{
    if (!m_visible)
        return;
    build();
    // With nothing left to perform, the menu closes rather than staying up as an empty bar.
    if (m_shown.empty())
        hide(false);
    else if (m_window)
        m_window->setNeedsDisplay();
}

void MenuController::setMenuVisible(bool visible, bool animated)
{
    if (!visible)
    {
        hide(animated);
        return;
    }
    Ref<View> target = m_targetView.lock();
    // Without a target in a window there is no place to point at, so nothing is shown and no
    // notification is sent.
    if (!target || !target->window())
        return;
    build();
    if (m_shown.empty())
    {
        hide(false);
        return;
    }
    const Size screen = Screen::main().size();
    double width = 0;
    for (const Shown& s : m_shown)
        width += TextDrawing::width(s.title, menuFont()) + 2 * kItemPadding;
    // Keeps screen.w - width from going negative in the clamp of x below.
    width = std::min(width, screen.w);
    const pg::Rect t = target->convertRectToView(m_targetRect, nullptr);
    // Above the target where there is room (the arrow points down), else
    // below it.
    bool above = t.y - kHeight - kArrow >= 20;
    // The arrow names the side it points to, so Up puts the menu below the target. Left and Right,
    // like Default, leave the choice made by room.
    if (m_arrow == ArrowDirection::Up)
        above = false;
    else if (m_arrow == ArrowDirection::Down)
        above = true;
    // Centred on the target, then pushed back on screen: a menu 150 wide for a target at 280, 20
    // wide, on a screen of 320 moves from 215 to 170.
    double x = std::max(0.0, std::min(screen.w - width, t.x + t.w / 2 - width / 2));
    // A target at y 100 gets the menu at 52. One at y 60 and 30 high would leave only 12 above,
    // less than 20, so the menu goes below, at 98.
    double y = above ? t.y - kHeight - kArrow : t.y + t.h + kArrow;
    y = std::max(0.0, std::min(screen.h - kHeight, y));
    m_frame = pg::Rect{x, y, width, kHeight};

    // On a first show isMenuVisible() is still false here; it is true by the time DidShow is sent.
    NotificationCenter::defaultCenter().post(WillShowMenuNotification, this);
    if (!m_window)
    {
        m_window = View::create<MenuWindow>(pg::Rect{0, 0, screen.w, screen.h});
        m_window->setOpaque(false);
        m_window->setBackgroundColor(Color::clear());
        m_window->setWindowLevel(2000);
    }
    m_window->setFrame(pg::Rect{0, 0, screen.w, screen.h});
    m_window->setHidden(false);
    m_window->makeVisible();
    m_window->setNeedsDisplay();
    m_visible = true;
    // Negative means no observer yet. Once added it stays through later hides, and reset() removes
    // it.
    if (m_turnObserver < 0)
        m_turnObserver = RunLoop::main().addTurnObserver([] { MenuController::shared().checkTarget(); });
    if (animated)
    {
        m_window->setAlpha(0);
        View::animate(0.1, [this] { m_window->setAlpha(1); },
                      [](bool) {
                          NotificationCenter::defaultCenter().post(DidShowMenuNotification, &MenuController::shared());
                      });
    }
    else
    {
        m_window->setAlpha(1);
        NotificationCenter::defaultCenter().post(DidShowMenuNotification, this);
    }
}

void MenuController::hide(bool animated)
{
    if (!m_visible)
        return;
    // Cleared before the notifications, so an observer that hides the menu again returns at the
    // check above.
    m_visible = false;
    NotificationCenter::defaultCenter().post(WillHideMenuNotification, this);
    if (m_window)
        m_window->setHidden(true);
    (void)animated;
    NotificationCenter::defaultCenter().post(DidHideMenuNotification, this);
}

void MenuController::checkTarget()
{
    if (!m_visible)
        return;
    Ref<View> target = m_targetView.lock();
    if (!target || !target->window())
        hide(false);
}

void MenuController::performItem(size_t index)
{
    if (index >= m_shown.size())
        return;
    // A copy, because observers told by hide() may rebuild m_shown.
    const std::string action = m_shown[index].action;
    hide(false);
    // A paste inserts what the desktop's clipboard holds now, as Ctrl+V does.
    if (action == "paste")
        Pasteboard::syncWithDesktop();
    // Looked up again: the first responder may have changed since the menu was built.
    if (ActionResponder* a = performerOf(action, nullptr))
        a->performAction(action, nullptr);
}

void MenuController::reset()
{
    // Done while the window and items still exist, so a visible menu closes with its usual
    // notifications.
    hide(false);
    m_items.clear();
    m_shown.clear();
    m_targetView.reset();
    m_arrow = ArrowDirection::Default;
    if (m_turnObserver >= 0)
        RunLoop::main().removeTurnObserver(m_turnObserver);
    m_turnObserver = -1;
    m_window.reset();
}

} // namespace pf
