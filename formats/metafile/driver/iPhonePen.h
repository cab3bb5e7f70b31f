#pragma once
#include "formats/metafile/MfGdiObject.h"
#include "foundation/geometry/CsColour.h"

namespace pg {
struct Affine;
}

// The width, in user units, of a stroke of the given width drawn under ctm:
// never thinner than one device pixel, as GDI draws every pen (a width-0
// cosmetic pen is one pixel whatever the mapping).
double iPhoneStrokeWidth(const pg::Affine& ctm, double width);

// A pen of the platform driver.
class iPhonePen : public MfGdiPen
{
public:
    iPhonePen() : m_width(0), m_style(PS_NULL), m_userStyle(10) {}
    iPhonePen(const iPhonePen&) = default;
    iPhonePen& operator=(const iPhonePen&) = delete;

    void SelectInto(MfGdiDeviceContext& dc) const override;
    // The line style (low four bits) is the null one.
    bool isNull() const override { return (m_style & PS_STYLE_MASK) == PS_NULL; }
    MfGdiPen* clone() const override { return new iPhonePen(*this); }

    const CsColour& GetColor() const { return m_colour; }
    void SetColor(const CsColour& c) { m_colour = c; }
    int32_t GetLineWidth() const { return m_width; }
    void SetLineWidth(int32_t w) { m_width = w; }
    PEN_STYLE GetStyle() const { return m_style; }
    void SetStyle(uint32_t s) { m_style = static_cast<PEN_STYLE>(s); }
    // Kept, not applied.
    void SetUserStyleArray(const ChVector<double>& dashes) { m_userStyle = dashes; }
    const ChVector<double>& GetUserStyleArray() const { return m_userStyle; }

private:
    CsColour m_colour;
    int32_t m_width;
    PEN_STYLE m_style;
    ChVector<double> m_userStyle;
};
