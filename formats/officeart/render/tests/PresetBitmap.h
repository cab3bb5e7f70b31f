/*
 * draw() builds a whole rendering setup in local objects and leaves just the driver and the size
 * behind; inked() then reads its count back out of that driver's pixels. So draw() comes first,
 * and inked() is for use after it returned true. A further draw() replaces the bitmap, so one
 * object can serve several types in turn, the count belonging to the last one drawn.
 */
#pragma once
// Draws one preset shape type into an offscreen bitmap of the platform
// driver: the shape's geometry from the library (adjust values may be
// given), a solid fill and optionally a line.
#include <memory>
#include <vector>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshPathRenderer.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "platform/graphics/PgContext.h"

namespace rendertest {

struct PresetBitmap
{
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver;
    int width = 0, height = 0;

    // False when the library has no geometry for the type.
    bool draw(int type, int w, int h, bool line, const std::vector<std::pair<int, int32_t> >& adjust = {})
    {
        width = w;
        height = h;
        driver.reset(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(w, h)));
        if (!driver)
            return false;
        EshGeometryProperties geometry;
        if (!EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(type), geometry))
            return false;
        // The first number counts from the first adjust value: {1, 5400} sets AdjustValue + 1. The
        // cast to uint32_t keeps the bits of a negative value.
        for (const auto& a : adjust)
            geometry.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + a.first), uint32_t(a.second));
        MfGdiDeviceContext dc;
        dc.Init(*driver);
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(type));
        shape.getFill().setOn(true);
        shape.getStroke().setOn(line);
        std::unique_ptr<MfGdiBrush> brush(EshGdiObjectFactory::makeSolidBrush(*driver, CsColour(0x000000u)));
        dc.SetBrush(*brush);
        ChVector<double> dashes(10);
        // Without a line the context still gets a pen, a null one, so that no outline widens the
        // inked area.
        std::unique_ptr<MfGdiPen> pen(line ? driver->CreatePen(0, 2, CsColour(0x0000FFu), dashes)
                                           : EshGdiObjectFactory::makeNullPen(*driver));
        dc.SetPen(*pen);
        EshRendererContext ctx(true);
        ctx.m_dc = &dc;
        ctx.m_anchor = CsRect<int32_t>(0, 0, w, h);
        std::unique_ptr<EshGdiLinecap> none(EshGdiObjectFactory::makeLinecap(0, 1, 1, 10));
        EshPathRenderer renderer(geometry, ctx, *driver);
        renderer.init();
        renderer.render(shape, *none, *none, false);
        return true;
    }

    // Pixels at least half covered.
    int inked() const
    {
        int n = 0;
        // The top byte is taken as the coverage, whatever the colour: 0x80000000 counts,
        // 0x7F0000FF does not.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((driver->GetContext()->pixel(x, y) >> 24) >= 128)
                    ++n;
        return n;
    }
};

} // namespace rendertest
