#pragma once
#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiObject.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsPoint.h"
#include "platform/graphics/PgTypes.h"

// A brush of the platform driver: solid, hollow or pattern, optionally with a
// gradient that shape drawing uses instead of the colour: linear across its
// gradient rectangle, or radial from a focus inside the filled shape's box.
class iPhoneBrush : public MfGdiBrush
{
public:
    // The picture of a pattern brush and its cell, shared by the copies of
    // the brush; the pattern colour is set once the pattern exists.
    class TextureData
    {
    public:
        TextureData(const pg::ImageRef& image, const pg::Rect& cell) : m_image(image), m_cell(cell) {}
        void setColorRef(const pg::PatternRef& colour) { m_colour = colour; }
        const pg::ImageRef& getImageRef() const { return m_image; }
        const pg::PatternRef& getColorRef() const { return m_colour; }
        const pg::Rect& getImageRect() const { return m_cell; }

    private:
        pg::ImageRef m_image;
        pg::Rect m_cell;
        pg::PatternRef m_colour;
    };

    iPhoneBrush();
    explicit iPhoneBrush(const std::shared_ptr<TextureData>& texture);
    iPhoneBrush(const iPhoneBrush& other) = default;
    iPhoneBrush& operator=(const iPhoneBrush&) = delete;

    void SelectInto(MfGdiDeviceContext& dc) const override;
    BRUSHSTYLE getStyle() const override { return m_style; }
    MfGdiBrush* clone() const override { return new iPhoneBrush(*this); }

    void setStyle(BRUSHSTYLE style) { m_style = style; }
    void setColor(const CsColour& c) { m_colour = c; }
    const CsColour& getColor() const { return m_colour; }
    void setGradient(const pg::GradientRef& g) { m_gradient = g; }
    const pg::GradientRef& getGradient() const { return m_gradient; }
    void setGradientRect(const CsRect<double>& r) { m_gradientRect = r; }
    const CsRect<double>& getGradientRect() const { return m_gradientRect; }
    void setGradientTransform(const CsMatrix2D<double>& m) { m_gradientTransform = m; }
    const CsMatrix2D<double>& getGradientTransform() const { return m_gradientTransform; }
    // A radial gradient: the focus as fractions of the filled box (0, 0 the
    // top-left corner, 1, 1 the bottom-right one).
    void setRadialFocus(const CsPoint<double>& focus)
    {
        m_radial = true;
        m_focus = focus;
    }
    // A rectangular gradient: from the filled box (the first colour) to the
    // box scaled by scales about the focus (the last colour), the focus as
    // fractions of the box.
    // turn (radians) turns the rectangles about the box's centre, each then
    // as large as the box's bounds turned the other way, so that the turned
    // outer rectangle still covers the box.
    void setRectangularFocus(const CsPoint<double>& focus, const CsPoint<double>& scales, double turn = 0)
    {
        m_radial = true;
        m_rectangular = true;
        m_focus = focus;
        m_scales = scales;
        m_turn = std::isfinite(turn) ? turn : 0.0;
    }
    bool isRadial() const { return m_radial; }
    // Draws the gradient over the context's clip for a shape whose box (in
    // the context's user space) is box.
    void fillGradient(pg::Context& c, const pg::Rect& box) const;
    const std::shared_ptr<TextureData>& getTextureData() const { return m_texture; }
    // The hatch of a hatched brush (style 2), -1 for none.
    void setHatch(int32_t hatch) { m_hatch = hatch; }
    int32_t getHatch() const { return m_hatch; }

private:
    BRUSHSTYLE m_style;
    CsColour m_colour;
    std::shared_ptr<TextureData> m_texture;
    pg::GradientRef m_gradient;
    CsRect<double> m_gradientRect;
    CsMatrix2D<double> m_gradientTransform;
    bool m_radial = false;
    bool m_rectangular = false;
    CsPoint<double> m_focus;
    CsPoint<double> m_scales;
    double m_turn = 0;
    int32_t m_hatch = -1;
};
