#include "apps/presentation/gui/filmstrip/FilmstripItemDataView.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataCache.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

FilmstripItemDataView::FilmstripItemDataView()
{
    setUserInteractionEnabled(false);
}

void FilmstripItemDataView::updateItemAndItemID(FilmstripItemDataCache& cache, int itemID)
{
    m_itemID = itemID;
    if (pf::ImageRef image = cache.getItemDataByID(itemID))
    {
        m_image = image;
        setNeedsDisplay();
    }
}

void FilmstripItemDataView::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c || !m_image || !m_image->bitmap())
        return;
    const pg::Rect b = bounds();
    c->save();
    c->beginPath();
    GuiUtilities::CGContextAddRoundedRect(*c, b, 8, 8);
    c->clip();
    // The bitmap is drawn the way up a y-up context shows it: turned over
    // the view's height.
    c->translateCTM(0, b.h + 1);
    c->scaleCTM(1, -1);
    if (m_maskImage && m_maskImage->bitmap())
    {
        const pg::ImageRef& mask = m_maskImage->bitmap();
        c->clipToMask(pg::Rect{0, 0, double(mask->width()), double(mask->height())}, mask.get());
    }
    if (m_dimmed)
        c->setAlpha(0.4);
    c->drawImage(pg::Rect{b.x, b.y, b.w + 2, b.h + 2}, m_image->bitmap().get());
    c->restore();
    (void)r;
}
