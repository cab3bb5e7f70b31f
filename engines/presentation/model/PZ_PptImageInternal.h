#pragma once
#include <cstdint>

#include "engines/presentation/model/PZ_ImageList.h"

namespace ORX {
namespace PZ_Utils {
struct Buf;
}
namespace PZEngine {

// A picture inserted from bytes in memory: it owns the bytes and makes its
// blip-store entry when first asked; it has no record in a source file.
// Metafiles (EMF, WMF, PICT) carry their byte count and the picture's size
// from their own header ((0, 0) when the header gives none).
class PZ_PptImageInternal : public PZ_ImageBase
{
public:
    // Takes the buffer's bytes; the buffer is left empty.
    PZ_PptImageInternal(PZ_Utils::Buf& buffer, EshBlipTypeEnums type);
    ~PZ_PptImageInternal() override;

    Smart_ptr<PZ_Image> getImage() override { return m_image; }
    bool isFromFile() const override { return false; }
    // Made once: version 2, instance and both platform types the picture
    // type, size the blip record's (bytes + 25 for a bitmap, + 58 for a
    // metafile), one reference, usage and unused bytes 0.
    EshBSE* getBSE() override;
    EshBlip* retrieveAtom() override { return nullptr; }

    // The width and height a metafile's header gives: an EMF's bounds, a
    // placeable WMF's box, a PICT's frame; (0, 0) when there is none or the
    // bytes are too short.
    static CsPoint<uint32_t> metafileSize(const unsigned char* data, uint32_t length, EshBlipTypeEnums type);

private:
    Smart_ptr<PZ_Image> m_image;
};

} // namespace PZEngine
} // namespace ORX
