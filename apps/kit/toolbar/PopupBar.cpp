/*
 * Builds and draws the panel that opens out of a toolbar item, and picks its direction from where
 * the item lies in the host view. The create functions make a bar and run setUp; adding a command
 * then makes an item, registers the bar as observer of both, and runs relayout, which sets the two
 * direction flags. outlineTransform turns those flags into one matrix that the drawing, the icon
 * and the tab's hit test share. Closing goes the other way: a fired member asks the bar's owner to
 * close, and a nested row's owner is the row that opened it.
 */
#include "apps/kit/toolbar/PopupBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "apps/kit/commands/CommandList.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"

namespace {

// Left and top edges count as inside, right and bottom edges as outside. Two items that touch, [0,
// 40) and [40, 80), therefore never both claim x = 40.
bool rectContains(const pg::Rect& r, pg::Point p)
{
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

// Turns about the origin, so (10, 60) goes to (-10, -60). Whoever uses it has to add a shift by
// the bar's size to bring the result back into the bar.
const pg::Affine kHalfTurn{-1, 0, 0, -1, 0, 0};

} // namespace

// PopupBar

PopupBar::PopupBar(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& commandList, pf::View& owner,
                   PopupBarProtocol& ownerProtocol)
    : m_commandList(commandList), m_borderColor(pf::Color::white(2.0 / 3)), m_parentItem(parentItem),
      m_owner(owner.weak_from_this()), m_ownerView(&owner), m_ownerProtocol(&ownerProtocol)
{
    m_itemsList.reserve(8);
}

// Must run before the first item is added: insertMenuItemAtIndex and relayout use m_scroller, and
// itemChanged uses m_itemSelection, without a null check.
void PopupBar::setUp()
{
    // Keys typed while the menu is up go to it, never into the document
    // behind.
    setHoldsKeys(true);
    setOpaque(false);
    setBackgroundColor(pf::Color::clear());
    setAlpha(1);
    m_scroller = pf::make<pf::ScrollView>();
    m_scroller->setBounces(false);
    m_scroller->setOpaque(false);
    m_scroller->setBackgroundColor(pf::Color::clear());
    addSubview(m_scroller);
    m_itemSelection = pf::make<ToolbarItemSelection>();
    m_scroller->layer().addSublayer(m_itemSelection->selectionLayer());
    // A provisional frame; relayout replaces it when the first item goes in.
    if (m_parentItem)
        setFrame(m_parentItem->frame());
}

PopupBar::~PopupBar()
{
    // Items and commands are shared and may outlive the bar, so both have to forget it here. The
    // raw pointer is used because shared_from_this no longer works in a destructor.
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
    {
        // Separators have no controller, hence the test here and in the other clean-up paths.
        if (item->controller())
            item->controller()->unregisterObserver(this);
        item->setObserver(nullptr);
        item->detach();
    }
    if (m_itemSelection)
        m_itemSelection->selectionLayer()->removeFromSuperlayer();
}

std::string PopupBar::describeState() const
{
    // Both flags start false, so a bar that was never laid out reads " items 0 left down".
    std::string s = std::string(" items ") + std::to_string(m_itemsList.size()) + (m_isRightPopup ? " right" : " left") +
                    (m_isPopupBar ? " up" : " down");
    if (m_barButtonSelected)
        s += " tab-pressed";
    return s;
}

PopupBarProtocol* PopupBar::owner() const
{
    // m_owner watches the view, but its state also decides whether the raw protocol pointer may be
    // used. The protocol object must therefore live at least as long as the view; HorPopupBar
    // meets this by passing itself as both. An owner not yet held by a Ref when the bar is made
    // counts as gone from the start.
    return m_owner.expired() ? nullptr : m_ownerProtocol;
}

pf::Responder* PopupBar::nextResponder() const
{
    return m_owner.expired() ? nullptr : m_ownerView;
}

bool PopupBar::performKeyCommand(const std::string& key, unsigned modifiers)
{
    if (key == "Escape" && modifiers == 0)
    {
        // The owner may let go of the bar while closing it; this reference keeps the object alive
        // until the method returns. The same guard stands wherever a call can end in the bar's own
        // removal.
        pf::Ref<pf::Object> keep = weak_from_this().lock();
        if (PopupBarProtocol* o = owner())
            o->submenuWillBeClosed();
        // Escape counts as handled even when the owner is gone.
        return true;
    }
    return pf::View::performKeyCommand(key, modifiers);
}

unsigned PopupBar::addMenuItem(uint32_t commandId)
{
    // Taken before the insertion: with three items the call returns 3. An id that the list does
    // not hold adds nothing, and the count stays at the returned value.
    const unsigned index = unsigned(m_itemsList.size());
    insertMenuItemAtIndex(commandId, index);
    return index;
}

void PopupBar::insertMenuItemAtIndex(uint32_t commandId, unsigned index)
{
    pf::Ref<ToolbarItem> item;
    if (commandId == SEPARATOR_ID)
        item = createItem(nullptr);
    else
    {
        pf::Ref<CommandController> command =
            m_commandList ? m_commandList->getCommandByCommandId(commandId) : nullptr;
        if (!command)
            return;
        item = createItem(command);
        if (!item)
            return;
        item->setObserver(this);
        // Registering needs a shared reference, so the bar must already be held by a Ref when a
        // command is added.
        command->registerObserver(std::static_pointer_cast<PopupBar>(shared_from_this()));
    }
    // Catches a separator that the factory did not make; the base createItem returns null.
    if (!item)
        return;
    m_scroller->addSubview(item);
    // An index past the end appends: index 9 in a list of three inserts at 3.
    m_itemsList.insert(m_itemsList.begin() + std::min<size_t>(index, m_itemsList.size()), item);
    relayout();
}

void PopupBar::deleteMenuItem(unsigned index)
{
    if (index >= m_itemsList.size())
        return;
    // A copy of the reference, not an alias into the vector, so the item outlives the erase below.
    pf::Ref<ToolbarItem> item = m_itemsList[index];
    if (item->controller())
        item->controller()->unregisterObserver(this);
    item->setObserver(nullptr);
    item->detach();
    item->removeFromSuperview();
    m_itemsList.erase(m_itemsList.begin() + index);
    relayout();
}

// Does no relayout, so the bar keeps its old frame until the next item is added. dropNested calls
// this after the bar has left its host, where the size no longer matters.
void PopupBar::Reset()
{
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
    {
        item->removeFromSuperview();
        if (item->controller())
            item->controller()->unregisterObserver(this);
        item->setObserver(nullptr);
        item->detach();
    }
    m_itemsList.clear();
}

// Sizes the bar from its content, then places it in the host so that the tab covers the parent
// item. Needs to run again whenever the items, the host's size or the item's position change.
// Content of 120 x 100 with padding 5 and a tab 40 high gives W = 130 and H = 150; the border of 1
// makes the frame 132 x 152, and the scroller gets exactly 120 x 100.
void PopupBar::relayout()
{
    const double pad = m_scrollerPadding, bw = m_barBorderWidth;
    const double BW = m_barButtonWidth, BH = m_barButtonHeight, S = m_barButtonShift;
    const pf::Size content = contentSize();
    relayoutItems(content);
    m_scroller->setContentSize(content);
    double W = content.w + 2 * pad;
    const double H = content.h + 2 * pad + BH;
    pf::View* host = superview();
    const pg::Rect sb = host ? host->bounds() : pg::Rect{};
    pg::Rect item = m_parentItem ? m_parentItem->frame() : pg::Rect{};
    // The item may sit in another view, such as the scroller of the row that opened this one,
    // while the frame set below is in the host's coordinates.
    if (m_parentItem && host && m_parentItem->superview())
        item = m_parentItem->superview()->convertRectToView(item, host);
    const double mid = item.x + item.w / 2;
    // Left edge of a tab centred on the item, whatever the item's own width.
    const double E = mid - BW / 2;
    double X;
    if (mid < sb.w / 2)
    {
        m_isRightPopup = true;
        // An item at x = 50, 40 wide, has its middle at 70, so E = 50 and X = 40: the tab, 10 in
        // from the bar's left end, starts at 50 again. Where the bar would pass the host's right
        // edge it is cut short, and the scroller shows less than its content.
        X = E - S;
        if (X + W > sb.w)
            W = sb.w - X;
    }
    else
    {
        m_isRightPopup = false;
        // The mirror case. With the item at x = 330, 40 wide, and W = 200, E is 330 and X is 180.
        X = E - (W - item.w - S);
        if (X < 0)
            X = 0;
        // The width is worked back from the tab so that the right end stays 10 beyond it, also
        // after X was held at 0. In the example, 330 + 40 + 10 - 180 gives 200 again.
        W = E + BW + S - X;
    }
    double Y;
    if (sb.h / 2 > item.y + item.h / 2)
    {
        m_isPopupBar = false;
        // The tab's top at the item's top where the item stands in the
        // bar's view, wherever its toolbar or outer bar is placed.
        Y = item.y;
        // A bar opening downward has its tab on top, so the scroller starts one tab height lower
        // than in the other case.
        m_scroller->setFrame(pg::Rect{pad + bw, pad + bw + BH, W - 2 * pad, H - 2 * pad - BH});
    }
    else
    {
        m_isPopupBar = true;
        // Lines up the bar's bottom, where the tab is, with the item's bottom.
        Y = item.y + item.h - H;
        m_scroller->setFrame(pg::Rect{pad + bw, pad + bw, W - 2 * pad, H - 2 * pad - BH});
    }
    setFrame(pg::Rect{X - bw, Y - bw, W + 2 * bw, H + 2 * bw});
    setNeedsDisplay();
}

void PopupBar::changeOrientation()
{
    relayout();
    setNeedsDisplay();
}

void PopupBar::cancelSelection()
{
    // One highlight layer serves the whole bar, so the search ends at the first selected item. The
    // flag is cleared before itemChanged, which reads it to decide whether to hide the layer.
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
        if (item->itemSelected())
        {
            item->setItemSelected(false);
            itemChanged(*item);
            break;
        }
}

// The layer lies in the scroller like the items, so an item's frame fits it unconverted. The last
// call wins: when the selection moves, the old item has to report before the new one, or the
// highlight ends up hidden.
void PopupBar::itemChanged(ToolbarItem& item)
{
    pf::Layer& layer = *m_itemSelection->selectionLayer();
    if (item.itemSelected())
    {
        layer.setFrame(item.frame());
        layer.setHidden(false);
        layer.setNeedsDisplay();
    }
    else
        layer.setHidden(true);
}

pg::Affine PopupBar::outlineTransform(double w, double h) const
{
    // The outline is drawn with its tab at the bottom left. A bar opening
    // downward is turned about its centre, which puts the tab at the top
    // right; the left-right mirror then brings the tab to the end that lies
    // over the parent item: the right end for a bar extending to the left
    // of the item, the left end for one extending to its right. (Mirroring
    // by isRightPopup alone would leave a downward bar's tab at the far end
    // from its item.)
    pg::Affine m{1, 0, 0, 1, 0, 0};
    // For a bar of 200 x 100 the untransformed tab is at (10, 60), 40 x 40. Up and right leaves it
    // there; up and left puts it at (150, 60); down and right at (10, 0); down and left at (150,
    // 0).
    const bool mirror = m_isPopupBar ? !m_isRightPopup : m_isRightPopup;
    // Half turn, flip of y and shift by w together give (w - x, y).
    if (mirror)
        m = kHalfTurn.then(pg::Affine{1, 0, 0, -1, w, 0});
    // Gives (w - x, h - y). After the mirror the two changes of x cancel, which leaves a plain
    // top-to-bottom flip.
    if (!m_isPopupBar)
        m = m.then(kHalfTurn.then(pg::Affine{1, 0, 0, 1, w, h}));
    return m;
}

pg::Rect PopupBar::barButtonRect() const
{
    const pg::Rect b = bounds();
    const pg::Rect tab{m_barButtonShift, b.h - m_barButtonHeight, m_barButtonWidth, m_barButtonHeight};
    const pg::Affine m = outlineTransform(b.w, b.h);
    const pg::Point p0 = m.apply(pg::Point{tab.x, tab.y});
    const pg::Point p1 = m.apply(pg::Point{tab.x + tab.w, tab.y + tab.h});
    // A turn or mirror swaps the corners, so the origin is taken as the minimum and the size as an
    // absolute difference.
    return pg::Rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
}

void PopupBar::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    if (!touches.empty() && rectContains(barButtonRect(), touches.front()->locationInView(this)))
    {
        m_barButtonSelected = true;
        setNeedsDisplay();
    }
    // The touch goes on to the owner even when it hit the tab, so the owner can react to it as
    // well.
    if (pf::Responder* next = nextResponder())
        next->touchesBegan(touches, event);
}

