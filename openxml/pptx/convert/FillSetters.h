#pragma once
// The targets a fill provider writes itself into: the fill of a shape or a
// page background, with or without the shape's picture, or the line of a
// shape.
#include <cstdint>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

class EshColor;
class EshFill;
class EshShapeImageData;
class EshStroke;
struct EshGradientStop;
template <class T>
class EshTablePropVal;

namespace ORX {
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_Base;

class PptFillSetter : public PZX_Base
{
public:
    virtual void TurnOff() = 0;
    virtual void SetColor(const EshColor& color) = 0;
    // Takes the table.
    virtual void SetColors(EshTablePropVal<EshGradientStop>* colors) = 0;
    virtual void SetFillType(int32_t type) = 0;
    // The DrawingML direction of a linear gradient in whole degrees
    // (clockwise from left to right).
    virtual void SetAngle(int32_t angle) = 0;
    virtual void SetBlip(uint32_t blip) = 0;
    // The picture of a pattern fill: the fill's blip, never a picture of
    // the shape. Nothing by default.
    virtual void SetPatternBlip(uint32_t blip) { (void)blip; }
    virtual void SetCropLeft(int32_t crop) = 0;
    virtual void SetCropTop(int32_t crop) = 0;
    virtual void SetCropRight(int32_t crop) = 0;
    virtual void SetCropBottom(int32_t crop) = 0;
    // The opacity of the solid colour, 16.16 (65536 opaque).
    virtual void SetOpacity(int32_t opacity) = 0;
    // A gradient's second colour (the centre of a shade toward a focus).
    virtual void SetBackColor(const EshColor& color) = 0;
    // Where a shade toward a focus ends, as 16.16 fractions of the box: the
    // focus rectangle's left, top, right and bottom edges. False when the
    // target draws no such shades (it then takes the gradient as linear).
    virtual bool SetPathFocus(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Whether the shade toward the focus is round (a circle path); a target
    // without round shades keeps the box's.
    virtual void SetRoundShade(bool round) { (void)round; }
    // A picture drawn between two colours by its brightness (0xRRGGBB);
    // targets without it leave the picture as it is.
    virtual void SetDuotone(uint32_t dark, uint32_t light)
    {
        (void)dark;
        (void)light;
    }
    // A picture drawn in greys or in black and white (grayscl, biLevel),
    // with its contrast (16.16 slope) and brightness (-0x8000..0x8000)
    // where set; targets without pictures leave it as it is.
    virtual void SetPictureColours(bool grey, bool biLevel, const PZ_Utils::OptionalImpl<int32_t>& contrast,
                                   const PZ_Utils::OptionalImpl<int32_t>& brightness)
    {
        (void)grey;
        (void)biLevel;
        (void)contrast;
        (void)brightness;
    }
    // A tiled picture's tile: its size in EMU (0 unknown: the picture's own
    // size) and the point of the tile laid on the same point of the box
    // (16.16 fractions).
    virtual void SetTile(int32_t width, int32_t height, int32_t alignX, int32_t alignY) = 0;
};

template <class T>
class DefPptFillSetter;

// A fill's type, colour, blip and opacity; gradients and crops not.
template <>
class DefPptFillSetter<EshFill> : public PptFillSetter
{
public:
    explicit DefPptFillSetter(EshFill& fill) : m_fill(fill) {}
    void TurnOff() override;
    void SetColor(const EshColor& color) override;
    void SetColors(EshTablePropVal<EshGradientStop>* colors) override;
    void SetFillType(int32_t type) override;
    void SetAngle(int32_t) override {}
    void SetBlip(uint32_t blip) override;
    void SetPatternBlip(uint32_t blip) override;
    void SetCropLeft(int32_t) override {}
    void SetCropTop(int32_t) override {}
    void SetCropRight(int32_t) override {}
    void SetCropBottom(int32_t) override {}
    void SetOpacity(int32_t opacity) override;
    void SetBackColor(const EshColor&) override {}
    bool SetPathFocus(int32_t, int32_t, int32_t, int32_t) override { return false; }
    void SetTile(int32_t, int32_t, int32_t, int32_t) override {}

protected:
    EshFill& m_fill;
};

// A line's on state, colour, fill type, blip and opacity; a gradient gives
// the line one solid colour of its stops; no angle or crops.
template <>
class DefPptFillSetter<EshStroke> : public PptFillSetter
{
public:
    explicit DefPptFillSetter(EshStroke& stroke) : m_stroke(stroke) {}
    void TurnOff() override;
    void SetColor(const EshColor& color) override;
    void SetColors(EshTablePropVal<EshGradientStop>* colors) override;
    void SetFillType(int32_t type) override;
    void SetAngle(int32_t) override {}
    void SetBlip(uint32_t blip) override;
    void SetCropLeft(int32_t) override {}
    void SetCropTop(int32_t) override {}
    void SetCropRight(int32_t) override {}
    void SetCropBottom(int32_t) override {}
    void SetOpacity(int32_t opacity) override;
    void SetBackColor(const EshColor&) override {}
    bool SetPathFocus(int32_t, int32_t, int32_t, int32_t) override { return false; }
    void SetTile(int32_t, int32_t, int32_t, int32_t) override {}

private:
    EshStroke& m_stroke;
};

// A fill with its gradient colours, direction and focus: page backgrounds.
class EshFillSetter : public DefPptFillSetter<EshFill>
{
public:
    explicit EshFillSetter(EshFill& fill) : DefPptFillSetter<EshFill>(fill) {}
    void SetRoundShade(bool round) override;
    void SetDuotone(uint32_t dark, uint32_t light) override;
    void SetColors(EshTablePropVal<EshGradientStop>* colors) override;
    // fillAngle and fillFocus as the drawing code reads them: a negative
    // angle of 1 to 180 degrees with focus 100 for the directions it turns
    // to, the opposite ones by focus 0.
    void SetAngle(int32_t angle) override;
    void SetBackColor(const EshColor& color) override;
    // fillToLeft, fillToTop, fillToRight and fillToBottom, with fillAngle 0
    // and fillFocus 0 (the edge colour outside, the back colour at the
    // focus), as LibreOffice writes a radial gradient into a .ppt.
    bool SetPathFocus(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // fillWidth and fillHeight in EMU (fillDztype 1) when the size is
    // known; fillOriginX/Y and fillShapeOriginX/Y at the alignment's point
    // when it is not the top left corner.
    void SetTile(int32_t width, int32_t height, int32_t alignX, int32_t alignY) override;
};

// A shape's fill and picture: the blip names the picture of both, and the
// crops cut the picture.
class PptShapeFillSetter : public EshFillSetter
{
public:
    // A picture (frame) shows the fill's picture as its own, cropped and
    // adjusted; any other shape only fills itself with it (a picture of its
    // own would make readers take it for a rectangular picture).
    PptShapeFillSetter(EshFill& fill, EshShapeImageData& image, bool frame = true)
        : EshFillSetter(fill), m_image(image), m_frame(frame)
    {
    }
    void SetBlip(uint32_t blip) override;
    void SetCropLeft(int32_t crop) override;
    void SetCropTop(int32_t crop) override;
    void SetCropRight(int32_t crop) override;
    void SetCropBottom(int32_t crop) override;
    void SetPictureColours(bool grey, bool biLevel, const PZ_Utils::OptionalImpl<int32_t>& contrast,
                           const PZ_Utils::OptionalImpl<int32_t>& brightness) override;

private:
    EshShapeImageData& m_image;
    bool m_frame;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
