#pragma once
#include "engines/richtext/ZV_Geometry.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class ZV_PictureBase;

// A picture rendered once at its drawn size, kept by the layout context.
class ZV_iDeviceBitmap : public ORX::RefCount
{
public:
    virtual ~ZV_iDeviceBitmap() {}
    virtual int getWidthInPixels() const = 0;
    virtual int getHeightInPixels() const = 0;
};

// The drawing device of the views (what the layout context needs of it).
class ZV_iDevice
{
public:
    virtual ~ZV_iDevice() {}
    // A new bitmap of the target's size holding the picture cut to crop;
    // owned by the caller.
    virtual ZV_iDeviceBitmap* makeDeviceBitmap(const Rectangle<kViewSpace>& target,
                                               const Rectangle<kViewSpace>& crop, ZV_PictureBase& picture) = 0;
};

} // namespace RTEngine
} // namespace ORX
