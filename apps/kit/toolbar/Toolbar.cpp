/*
 * Runs a row of command buttons, the popup bar opened from a group's button, and the animated
 * exchange of that row for a toolbox of pages. Touches arrive directly or through the cancel view
 * laid over the delegate's view and go on to the item under the finger; firedWithSender then
 * decides whether a popup opens or closes. The exchange is a chain of animations steered by
 * m_toolbarState: a completion goes on only if the state is still the one its own step set, so a
 * switch started meanwhile takes over. The toolbar has to be owned by a pf::Ref, because these
 * steps take references to it.
 */
#include "apps/kit/toolbar/Toolbar.h"

#include <cmath>
#include <cstring>

#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/PopupBar.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"

// ToolbarCancelView

pf::Ref<ToolbarCancelView> ToolbarCancelView::create(const pg::Rect& frame, Toolbar& toolbar)
{
    pf::Ref<ToolbarCancelView> v = pf::View::create<ToolbarCancelView>(frame);
    v->setOpaque(false);
    v->setAlpha(0.03);
    v->setBackgroundColor(pf::Color::clear());
    // Weak, because the toolbar owns this view through m_cancelView; a strong reference back would
    // keep both alive.
    v->m_toolbar = toolbar.weak_from_this();
    v->setIdentifier("toolbar cancel view");
    return v;
}

// Tests the first touch only. The point and the toolbar's frame are brought into one coordinate
// system, that of the delegate's view, or of this view's superview when there is no delegate.
bool ToolbarCancelView::inToolbar(const pf::TouchSet& touches) const
{
    auto toolbar = std::static_pointer_cast<Toolbar>(m_toolbar.lock());
    if (!toolbar || touches.empty())
        return false;
    pf::View* host = toolbar->delegate() ? toolbar->delegate()->view() : superview();
    const pg::Point p = touches.front()->locationInView(host);
    // The frame is given in the coordinates of the toolbar's superview, so it is converted before
    // it can be compared with p.
    const pg::Rect f = host && toolbar->superview() ? toolbar->superview()->convertRectToView(toolbar->frame(), host)
                                                    : toolbar->frame();
    // The right and bottom edges are outside: with a frame at y 436 and height 44, a touch at
    // 479.5 is in and one at 480 is not.
    return p.x >= f.x && p.x < f.x + f.w && p.y >= f.y && p.y < f.y + f.h;
}

void ToolbarCancelView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    // The local reference holds the toolbar for the whole call. closeMenus also gives up the
    // toolbar's reference to this view, so no member is used after it.
    auto toolbar = std::static_pointer_cast<Toolbar>(m_toolbar.lock());
    if (!toolbar)
        return;
    if (inToolbar(touches))
        toolbar->touchesBegan(touches, event);
    else
        toolbar->closeMenus();
}

void ToolbarCancelView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    auto toolbar = std::static_pointer_cast<Toolbar>(m_toolbar.lock());
    if (!toolbar)
        return;
    if (inToolbar(touches))
        toolbar->touchesEnded(touches, event);
    else
        toolbar->cancelSelection();
}

// Toolbar

Toolbar::Toolbar()
{
    m_topItems.reserve(10);
}

pf::Ref<Toolbar> Toolbar::create(const pg::Rect& frame, const pf::Ref<CommandList>& commandList)
{
    pf::Ref<Toolbar> t = pf::View::create<Toolbar>(frame);
    t->m_commandList = commandList;
    return t;
}

Toolbar::~Toolbar()
{
    // A toolbar destroyed during a full-size animation would otherwise leave the application
    // ignoring touches. The call does nothing when none are being ignored.
    ignoreInteraction(false);
}

bool Toolbar::addItemVerticalOrientation(uint32_t commandId, bool vertical)
{
    pf::Ref<CommandController> command = m_commandList ? m_commandList->getCommandByCommandId(commandId) : nullptr;
    if (!command)
        return false;
    // The toolbar observes the command to hear it fire, while ToolbarItem::create registers the
    // item separately to hear its state change. Reset has to undo both registrations.
    command->registerObserver(std::static_pointer_cast<Toolbar>(shared_from_this()));
    pf::Ref<ToolbarItem> item = ToolbarItem::create(command, ToolbarItem::kStyleIcon);
    item->setObserver(this);
    item->setVerticalSubmenu(vertical);
    item->setExclusiveTouch(true);
    m_topItems.push_back(item);
    // Run before addSubview, so the new item already has its place in the row when it joins the
    // view tree.
    relayout();
    addSubview(item);
    return true;
}

