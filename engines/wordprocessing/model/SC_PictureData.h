#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

// The encoded bytes of one picture with their kind (2 EMF, 3 WMF, 4 PICT,
// 5 JPEG, 6 PNG, 7 DIB) and pixel size; shared through ORX::Smart_ptr.
class SC_PictureData : public ChAutoPointable, public ORX::RefCount
{
public:
    virtual void reset() = 0;
    virtual int32_t getBlipType() const = 0;
    virtual uint32_t getNumBytes() = 0;
    virtual uint32_t getWidth() = 0;
    virtual uint32_t getHeight() = 0;
    virtual const unsigned char* getData() = 0;
    // The uncompressed size of a compressed metafile; 0 for other kinds.
    virtual uint32_t getUncompSize() { return 0; }
};

} // namespace SCEngine
} // namespace ORX
