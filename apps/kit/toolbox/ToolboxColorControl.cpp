/*
 * Builds the icon of a segment by filling a mask with a colour and laying a shadow image over it,
 * off screen. The masks and shadows given at creation are kept, so each new colour starts from the
 * untouched artwork and not from the last tinted icon.
 */
#include "apps/kit/toolbox/ToolboxColorControl.h"

#include <algorithm>

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfWindow.h"

pf::Ref<ToolboxColorControl> ToolboxColorControl::create(const std::vector<pf::ImageRef>& masks,
                                                         const std::vector<pf::ImageRef>& shadows)
{
    pf::Ref<ToolboxColorControl> c = pf::make<ToolboxColorControl>();
    c->m_masks = masks;
    c->m_shadows = shadows;
    for (size_t i = 0; i < masks.size(); ++i)
        c->insertSegmentWithImage(masks[i], int(i));
    // Segments act as push buttons: none stays selected after a touch.
    c->setMomentary(true);
    return c;
}

void ToolboxColorControl::setColorForSegmentAtIndex(const std::optional<pf::Color>& colour, int index)
{
    // The segment count and both lists are checked separately, since the lists may differ in
    // length.
    if (index < 0 || index >= numberOfSegments() || size_t(index) >= m_masks.size() ||
        size_t(index) >= m_shadows.size())
        return;
    const pf::Color fill = colour ? *colour : pf::Color::white(0.894);
    const pf::ImageRef& mask = m_masks[size_t(index)];
    const pf::ImageRef& shadow = m_shadows[size_t(index)];
    const pf::Size ms = mask ? mask->size() : pf::Size{0, 0};
    const pf::Size ss = shadow ? shadow->size() : pf::Size{0, 0};
    // The canvas fits the larger of the two in each direction. A mask of 20 by 20 with a shadow of
    // 24 by 22 gives 24 by 22, with the mask at (2, 1) and the shadow at (0, 0).
    const pf::Size size{std::max(ms.w, ss.w), std::max(ms.h, ss.h)};
    if (!pf::ImageContext::begin(size, false, pf::Screen::main().scale()))
        return;
    pg::Context* c = pg::currentContext();
    if (c)
    {
        if (mask && mask->bitmap())
        {
            const pg::Rect r{(size.w - ms.w) / 2, (size.h - ms.h) / 2, ms.w, ms.h};
            c->save();
            // The mask upright in this context, whose y points down.
            c->translateCTM(r.x, r.y + r.h);
            c->scaleCTM(1, -1);
            c->clipToMask(pg::Rect{0, 0, r.w, r.h}, mask->bitmap().get());
            // The flip is undone in reverse order; the clip stays where it was set, so the fill
            // can use plain canvas coordinates.
            c->scaleCTM(1, -1);
            c->translateCTM(-r.x, -(r.y + r.h));
            c->setFillColor(fill.rgba());
            c->fillRect(pg::Rect{0, 0, size.w, size.h});
            // Lifts the clip, or the shadow would be cut to the shape of the mask.
            c->restore();
        }
        if (shadow)
            shadow->drawInRect(*c, pg::Rect{(size.w - ss.w) / 2, (size.h - ss.h) / 2, ss.w, ss.h});
    }
    // The image has to be taken before the context ends, and the end must be reached even when
    // nothing was drawn, to match the begin above.
    pf::ImageRef tinted = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    if (tinted)
        setImageForSegmentAtIndex(tinted, index);
}
