#pragma once
// One item of the filmstrip: the slide's thumbnail, its number, the
// highlight of the selected slide and its delete button; a tap selects the
// slide, a held touch that moves starts a drag, the delete button asks for
// a confirmation.
#include "apps/presentation/gui/filmstrip/FilmstripItemsSelection.h"
#include "platform/ui/PfView.h"

namespace pf {
class Button;
class Touch;
} // namespace pf

class DraggableFilmstripItemProtocol;
class FilmstripItemDataCache;
class FilmstripItemDataView;
class FilmstripItemProtocol;
class FilmstripProtocol;
class FilmstripScrollView;

extern const float FilmstripDeleteButtonOffset;
extern const int FilmstripSlideNum;
extern const float FilmstripVerSlideNumOffset;
extern const float FilmstripHorSlideNumOffset;
extern const float DefaultDragBoxAlpha;
extern const float DefaultDragSnapshotAlpha;

class FilmstripItemView : public pf::View, public FilmstripSelectableItem
{
public:
    FilmstripItemView() = default;
    ~FilmstripItemView() override;
    const char* className() const override { return "FilmstripItemView"; }
    // Without a delegate the item has no thumbnail view and no delete
    // button.
    virtual void initWithFrame(const pg::Rect& frame, int itemIndex, const pf::Weak<FilmstripProtocol>& delegate);

    // A delete confirmation is on the screen (ending touches then select
    // nothing).
    static bool isItemDeletingInProgress();
    static void setItemDeletingInProgress(bool inProgress);
    static pf::Color getSelectedItemColor();
    static pf::Color getNotSelectedItemColor();

    FilmstripScrollView* filmstripScrollView() const;
    void setFilmstripScrollView(const pf::Weak<FilmstripScrollView>& strip) { m_filmstripScrollView = strip; }
    pf::Ref<FilmstripProtocol> filmstripDelegate() const { return m_filmstripDelegate.lock(); }
    void setFilmstripDelegate(const pf::Weak<FilmstripProtocol>& d) { m_filmstripDelegate = d; }
    // The object told of taps, holds and deletes (the strip).
    void setItemTouchDelegate(const pf::Ref<pf::Object>& delegate);

    int itemIndex() const override { return m_itemIndex; }
    void setItemIndex(int index) { m_itemIndex = index; }
    bool itemHasChanged() const { return m_itemHasChanged; }
    void setItemHasChanged(bool changed) { m_itemHasChanged = changed; }
    bool itemHasSelected() const { return m_itemHasSelected; }
    // The item shows a slide the show passes over: its thumbnail dimmed,
    // its number boxed and struck through.
    bool itemIsHidden() const { return m_itemIsHidden; }
    bool canBeDeleted() const { return m_canBeDeleted; }
    virtual void setCanBeDeleted(bool canBeDeleted);
    // The slide id shown; -1 without a thumbnail view.
    int getItemID() const override;
    FilmstripItemDataView* itemDataView() const { return m_itemDataView.get(); }
    pf::Button* deleteButton() const { return m_deleteButton.get(); }
    pf::Touch* dragTouch() const { return m_dragTouch.lock().get(); }

    // Back to a plain item (the strip calls it when it recycles the item).
    virtual void setDefaultState();
    // The thumbnail fetched again when the slide or the change flag asks
    // for it, the highlight and delete button following the selection.
    void updateItem(FilmstripItemDataCache& cache);
    // The picture of a drag: the item over a light box with an orange edge.
    pf::ImageRef snapshotForDragging();

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;
    void cancelHold();
    void startDragging();
    void deleteButtonPressed();
    void destroyItem();

    // Where the slide number is drawn, in the item's coordinates, for a text
    // of size s.
    pg::Point slideNumPoint(pf::Size s) const;

protected:
    virtual pf::Ref<pf::Button> createDeleteButton();
    virtual void layoutDeleteButton();
    void layoutItemDataView();
    void drawSelection(pg::Context& context, const pg::Rect& rect);
    void drawSlideNum(pg::Context& context);
    bool vertical() const;

    pf::Weak<FilmstripScrollView> m_filmstripScrollView;
    pf::Weak<FilmstripProtocol> m_filmstripDelegate;
    pf::Weak<FilmstripItemProtocol> m_itemTouchDelegate;
    pf::Weak<DraggableFilmstripItemProtocol> m_draggableTouchDelegate;
    int m_itemIndex = 0;
    bool m_itemHasChanged = true;
    bool m_itemHasSelected = false;
    bool m_itemIsHidden = false;
    bool m_canBeDeleted = false;
    pf::Ref<FilmstripItemDataView> m_itemDataView;
    pf::Weak<pf::Touch> m_dragTouch;
    pf::Ref<pf::Button> m_deleteButton;
    double m_touchBeginTimestamp = 0;
};
