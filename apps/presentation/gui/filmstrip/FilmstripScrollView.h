#pragma once
// The scrolling strip of slide thumbnails: one rectangle per slide, item
// views only for the items in sight (the others recycled), the selected
// slide marked, a tap selecting a slide. Its drag reorder with autoscroll
// and the deletion of the selected slide are in FilmstripDragReorder.cpp.
#include "apps/kit/dragdrop/DragAndDropProtocols.h"
#include "apps/presentation/gui/filmstrip/DragAndDropView.h"
#include "apps/presentation/gui/filmstrip/FilmstripDragAndDropViewItem.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemsSelection.h"
#include "apps/presentation/gui/filmstrip/FilmstripProtocol.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfScrollView.h"

#include <set>
#include <vector>

namespace pf {
class Timer;
}
class DragAndDropSystem;
class DragObject;
class FilmstripItemDataCache;
class FilmstripItemView;

class FilmstripScrollView : public pf::ScrollView,
                            public pf::ScrollViewDelegate,
                            public FilmstripItemProtocol,
                            public DraggableFilmstripItemProtocol,
                            public FilmstripItemsSelectionObserver,
                            public DropTarget,
                            public DragObjectDelegate,
                            public DragAndDropViewDelegate,
                            public FilmstripDragAndDropViewItemObserver,
                            public pf::AlertViewDelegate
{
public:
    FilmstripScrollView() = default;
    ~FilmstripScrollView() override;
    const char* className() const override { return "FilmstripScrollView"; }
    void initWithFrame(const pg::Rect& frame);
    // Once the delegate is set.
    virtual void doInit();

    pf::Ref<FilmstripProtocol> filmstripDelegate() const { return m_filmstripDelegate.lock(); }
    void setFilmstripDelegate(const pf::Weak<FilmstripProtocol>& d) { m_filmstripDelegate = d; }
    pf::View* itemContainerView() const { return m_itemContainerView.get(); }
    FilmstripItemDataCache* itemDataCache() const { return m_itemDataCache.get(); }
    const std::vector<pg::Rect>& itemsRects() const { return m_itemsRects; }
    bool readOnlyMode() const { return m_readOnlyMode; }
    void setReadOnlyMode(bool readOnly);
    float backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(float alpha);
    size_t cachedViewCount() const { return m_itemViewCache.size(); }

    // New rectangles and content size for the slides (unless a deleted
    // slide's item is still on the strip); laid out again when asked.
    void updateFilmstrip(bool needsLayout);
    void reloadDocument() { updateFilmstrip(false); }
    void setItemHasChanged(int index);
    void scrollToItem(int index, bool animated);
    void deviceOrientationChanged();
    void cancelDragging() {}

    bool isVerticalOrientation() const;
    float filmstripScrollSize() const;
    pf::Size calcSlidePreviewSize() const;
    pf::Size calcPreviewDataSize() const;
    pg::Rect getItemRectForPosition(int position) const;
    pg::Rect calcPrevSlideRect(const pg::Rect& r) const;
    pg::Rect calcNextSlideRect(const pg::Rect& r) const;
    // The index before which a drop at the touch puts the dragged slides;
    // -1 after the last item.
    int targetItemIndexForTouch(pf::Touch& touch);
    int targetItemIndexForPoint(pg::Point p) const;

    // The item views on the strip, in the container's order.
    std::vector<FilmstripItemView*> itemViews() const;
    FilmstripItemView* itemByIndex(int index) const;
    // The item of a slide that no longer exists.
    FilmstripItemView* getDeletingItem() const;
    pf::Ref<FilmstripItemView> createItemView(int index);

    void layoutSubviews() override;

    // Items.
    void filmstripItemDeleteItem(FilmstripItemView& item, int index) override;
    void filmstripItemSelectedWithTouch(FilmstripItemView& item, pf::Touch* touch) override;
    bool draggableFilmstripItemShouldStartHoldingWithTouch(FilmstripItemView& item, pf::Touch& touch) override;
    void draggableFilmstripItemHoldedWithTouch(FilmstripItemView& item, pf::Touch& touch) override;
    void draggableFilmstripItemCancelledHoldingWithTouch(FilmstripItemView& item, pf::Touch* touch) override;
    void filmstripItemSelected(FilmstripSelectableItem& item) override;
    void filmstripItemDeselected(FilmstripSelectableItem&) override {}

    // Drop target.
    bool canDropObject(DragObject& object) override;
    void dragObjectMoved(DragObject& object) override;
    void dragObjectLeaved(DragObject& object) override;
    void dragObjectDropped(DragObject& object) override;
    void dragObjectCanceled(DragObject& object) override;
    // Drag delegate.
    bool responds(const char* selector) const override;
    void dragObjectFinishedObjectDidDrop(DragObject& object, bool dropped) override;
    void dragObjectFinished();
    // Whether moving the slides ids before newSlideId (-1: to the end)
    // changes their order.
    static bool reorderMovesSlides(const FilmstripProtocol& d, const std::vector<int>& ids, int newSlideId);
    // The drag view's questions and its first icon's flights.
    pg::Rect getItemRectByID(int slideId) override;
    pg::Rect getItemRectByIndexOrByFirstIndex(int index) override;
    pf::View* getParentViewOfItems() override { return this; }
    void outgoingBegan() override { m_isViewItemOutgoingBegan = true; }
    void outgoingEnded() override;

    // Autoscroll.
    bool canStartAutoscrollOnBegin(pg::Point p) const;
    bool canStartAutoscrollOnEnd(pg::Point p) const;
    void startAutoscrollTimer();
    void stopAutoscrollTimer();
    void autoscrollTimerFired();
    int autoscrollState() const { return m_autoscrollState; }
    void relayoutPreviews(pf::Touch& touch);
    void relayoutPreviewsForPoint(pg::Point p);

    // Deletion.
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;
    void bangFinished();

    // What is going on (for the host's and the tests' questions).
    FilmstripItemView* itemInHold() const { return m_itemInHold; }
    FilmstripItemView* itemToDelete() const { return m_itemToDelete; }
    FilmstripItemsSelection* itemsBeingDragged() const { return m_itemsBeingDragged.get(); }
    DragAndDropView* dragView() const { return m_dragView.get(); }
    DragObject* dragHandle() const { return m_dragHandle.lock().get(); }
    bool isLayoutingWithAnimation() const { return m_isLayoutingWithAnimation; }

protected:
    virtual pf::Ref<FilmstripItemView> createFilmstripItemViewWithFrame(const pg::Rect& frame, int index,
                                                                       const pf::Weak<FilmstripProtocol>& delegate);

private:
    // A dragged item's slot (not the drag's first) is the null rectangle.
    static bool isNullRect(const pg::Rect& r) { return r.w <= 0 && r.h <= 0 && r.x == 0 && r.y == 0; }
    static bool rectsIntersect(const pg::Rect& a, const pg::Rect& b);
    // The offset within the content's range along both axes.
    pg::Point offsetWithinContent(pg::Point offset) const;
    void recalculateItemsRects(int count);
    void updateContentSize();
    void updateBackgroundColor();
    void removeItemFromFilmstrip(FilmstripItemView& item);
    // Into the view cache, off the container (frame first set to r).
    void recycle(FilmstripItemView& item, const pg::Rect& r);
    bool inDrag(int index) const;
    void addMissingItems(const std::vector<pg::Rect>& rects, const std::set<int>& shown, const pg::Rect& visible);

    pf::Weak<FilmstripProtocol> m_filmstripDelegate;
    pf::Ref<pf::View> m_itemContainerView;
    std::vector<pg::Rect> m_itemsRects;
    bool m_isLayoutingWithAnimation = false;
    std::vector<pf::Ref<FilmstripItemView>> m_itemViewCache;
    pf::Ref<FilmstripItemDataCache> m_itemDataCache;
    FilmstripItemView* m_itemToDelete = nullptr;
    pf::Ref<FilmstripItemView> m_itemToDeleteKeep;
    FilmstripItemView* m_itemInHold = nullptr;
    pf::Ref<FilmstripItemsSelection> m_itemsBeingDragged;
    pf::Ref<DragAndDropView> m_dragView;
    pf::Weak<DragObject> m_dragHandle;
    bool m_isViewItemOutgoingBegan = false;
    int m_autoscrollState = 0;
    pf::Ref<pf::Timer> m_autoscrollTimer;
    bool m_readOnlyMode = false;
    float m_backgroundAlpha = 1;
    pf::Weak<DragAndDropSystem> m_dropSystem;
    pf::Ref<pf::Timer> m_destroyTimer;
};
