// The filmstrip's drag reorder and delete: a held item that moves starts a
// drag of thumbnails (taps on other items gather them into it), the strip
// scrolls by itself near its ends, a gap opens where the drop would put
// them, and the drop asks the screen to move the slides. The selected
// item's delete button asks for a confirmation, flies the item out and asks
// the screen to delete its slide.
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/dragdrop/DragAndDropSystem.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataCache.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemView.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"

#include <algorithm>
#include <cstring>
#include <set>

// -- Holding and starting a drag ------------------------------------------------------------

bool FilmstripScrollView::draggableFilmstripItemShouldStartHoldingWithTouch(FilmstripItemView& item,
                                                                             pf::Touch& touch)
{
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    if (m_readOnlyMode || !d || d->isUserInteractionInProgress() || m_itemInHold || dragHandle())
        return false;
    DragAndDropSystem* manager = d->dragAndDropManager();
    if (!manager || !manager->objectCanBeDraggedWithTouch(nullptr, touch))
        return false;
    m_itemInHold = &item;
    return true;
}

void FilmstripScrollView::draggableFilmstripItemCancelledHoldingWithTouch(FilmstripItemView&, pf::Touch*)
{
    m_itemInHold = nullptr;
}

void FilmstripScrollView::draggableFilmstripItemHoldedWithTouch(FilmstripItemView& item, pf::Touch& touch)
{
    m_itemInHold = nullptr;
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    DragAndDropSystem* manager = d ? d->dragAndDropManager() : nullptr;
    if (!manager || m_itemsBeingDragged)
        return;
    // The finger now drags the thumbnail: the strip no longer follows it
    // (it scrolls by itself near its ends) and stands within its content.
    setScrollEnabled(false);
    setContentOffset(offsetWithinContent(contentOffset()), false);
    pf::Ref<FilmstripScrollView> self = std::static_pointer_cast<FilmstripScrollView>(shared_from_this());
    pf::Ref<FilmstripItemView> keep = std::static_pointer_cast<FilmstripItemView>(item.shared_from_this());
    m_itemsBeingDragged = pf::make<FilmstripItemsSelection>();
    m_itemsBeingDragged->addObserver(this);
    m_dragView = DragAndDropView::create(m_itemsBeingDragged, pf::Weak<FilmstripDragAndDropViewItemObserver>(self),
                                         pf::Weak<DragAndDropViewDelegate>(self));
    m_dragHandle = manager->startDraggingObject(m_itemsBeingDragged, touch, m_dragView,
                                                pf::Weak<DragObjectDelegate>(self));
    m_isViewItemOutgoingBegan = false;
    if (!m_dragView)
        return;
    m_dragView->selectItem(item, item.snapshotForDragging(), item.convertRectToView(item.bounds(), nullptr));
}

void FilmstripScrollView::filmstripItemSelected(FilmstripSelectableItem&)
{
    // The dragged item's view leaves the strip in the next layout pass.
    updateFilmstrip(true);
}

// -- Over the strip -------------------------------------------------------------------------

bool FilmstripScrollView::canDropObject(DragObject& object)
{
    return dynamic_cast<FilmstripItemsSelection*>(object.object().get()) != nullptr;
}

void FilmstripScrollView::dragObjectMoved(DragObject& object)
{
    pf::Touch* touch = object.touch();
    if (!touch)
        return;
    const pg::Point p = touch->locationInView(this);
    if (canStartAutoscrollOnBegin(p))
    {
        m_autoscrollState = 1;
        startAutoscrollTimer();
    }
    else if (canStartAutoscrollOnEnd(p))
    {
        m_autoscrollState = 2;
        startAutoscrollTimer();
    }
    else
        stopAutoscrollTimer();
    // While the strip scrolls by itself the gap waits.
    if (m_autoscrollTimer)
        return;
    updateFilmstrip(false);
    pf::View::beginAnimations("", nullptr);
    pf::View::setAnimationDuration(FilmstripDragAnimationDuration);
    pf::View::setAnimationCurve(pf::View::AnimationCurve::EaseInOut);
    relayoutPreviews(*touch);
    pf::View::commitAnimations();
}

void FilmstripScrollView::dragObjectLeaved(DragObject&)
{
    stopAutoscrollTimer();
    updateFilmstrip(true);
}

void FilmstripScrollView::dragObjectCanceled(DragObject&)
{
    stopAutoscrollTimer();
}

bool FilmstripScrollView::canStartAutoscrollOnBegin(pg::Point p) const
{
    const pg::Point c = contentOffset();
    const pg::Rect B = bounds();
    if (isVerticalOrientation())
        return c.y > 0 && p.y < B.y + autoscrollActivationZone;
    return c.x > 0 && p.x < B.x + autoscrollActivationZone;
}

bool FilmstripScrollView::canStartAutoscrollOnEnd(pg::Point p) const
{
    const pg::Point c = contentOffset();
    const pg::Rect B = bounds();
    const pg::Rect F = pf::View::frame();
    const pf::Size content = contentSize();
    if (isVerticalOrientation())
        return c.y < content.h - F.h && p.y > B.y + B.h - autoscrollActivationZone;
    return c.x < content.w - F.w && p.x > B.x + B.w - autoscrollActivationZone;
}

