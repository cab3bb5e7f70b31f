/*
 * Lays out the presentation's slides as a strip of thumbnails, vertical in landscape and
 * horizontal otherwise, keeping views just for the items near the visible part. updateFilmstrip
 * turns the slide count into m_itemsRects, one rect for each slide index, and into the content
 * size; layoutSubviews then matches the item views to those rects. Views that drop out go to
 * m_itemViewCache and are handed out again by createItemView. A deleted slide is noticed by its
 * view, whose id the delegate no longer knows, and the layout pass animates the gap closed. A
 * running drag changes both the rects and what a tap does.
 */
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"

#include "apps/kit/dragdrop/DragAndDropSystem.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataCache.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemView.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>

const float FilmstripGapBetweenItems = 0.0f;
// The strip's thickness as a fraction of the screen: of the longer side for a vertical strip, of
// the shorter side for a horizontal one. The borders below are in points.
const float FilmstripVerticalSize = 0.178f;
const float FilmstripHorizontalSize = 0.259f;
const float FilmstripBorderSize = 1.0f;
const float FilmstripVerLeftItemBorder = 13;
const float FilmstripVerRightItemBorder = 2;
const float FilmstripVerTopItemBorder = 2;
const float FilmstripVerBottomItemBorder = 2;
const float FilmstripHorLeftItemBorder = 2;
const float FilmstripHorRightItemBorder = 2;
const float FilmstripHorTopItemBorder = 2;
const float FilmstripHorBottomItemBorder = 13;
const float FilmstripDragAnimationDuration = 0.4f;
const float FilmstripUpdateAnimationDuration = 0.4f;
const float FilmstripHorToolbarSize = 30;
const float FilmstripVerToolbarSize = 40;
const float autoscrollActivationZone = 30;
const float autoscrollPeriod = 1.0f / 60;
const float autoscrollVelocity = 4;