void PopupBar::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_barButtonSelected)
    {
        m_barButtonSelected = false;
        setNeedsDisplay();
    }
    if (pf::Responder* next = nextResponder())
        next->touchesEnded(touches, event);
}

void PopupBar::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect r = bounds();
    const double x = r.x, y = r.y, w = r.w, h = r.h;
    const double bw = m_barBorderWidth, BW = m_barButtonWidth, BH = m_barButtonHeight, S = m_barButtonShift;
    c->save();
    c->setStrokeColor(m_borderColor.rgba());
    c->setFillColor(m_barColor.rgba());
    c->setLineWidth(bw);
    c->concatCTM(outlineTransform(w, h));
    // The path is inset by the border width so that the stroke, centred on it, is not clipped at
    // the bounds.
    const double L = x + bw, T = y + bw, R = x + w - bw, B = y + h - bw;
    auto rad = [](double degrees) { return degrees * M_PI / 180; };
    c->beginPath();
    // Runs from the top edge down the right side, around the tab at the bottom left, and back up
    // the left side. It is written for this one orientation; the matrix above supplies the other
    // three.
    c->moveTo(L + 8, T);
    c->addArc(R - 8, T + 8, 8, rad(-90), rad(0), false);
    c->addArc(R - 8, B - 8 - BH, 8, rad(0), rad(90), false);
    // Runs against the sense of the corner arcs, which makes the hollow curve from the panel's
    // lower edge into the tab.
    c->addArc(L + BW + S + 25, B - BH + 25, 25, rad(-90), rad(-180), true);
    c->addArc(L + BW + S - 8, B - 8, 8, rad(0), rad(90), false);
    c->addArc(L + S + 8, B - 8, 8, rad(90), rad(180), false);
    // This arc and the next form an S-bend between the tab and the panel's left side. With a shift
    // of 10 the first ends near (L + 6.8, B - BH + 13) and the second starts near (L + 3.2, B - BH
    // + 7), on almost the same slope. Another shift would need new centres or radii to stay
    // smooth.
    c->addArc(L + S - 24, B - BH + 25, 24, rad(0), rad(330), true);
    c->addArc(L + 24, B - BH - 5, 24, rad(150), rad(180), false);
    c->addArc(L + 8, T + 8, 8, rad(180), rad(270), false);
    c->closePath();
    c->drawPath(pg::DrawMode::FillStroke);
    drawBarButtonIcon(*c);
    c->restore();
}