void FilmstripScrollView::startAutoscrollTimer()
{
    if (m_autoscrollTimer)
        return;
    pf::Weak<FilmstripScrollView> weak = std::static_pointer_cast<FilmstripScrollView>(shared_from_this());
    m_autoscrollTimer = pf::Timer::scheduled(autoscrollPeriod, true, [weak](pf::Timer&) {
        if (pf::Ref<FilmstripScrollView> self = weak.lock())
            self->autoscrollTimerFired();
    });
}

void FilmstripScrollView::stopAutoscrollTimer()
{
    m_autoscrollState = 0;
    if (m_autoscrollTimer)
        m_autoscrollTimer->invalidate();
    m_autoscrollTimer.reset();
}

void FilmstripScrollView::autoscrollTimerFired()
{
    const double step = m_autoscrollState == 1 ? -autoscrollVelocity : m_autoscrollState == 2 ? autoscrollVelocity : 0;
    pg::Point c = contentOffset();
    const pg::Point within = offsetWithinContent(pg::Point{c.x + step, c.y + step});
    // Along the strip only; the other coordinate stays.
    if (isVerticalOrientation())
        c.y = within.y;
    else
        c.x = within.x;
    setContentOffset(c, false);
}

int FilmstripScrollView::targetItemIndexForTouch(pf::Touch& touch)
{
    return targetItemIndexForPoint(touch.locationInView(this));
}

int FilmstripScrollView::targetItemIndexForPoint(pg::Point p) const
{
    const pf::Size s = calcSlidePreviewSize();
    const bool vertical = isVerticalOrientation();
    const double at = vertical ? p.y - s.h / 2 : p.x - s.w / 2;
    int lastNonNull = -1;
    for (int i = int(m_itemsRects.size()) - 1; i >= 0; --i)
    {
        const pg::Rect& r = m_itemsRects[size_t(i)];
        if (isNullRect(r))
            continue;
        const bool isLast = lastNonNull == -1;
        lastNonNull = i;
        if ((vertical ? r.y : r.x) <= at)
            return isLast ? -1 : i + 1;
    }
    return lastNonNull == -1 ? -1 : 0;
}

void FilmstripScrollView::relayoutPreviews(pf::Touch& touch)
{
    relayoutPreviewsForPoint(touch.locationInView(this));
}

void FilmstripScrollView::relayoutPreviewsForPoint(pg::Point p)
{
    if (!m_itemsBeingDragged || !m_itemContainerView || !m_itemDataCache)
        return;
    const int F = m_itemsBeingDragged->firstItemIndex();
    if (F == -1)
        return;
    const int T = targetItemIndexForPoint(p);
    const std::vector<pg::Rect> R = m_itemsRects;
    const pg::Rect visible = bounds();
    std::set<int> shown;
    for (FilmstripItemView* v : itemViews())
    {
        const int i = v->itemIndex();
        if (i < 0 || size_t(i) >= R.size())
            continue;
        const pg::Rect& slot = R[size_t(i)];
        if (T != -1 && T < F && T <= i && i < F)
            v->setFrame(calcNextSlideRect(slot));
        else if (T != -1 && F < T && F <= i && i < T)
            v->setFrame(calcPrevSlideRect(slot));
        else if (T == -1 && i >= F)
            v->setFrame(calcPrevSlideRect(slot));
        else
        {
            const pg::Rect f = v->frame();
            if (f.x != slot.x || f.y != slot.y || f.w != slot.w || f.h != slot.h)
                v->setFrame(slot);
        }
        if (inDrag(i))
        {
            recycle(*v, pg::Rect{});
            continue;
        }
        shown.insert(i);
        v->updateItem(*m_itemDataCache);
    }
    for (size_t i = 0; i < R.size(); ++i)
    {
        const int index = int(i);
        if (shown.count(index) || isNullRect(R[i]) || !rectsIntersect(R[i], visible) || inDrag(index))
            continue;
        if (pf::Ref<FilmstripItemView> v = createItemView(index))
            m_itemContainerView->addSubview(v);
    }
}

// -- The drop and the end of a drag ---------------------------------------------------------

bool FilmstripScrollView::reorderMovesSlides(const FilmstripProtocol& d, const std::vector<int>& ids, int newSlideId)
{
    const int count = d.slidesCount();
    std::vector<int> before;
    for (int i = 0; i < count; ++i)
        before.push_back(d.getSlideIdByIndex(i));
    const int target = newSlideId == -1 ? count : d.getSlideIndexById(newSlideId);
    if (target < 0)
        return true; // not a slide the strip knows: the screen decides
    // As the screen moves them: every listed slide taken out (an id named
    // twice moves once, at its last place in the list), then all put in,
    // in the list's order, where the target's index falls once they are out.
    std::vector<int> moved;
    int ahead = 0;
    for (size_t i = ids.size(); i-- > 0;)
    {
        const int index = d.getSlideIndexById(ids[i]);
        if (index < 0 || std::find(moved.begin(), moved.end(), ids[i]) != moved.end())
            continue;
        moved.insert(moved.begin(), ids[i]);
        if (index < target)
            ++ahead;
    }
    if (moved.empty())
        return false;
    std::vector<int> after;
    for (int id : before)
        if (std::find(moved.begin(), moved.end(), id) == moved.end())
            after.push_back(id);
    const size_t insertion = size_t(std::max(0, std::min(target - ahead, int(after.size()))));
    after.insert(after.begin() + long(insertion), moved.begin(), moved.end());
    return after != before;
}