namespace {

bool sameRect(const pg::Rect& a, const pg::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

// Rects that merely touch do not intersect: spans 0 to 100 and 100 to 200 share no area. An empty
// rect intersects nothing, so a dragged item's null rect never counts as visible.
bool FilmstripScrollView::rectsIntersect(const pg::Rect& a, const pg::Rect& b)
{
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

// With content 500 long in a frame of 300, an offset of 250 becomes 200. Content shorter than the
// frame makes the upper limit negative, and the outer max turns that into 0.
pg::Point FilmstripScrollView::offsetWithinContent(pg::Point c) const
{
    const pg::Rect F = pf::View::frame();
    const pf::Size content = contentSize();
    return pg::Point{std::max(0.0, std::min(c.x, content.w - F.w)), std::max(0.0, std::min(c.y, content.h - F.h))};
}

FilmstripScrollView::~FilmstripScrollView()
{
    if (m_autoscrollTimer)
        m_autoscrollTimer->invalidate();
    if (m_destroyTimer)
        m_destroyTimer->invalidate();
    // A question left unanswered with the strip gone must not keep the next
    // strip's items from selecting.
    FilmstripItemView::setItemDeletingInProgress(false);
    // A drag's selection may outlive the strip (the drag handle keeps it).
    if (m_itemsBeingDragged)
        m_itemsBeingDragged->removeObserver(this);
    // The drag-and-drop system keeps no target that is gone.
    if (pf::Ref<DragAndDropSystem> system = m_dropSystem.lock())
        system->unregisterDropTargetForView(this, this);
}

void FilmstripScrollView::initWithFrame(const pg::Rect& frame)
{
    setFrame(frame);
    const bool vertical = isVerticalOrientation();
    setAlwaysBounceVertical(vertical);
    setAlwaysBounceHorizontal(!vertical);
}

// Run this once the strip is owned by a Ref, because shared_from_this needs an owner, and after
// the frame and the delegate are set: the container takes its size from the bounds, and the data
// cache and the drop registration take the delegate as it is now.
void FilmstripScrollView::doInit()
{
    m_backgroundAlpha = 1.0f;
    updateBackgroundColor();
    setClipsToBounds(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setMultipleTouchEnabled(false);
    const pg::Rect b = bounds();
    m_itemContainerView = pf::View::create(pg::Rect{0, 0, b.w, b.h});
    m_itemContainerView->setBackgroundColor(pf::Color::clear());
    m_itemContainerView->setOpaque(false);
    addSubview(m_itemContainerView);
    pf::Ref<FilmstripScrollView> self = std::static_pointer_cast<FilmstripScrollView>(shared_from_this());
    setDelegate(pf::Weak<pf::ScrollViewDelegate>(self));
    m_isLayoutingWithAnimation = false;
    m_itemViewCache.clear();
    m_itemDataCache = pf::make<FilmstripItemDataCache>(m_filmstripDelegate, self);
    m_itemToDelete = nullptr;
    if (pf::Ref<FilmstripProtocol> d = filmstripDelegate())
        if (DragAndDropSystem* system = d->dragAndDropManager())
        {
            system->registerDropTargetForView(self, this);
            // Remembered apart from the delegate, so that the destructor can still unregister the
            // strip when the delegate has gone first.
            m_dropSystem = std::static_pointer_cast<DragAndDropSystem>(system->shared_from_this());
        }
    m_isViewItemOutgoingBegan = false;
    m_readOnlyMode = false;
}

void FilmstripScrollView::setReadOnlyMode(bool readOnly)
{
    if (m_readOnlyMode == readOnly)
        return;
    m_readOnlyMode = readOnly;
    setNeedsLayout();
}

void FilmstripScrollView::setBackgroundAlpha(float alpha)
{
    m_backgroundAlpha = alpha;
    updateBackgroundColor();
    setNeedsDisplay();
}

void FilmstripScrollView::updateBackgroundColor()
{
    setBackgroundColor(pf::Color{0.204, 0.204, 0.204, m_backgroundAlpha});
}

// -- Geometry -------------------------------------------------------------------------------

bool FilmstripScrollView::isVerticalOrientation() const
{
    // Without a delegate the status bar's orientation decides. Values 3 and 4 are landscape, where
    // the strip runs vertically; nearly all the geometry here branches on this answer.
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    const int o = d ? d->currentOrientation() : int(pf::Application::shared().statusBarOrientation());
    return o == 3 || o == 4;
}

float FilmstripScrollView::filmstripScrollSize() const
{
    // The main screen's application frame: the screen less the status bar.
    const pf::Size s = pf::Screen::main().size();
    double w = s.w, h = s.h;
    if (!pf::Application::shared().isStatusBarHidden())
        h -= pf::Application::statusBarFrameForOrientation(pf::InterfaceOrientation::Portrait).h;
    // Cut to whole points. For an area of 768 by 1024 the vertical strip is 1024 * 0.178 = 182.27,
    // so 182 thick, and the horizontal one 768 * 0.259 = 198.9, so 198.
    if (isVerticalOrientation())
        return float(std::trunc(std::max(w, h) * FilmstripVerticalSize));
    return float(std::trunc(std::min(w, h) * FilmstripHorizontalSize));
}

// The size of a whole item, borders included. The strip's thickness fixes one side, and the
// slide's aspect ratio gives the other after the borders are taken off. A vertical strip 182 thick
// with 4:3 slides has e = 179, a picture width of 179 - 15 = 164, a picture height of 123 and so
// items of 179 by 127.
pf::Size FilmstripScrollView::calcSlidePreviewSize() const
{
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    if (!d)
        return pf::Size{0, 0};
    const pf::Size slide = d->nativeSlideSize();
    // Keeps a zero height out of the division below; written as a negated comparison, the test
    // also catches NaN.
    if (!(slide.w > 0) || !(slide.h > 0))
        return pf::Size{0, 0};
    const double r = slide.w / slide.h;
    const double e = filmstripScrollSize() - 3 * FilmstripBorderSize;
    double w, h;
    if (isVerticalOrientation())
    {
        w = e;
        h = (e - (FilmstripVerLeftItemBorder + FilmstripVerRightItemBorder)) / r + FilmstripVerTopItemBorder +
            FilmstripVerBottomItemBorder;
    }
    else
    {
        h = e;
        w = FilmstripHorLeftItemBorder + (e - (FilmstripHorTopItemBorder + FilmstripHorBottomItemBorder)) * r +
            FilmstripHorRightItemBorder;
    }
    return pf::Size{std::max(0.0, std::trunc(w)), std::max(0.0, std::trunc(h))};
}

// The picture's share of the item, with the borders taken off again: an item of 179 by 127 in a
// vertical strip leaves 164 by 123. The result is never negative, even when the item size is zero.
pf::Size FilmstripScrollView::calcPreviewDataSize() const
{
    const pf::Size s = calcSlidePreviewSize();
    if (isVerticalOrientation())
        return pf::Size{std::max(0.0, s.w - FilmstripVerLeftItemBorder - FilmstripVerRightItemBorder),
                        std::max(0.0, s.h - FilmstripVerTopItemBorder - FilmstripVerBottomItemBorder)};
    return pf::Size{std::max(0.0, s.w - FilmstripHorLeftItemBorder - FilmstripHorRightItemBorder),
                    std::max(0.0, s.h - FilmstripHorTopItemBorder - FilmstripHorBottomItemBorder)};
}

bool FilmstripScrollView::inDrag(int index) const
{
    return m_itemsBeingDragged && m_itemsBeingDragged->containsItem(index);
}

// The drag's first item is the one added first, not the one with the lowest index. With items 100
// high and 1 then 3 dragged, items 0, 1, 2 and 4 start at 0, 100, 200 and 300, and item 3 has a
// null rect.
void FilmstripScrollView::recalculateItemsRects(int count)
{
    m_itemsRects.clear();
    const pf::Size s = calcSlidePreviewSize();
    const double g = FilmstripGapBetweenItems, b = FilmstripBorderSize;
    double p = g / 2;
    const bool vertical = isVerticalOrientation();
    for (int i = 0; i < count; ++i)
    {
        // Dragged items leave no room, except the drag's first, which keeps
        // its slot.
        if (inDrag(i) && !m_itemsBeingDragged->isFirstItem(i))
        {
            // The null rect holds the place in the vector, so that a position in m_itemsRects
            // stays equal to the slide index.
            m_itemsRects.push_back(pg::Rect{});
            continue;
        }
        if (vertical)
        {
            m_itemsRects.push_back(pg::Rect{b, p, s.w, s.h});
            p += g + s.h;
        }
        else
        {
            m_itemsRects.push_back(pg::Rect{p, b, s.w, s.h});
            p += g + s.w;
        }
    }
}

// Plain slot arithmetic that ignores a running drag, unlike m_itemsRects: position 2 with items
// 127 high starts at 254.
pg::Rect FilmstripScrollView::getItemRectForPosition(int n) const
{
    const pf::Size s = calcSlidePreviewSize();
    const double g = FilmstripGapBetweenItems, b = FilmstripBorderSize;
    if (isVerticalOrientation())
        return pg::Rect{b, (s.h + g) * n + g / 2, s.w, s.h};
    return pg::Rect{(s.w + g) * n + g / 2, b, s.w, s.h};
}

// An unknown id gives a negative position and thus a rect before the strip's start; without a
// delegate the first slot is returned.
pg::Rect FilmstripScrollView::getItemRectByID(int slideId)
{
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    return getItemRectForPosition(d ? d->getSlideIndexById(slideId) : 0);
}

// An index past the end starts from the last rect, and null rects of dragged items are passed over
// towards the start: if 3 is dragged away, asking for 3 gives the rect of 2. When nothing is
// found, or the index is negative, the result is the first slot.
pg::Rect FilmstripScrollView::getItemRectByIndexOrByFirstIndex(int index)
{
    if (!m_itemsRects.empty())
        for (int i = std::min(index, int(m_itemsRects.size()) - 1); i >= 0; --i)
            if (!isNullRect(m_itemsRects[size_t(i)]))
                return m_itemsRects[size_t(i)];
    const pf::Size s = calcSlidePreviewSize();
    const double g = FilmstripGapBetweenItems, b = FilmstripBorderSize;
    if (isVerticalOrientation())
        return pg::Rect{b, g / 2, s.w, s.h};
    return pg::Rect{g / 2, b, s.w, s.h};
}

// Steps by the given rect's own size rather than the current item size, so it also works from a
// view's present frame.
pg::Rect FilmstripScrollView::calcPrevSlideRect(const pg::Rect& r) const
{
    const double g = FilmstripGapBetweenItems;
    if (isVerticalOrientation())
        return pg::Rect{r.x, r.y - (r.h + g), r.w, r.h};
    return pg::Rect{r.x - (r.w + g), r.y, r.w, r.h};
}

pg::Rect FilmstripScrollView::calcNextSlideRect(const pg::Rect& r) const
{
    const double g = FilmstripGapBetweenItems;
    if (isVerticalOrientation())
        return pg::Rect{r.x, r.y + (r.h + g), r.w, r.h};
    return pg::Rect{r.x + (r.w + g), r.y, r.w, r.h};
}

// The content ends at the last rect that is not null, so dragged items at the end do not lengthen
// it. Five items of 127 end at 635, or at 508 when the last has given up its slot. Without any
// such rect the size is zero.
void FilmstripScrollView::updateContentSize()
{
    pf::Size size{0, 0};
    for (auto it = m_itemsRects.rbegin(); it != m_itemsRects.rend(); ++it)
        if (!isNullRect(*it))
        {
            size = pf::Size{it->x + it->w, it->y + it->h};
            break;
        }
    // Set only when it changes: a new content size lays the strip out
    // again, which would close the gap a drag keeps open.
    const pf::Size now = contentSize();
    if (now.w != size.w || now.h != size.h)
    {
        setContentSize(size);
        // A shorter content keeps the strip's end at its edge: the offset
        // moves back within the new range.
        const pg::Point c = contentOffset();
        const pg::Point clamped = offsetWithinContent(c);
        // Each axis is corrected just when its offset is above zero, so a strip pulled back beyond
        // its start is left where it is.
        if ((clamped.x != c.x && c.x > 0) || (clamped.y != c.y && c.y > 0))
            setContentOffset(pg::Point{c.x > 0 ? clamped.x : c.x, c.y > 0 ? clamped.y : c.y}, false);
    }
    if (m_itemContainerView)
        m_itemContainerView->setFrame(pg::Rect{0, 0, size.w, size.h});
}

// -- Updates --------------------------------------------------------------------------------

void FilmstripScrollView::updateFilmstrip(bool needsLayout)
{
    // While a deleted slide's view is still on the strip, the old rects and view indexes belong
    // together, so both stay until the layout pass. removeItemFromFilmstrip calls this again once
    // that view is off.
    if (!getDeletingItem())
    {
        pf::Ref<FilmstripProtocol> d = filmstripDelegate();
        recalculateItemsRects(d ? std::max(0, d->slidesCount()) : 0);
        updateContentSize();
    }
    if (needsLayout)
        setNeedsLayout();
}

// Both steps are needed for a fresh picture: the flag makes the view ask again at its next
// updateItem, and dropping the cached data keeps that request from being served the old one.
void FilmstripScrollView::setItemHasChanged(int index)
{
    for (FilmstripItemView* v : itemViews())
        if (v->itemIndex() == index)
            v->setItemHasChanged(true);
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    if (d && m_itemDataCache && index >= 0)
        m_itemDataCache->removeItemDataByID(d->getSlideIdByIndex(index));
}

// Returns a copy of the list, so callers may recycle views while looping although that changes the
// container's subviews. The pointers stay valid then because the view cache holds a reference.
std::vector<FilmstripItemView*> FilmstripScrollView::itemViews() const
{
    std::vector<FilmstripItemView*> out;
    if (!m_itemContainerView)
        return out;
    for (const pf::Ref<pf::View>& v : m_itemContainerView->subviews())
        if (auto* item = dynamic_cast<FilmstripItemView*>(v.get()))
            out.push_back(item);
    return out;
}

FilmstripItemView* FilmstripScrollView::itemByIndex(int index) const
{
    for (FilmstripItemView* v : itemViews())
        if (v->itemIndex() == index)
            return v;
    return nullptr;
}

// The deletion itself leaves no mark on the strip. The sign is a view whose slide id the delegate
// no longer finds, which works because ids, unlike indexes, do not change when slides move.
FilmstripItemView* FilmstripScrollView::getDeletingItem() const
{
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    if (!d)
        return nullptr;
    for (FilmstripItemView* v : itemViews())
        if (d->getSlideIndexById(v->getItemID()) < 0)
            return v;
    return nullptr;
}

pf::Ref<FilmstripItemView> FilmstripScrollView::createFilmstripItemViewWithFrame(
    const pg::Rect& frame, int index, const pf::Weak<FilmstripProtocol>& delegate)
{
    pf::Ref<FilmstripItemView> v = pf::make<FilmstripItemView>();
    v->initWithFrame(frame, index, delegate);
    return v;
}

// Takes a recycled view when there is one and builds a new one otherwise. Returns null when the
// index has no rect or doInit has not made the data cache yet. Adding the view to the container is
// left to the caller.
pf::Ref<FilmstripItemView> FilmstripScrollView::createItemView(int index)
{
    if (m_itemsRects.empty() || index < 0 || size_t(index) >= m_itemsRects.size() || !m_itemDataCache)
        return nullptr;
    pf::Ref<FilmstripItemView> v;
    // A view that comes onto the strip appears at its place, also inside a
    // layout pass that animates the others.
    const bool animations = pf::View::areAnimationsEnabled();
    pf::View::setAnimationsEnabled(false);
    if (!m_itemViewCache.empty())
    {
        v = m_itemViewCache.back();
        m_itemViewCache.pop_back();
        v->setFrame(m_itemsRects[size_t(index)]);
        v->setItemIndex(index);
        // A recycled view last showed another slide, so it must be marked as changed for
        // updateItem to fetch its thumbnail.
        v->setItemHasChanged(true);
        v->setNeedsLayout();
    }
    else
    {
        v = createFilmstripItemViewWithFrame(m_itemsRects[size_t(index)], index, m_filmstripDelegate);
        v->setItemTouchDelegate(shared_from_this());
        v->setFilmstripScrollView(std::static_pointer_cast<FilmstripScrollView>(shared_from_this()));
    }
    v->setAlpha(1.0);
    pf::View::setAnimationsEnabled(animations);
    v->updateItem(*m_itemDataCache);
    return v;
}

void FilmstripScrollView::recycle(FilmstripItemView& item, const pg::Rect& r)
{
    pf::Ref<FilmstripItemView> keep = std::static_pointer_cast<FilmstripItemView>(item.shared_from_this());
    // Off the strip at once, whatever animation the pass runs.
    const bool animations = pf::View::areAnimationsEnabled();
    pf::View::setAnimationsEnabled(false);
    item.layer().removeAllAnimations();
    item.setFrame(r);
    pf::View::setAnimationsEnabled(animations);
    // A view must be in the cache once at most; a second entry would let createItemView hand the
    // same view out for two slides. It is stored before it leaves the container, so it stays owned
    // throughout.
    if (std::find(m_itemViewCache.begin(), m_itemViewCache.end(), keep) == m_itemViewCache.end())
        m_itemViewCache.push_back(keep);
    item.removeFromSuperview();
}

void FilmstripScrollView::addMissingItems(const std::vector<pg::Rect>& rects, const std::set<int>& shown,
                                          const pg::Rect& visible)
{
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const int index = int(i);
        // The drag test is not covered by the null rect test: the drag's first item keeps a real
        // rect as the open gap, and no view may fill it.
        if (shown.count(index) || isNullRect(rects[i]) || !rectsIntersect(rects[i], visible) || inDrag(index))
            continue;
        if (pf::Ref<FilmstripItemView> v = createItemView(index))
            m_itemContainerView->addSubview(v);
    }
}

// Works in a fixed order: take out a deleted slide's view, move or recycle the views present, then
// fill the visible slots left empty. Filling comes last so that it can reuse views recycled in the
// same pass.
void FilmstripScrollView::layoutSubviews()
{
    pf::ScrollView::layoutSubviews();
    if (!filmstripDelegate() || !m_itemContainerView || !m_itemDataCache)
        return;
    const pg::Rect visible = bounds();
    FilmstripItemView* deleting = getDeletingItem();
    m_isLayoutingWithAnimation = deleting != nullptr;
    // The animation block is opened before the removal, so that the frame changes that follow,
    // here and in the loop below, slide the neighbours into the gap. It is committed at the end of
    // the pass under the same condition.
    if (deleting)
    {
        pf::View::beginAnimations("", nullptr);
        pf::View::setAnimationDuration(FilmstripUpdateAnimationDuration);
        pf::View::setAnimationCurve(pf::View::AnimationCurve::EaseInOut);
        // The id has to be read now, since the removal puts the item back to its default state.
        m_itemDataCache->removeItemDataByID(deleting->getItemID());
        removeItemFromFilmstrip(*deleting);
    }
    std::set<int> shown;
    for (FilmstripItemView* v : itemViews())
    {
        const int i = v->itemIndex();
        // Visibility is judged by the frame the view had before it was moved. A view that was in
        // sight therefore stays for its animation even if it ends outside, and one that was out of
        // sight is recycled and, if its new slot is visible, added there afresh.
        const pg::Rect found = v->frame();
        if (i >= 0 && size_t(i) < m_itemsRects.size() && !sameRect(found, m_itemsRects[size_t(i)]))
            v->setFrame(m_itemsRects[size_t(i)]);
        if (i < 0 || size_t(i) >= m_itemsRects.size() || inDrag(i) || !rectsIntersect(found, visible))
        {
            recycle(*v, pg::Rect{});
            v->setDefaultState();
            continue;
        }
        shown.insert(i);
        v->updateItem(*m_itemDataCache);
    }
    addMissingItems(m_itemsRects, shown, visible);
    if (deleting)
        pf::View::commitAnimations();
    m_isLayoutingWithAnimation = false;
}

// The view goes first, so that getDeletingItem no longer finds it and updateFilmstrip recalculates
// the rects. Later views then move down one index: with 2 removed, 3 becomes 2 and 4 becomes 3.
void FilmstripScrollView::removeItemFromFilmstrip(FilmstripItemView& item)
{
    pf::Ref<FilmstripItemView> keep = std::static_pointer_cast<FilmstripItemView>(item.shared_from_this());
    const int removed = item.itemIndex();
    recycle(item, pg::Rect{});
    for (FilmstripItemView* v : itemViews())
        if (v->itemIndex() > removed)
        {
            v->setItemIndex(v->itemIndex() - 1);
            v->setItemHasChanged(true);
        }
    const pg::Point before = contentOffset();
    updateFilmstrip(false);
    const pg::Point after = contentOffset();
    // The shorter content may have pulled the offset back. If it went from 508 to 381 with items
    // 127 high, a view at 635 goes to 508 and keeps its distance from the offset. The layout loop
    // then moves the views before the removed item to their own rects.
    if (before.x != after.x || before.y != after.y)
        for (FilmstripItemView* v : itemViews())
            v->setFrame(calcPrevSlideRect(v->frame()));
    item.setDefaultState();
}

// Item sizes and borders depend on the orientation, so every view is taken off and laid out anew.
// Doing this before updateFilmstrip also leaves no deleted slide's view that would hold back the
// new rects.
void FilmstripScrollView::deviceOrientationChanged()
{
    if (!filmstripDelegate())
        return;
    for (FilmstripItemView* v : itemViews())
    {
        recycle(*v, pg::Rect{});
        v->setDefaultState();
    }
    updateFilmstrip(true);
    const bool vertical = isVerticalOrientation();
    setAlwaysBounceVertical(vertical);
    setAlwaysBounceHorizontal(!vertical);
}

// Scrolls no further than needed to show the whole item. In a vertical strip with a frame 600 high
// at offset 0, item 6 spans 762 to 889 and the offset becomes 762 - 600 + 127 = 289. An item
// before the visible part is brought to the start edge instead.
void FilmstripScrollView::scrollToItem(int index, bool animated)
{
    if (index < 0 || size_t(index) >= m_itemsRects.size())
        return;
    const bool vertical = isVerticalOrientation();
    const pg::Rect F = pf::View::frame();
    const pg::Rect B = bounds();
    if ((vertical ? F.h : F.w) <= 0)
        return;
    const pg::Rect r = m_itemsRects[size_t(index)];
    const double g = FilmstripGapBetweenItems;
    double ox = std::max(0.0, r.x - g / 2), oy = std::max(0.0, r.y - g / 2);
    const pg::Point c = contentOffset();
    // Refers to the offset along the strip, so changing o below changes oy or ox.
    double& o = vertical ? oy : ox;
    const double cAlong = vertical ? c.y : c.x;
    const double extent = vertical ? r.h : r.w;
    const double frameExtent = vertical ? F.h : F.w;
    if (cAlong <= o && o + extent <= cAlong + frameExtent)
        return;
    if (cAlong + frameExtent < o + extent)
        o = o - frameExtent + extent + g / 2;
    const pf::Size content = contentSize();
    // Limits both axes to the content. Across the strip this also removes the item's border
    // offset: ox = 1 with content 180 wide in bounds of 182 goes back to 0.
    if (content.w < B.w + ox)
        ox = std::max(0.0, content.w - B.w);
    if (content.h < oy + B.h)
        oy = std::max(0.0, content.h - B.h);
    setContentOffset(pg::Point{ox, oy}, animated);
}

// -- Taps -----------------------------------------------------------------------------------

void FilmstripScrollView::filmstripItemSelectedWithTouch(FilmstripItemView& item, pf::Touch*)
{
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    // In this state a tap never changes the selected slide: the return is taken even when the item
    // is already part of the drag.
    if (m_itemsBeingDragged && m_dragView && !m_isViewItemOutgoingBegan)
    {
        // A tap during a drag gathers the item into it.
        if (!m_itemsBeingDragged->containsItem(item.itemIndex()) &&
            m_itemsBeingDragged->canSelectItem(item.itemIndex()))
            m_dragView->selectItem(item, item.snapshotForDragging(), item.convertRectToView(item.bounds(), nullptr));
        return;
    }
    // A read-only strip still lets a tap select a slide while another interaction owns the screen.
    if (!d || (d->isUserInteractionInProgress() && !m_readOnlyMode))
        return;
    d->selectSlide(item.itemIndex());
}
