/*
 * Unpacks an integer colour into float components and sets it as the fill or stroke colour; a null
 * context is ignored.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/TColorContext.h"

#include "platform/graphics/PgContext.h"

namespace {

// Each component divided in double precision, then narrowed to float.
pg::Rgba modelColour(unsigned int color, float alpha)
{
    // 0x00FF8000 gives red 0, green 128 / 255 = 0.502 and blue 1; the top byte is dropped.
    const float r = static_cast<float>((color & 0xFFu) / 255.0);
    const float g = static_cast<float>(((color >> 8) & 0xFFu) / 255.0);
    const float b = static_cast<float>(((color >> 16) & 0xFFu) / 255.0);
    return pg::Rgba{r, g, b, alpha};
}

} // namespace

void CGContextSetTColorFillColor(pg::Context* context, unsigned int color, float alpha)
{
    if (context)
        context->setFillColor(modelColour(color, alpha));
}

void CGContextSetTColorStrokeColor(pg::Context* context, unsigned int color, float alpha)
{
    if (context)
        context->setStrokeColor(modelColour(color, alpha));
}