void Toolbar::Reset()
{
    ignoreInteraction(false);
    // Has to come before the items go, since closeMenus clears the pressed one by walking
    // m_topItems.
    closeMenus();
    for (const pf::Ref<ToolbarItem>& item : m_topItems)
    {
        item->removeFromSuperview();
        // The item may outlive the row, for instance through the reference its own touchesEnded
        // holds, so it must stop pointing at this toolbar.
        item->setObserver(nullptr);
        if (item->controller())
            item->controller()->unregisterObserver(this);
        item->detach();
    }
    m_topItems.clear();
}

void Toolbar::setBackgroundColorAndTopColorAndBottomColor(const pf::Color& background, const pf::Color& top,
                                                          const pf::Color& bottom)
{
    m_backgroundColor = background;
    m_topColor = top;
    m_bottomColor = bottom;
    setNeedsDisplay();
}

void Toolbar::dropPopup()
{
    if (!m_popupBar)
        return;
    // The member is emptied before the bar is taken down, so a call back into the toolbar during
    // the removal finds no popup to close again. The cancel view is left in place; closeMenus
    // removes it.
    pf::Ref<PopupBar> bar = std::move(m_popupBar);
    m_popupBar = nullptr;
    bar->removeFromSuperview();
    bar->Reset();
}

void Toolbar::closeMenus()
{
    // Taking the views down may release the last other reference to the toolbar. lock() gives
    // null, where shared_from_this() would throw, if no pf::Ref owns it.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    dropPopup();
    if (m_cancelView)
    {
        m_cancelView->removeFromSuperview();
        m_cancelView = nullptr;
    }
    cancelSelection();
}

// Clears the first pressed item found and stops there. The repaint is needed because the glow is
// painted by the toolbar's drawRect, not by the item.
void Toolbar::cancelSelection()
{
    for (const pf::Ref<ToolbarItem>& item : m_topItems)
        if (item->itemSelected())
        {
            item->setItemSelected(false);
            break;
        }
    setNeedsDisplay();
}

void Toolbar::willRotateWithDuration(double seconds)
{
    if (!m_popupBar)
        return;
    // Kept for didRotate, which fades the popup back in over a third of it: a turn of 0.3 seconds
    // gives a fade of 0.1.
    m_rotateDuration = seconds;
    m_popupBar->setAlpha(0);
}

void Toolbar::didRotate()
{
    if (m_popupBar)
    {
        // The block captures its own reference, so the bar stays valid even if the popup is
        // dropped before the animation runs.
        pf::Ref<PopupBar> bar = m_popupBar;
        pf::View::animate(m_rotateDuration / 3, 0, pf::View::AnimationOptionCurveLinear,
                          [bar] { bar->setAlpha(1); });
    }
    rotate();
}

void Toolbar::rotate()
{
    relayout();
    pf::View* host = m_delegate ? m_delegate->view() : nullptr;
    if (m_cancelView && host)
        m_cancelView->setFrame(host->bounds());
    if (m_popupBar)
    {
        m_popupBar->changeOrientation();
        if (host)
        {
            // The cancel view is raised first and the popup second, which leaves the popup on top.
            // In the other order the cancel view would cover it and take its touches.
            if (m_cancelView)
                host->bringSubviewToFront(m_cancelView.get());
            host->bringSubviewToFront(m_popupBar.get());
        }
    }
}

void Toolbar::itemChanged(ToolbarItem&)
{
    setNeedsDisplay();
}

bool Toolbar::responds(const char* selector) const
{
    return std::strcmp(selector, "firedWithSender:") == 0 || std::strcmp(selector, "stateChanged:to:") == 0;
}

void Toolbar::stateChangedTo(int, int)
{
    setNeedsDisplay();
}

// With group A's popup open, pressing A closes it, pressing group B replaces it with B's, and a
// plain command closes everything. With no popup open, a group opens its own.
void Toolbar::firedWithSender(pf::Object* sender)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_popupBar)
    {
        // Read before dropPopup, which resets the bar and clears m_popupBar.
        pf::Ref<ToolbarItem> parent = m_popupBar->parentItem();
        dropPopup();
        if (sender && parent.get() == sender)
        {
            // A second press on the group's button closes its popup.
            closeMenus();
            return;
        }
    }
    // A sender that is no ToolbarItem gives null here and ends in closeMenus. That includes the
    // toolbar itself, which singleButtonPressed passes as sender, so such a call cannot open a
    // popup and recurse.
    auto* item = dynamic_cast<ToolbarItem*>(sender);
    if (item && item->controller() && item->controller()->type() == CommandController::kTypeGroup)
        groupButtonPressed(*item);
    else
        closeMenus();
}

