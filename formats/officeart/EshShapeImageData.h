#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// The picture of a shape or of the shape defaults: the blip, its name, how
// it is cropped (16.16 fractions of each side) and how its colours are
// adjusted: contrast (16.16, the slope about mid-grey, 1 by default),
// brightness (-0x8000 to 0x8000 for -100 % to +100 %), drawn in greys or in
// black and white.
class EshShapeDefaultsImageData : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 19 };
    enum : PID
    {
        CropTopId = 0x100,    // cropFromTop
        CropBottomId = 0x101, // cropFromBottom
        CropLeftId = 0x102,   // cropFromLeft
        CropRightId = 0x103,  // cropFromRight
        BlipId = 0x104,       // pib
        BlipNameId = 0x105,   // pibName
        ContrastId = 0x108,   // pictureContrast
        BrightnessId = 0x109, // pictureBrightness
        BiLevelId = 0x13F - 1, // fPictureBiLevel
        GrayId = 0x13F - 2,    // fPictureGray
    };

    EshShapeDefaultsImageData(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
    ~EshShapeDefaultsImageData() override;

    ESH_IS(CropTop) ESH_GET_LONG(CropTop) ESH_SET_FIXED(CropTop)
    ESH_IS(CropBottom) ESH_GET_LONG(CropBottom) ESH_SET_FIXED(CropBottom)
    ESH_IS(CropLeft) ESH_GET_LONG(CropLeft) ESH_SET_FIXED(CropLeft)
    ESH_IS(CropRight) ESH_GET_LONG(CropRight) ESH_SET_FIXED(CropRight)
    // The full 32-bit blip index.
    ESH_IS(Blip) uint32_t getBlip() const { return getBlipIndex(BlipId); }
    ESH_SET_BLIP(Blip)
    ESH_IS(Contrast) ESH_GET_LONG(Contrast) ESH_SET_FIXED(Contrast)
    ESH_IS(Brightness) ESH_GET_LONG(Brightness) ESH_SET_LONG(Brightness)
    ESH_GET_BOOL(BiLevel) ESH_SET_BOOL(BiLevel)
    ESH_GET_BOOL(Gray) ESH_SET_BOOL(Gray)
    // The table owns the name and frees what was stored before.
    void takeBlipName(CsString* name) { takeString(BlipNameId, name); }
};

// A picture's colour adjustments as its properties hold them, to carry them
// from one drawing's shape to another's.
struct EshPictureColours
{
    bool contrastSet = false, brightnessSet = false;
    int32_t contrast = 0x10000, brightness = 0;
    bool gray = false, biLevel = false;

    static EshPictureColours of(const EshShapeDefaultsImageData& image)
    {
        EshPictureColours colours;
        colours.contrastSet = image.isContrastSet();
        colours.contrast = colours.contrastSet ? image.getContrast() : 0x10000;
        colours.brightnessSet = image.isBrightnessSet();
        colours.brightness = colours.brightnessSet ? image.getBrightness() : 0;
        colours.gray = image.getGray();
        colours.biLevel = image.getBiLevel();
        return colours;
    }
    // Contrast and brightness as fractions from -1 to 1, 0 leaving the
    // picture as it is, as other formats give them: a contrast c above 0 is
    // the slope 1 / (1 - c), one below 0 the slope 1 + c; a brightness b is
    // b times the property's full 0x8000.
    double contrastFraction() const
    {
        if (contrast >= 0x10000)
            return 1.0 - 65536.0 / contrast;
        return contrast <= 0 ? -1.0 : contrast / 65536.0 - 1.0;
    }
    void setContrastFraction(double c)
    {
        contrastSet = true;
        if (!(c > -1.0))
            contrast = 0;
        else if (c < 0)
            contrast = static_cast<int32_t>(65536.0 * (1.0 + c) + 0.5);
        else
            contrast = c >= 1.0 - 65536.0 / 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(65536.0 / (1.0 - c) + 0.5);
    }
    double brightnessFraction() const { return brightness / 32768.0; }
    void setBrightnessFraction(double b)
    {
        brightnessSet = true;
        b = b < -1.0 ? -1.0 : b > 1.0 ? 1.0 : b;
        brightness = static_cast<int32_t>(b * 32768.0 + (b < 0 ? -0.5 : 0.5));
    }
    bool adjusted() const
    {
        return (contrastSet && contrast != 0x10000) || (brightnessSet && brightness != 0) || gray || biLevel;
    }

    void applyTo(EshShapeDefaultsImageData& image) const
    {
        if (contrastSet)
            image.setContrast(contrast);
        if (brightnessSet)
            image.setBrightness(brightness);
        if (gray)
            image.setGray(true);
        if (biLevel)
            image.setBiLevel(true);
    }
};

class EshShapeImageData : public EshShapeDefaultsImageData
{
public:
    EshShapeImageData(uint16_t kind, EshContentData* owner) : EshShapeDefaultsImageData(kind, owner) {}
    ~EshShapeImageData() override;
};
