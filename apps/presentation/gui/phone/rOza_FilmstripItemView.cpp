/*
 * Gives a filmstrip item a delete button whose picture suits the strip's direction, and keeps the
 * thumbnail's mask in step with it. Changes of the deletable state, the default state and the
 * button's layout each end in updateImageMask(), which has createImageMask() draw the mask or else
 * clears it. The mask is placed from the button's frame, so the button has to be laid out first.
 */
#include "apps/presentation/gui/phone/rOza_FilmstripItemView.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataView.h"
#include "apps/presentation/gui/filmstrip/FilmstripProtocol.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

#include <cmath>

namespace {

pf::ImageRef phoneFilmstripPicture(const char* name)
{
    // Null without the viewer's bundle, so callers test the picture before using it.
    return gPrezmoViewerBundle ? UIImageExtensions::imageNamed(name, gPrezmoViewerBundle) : nullptr;
}

} // namespace

void rOza_FilmstripItemView::initWithFrame(const pg::Rect& frame, int itemIndex,
                                           const pf::Weak<FilmstripProtocol>& delegate)
{
    // Cleared ahead of the base class, so that a mask made during its setup would not be thrown
    // away.
    m_imageMask.reset();
    FilmstripItemView::initWithFrame(frame, itemIndex, delegate);
}

void rOza_FilmstripItemView::setCanBeDeleted(bool canBeDeleted)
{
    // The base class goes first because updateImageMask() asks canBeDeleted() and has to see the
    // new value.
    FilmstripItemView::setCanBeDeleted(canBeDeleted);
    updateImageMask();
}

void rOza_FilmstripItemView::setDefaultState()
{
    FilmstripItemView::setDefaultState();
    updateImageMask();
}

pf::Ref<pf::Button> rOza_FilmstripItemView::createDeleteButton()
{
    FilmstripScrollView* strip = filmstripScrollView();
    const bool column = strip && strip->isVerticalOrientation();
    const pf::ImageRef image = phoneFilmstripPicture(column ? "DeleteX_iph_Landscape.png" : "DeleteX_iph_Portrait.png");
    pf::Ref<pf::Button> button = pf::Button::buttonWithType(pf::Button::Type::Custom);
    // A missing picture still yields a button, of size 0 by 0.
    const pf::Size size = image ? image->size() : pf::Size{0, 0};
    button->setFrame(pg::Rect{0, 0, size.w, size.h});
    if (image)
        button->setBackgroundImage(image, pf::ControlStateNormal);
    // The button exists even when the item cannot be deleted; it is merely transparent.
    button->setAlpha(canBeDeleted() ? 1.0 : 0);
    // shared_from_this() needs an item already held by a shared reference, so this cannot run from
    // a constructor.
    button->addTarget(shared_from_this(), "deleteButtonPressed:",
                      [](pf::Object& target, pf::Control&, pf::Event*) {
                          static_cast<FilmstripItemView&>(target).deleteButtonPressed();
                      },
                      pf::ControlEventTouchUpInside);
    button->setAutoresizingMask(pf::FlexibleLeftMargin);
    return button;
}

void rOza_FilmstripItemView::layoutDeleteButton()
{
    // Made again: the strip's direction picks the picture.
    if (m_deleteButton)
        m_deleteButton->removeFromSuperview();
    m_deleteButton = createDeleteButton();
    if (!m_deleteButton)
        return;
    addSubview(m_deleteButton);
    const pg::Rect f = m_deleteButton->frame();
    const pg::Rect b = bounds();
    // In a vertical strip the button's centre sits exactly on the left border, half its width to
    // either side; otherwise it is set in from the right edge and touches the bottom.
    if (vertical())
        m_deleteButton->setFrame(
            pg::Rect{FilmstripVerLeftItemBorder - f.w / 2, b.h - f.h - 2 * FilmstripDeleteButtonOffset, f.w, f.h});
    else
        m_deleteButton->setFrame(pg::Rect{b.w - f.w - FilmstripDeleteButtonOffset - FilmstripVerRightItemBorder,
                                          b.h - f.h, f.w, f.h});
    updateImageMask();
}

void rOza_FilmstripItemView::updateImageMask()
{
    FilmstripItemDataView* thumbnail = itemDataView();
    if (canBeDeleted())
    {
        createImageMask();
        if (thumbnail)
            thumbnail->setMaskImage(m_imageMask);
    }
    else
    {
        m_imageMask.reset();
        if (thumbnail)
            thumbnail->setMaskImage(nullptr);
    }
    if (thumbnail)
        thumbnail->setNeedsDisplay();
}

void rOza_FilmstripItemView::createImageMask()
{
    FilmstripItemDataView* thumbnail = itemDataView();
    if (!thumbnail)
        return;
    const pg::Rect b = thumbnail->bounds();
    // Written as a negated test so that a NaN size is refused along with zero and negative ones.
    if (!(b.w > 0) || !(b.h > 0))
        return;
    // Rounded up with one pixel to spare, so the mask covers the thumbnail's edge: 60.2 gives 62.
    const int w = int(std::ceil(b.w)) + 1, h = int(std::ceil(b.h)) + 1;
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    if (!c)
        return;
    c->setFillColor(pg::Rgba{1, 1, 1, 1});
    c->fillRect(pg::Rect{0, 0, double(w), double(h)});
    // The context's origin is its bottom left.
    const bool column = vertical();
    const pf::ImageRef picture = phoneFilmstripPicture(column ? "DeleteX_Mask_Landscape.png" : "DeleteX_Mask_Portrait.png");
    if (picture && picture->bitmap() && m_deleteButton)
    {
        // Centred on the button, whose frame is the item's: the thumbnail
        // lies inset in the item.
        const pf::Size s = picture->size();
        const pg::Rect f = m_deleteButton->frame(), t = thumbnail->frame();
        // Subtracting the thumbnail's origin moves the centre into its coordinates: a button at x
        // 70, 20 wide, over a thumbnail at x 10 gives 70. The vertical value still counts
        // downwards.
        const double cx = f.x + f.w / 2 - t.x, cyDown = f.y + f.h / 2 - t.y;
        // The flip to a bottom-left origin: with h 61, cyDown 50 and a picture 20 high, the
        // picture's lower edge is at 1.
        c->drawImage(pg::Rect{cx - s.w / 2, double(h) - cyDown - s.h / 2, s.w, s.h}, picture->bitmap().get());
    }
    m_imageMask = pf::Image::withBitmap(c->snapshot());
}
