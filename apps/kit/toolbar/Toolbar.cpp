#include "apps/kit/toolbar/Toolbar.h"

#include <cmath>
#include <cstring>

#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/PopupBar.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"

// ToolbarCancelView

pf::Ref<ToolbarCancelView> ToolbarCancelView::create(const pg::Rect& frame, Toolbar& toolbar)
{
    pf::Ref<ToolbarCancelView> v = pf::View::create<ToolbarCancelView>(frame);
    v->setOpaque(false);
    v->setAlpha(0.03);
    v->setBackgroundColor(pf::Color::clear());
    v->m_toolbar = toolbar.weak_from_this();
    v->setIdentifier("toolbar cancel view");
    return v;
}

bool ToolbarCancelView::inToolbar(const pf::TouchSet& touches) const
{
    auto toolbar = std::static_pointer_cast<Toolbar>(m_toolbar.lock());
    if (!toolbar || touches.empty())
        return false;
    pf::View* host = toolbar->delegate() ? toolbar->delegate()->view() : superview();
    const pg::Point p = touches.front()->locationInView(host);
    const pg::Rect f = host && toolbar->superview() ? toolbar->superview()->convertRectToView(toolbar->frame(), host)
                                                    : toolbar->frame();
    return p.x >= f.x && p.x < f.x + f.w && p.y >= f.y && p.y < f.y + f.h;
}

void ToolbarCancelView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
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

Toolbar::~Toolbar() = default;

bool Toolbar::addItemVerticalOrientation(uint32_t commandId, bool vertical)
{
    pf::Ref<CommandController> command = m_commandList ? m_commandList->getCommandByCommandId(commandId) : nullptr;
    if (!command)
        return false;
    command->registerObserver(std::static_pointer_cast<Toolbar>(shared_from_this()));
    pf::Ref<ToolbarItem> item = ToolbarItem::create(command, ToolbarItem::kStyleIcon);
    item->setObserver(this);
    item->setVerticalSubmenu(vertical);
    item->setExclusiveTouch(true);
    m_topItems.push_back(item);
    relayout();
    addSubview(item);
    return true;
}

void Toolbar::Reset()
{
    closeMenus();
    for (const pf::Ref<ToolbarItem>& item : m_topItems)
    {
        item->removeFromSuperview();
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
    pf::Ref<PopupBar> bar = std::move(m_popupBar);
    m_popupBar = nullptr;
    bar->removeFromSuperview();
    bar->Reset();
}

void Toolbar::closeMenus()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    dropPopup();
    if (m_cancelView)
    {
        m_cancelView->removeFromSuperview();
        m_cancelView = nullptr;
    }
    cancelSelection();
}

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
    m_rotateDuration = seconds;
    m_popupBar->setAlpha(0);
}

void Toolbar::didRotate()
{
    if (m_popupBar)
    {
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

void Toolbar::firedWithSender(pf::Object* sender)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_popupBar)
    {
        pf::Ref<ToolbarItem> parent = m_popupBar->parentItem();
        dropPopup();
        if (sender && parent.get() == sender)
        {
            // A second press on the group's button closes its popup.
            closeMenus();
            return;
        }
    }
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
    pf::Ref<CommandController> command =
        m_commandList ? m_commandList->getCommandByCommandId(uint32_t(sender.tag())) : nullptr;
    if (command)
        command->fireWithSender(this);
}

void Toolbar::groupButtonPressed(ToolbarItem& item)
{
    pf::Ref<ToolbarItem> parent = std::static_pointer_cast<ToolbarItem>(item.shared_from_this());
    singleButtonPressed(item);
    pf::View* host = m_delegate ? m_delegate->view() : nullptr;
    if (!host)
        return;
    if (!m_cancelView)
    {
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
        const std::vector<uint32_t> ids = *members;
        for (uint32_t id : ids)
            bar->addMenuItem(id);
    }
}

void Toolbar::relayout()
{
    const pg::Rect f = frame();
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
}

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
}

void Toolbar::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    if (touches.empty())
        return;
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
    c->clipToRect(pg::Rect{0, 2, r.w, r.h - 2});
    const pg::Gradient gradient(std::vector<pg::Gradient::Stop>{{0, m_topColor.rgba()}, {0.5, m_bottomColor.rgba()}});
    c->drawLinearGradient(gradient, pg::Point{r.x, r.y}, pg::Point{r.x, r.y + r.h}, false, false);
    c->restore();
}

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
