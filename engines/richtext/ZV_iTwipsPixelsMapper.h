#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

// The application's conversion between twips and view pixels at the current
// scale (20 twips to a pixel at scale 1); shared by the views, the layout
// contexts and the fonts.
class ZV_iTwipsPixelsMapper : public ORX::RefCount
{
public:
    virtual ~ZV_iTwipsPixelsMapper() {}
    virtual int HorizontalTwipsToPixels(int twips, bool flag) const = 0;
    virtual int VerticalTwipsToPixels(int twips, bool flag) const = 0;
    virtual int HorizontalPixelsToTwips(int pixels, bool flag) const = 0;
    virtual int VerticalPixelsToTwips(int pixels, bool flag) const = 0;
    virtual float GetScaleFactor() const = 0;
    virtual void SetScaleFactor(float scale) = 0;
};

} // namespace RTEngine
} // namespace ORX