void Toolbar::singleButtonPressed(ToolbarItem& sender)
{
    if (m_cancelView)
    {
        m_cancelView->removeFromSuperview();
        m_cancelView = nullptr;
    }
    // The item's tag holds its command's id, set in ToolbarItem::create. The command is looked up
    // again in the current list, and nothing fires if it is gone from there.
    pf::Ref<CommandController> command =
        m_commandList ? m_commandList->getCommandByCommandId(uint32_t(sender.tag())) : nullptr;
    if (command)
        command->fireWithSender(this);
}

void Toolbar::groupButtonPressed(ToolbarItem& item)
{
    // Taken before the command fires, because firing may remove the item from the row.
    pf::Ref<ToolbarItem> parent = std::static_pointer_cast<ToolbarItem>(item.shared_from_this());
    // Comes before the cancel view and popup are built: it removes the old cancel view, and the
    // command it fires may close the menus, which would take new ones away again.
    singleButtonPressed(item);
    pf::View* host = m_delegate ? m_delegate->view() : nullptr;
    if (!host)
        return;
    if (!m_cancelView)
    {
        // Added before the popup, so it lies beneath it and catches only the touches that miss the
        // popup.
        m_cancelView = ToolbarCancelView::create(host->bounds(), *this);
        host->addSubview(m_cancelView);
    }
    if (m_popupBar)
        dropPopup();
    pf::Ref<PopupBar> bar;
    if (item.verticalSubmenu())
        bar = VertPopupBar::create(parent, m_commandList, *this, *this);
    else
        bar = HorPopupBar::create(parent, m_commandList, *this, *this);
    m_popupBar = bar;
    bar->setAlpha(0);
    host->addSubview(bar);
    pf::View::animate(0.1, 0, pf::View::AnimationOptionCurveLinear, [bar] { bar->setAlpha(1); });
    if (std::vector<uint32_t>* members = item.controller() ? item.controller()->allCommands() : nullptr)
    {
        // A copy, so a change to the group's own list while items are being added cannot
        // invalidate the loop.
        const std::vector<uint32_t> ids = *members;
        for (uint32_t id : ids)
            bar->addMenuItem(id);
    }
}

// Spreads the items with equal gaps before, between and after them. For a width of 320 and three
// items of 44, sum is 132 and the gap is (320 - 132) / 4 = 47, which puts them at x 47, 138 and
// 229. The added one in the divisor also keeps an empty row from dividing by zero.
void Toolbar::relayout()
{
    const pg::Rect f = frame();
    // Converting a negative double to unsigned is undefined, so the width is held at zero first.
    const unsigned width = unsigned(std::max(0.0, f.w));
    unsigned sum = 0;
    for (const pf::Ref<ToolbarItem>& item : m_topItems)
        sum = unsigned(double(sum) + item->frame().w);
    // Items wider than the toolbar: no gap, the row runs past the right
    // edge (the unsigned difference would wrap round).
    const unsigned gap = width > sum ? (width - sum) / unsigned(m_topItems.size() + 1) : 0;
    double x = gap;
    for (const pf::Ref<ToolbarItem>& item : m_topItems)
    {
        const pg::Rect r = item->frame();
        item->setFrame(pg::Rect{x, (f.h - r.h) * 0.5, r.w, r.h});
        x = std::trunc(x + r.w + gap);
    }
}

void Toolbar::layoutSubviews()
{
    relayout();
    if (m_toolboxView)
        m_toolboxView->setFrame(bounds());
}

// A toolbox can accept points beyond the toolbar's own bounds. Without the second test, touches
// there would not reach it.
bool Toolbar::pointInside(pg::Point p) const
{
    if (pf::View::pointInside(p))
        return true;
    return m_toolboxView && m_toolboxView->pointInside(m_toolboxView->convertPointFromView(p, this));
}