void PopupBar::drawBarButtonIcon(pg::Context& c)
{
    // Called in the outline's own coordinates. The icon is placed as on a
    // flipped context moved one point right and the bar's height down (so
    // an y of the icon counts up from the bar's bottom edge) and drawn
    // upright at the place the outline's transform gives it.
    const double bw = m_barBorderWidth, BW = m_barButtonWidth, BH = m_barButtonHeight, S = m_barButtonShift;
    const pg::Rect b = bounds();
    const pg::Affine toBar = outlineTransform(b.w, b.h);
    auto flipped = [&b](double x, double y) { return pg::Point{x + 1, b.h - y}; };
    pf::ImageRef icon = m_parentItem && m_parentItem->controller() ? m_parentItem->controller()->getIcon() : nullptr;
    c.save();
    // Back to the bar's coordinates: each of the outline's transforms (a
    // half turn, a mirror, both) is its own inverse.
    c.concatCTM(toBar);
    if (m_barButtonSelected)
    {
        const pg::Point centre = toBar.apply(flipped(S + BW / 2, BH / 2));
        const double radius = BW * 1.02;
        const pg::Gradient glow(std::vector<pg::Gradient::Stop>{{0.15, pg::Rgba{0.99, 0.99, 0.99, 1}},
                                                                {1.0, pg::Rgba{0.42, 0.52, 0.65, 0}}});
        // Keeps the circular clip to the glow; without the save and restore it would also cut the
        // icon.
        c.save();
        c.beginPath();
        c.addArc(centre.x, centre.y, radius, 0, 2 * M_PI, false);
        c.closePath();
        c.clip();
        c.drawRadialGradient(glow, centre, radius);
        c.restore();
    }
    if (icon)
    {
        const pf::Size s = icon->size();
        // A 24 x 24 icon gives ix = 19 and iy = 5. In a bar opening up and right that becomes the
        // rectangle (20, h - 29), 24 x 24.
        const double ix = S + BW / 2 - s.w / 2 + bw, iy = BH / 2 - s.h / 2 - bw - 2;
        const pg::Point p0 = toBar.apply(flipped(ix, iy)), p1 = toBar.apply(flipped(ix + s.w, iy + s.h));
        c.setShadow(pg::Point{0, -1}, 0.1, pg::Rgba{0.4, 0.4, 0.4, 1});
        // Only the position goes through the transform; the size is the icon's own, so the picture
        // is never turned or mirrored.
        icon->drawInRect(c, pg::Rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), s.w, s.h});
    }
    c.restore();
}

