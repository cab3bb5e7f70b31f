#pragma once
#include "formats/officeart/EshIterator.h"

class EshRenderer;

namespace ORX {
namespace RTEngine {

// The layout's handle on a picture of the document, made and deleted by the
// provider: the picture as an OfficeArt drawing and the renderer to draw it
// with.
class ZV_PictureBase
{
public:
    virtual ~ZV_PictureBase() {}
    virtual EshIterator<EshObject>& getIterator() = 0;
    virtual EshRenderer& getRenderer() = 0;
    // The drawing's own size in the units it is drawn in, where they are
    // not the view's pixels (a drawn shape, in 576ths of an inch, so that its
    // line widths come out as stored); false for a picture, fitted to the
    // frame in pixels.
    virtual bool drawingSize(double& width, double& height) const
    {
        (void)width, (void)height;
        return false;
    }
    // The drawing's turn about its centre in degrees, clockwise (a drawn
    // shape's own; 0 for a picture).
    virtual double turn() const { return 0; }
};

} // namespace RTEngine
} // namespace ORX