void FilmstripScrollView::dragObjectDropped(DragObject& object)
{
    pf::Touch* touch = object.touch();
    const int T = touch ? targetItemIndexForTouch(*touch) : -1;
    const std::vector<int> indexes = FilmstripItemsSelection::getFilmstripItemArray(object.object().get());
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    if (indexes.empty() || !d)
    {
        stopAutoscrollTimer();
        return;
    }
    std::vector<int> ids;
    for (int index : indexes)
        ids.push_back(d->getSlideIdByIndex(index));
    const int newSlideId = T == -1 ? -1 : d->getSlideIdByIndex(T);
    // A drop that leaves every slide where it was is no edit.
    if (!reorderMovesSlides(*d, ids, newSlideId))
    {
        stopAutoscrollTimer();
        return;
    }
    d->reorderSlides(ids, newSlideId);
    stopAutoscrollTimer();
}

bool FilmstripScrollView::responds(const char* selector) const
{
    return std::strcmp(selector, "dragObjectFinished:objectDidDrop:") == 0 ||
           std::strcmp(selector, "alertView:clickedButtonAtIndex:") == 0;
}

void FilmstripScrollView::dragObjectFinishedObjectDidDrop(DragObject&, bool)
{
    // The icons' return flight, once begun, is awaited.
    if (!m_isViewItemOutgoingBegan)
        dragObjectFinished();
}

void FilmstripScrollView::dragObjectFinished()
{
    if (m_itemsBeingDragged)
        m_itemsBeingDragged->removeObserver(this);
    m_dragView.reset();
    m_itemsBeingDragged.reset();
    m_dragHandle.reset();
    stopAutoscrollTimer();
    setScrollEnabled(true);
    updateFilmstrip(false);
    setNeedsLayout();
}

void FilmstripScrollView::outgoingEnded()
{
    m_isViewItemOutgoingBegan = false;
    dragObjectFinished();
    if (pf::Ref<FilmstripProtocol> d = filmstripDelegate())
        d->updateUIState();
}

// -- Deleting the selected slide ------------------------------------------------------------

void FilmstripScrollView::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    FilmstripItemView::setItemDeletingInProgress(false);
    auto* zv = dynamic_cast<ZVAlertView*>(&alert);
    if (!zv)
        return;
    const pf::Value& n = zv->userInfo()[u"ItemToDeleteIndex"];
    if (n.isNull())
        return;
    const int itemIndex = int(n.toInt());
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    FilmstripItemView* item = itemByIndex(itemIndex);
    if (index != 1 || !d || !d->isItemSelected(itemIndex) || !item)
        return;
    item->setCanBeDeleted(false);
    pf::Weak<FilmstripItemView> weak = std::static_pointer_cast<FilmstripItemView>(item->shared_from_this());
    if (m_destroyTimer)
        m_destroyTimer->invalidate();
    m_destroyTimer = pf::Timer::scheduled(0.2, false, [weak](pf::Timer&) {
        if (pf::Ref<FilmstripItemView> v = weak.lock())
            v->destroyItem();
    });
}

void FilmstripScrollView::filmstripItemDeleteItem(FilmstripItemView& item, int)
{
    m_itemToDelete = &item;
    m_itemToDeleteKeep = std::static_pointer_cast<FilmstripItemView>(item.shared_from_this());
    const pg::Rect F = pf::View::frame();
    pg::Rect target = item.frame();
    if (isVerticalOrientation())
        target.x = F.x - F.w;
    else
        target.y = F.y + F.h + F.h;
    pf::View::beginAnimations("destroyItemAnimation", nullptr);
    pf::View::setAnimationDuration(0.3);
    pf::View::setAnimationCurve(pf::View::AnimationCurve::Linear);
    pf::View::setAnimationDelegate(shared_from_this());
    pf::View::setAnimationDidStopSelector([](pf::Object& delegate, const std::string&, bool, void*) {
        static_cast<FilmstripScrollView&>(delegate).bangFinished();
    });
    item.setFrame(target);
    item.setAlpha(0.2);
    pf::View::commitAnimations();
}

void FilmstripScrollView::bangFinished()
{
    pf::Ref<FilmstripItemView> item = std::move(m_itemToDeleteKeep);
    FilmstripItemView* deleting = m_itemToDelete;
    m_itemToDelete = nullptr;
    if (!deleting)
        return;
    if (pf::Ref<FilmstripProtocol> d = filmstripDelegate())
        d->deleteSlide(deleting->getItemID());
}
