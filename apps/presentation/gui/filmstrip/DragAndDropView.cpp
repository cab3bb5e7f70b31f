/*
 * Shows the slide thumbnails being dragged as a stack of icons that follows the finger, together
 * with a small sign. The icons are subviews of the view passed to startDraggingOnView, beside the
 * drag view and not inside it, so moving the drag view does not move them and each one has to be
 * moved and removed by itself. An icon's position in m_dragIcons is meant to match its item's
 * index in the shared selection. Dragging has to start before the first selectItem, since icons
 * made without a parent view are not put on screen.
 */
#include "apps/presentation/gui/filmstrip/DragAndDropView.h"

#include "apps/kit/dragdrop/DragAndDropViewItem.h"
#include "apps/presentation/gui/filmstrip/FilmstripDragAndDropViewItem.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemsSelection.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"

#include <algorithm>

// The selection is shared with the caller, so selectItem adds to the caller's own object. The
// observer and delegate are held weakly and may be gone by the time they are needed.
pf::Ref<DragAndDropView> DragAndDropView::create(const pf::Ref<FilmstripItemsSelection>& selection,
                                                 const pf::Weak<FilmstripDragAndDropViewItemObserver>& observer,
                                                 const pf::Weak<DragAndDropViewDelegate>& delegate)
{
    pf::Ref<DragAndDropView> view = pf::make<DragAndDropView>();
    view->setFrame(pg::Rect{});
    view->m_itemsArray = selection;
    view->m_viewItemObserver = observer;
    view->m_dragAndDropViewDelegate = delegate;
    return view;
}

DragAndDropView::~DragAndDropView() = default;

void DragAndDropView::startDraggingOnView(pf::View& view)
{
    m_parentView = std::static_pointer_cast<pf::View>(view.shared_from_this());
    view.addSubview(std::static_pointer_cast<pf::View>(shared_from_this()));
}

void DragAndDropView::setPositionInWindow(pg::Point point)
{
    pf::Ref<pf::View> parent = m_parentView.lock();
    const pg::Point p = parent ? parent->convertPointFromView(point, nullptr) : point;
    setCenter(p);
    const double now = pf::Clock::current().now();
    // The two lists can differ in length, so only icons that have a selected item are moved. All
    // of them get the same clock reading.
    const size_t n = std::min<size_t>(m_itemsArray ? m_itemsArray->itemCount() : 0, m_dragIcons.size());
    for (size_t i = 0; i < n; ++i)
        m_dragIcons[i]->setViewPosition(p, now);
}

void DragAndDropView::setDropEnabled(bool enabled)
{
    // The sign is made along with the first thumbnail; until then there is nothing to switch.
    if (!m_signView)
        return;
    const pf::ImageRef& face = enabled ? m_dropDisallowedIcon : m_dropAllowedIcon;
    if (face == m_signView->image())
        return;
    m_signView->setImage(face);
    m_signView->setNeedsDisplay();
}

void DragAndDropView::selectItem(FilmstripSelectableItem& item, const pf::ImageRef& image, const pg::Rect& frame)
{
    if (!m_itemsArray)
        return;
    m_itemsArray->addItem(item);
    // The index is read after adding, because it becomes the icon's place in m_dragIcons.
    const uint32_t tag = m_itemsArray->indexOfItem(item);
    if (tag == FilmstripItemsSelection::kNotFound)
        return;
    if (!m_dragIcons.empty())
    {
        addDragIconFromImage(image, frame, tag, true);
        return;
    }
    // The first thumbnail: the drag view takes its size around the finger,
    // the sign sits on its top edge, outside it.
    const pg::Point keep = center();
    // Setting a frame at the origin moves the centre, which is why it is put back on the next
    // line.
    setFrame(pg::Rect{0, 0, frame.w, frame.h});
    setCenter(keep);
    m_signView = pf::make<pf::ImageView>();
    const pf::Size sign = m_dropDisallowedIcon ? m_dropDisallowedIcon->size() : pf::Size{};
    m_signView->setFrame(pg::Rect{0, 0, sign.w, sign.h});
    m_signView->setImage(m_dropAllowedIcon);
    addSubview(m_signView);
    const pg::Rect b = bounds();
    // With a thumbnail 90 high and a sign 20 high, the centre lands at 45 - (45 + 10) = -10, so
    // the sign covers -20 to 0.
    m_signView->setCenter(pg::Point{b.x + b.w / 2, b.y + b.h / 2 - (frame.h / 2 + m_signView->frame().h / 2)});
    // No incoming flight: the first icon stands under the finger and moves
    // with it at once.
    addDragIconFromImage(image, frame, tag, false);
    if (tag < m_dragIcons.size())
        m_dragIcons[tag]->setMasterView(true);
}