// HorPopupBar

HorPopupBar::HorPopupBar(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list, pf::View& owner,
                         PopupBarProtocol& ownerProtocol)
    : PopupBar(parentItem, list, owner, ownerProtocol)
{
    m_scrollerPadding = 5;
}

pf::Ref<HorPopupBar> HorPopupBar::create(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list,
                                         pf::View& owner, PopupBarProtocol& ownerProtocol)
{
    pf::Ref<HorPopupBar> bar = pf::make<HorPopupBar>(parentItem, list, owner, ownerProtocol);
    bar->setUp();
    bar->setIdentifier("popup bar");
    return bar;
}

pf::Ref<ToolbarItem> HorPopupBar::createItem(const pf::Ref<CommandController>& controller)
{
    return ToolbarItem::create(controller, controller ? ToolbarItem::kStyleIcon : ToolbarItem::kStyleVerticalSeparator);
}

pf::Size HorPopupBar::contentSize() const
{
    double w = 0, h = 0;
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
    {
        w += item->frame().w;
        h = std::max(h, item->frame().h);
    }
    // Spacing counts only between items, so an empty bar does not get a negative width.
    if (m_itemsList.size() > 1)
        w += m_horItemSpacing * double(m_itemsList.size() - 1);
    return pf::Size{w + 2 * m_itemsBorderWidth, h + 2 * m_itemsBorderWidth};
}

