#pragma once
#include <memory>

#include "formats/metafile/MfGdiObject.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "platform/graphics/PgTypes.h"

// A brush of the platform driver: solid, hollow or pattern, optionally with a
// two-colour gradient that shape drawing uses instead of the colour.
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
    int32_t m_hatch = -1;
};
