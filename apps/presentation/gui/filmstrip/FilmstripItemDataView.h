#pragma once
// The picture inside a filmstrip item: the thumbnail of the slide it
// shows, clipped to a rounded rectangle (and to a mask image when one is
// set).
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

class FilmstripItemDataCache;

class FilmstripItemDataView : public pf::View
{
public:
    FilmstripItemDataView();
    const char* className() const override { return "FilmstripItemDataView"; }

    int itemID() const { return m_itemID; }
    void setItemID(int id) { m_itemID = id; }
    const pf::ImageRef& image() const { return m_image; }
    const pf::ImageRef& maskImage() const { return m_maskImage; }
    void setMaskImage(const pf::ImageRef& mask) { m_maskImage = mask, setNeedsDisplay(); }
    // The thumbnail of a hidden slide is drawn faint.
    bool dimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed) { m_dimmed = dimmed, setNeedsDisplay(); }

    // Shows the slide id's thumbnail from the cache; without one the
    // previous picture stays.
    void updateItemAndItemID(FilmstripItemDataCache& cache, int itemID);
    void drawRect(const pg::Rect& r) override;

private:
    int m_itemID = -1;
    pf::ImageRef m_image;
    pf::ImageRef m_maskImage;
    bool m_dimmed = false;
};