void HorPopupBar::relayoutItems(pf::Size content)
{
    double x = m_itemsBorderWidth;
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
    {
        const double w = item->frame().w;
        // Stretches the items to the row's height. contentSize reads these heights back on the
        // next pass; they stay stable because the items' border is 0.
        item->setFrame(pg::Rect{x, m_itemsBorderWidth, w, content.h});
        x += w + m_horItemSpacing;
    }
}

bool HorPopupBar::responds(const char* selector) const
{
    return std::strcmp(selector, "firedWithSender:") == 0;
}

// Another sender type, or null, fails the cast and is ignored. A group opens or closes its nested
// row, and any other item closes the whole chain.
void HorPopupBar::firedWithSender(pf::Object* sender)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    auto* item = dynamic_cast<ToolbarItem*>(sender);
    if (item && item->controller() && item->controller()->type() == CommandController::kTypeGroup)
        groupButtonPressed(*item);
    else if (item)
        singleButtonPressed(*item);
}

void HorPopupBar::dropNested()
{
    if (!m_popupBar)
        return;
    // The member is emptied before the calls on the nested bar, so a call back into dropNested
    // returns at once.
    pf::Ref<PopupBar> nested = std::move(m_popupBar);
    m_popupBar = nullptr;
    nested->removeFromSuperview();
    nested->Reset();
}

void HorPopupBar::groupButtonPressed(ToolbarItem& item)
{
    if (m_popupBar)
    {
        // Compared before dropNested, which may release the nested bar and its link to the item.
        const bool same = m_popupBar->parentItem().get() == &item;
        dropNested();
        if (same)
            return; // a second tap closes it
    }
    pf::View* host = superview();
    if (!host)
        return;
    pf::Ref<ToolbarItem> parent = std::static_pointer_cast<ToolbarItem>(item.shared_from_this());
    pf::Ref<HorPopupBar> nested = HorPopupBar::create(parent, m_commandList, *this, *this);
    m_popupBar = nested;
    // Joins the host before its items are added, because each addition runs relayout, which needs
    // the host's bounds. It is a sibling of this bar, not a child, so this bar's frame does not
    // confine it.
    host->addSubview(nested);
    if (std::vector<uint32_t>* members = item.controller() ? item.controller()->allCommands() : nullptr)
    {
        // A copy, so the loop does not depend on the command's own vector while addMenuItem calls
        // into the commands.
        const std::vector<uint32_t> ids = *members;
        for (uint32_t id : ids)
            nested->addMenuItem(id);
    }
}