void Toolbar::ignoreInteraction(bool ignore)
{
    // Lets one begin be matched by exactly one end, however often callers repeat themselves. That
    // is why the destructor, Reset and the switch back can all pass false without knowing whether
    // an animation is running.
    if (ignore == m_ignoring)
        return;
    m_ignoring = ignore;
    if (ignore)
        pf::Application::shared().beginIgnoringInteractionEvents();
    else
        pf::Application::shared().endIgnoringInteractionEvents();
}

void Toolbar::resetToolboxDelegate()
{
    m_toolboxDelegate = nullptr;
    if (m_toolboxView)
        m_toolboxView->setToolboxDelegate(nullptr);
}

void Toolbar::showToolboxWithItems(const std::vector<pf::Ref<pf::View>>& items, ToolboxDelegateProtocol* delegate)
{
    if (m_toolbarState != 1)
        return;
    m_toolboxItems = items;
    m_toolboxDelegate = delegate;
    switchToToolbox();
}

void Toolbar::hideToolbox(bool animated)
{
    // Nothing to hide: the toolbar keeps its frame.
    if (m_toolbarState == 5 || m_toolbarState == 8 || (m_toolbarState == 1 && !m_toolboxView))
        return;
    // Leaving full size comes first, because its start callback sets state 8 and switchToToolbar
    // then overwrites it with 5. In the other order the 8 would stop the switch at its first
    // check.
    if (isFullSizeItemDisplayed())
        exitFullSizeMode(animated);
    switchToToolbar(animated);
}

bool Toolbar::isFullSizeItemDisplayed() const
{
    return m_toolboxView && m_toolboxView->fullSizeMode();
}

pg::Rect Toolbar::getFullRect() const
{
    return isFullSizeItemDisplayed() ? m_toolboxView->fullRect() : pg::Rect{};
}

void Toolbar::exitFullSizeMode(bool animated)
{
    if (m_toolboxView)
        m_toolboxView->exitFullSizeMode(animated);
}

void Toolbar::documentSelectionChanged()
{
    if (m_toolboxView)
        m_toolboxView->documentSelectionChanged();
}

void Toolbar::displayFullSizeModeWillStart()
{
    ignoreInteraction(true);
    m_toolbarState = 6;
}

void Toolbar::displayFullSizeModeAnimationFinished()
{
    // An item already leaving (or a switch back under way) keeps its state.
    if (m_toolbarState == 6)
        m_toolbarState = 7;
    // Done whatever the state, since displayFullSizeModeWillStart blocked touches and a switch may
    // have changed the state since.
    ignoreInteraction(false);
}

void Toolbar::exitFullSizeModeWillStart()
{
    ignoreInteraction(true);
    m_toolbarState = 8;
}

void Toolbar::exitFullSizeModeAnimationFinished()
{
    // During a switch (the toolbox hidden while its item was leaving) the
    // switch sets the state when it ends.
    if (m_toolbarState == 8)
        m_toolbarState = 4;
    else if (m_toolbarState != 0 && m_toolbarState != 2 && m_toolbarState != 3 && m_toolbarState != 5)
        m_toolbarState = 1;
    ignoreInteraction(false);
}

// Remembers the page so that the next toolbox opens on it; switchToToolboxPhase1Finished checks
// that the index still fits.
void Toolbar::toolboxPageChanged()
{
    if (m_toolboxView)
        m_prevToolboxIndex = m_toolboxView->selectedIndex();
}

void Toolbar::switchToToolbox()
{
    if (m_toolbarState != 1)
        return;
    m_toolbarState = 2;
    pf::View* parent = superview();
    pf::Window* w = window();
    const pg::Rect b = parent && w ? parent->convertRectFromView(w->bounds(), w) : (parent ? parent->bounds() : bounds());
    const pg::Rect f = frame();
    // The bottom edge is what both switches preserve, and it is lost once the frame moves. A frame
    // at y 436 with height 44 records 480, and heights that differ later are measured up from
    // there.
    m_previousBottom = f.y + f.h;
    m_toolbarHeight = f.h;
    const pg::Rect away{f.x, b.h, f.w, f.h};
    if (tells("switchToToolboxPhase1WillStart:"))
        m_delegate->switchToToolboxPhase1WillStart(away);
    // Held by the animation blocks, so the toolbar lives until the slide ends even if its owner
    // lets it go.
    pf::Ref<Toolbar> self = std::static_pointer_cast<Toolbar>(shared_from_this());
    pf::View::animate(0.2, [self, away] { self->setFrame(away); },
                      [self](bool) { self->switchToToolboxPhase1Finished(); });
}

