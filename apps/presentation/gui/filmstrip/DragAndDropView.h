#pragma once
// The drag view of a filmstrip drag: it stands at the finger, keeps one
// flying icon per dragged thumbnail (the first exactly under the finger,
// the others trailing behind it with growing delays), carries the drop
// sign (without pictures, so nothing shows), and when the drag ends sends
// the icons to where their slides now stand or back where they came from.
#include "apps/kit/dragdrop/DragAndDropProtocols.h"
#include "platform/controls/PfImageView.h"
#include "platform/ui/PfView.h"

#include <vector>

class DragAndDropViewItem;
class FilmstripDragAndDropViewItemObserver;
class FilmstripItemsSelection;
class FilmstripSelectableItem;

// Where the dragged items belong (the filmstrip's scroll view).
class DragAndDropViewDelegate
{
public:
    virtual ~DragAndDropViewDelegate() = default;
    // The rectangle of the item of that slide where the slide stands now.
    virtual pg::Rect getItemRectByID(int slideId) = 0;
    // The rectangle of the item at that index (or of the nearest earlier
    // one with a rectangle).
    virtual pg::Rect getItemRectByIndexOrByFirstIndex(int index) = 0;
    // The view in whose coordinates those rectangles are given.
    virtual pf::View* getParentViewOfItems() = 0;
};

class DragAndDropView : public pf::View, public DragView
{
public:
    static constexpr double kDelayStep = 0.05;
    static constexpr double kMaxDelay = 0.3;

    // The zero frame; the selection retained, the observer and the delegate
    // not.
    static pf::Ref<DragAndDropView> create(const pf::Ref<FilmstripItemsSelection>& selection,
                                           const pf::Weak<FilmstripDragAndDropViewItemObserver>& observer,
                                           const pf::Weak<DragAndDropViewDelegate>& delegate);
    ~DragAndDropView() override;
    const char* className() const override { return "DragAndDropView"; }

    // DragView.
    void startDraggingOnView(pf::View& view) override;
    void setPositionInWindow(pg::Point point) override;
    void setDropEnabled(bool enabled) override;
    void finishDragging(bool dropped) override;

    // A dragged thumbnail joins: frame in window coordinates.
    void selectItem(FilmstripSelectableItem& item, const pf::ImageRef& image, const pg::Rect& frame);
    void addDragIconFromImage(const pf::ImageRef& image, const pg::Rect& frame, size_t tag, bool animate);
    // Sends one icon to point (parent view coordinates) or removes it at
    // once, and drops it from the icons.
    void removeDragIconWithTag(size_t tag, pg::Point point, bool animate);
    double delayForMoveAnimation();
    void rebuildViewItemsDelays();

    pf::View* parentView() const { return m_parentView.lock().get(); }
    const std::vector<pf::Ref<DragAndDropViewItem>>& dragIcons() const { return m_dragIcons; }
    pf::ImageView* signView() const { return m_signView.get(); }
    FilmstripItemsSelection* itemsArray() const { return m_itemsArray.get(); }
    double currentDelay() const { return m_currentDelay; }

private:
    pf::Ref<pf::ImageView> m_signView;
    pf::Ref<FilmstripItemsSelection> m_itemsArray;
    std::vector<pf::Ref<DragAndDropViewItem>> m_dragIcons;
    pf::Weak<pf::View> m_parentView;
    pf::ImageRef m_dropAllowedIcon;
    pf::ImageRef m_dropDisallowedIcon;
    double m_currentDelay = 0;
    pf::Weak<FilmstripDragAndDropViewItemObserver> m_viewItemObserver;
    pf::Weak<DragAndDropViewDelegate> m_dragAndDropViewDelegate;
};