void HorPopupBar::singleButtonPressed(ToolbarItem&)
{
    closeMenus();
}

// Climbs the chain: a nested row's owner is the row below it, whose submenuWillBeClosed lands here
// again, drops the nested row and asks its own owner in turn.
void HorPopupBar::closeMenus()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    dropNested();
    if (PopupBarProtocol* o = owner())
        o->submenuWillBeClosed();
}

void HorPopupBar::changeOrientation()
{
    // This bar goes first, since the nested one is placed by an item inside it.
    PopupBar::changeOrientation();
    if (m_popupBar)
    {
        m_popupBar->relayout();
        if (pf::View* host = m_popupBar->superview())
            host->bringSubviewToFront(m_popupBar.get());
    }
}

void HorPopupBar::willMoveToSuperview(pf::View* newSuperview)
{
    // The nested bar hangs in the host, so it would stay on screen if this bar left alone.
    if (!newSuperview)
        dropNested();
}

ToolbarItem* HorPopupBar::itemUnder(const pf::TouchSet& touches) const
{
    if (touches.empty())
        return nullptr;
    // The touch is read in the item's superview, the same coordinates as its frame, so scrolling
    // is taken into account. The pointer returned is still owned by m_itemsList.
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
        if (rectContains(item->frame(), touches.front()->locationInView(item->superview())))
            return item.get();
    return nullptr;
}

void HorPopupBar::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    // A touch on an item goes to that item instead of the base class, which would handle the tab
    // and pass it to the owner.
    if (ToolbarItem* item = itemUnder(touches))
        item->touchesBegan(touches, event);
    else
        PopupBar::touchesBegan(touches, event);
}

void HorPopupBar::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    if (ToolbarItem* item = itemUnder(touches))
        item->touchesEnded(touches, event);
    else
        PopupBar::touchesEnded(touches, event);
}

// VertPopupBar

VertPopupBar::VertPopupBar(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list,
                           pf::View& owner, PopupBarProtocol& ownerProtocol)
    : PopupBar(parentItem, list, owner, ownerProtocol)
{
    m_scrollerPadding = 5;
}

pf::Ref<VertPopupBar> VertPopupBar::create(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list,
                                           pf::View& owner, PopupBarProtocol& ownerProtocol)
{
    pf::Ref<VertPopupBar> bar = pf::make<VertPopupBar>(parentItem, list, owner, ownerProtocol);
    bar->setUp();
    bar->setIdentifier("popup bar");
    return bar;
}

pf::Ref<ToolbarItem> VertPopupBar::createItem(const pf::Ref<CommandController>& controller)
{
    return ToolbarItem::create(controller,
                               controller ? ToolbarItem::kStyleIconAndCaption : ToolbarItem::kStyleHorizontalSeparator);
}

// Items of 100 x 30, 120 x 30 and 80 x 30 with spacing 5 give 120 x 100: the widest width, and 90
// plus two gaps.
pf::Size VertPopupBar::contentSize() const
{
    double w = 0, h = 0;
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
    {
        h += item->frame().h;
        w = std::max(w, item->frame().w);
    }
    if (m_itemsList.size() > 1)
        h += m_vertItemSpacing * double(m_itemsList.size() - 1);
    return pf::Size{w + 2 * m_itemsBorderWidth, h + 2 * m_itemsBorderWidth};
}

void VertPopupBar::relayoutItems(pf::Size content)
{
    double y = m_itemsBorderWidth;
    for (const pf::Ref<ToolbarItem>& item : m_itemsList)
    {
        const double h = item->frame().h;
        // Every item gets the widest one's width. In the example above the tops fall at 0, 35 and
        // 70.
        item->setFrame(pg::Rect{m_itemsBorderWidth, y, content.w, h});
        y += h + m_vertItemSpacing;
    }
}

bool VertPopupBar::responds(const char* selector) const
{
    return std::strcmp(selector, "firedWithSender:") == 0;
}

// The sender is not looked at: unlike the row, a column opens no nested bar for a group.
void VertPopupBar::firedWithSender(pf::Object*)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (PopupBarProtocol* o = owner())
        o->submenuWillBeClosed();
}
