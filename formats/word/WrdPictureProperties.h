#pragma once
// The picture property set: the values of a picture header (size, scale,
// crop, borders, mapping mode) and the CP and story of the picture.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "formats/word/WrdProperty.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsSide.h"
#include "foundation/geometry/CsSize.h"

#include <cstdint>

class WrdBorder;

class WrdPictureProperties : public WrdProperty, public WrdObject
{
public:
    // The size of the picture header on disk.
    static const uint32_t kHeaderSize = 68;

    // Takes the top, left, bottom and right borders (owned; none may be null:
    // 1004), then resets.
    WrdPictureProperties(WrdBorder* top, WrdBorder* left, WrdBorder* bottom, WrdBorder* right);
    ~WrdPictureProperties() override;
    // Every field but the borders, which keep their values.
    void reset() override;
    // Every field but cp and textType; each side keeps its own border object.
    WrdPictureProperties& operator=(const WrdPictureProperties& other);
    // A copy with cp -1 and story 0.
    virtual WrdPictureProperties* clone() const;

    // Null for a side outside 0-3.
    const WrdBorder* getBorder(CsSide side) const;
    WrdBorder* getBorderReference(CsSide side);
    uint16_t getGoalSize(CsCoord axis) const { return goalSize[axis == eCsCoordVertical ? 1 : 0]; }
    void setGoalSize(CsCoord axis, uint16_t value) { goalSize[axis == eCsCoordVertical ? 1 : 0] = value; }

    // Reads the 68-byte header (bits 0-3 of the flag word are not kept);
    // false, and nothing changed, when fewer bytes are given.
    bool parseHeader(const unsigned char* bytes, uint32_t size);
    // Writes the 68-byte header; cbHeader is always 68 and the reserved
    // bytes and cProps 0.
    void writeHeader(unsigned char* out) const;

    int32_t cp;
    TextTypeEnums textType;
    int32_t mappingMode;
    uint32_t bitsPerPixel;
    WrdBorder* topBorder;
    WrdBorder* leftBorder;
    WrdBorder* bottomBorder;
    WrdBorder* rightBorder;
    CsPoint<short> origin;
    CsSize<short> extent;
    CsSize<unsigned short> goalSize;
    int32_t dataSize;
    int16_t cropLeft;
    int16_t cropTop;
    int16_t cropRight;
    int16_t cropBottom;
    int16_t metafileHandle;
    int16_t headerSize;
    uint16_t scaleX;
    uint16_t scaleY;
    bool frameEmpty;
    bool bitmap;
    bool drawHatch;
    bool error;

private:
    WrdPictureProperties(const WrdPictureProperties&) = delete;
};