void Toolbar::switchToToolboxPhase1Finished()
{
    // A switch back that started meanwhile has taken over.
    if (m_toolbarState != 2)
        return;
    m_toolbarState = 3;
    if (tells("switchToToolboxPhase1Finished"))
        m_delegate->switchToToolboxPhase1Finished();
    // The new toolbox may have fewer pages than the last: a remembered index of 3 with two pages
    // falls back to 0.
    if (m_prevToolboxIndex < 0 || size_t(m_prevToolboxIndex) >= m_toolboxItems.size())
        m_prevToolboxIndex = 0;
    m_toolboxView = ToolboxMainView::create(m_toolboxItems);
    m_toolboxView->setToolboxDelegate(m_toolboxDelegate);
    m_toolboxView->setToolbar(this);
    m_toolboxItems.clear();
    addSubview(m_toolboxView);
    bringSubviewToFront(m_toolboxView.get());
    setNeedsLayout();
    m_toolboxView->setSelectedIndex(m_prevToolboxIndex);
    m_toolboxView->documentSelectionChanged();
    // Read after the delegate's phase 1 call, so a height it set there is used. With a previous
    // bottom of 480 and a height of 200, the toolbox comes to rest at y 280.
    const pg::Rect f = frame();
    m_toolboxHeight = f.h;
    const pg::Rect shown{f.x, m_previousBottom - f.h, f.w, f.h};
    pf::Ref<Toolbar> self = std::static_pointer_cast<Toolbar>(shared_from_this());
    pf::View::animate(0.3, 0, pf::View::AnimationOptionBeginFromCurrentState,
                      [self, shown] {
                          // The delegate is called inside the animation block, so changes it makes
                          // to its own views move together with the toolbar.
                          self->setFrame(shown);
                          if (self->tells("switchToToolboxPhase2Animation"))
                              self->m_delegate->switchToToolboxPhase2Animation();
                      },
                      [self](bool) {
                          // A switchToToolbar begun during the slide has already set another
                          // state, and finishing here would undo it.
                          if (self->m_toolbarState != 3)
                              return;
                          self->m_toolbarState = 4;
                          if (self->tells("switchToToolboxPhase2Finished"))
                              self->m_delegate->switchToToolboxPhase2Finished();
                      });
}

void Toolbar::switchToToolbar(bool animated)
{
    // Overtaking the switch into the toolbox, the toolbar comes back to the
    // bottom edge it had before it (its frame is already where that switch
    // was taking it).
    const bool overtaking = m_toolbarState == 2 || m_toolbarState == 3;
    m_toolbarState = 5;
    pf::View* parent = superview();
    pf::Window* w = window();
    const pg::Rect b = parent && w ? parent->convertRectFromView(w->bounds(), w) : (parent ? parent->bounds() : bounds());
    const pg::Rect f = frame();
    // When overtaking, the frame is already at the hidden position, so its bottom would be the
    // wrong one to keep.
    if (!overtaking)
        m_previousBottom = f.y + f.h;
    const pg::Rect away{f.x, b.y + b.h, f.w, f.h};
    if (tells("switchToToolbarPhase1WillStart:"))
        m_delegate->switchToToolbarPhase1WillStart(away);
    if (!animated)
    {
        // Without animation both phases run before this call returns, and the delegate still gets
        // its phase calls in the same order.
        switchToToolbarPhase1Finished(false);
        return;
    }
    pf::Ref<Toolbar> self = std::static_pointer_cast<Toolbar>(shared_from_this());
    pf::View::animate(0.3, [self, away] { self->setFrame(away); },
                      [self](bool) { self->switchToToolbarPhase1Finished(true); });
}

