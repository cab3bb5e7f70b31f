#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChPair.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsPoint.h"

class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

// Arrowhead kinds and size classes as the line properties number them.
typedef int32_t EshArrowTypeEnums;
typedef int32_t EshArrowWidthEnums;
typedef int32_t EshArrowLengthEnums;

// The arrowhead at one end of a line: how far the line stops short of its end
// (the set-back) and the filled head drawn at the end. The path renderer
// stores the tip and the direction (radians, from the shortened end towards
// the tip) into the placement before the head is drawn.
class EshGdiLinecap : public ChAutoPointable
{
public:
    // Classes outside 0 to 2 are clamped into it; widths below 16 become 16.
    EshGdiLinecap(EshArrowTypeEnums type, EshArrowWidthEnums width, EshArrowLengthEnums length, int32_t lineWidth);
    ~EshGdiLinecap() override {}

    // Draws the head on a copy of the device context, with a null pen.
    virtual void renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const = 0;
    virtual int32_t getSetBack() const = 0;

    EshArrowTypeEnums getType() const { return m_type; }
    int32_t getLineWidth() const { return m_lineWidth; }
    void setColour(const CsColour& colour) { m_colour = colour; }
    const CsColour& getColour() const { return m_colour; }
    void setPlacement(const CsPoint<double>& tip, double direction)
    {
        m_placement.first = tip;
        m_placement.second = direction;
    }
    const ChPair<CsPoint<double>, double>& getPlacement() const { return m_placement; }

    static const float s_fWidth[3];
    static const float s_fLength[3];

protected:
    // w x W and w x L in single precision.
    double headWidth() const { return static_cast<float>(m_lineWidth) * s_fWidth[m_width]; }
    double headLength() const { return static_cast<float>(m_lineWidth) * s_fLength[m_length]; }
    // Fills the outline (points in the frame where the line runs along +x
    // into the tip) rotated onto the line.
    void fillPolygon(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, const CsPoint<double>* points,
                     int count) const;
    void fillEllipse(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r,
                     int32_t b) const;

    EshArrowTypeEnums m_type;
    EshArrowWidthEnums m_width;
    EshArrowLengthEnums m_length;
    int32_t m_lineWidth;
    CsColour m_colour;
    ChPair<CsPoint<double>, double> m_placement;

private:
    // A copy of dc holding the head's brush, a null pen and the rotation.
    MfGdiDeviceContext* prepare(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const;
};

// No head, no set-back.
class EshGdiNullLinecap : public EshGdiLinecap
{
public:
    EshGdiNullLinecap() : EshGdiLinecap(0, 1, 1, 10) {}
    void renderSelf(MfGdiIDeviceDriver&, MfGdiDeviceContext&) const override {}
    int32_t getSetBack() const override { return 0; }
};

class EshGdiBlockLinecap : public EshGdiLinecap
{
public:
    EshGdiBlockLinecap(EshArrowWidthEnums width, EshArrowLengthEnums length, int32_t lineWidth)
        : EshGdiLinecap(1, width, length, lineWidth)
    {
    }
    void renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const override;
    int32_t getSetBack() const override;
};

class EshGdiClassicLinecap : public EshGdiLinecap
{
public:
    EshGdiClassicLinecap(EshArrowWidthEnums width, EshArrowLengthEnums length, int32_t lineWidth)
        : EshGdiLinecap(2, width, length, lineWidth)
    {
    }
    void renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const override;
    int32_t getSetBack() const override;
};

class EshGdiDiamondLinecap : public EshGdiLinecap
{
public:
    EshGdiDiamondLinecap(EshArrowWidthEnums width, EshArrowLengthEnums length, int32_t lineWidth)
        : EshGdiLinecap(3, width, length, lineWidth)
    {
    }
    void renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const override;
    int32_t getSetBack() const override;
};

class EshGdiOvalLinecap : public EshGdiLinecap
{
public:
    EshGdiOvalLinecap(EshArrowWidthEnums width, EshArrowLengthEnums length, int32_t lineWidth)
        : EshGdiLinecap(4, width, length, lineWidth)
    {
    }
    void renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const override;
    int32_t getSetBack() const override;
};

// An open arrowhead: a chevron whose arms run from the tip back along the
// head's length and out to its width (each 1.4 line widths more than a
// filled head's); the line stops at the head's back, as LibreOffice draws
// it.
class EshGdiOpenLinecap : public EshGdiLinecap
{
public:
    EshGdiOpenLinecap(EshArrowWidthEnums width, EshArrowLengthEnums length, int32_t lineWidth)
        : EshGdiLinecap(5, width, length, lineWidth)
    {
    }
    void renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const override;
    int32_t getSetBack() const override;
};