void DragAndDropView::addDragIconFromImage(const pf::ImageRef& image, const pg::Rect& frame, size_t tag,
                                           bool animate)
{
    pf::Ref<pf::View> parent = m_parentView.lock();
    pf::Ref<DragAndDropViewItem> icon;
    if (m_dragIcons.empty())
        icon = FilmstripDragAndDropViewItem::create(image, frame, parent.get(), m_viewItemObserver);
    else
        icon = DragAndDropViewItem::create(image, frame, parent.get());
    tag = std::min(tag, m_dragIcons.size());
    m_dragIcons.insert(m_dragIcons.begin() + std::ptrdiff_t(tag), icon);
    // Each call advances the running delay, so it is made once per icon, and after the insertion
    // so that a rebuild counts the new icon.
    icon->setDelay(delayForMoveAnimation());
    icon->setCenter(center());
    // The first icon on top; every later one under the one before it; all
    // above the drag view.
    if (parent)
    {
        if (m_dragIcons.size() == 1)
            parent->addSubview(icon);
        else
            parent->insertSubviewBelow(icon, m_dragIcons[m_dragIcons.size() - 2].get());
    }
    if (animate)
        icon->startIncomingAnimation();
}

void DragAndDropView::removeDragIconWithTag(size_t tag, pg::Point point, bool animate)
{
    if (tag >= m_dragIcons.size())
        return;
    // This reference keeps the icon alive until the erase below, which moves every later icon down
    // one index.
    pf::Ref<DragAndDropViewItem> icon = m_dragIcons[tag];
    const bool active = pf::Application::shared().applicationState() == pf::Application::State::Active;
    if (animate && active)
        icon->startOutgoingAnimationFromPointToPoint(center(), point);
    else
        icon->removeFromSuperview();
    m_dragIcons.erase(m_dragIcons.begin() + std::ptrdiff_t(tag));
}

void DragAndDropView::finishDragging(bool dropped)
{
    if (m_signView)
        m_signView->setHidden(true);
    pf::Ref<DragAndDropViewDelegate> delegate = m_dragAndDropViewDelegate.lock();
    pf::Ref<pf::View> parent = m_parentView.lock();
    // Backwards, because each pass erases icon k: the lower indices still match their items.
    for (size_t k = m_dragIcons.size(); k-- > 0;)
    {
        const uint32_t i = uint32_t(k);
        pg::Rect r{};
        // After a drop the slide is found by its ID, after a cancel by its index. Without a
        // delegate the rectangle stays zero.
        if (m_itemsArray && m_itemsArray->getItemIndex(i) >= 0 && delegate)
            r = dropped ? delegate->getItemRectByID(m_itemsArray->getItemID(i))
                        : delegate->getItemRectByIndexOrByFirstIndex(m_itemsArray->getItemIndex(i));
        const pg::Point centre{r.x + r.w / 2, r.y + r.h / 2};
        pf::View* items = delegate ? delegate->getParentViewOfItems() : nullptr;
        pf::View* superview = m_dragIcons[k]->superview() ? m_dragIcons[k]->superview() : parent.get();
        const pg::Point q = items && superview ? items->convertPointToView(centre, superview) : centre;
        // A drop flies only the first icon, to the slide's new place; a
        // cancelled drag flies every icon home.
        removeDragIconWithTag(k, q, !dropped || k == 0);
    }
    removeFromSuperview();
}

double DragAndDropView::delayForMoveAnimation()
{
    m_currentDelay += kDelayStep;
    // Sums of 0.05 carry rounding: the sixth icon's 0.30 is not above it.
    if (m_currentDelay > kMaxDelay + 1e-9)
    {
        m_currentDelay = kMaxDelay;
        rebuildViewItemsDelays();
    }
    return m_currentDelay;
}

void DragAndDropView::rebuildViewItemsDelays()
{
    const size_t n = m_dragIcons.size();
    if (n < 2)
        return;
    // Spreads the delays evenly from 0 to the maximum: with 8 icons and 0.30 the step is 0.30 / 7,
    // about 0.043.
    const double step = std::min(m_currentDelay / double(n - 1), kDelayStep);
    for (size_t i = 0; i < n; ++i)
        m_dragIcons[i]->setDelay(double(i) * step);
}