void Toolbar::switchToToolbarPhase1Finished(bool animated)
{
    if (m_toolbarState != 5)
        return;
    m_toolbarState = 0;
    if (tells("switchToToolbarPhase1Finished"))
        m_delegate->switchToToolbarPhase1Finished();
    if (m_toolboxView)
    {
        m_toolboxView->removeFromSuperview();
        m_toolboxView = nullptr;
    }
    // A toolbox gone in the middle of a full-size animation: touches resume.
    ignoreInteraction(false);
    pg::Rect f = frame();
    // The toolbar's height and m_previousBottom come from the switch into the toolbox. With 44 and
    // 480 the toolbar returns to y 436.
    f.h = m_toolbarHeight;
    setFrame(f);
    const pg::Rect shown{f.x, m_previousBottom - m_toolbarHeight, f.w, f.h};
    pf::Ref<Toolbar> self = std::static_pointer_cast<Toolbar>(shared_from_this());
    auto move = [self, shown] {
        self->setFrame(shown);
        if (self->tells("switchToToolbarPhase2Animation"))
            self->m_delegate->switchToToolbarPhase2Animation();
    };
    if (!animated)
    {
        move();
        switchToToolbarPhase2Finished();
        return;
    }
    pf::View::animate(0.2, move, [self](bool) { self->switchToToolbarPhase2Finished(); });
}

void Toolbar::switchToToolbarPhase2Finished()
{
    if (m_toolbarState != 0)
        return;
    m_toolbarState = 1;
    if (tells("switchToToolbarPhase2Finished"))
        m_delegate->switchToToolbarPhase2Finished();
    // Cleared after the delegate has been told, so it can still read toolboxHeight() in its
    // callback.
    m_toolboxHeight = 0;
}

// Hit test in the toolbar's own coordinates. The far edges are excluded, so two items that touch
// do not both claim their common edge. The pointer is borrowed from m_topItems, and gaps give
// null.
ToolbarItem* Toolbar::itemAt(pg::Point p) const
{
    for (const pf::Ref<ToolbarItem>& item : m_topItems)
    {
        const pg::Rect r = item->frame();
        if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h)
            return item.get();
    }
    return nullptr;
}

void Toolbar::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    if (touches.empty())
        return;
    if (ToolbarItem* item = itemAt(touches.front()->locationInView(this)))
        item->touchesBegan(touches, event);
    else if (m_popupBar)
        closeMenus(); // the bar beside its buttons is outside the popup too
}

void Toolbar::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    if (touches.empty())
        return;
    // The item decides whether its command fires; a release between the items only clears the
    // press.
    if (ToolbarItem* item = itemAt(touches.front()->locationInView(this)))
        item->touchesEnded(touches, event);
    else
        cancelSelection();
}

void Toolbar::drawBackground(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->save();
    c->setFillColor(m_backgroundColor.rgba());
    c->fillRect(r);
    c->setFillColor(pg::Rgba{0, 0, 0, 1});
    c->fillRect(pg::Rect{0, 0, r.w, 1});
    // The clip starts at y 2, which leaves a black line at row 0 and a line of the background
    // colour at row 1.
    c->clipToRect(pg::Rect{0, 2, r.w, r.h - 2});
    // The blend ends at the 0.5 stop, so with a height of 44 the bottom colour is reached at y 22.
    const pg::Gradient gradient(std::vector<pg::Gradient::Stop>{{0, m_topColor.rgba()}, {0.5, m_bottomColor.rgba()}});
    c->drawLinearGradient(gradient, pg::Point{r.x, r.y}, pg::Point{r.x, r.y + r.h}, false, false);
    c->restore();
}

// Paints from bounds() whatever part is dirty. The items are subviews and appear over this
// background and glow.
void Toolbar::drawRect(const pg::Rect&)
{
    const pg::Rect r = bounds();
    drawBackground(r);
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    for (const pf::Ref<ToolbarItem>& item : m_topItems)
    {
        if (!item->itemSelected())
            continue;
        // A glow under the pressed item, nothing beyond its radius.
        const pg::Rect f = item->frame();
        const pg::Point centre{std::trunc(f.x + f.w * 0.5), std::trunc(f.y + f.h * 0.5)};
        // For an item 44 wide, 0.8 * 44 is cut to 35 and the radius becomes 59.5, so the glow
        // spreads well past the button. Its outer stop has zero alpha and fades into the
        // background.
        const double radius = std::trunc(0.8 * f.w) * 1.7;
        const pg::Gradient glow(std::vector<pg::Gradient::Stop>{{0.15, pg::Rgba{0.99, 0.99, 0.99, 1}},
                                                                {1.0, pg::Rgba{0.42, 0.52, 0.65, 0}}});
        c->save();
        c->beginPath();
        c->addArc(centre.x, centre.y, radius, 0, 2 * M_PI, false);
        c->closePath();
        c->clip();
        c->drawRadialGradient(glow, centre, radius);
        c->restore();
        break;
    }
}
