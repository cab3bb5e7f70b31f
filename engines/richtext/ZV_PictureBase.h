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
};

} // namespace RTEngine
} // namespace ORX
