#pragma once
// Helpers of the driver tests: a bitmap driver with a device context drawing
// y-down in pixels, pixel reads and PNG output.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "platform/graphics/PgContext.h"

namespace drivertest {

struct Canvas
{
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver;
    MfGdiDeviceContext dc;

    Canvas(int w, int h) : driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(w - 1, h - 1)))
    {
        dc.Init(*driver);
        // Logical units are pixels from the top-left corner.
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, h));
    }
    // 0xAARRGGBB, premultiplied.
    uint32_t at(int x, int y) { return driver->GetContext()->pixel(x, y); }
    void pen(uint32_t style, int32_t width, uint32_t rgb)
    {
        dc.TakePen(driver->CreatePen(style, width, CsColour(rgb), ChVector<double>()));
    }
    void brush(uint32_t rgb) { dc.TakeBrush(driver->CreateSolidBrush(CsColour(rgb))); }
};

// Renders a bitmap driver's pixels into a PNG (transparent pixels kept).
inline bool renderToPng(MfiPhoneGdiDeviceDriver& driver, const std::string& path)
{
    return driver.GetContext() && pg::savePng(*driver.GetContext(), path);
}

// Draws a scene on a fresh 100 x 100 canvas, saves it beside the reference
// picture dir/NAME.png and compares the two with tools/imgdiff (its default
// limits); the comparison's figures are printed.
inline PythonOutput compareScene(const std::string& dir, const std::string& name,
                                 const std::function<void(Canvas&)>& draw)
{
    Canvas c(100, 100);
    draw(c);
    const std::string mine = dir + "/ours-" + name + ".png";
    PythonOutput r;
    if (!renderToPng(*c.driver, mine))
        return r;
    r = zvtest::imageDiffOutput(dir + "/" + name + ".png " + mine);
    std::printf("%s: %s", name.c_str(), r.out.c_str());
    return r;
}

} // namespace drivertest
