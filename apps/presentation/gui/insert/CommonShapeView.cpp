/*
 * Draws one shape from two images and passes taps on. createWithShapeInfo loads the images and
 * attaches the tap; the page then sets the colour and the grid. On a tap the view hands itself to
 * the grid, which reads the shape and colour back from it.
 */
#include "apps/presentation/gui/insert/CommonShapeView.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/insert/CommonShapesMainView.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfGestureRecognizer.h"

pf::Ref<CommonShapeView> CommonShapeView::createWithShapeInfo(const std::shared_ptr<const CommonShapePickerInfo>& info)
{
    pf::Ref<CommonShapeView> view = pf::make<CommonShapeView>();
    view->m_shapeInfo = info;
    if (info && gPrezmoViewerBundle)
    {
        view->m_shapeImage = UIImageExtensions::imageNamed(info->thumbFileName(), gPrezmoViewerBundle);
        view->m_shapeBorderImage = UIImageExtensions::imageNamed(info->thumbBorderFileName(), gPrezmoViewerBundle);
    }
    // Run after make, not from a constructor, because shared_from_this needs a view that a Ref
    // already owns. It also clears the colour and the grid, so both must be set afterwards.
    view->doInit();
    return view;
}

void CommonShapeView::doInit()
{
    m_mainView.reset();
    setBackgroundColor(pf::Color::white(1));
    m_shapeColor.reset();
    auto tap = pf::make<pf::TapGestureRecognizer>();
    tap->addTarget(pf::Action(shared_from_this(), [](pf::Object& target, pf::Object*) {
        static_cast<CommonShapeView&>(target).tapRecognized();
    }));
    addGestureRecognizer(tap);
}

void CommonShapeView::setShapeColor(const std::optional<pf::Color>& colour)
{
    m_shapeColor = colour;
    setNeedsDisplay();
}

// The strong reference ends with the return, so the pointer is good only while something else
// holds the grid.
CommonShapesMainView* CommonShapeView::mainView() const
{
    return m_mainView.lock().get();
}

void CommonShapeView::setMainView(const pf::Ref<CommonShapesMainView>& grid)
{
    m_mainView = grid;
}

void CommonShapeView::tapRecognized()
{
    if (pf::Ref<CommonShapesMainView> grid = m_mainView.lock())
        grid->shapeSelected(*this);
}

void CommonShapeView::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    // The image's own size at the drawn rectangle's origin; no image, no
    // rectangle: only the background shows.
    const pf::Size size = m_shapeImage ? m_shapeImage->size() : pf::Size{0, 0};
    const pg::Rect rect{r.x, r.y, size.w, size.h};
    if (m_shapeImage && m_shapeImage->bitmap())
    {
        // Flipped over the image's height, so that the images stand upright.
        c->save();
        // Maps y to h - y: with a height of 75, 0 goes to 75 and 75 to 0.
        c->translateCTM(0, rect.h);
        c->scaleCTM(1, -1);
        if (m_shapeInfo && m_shapeInfo->textShape)
        {
            c->drawImage(rect, m_shapeImage->bitmap().get());
        }
        else
        {
            c->clipToMask(rect, m_shapeImage->bitmap().get());
            c->setFillColor(m_shapeColor ? m_shapeColor->rgba() : pg::Rgba{0, 0, 0, 1});
            c->fillRect(rect);
        }
        // Ends the flip and the mask; otherwise the outline would be flipped back and cut to the
        // shape's picture.
        c->restore();
    }
    // The outline takes the picture's size, not its own, so without a picture it is skipped too.
    if (m_shapeBorderImage && m_shapeBorderImage->bitmap() && rect.w > 0)
    {
        // The outline is always black.
        c->save();
        c->translateCTM(0, rect.h);
        c->scaleCTM(1, -1);
        c->clipToMask(rect, m_shapeBorderImage->bitmap().get());
        c->setFillColor(pg::Rgba{0, 0, 0, 1});
        c->fillRect(rect);
        c->restore();
    }
}
