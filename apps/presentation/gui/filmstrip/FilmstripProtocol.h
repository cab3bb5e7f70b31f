#pragma once
// How the filmstrip and its items talk to the presentation screen and to
// each other: the screen answers the strip's questions about slides by
// index and by id (ids stay the same when slides move), the strip hears its
// items' taps, holds and delete requests.
#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfImage.h"

#include <vector>

namespace pf {
class Touch;
}
class DragAndDropSystem;
class FilmstripItemView;

// Layout of the strip (points, seconds).
extern const float FilmstripGapBetweenItems;
extern const float FilmstripVerticalSize;
extern const float FilmstripHorizontalSize;
extern const float FilmstripBorderSize;
extern const float FilmstripVerLeftItemBorder;
extern const float FilmstripVerRightItemBorder;
extern const float FilmstripVerTopItemBorder;
extern const float FilmstripVerBottomItemBorder;
extern const float FilmstripHorLeftItemBorder;
extern const float FilmstripHorRightItemBorder;
extern const float FilmstripHorTopItemBorder;
extern const float FilmstripHorBottomItemBorder;
extern const float FilmstripDragAnimationDuration;
extern const float FilmstripUpdateAnimationDuration;
extern const float FilmstripHorToolbarSize;
extern const float FilmstripVerToolbarSize;
extern const float autoscrollActivationZone;
extern const float autoscrollPeriod;
extern const float autoscrollVelocity;

// The screen's side (the presentation screen implements it).
class FilmstripProtocol
{
public:
    virtual ~FilmstripProtocol() = default;
    // Another interaction owns the screen: no hold starts, taps are ignored
    // (unless the strip is read-only).
    virtual bool isUserInteractionInProgress() const = 0;
    // After a drag has fully ended.
    virtual void updateUIState() = 0;
    virtual void deleteSlide(int slideId) = 0;
    // Moves the slides, in the order given, before the slide newSlideId
    // (-1: to the end).
    virtual void reorderSlides(const std::vector<int>& slideIds, int newSlideId) = 0;
    // The slide's picture at size (points); null when it cannot be made now.
    virtual pf::ImageRef createPreviewForSlideIdWithSize(int slideId, pf::Size size) = 0;
    // Negative when no slide has the id.
    virtual int getSlideIndexById(int slideId) const = 0;
    virtual int getSlideIdByIndex(int index) const = 0;
    virtual void selectSlideById(int slideId) = 0;
    virtual void selectSlide(int index) = 0;
    virtual DragAndDropSystem* dragAndDropManager() const = 0;
    // The interface orientation, 1 to 4 (3 and 4 landscape).
    virtual int currentOrientation() const = 0;
    virtual pf::Size nativeSlideSize() const = 0;
    virtual int slidesCount() const = 0;
    virtual int selectedSlideIndex() const = 0;
    virtual bool isItemSelected(int index) const = 0;
    // A slide the show passes over; its item is marked.
    virtual bool isSlideHidden(int /*index*/) const { return false; }
};

// What an item tells the strip of taps and delete requests.
class FilmstripItemProtocol
{
public:
    virtual ~FilmstripItemProtocol() = default;
    virtual void filmstripItemDeleteItem(FilmstripItemView& item, int index) = 0;
    virtual void filmstripItemSelectedWithTouch(FilmstripItemView& item, pf::Touch* touch) = 0;
};

// What an item tells the strip of a touch holding it.
class DraggableFilmstripItemProtocol
{
public:
    virtual ~DraggableFilmstripItemProtocol() = default;
    virtual bool draggableFilmstripItemShouldStartHoldingWithTouch(FilmstripItemView& item, pf::Touch& touch) = 0;
    virtual void draggableFilmstripItemHoldedWithTouch(FilmstripItemView& item, pf::Touch& touch) = 0;
    virtual void draggableFilmstripItemCancelledHoldingWithTouch(FilmstripItemView& item, pf::Touch* touch) = 0;
};
