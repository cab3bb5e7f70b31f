#pragma once
// Model fills in OfficeArt terms: kind, colour, picture, crops, direction
// and gradient stops, merged along the inheritance chain, resolved against
// a page's colours and written into a fill or a line.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {
class PZX_FillProperty;
}
namespace PZX_Engine_Conv {

class PptFillSetter;

class PptFillInfoProvider : public PZX_Base
{
public:
    virtual void Fill(PptFillSetter& setter) const = 0;
};

class PptFillInfoProviderImpl : public PptFillInfoProvider
{
public:
    enum FillType { NoFill = 0, GroupFill = 1, SolidFill = 2, GradientFill = 3, PictureStretched = 4,
                    PictureTiled = 5, PatternFill = 6 };

    // One colour of a gradient at its place from 0.0 to 1.0. Copies copy
    // the colour.
    struct GradientStop
    {
        GradientStop() : position(0.0f) {}
        GradientStop(float pos, const boost::shared_ptr<PptColorWrapper>& c) : position(pos), color(c) {}
        GradientStop(const GradientStop& other);
        GradientStop& operator=(const GradientStop& other);
        float position;
        boost::shared_ptr<PptColorWrapper> color;
    };
    typedef std::vector<boost::shared_ptr<GradientStop>> GradientStops;

    // Where a path gradient's shade ends: the insets of its focus rectangle
    // from the filled box's left, top, right and bottom edges, in
    // thousandths of a percent (0 to 100000).
    struct PathFocus
    {
        int32_t l = 0, t = 0, r = 0, b = 0;
        // The shade is round (path="circle"), not the box's.
        bool round = false;
    };

    // One tile of a tiled picture: its size in EMU (0 when the picture's
    // size is not known: drawn at the picture's own) and the point of the
    // tile laid on the same point of the box, 16.16 fractions.
    struct Tile
    {
        int32_t width = 0, height = 0;
        int32_t alignX = 0, alignY = 0;
    };

    PptFillInfoProviderImpl() {}
    PptFillInfoProviderImpl(const PptFillInfoProviderImpl& other);
    PptFillInfoProviderImpl& operator=(const PptFillInfoProviderImpl& other);

    // By kind: 0 turns the fill off, 1 leaves it alone, 2 type 0 and the
    // colour (with its opacity below 255), 3 type 7, the direction and the
    // stops (a path gradient: type 6 shading from the box inward to a
    // centred focus, type 5 from the corners to any other, its focus, the
    // edge and centre colours and the stops), 4 and 5 type 3 and 2, the
    // picture and the crops (5 with its tile), its duotone and opacity, 6
    // type 1 with the fore and back colours and the pattern's picture (off
    // without a picture).
    void Fill(PptFillSetter& setter) const override;
    // The kind only with override; every other member as a whole: with
    // override when other's is set, without when this one's is not (the
    // direction and the path focus together, as the gradient's shade).
    void Merge(const PptFillInfoProviderImpl& other, bool override);
    void AddGradientStop(const boost::shared_ptr<GradientStop>& stop);
    // Null when no stop was ever added.
    const GradientStops* GetGradientStops() const { return m_stops.get(); }
    void ClearGradientStops() { m_stops.reset(); }

    FillType m_kind = NoFill;
    boost::shared_ptr<PptColorWrapper> m_color;
    PZ_Utils::OptionalImpl<uint32_t> m_blip;
    PZ_Utils::OptionalImpl<int32_t> m_cropLeft, m_cropRight, m_cropTop, m_cropBottom;
    // Whole degrees, clockwise from left to right.
    PZ_Utils::OptionalImpl<int32_t> m_angle;
    // Set for a path gradient (circle, rectangle or shape).
    PZ_Utils::OptionalImpl<PathFocus> m_path;
    // Set for a tiled picture.
    PZ_Utils::OptionalImpl<Tile> m_tile;
    // A pattern's preset (the model's number) and its back colour (its fore
    // colour is m_color); its picture is m_blip once entered.
    PZ_Utils::OptionalImpl<int32_t> m_pattern;
    boost::shared_ptr<PptColorWrapper> m_backColor;
    // A picture's duotone colours (both set or neither) and its opacity
    // (alphaModFix, 16.16, at most 1): they go with the picture when fills
    // merge.
    boost::shared_ptr<PptColorWrapper> m_duotoneDark, m_duotoneLight;
    PZ_Utils::OptionalImpl<int32_t> m_pictureOpacity;
    // The picture drawn in greys (grayscl) or black and white (biLevel),
    // and its contrast (16.16 slope) and brightness (-0x8000..0x8000) when
    // a lum effect sets them.
    bool m_grey = false, m_biLevel = false;
    PZ_Utils::OptionalImpl<int32_t> m_contrast, m_brightness;
    bool m_postprocessed = false;

private:
    boost::shared_ptr<GradientStops> m_stops;
};

class PptFillInfoConverter
{
public:
    // A new provider for the fill: none, group, solid, gradient (linear or
    // path), picture stretched or tiled, pattern (its picture entered by
    // UsePatternPicture).
    static boost::shared_ptr<PptFillInfoProviderImpl> Convert(const PZX_Engine::PZX_FillProperty& fill);
    // Whether the fill is a pattern (drawn as no fill where its picture
    // could not be entered: the caller notes it).
    static bool IsPattern(const PZX_Engine::PZX_FillProperty& fill);
    // Resolves the colour, the stops' and the duotone's colours against the
    // page's.
    static void Postprocess(PptFillInfoProviderImpl& provider, const PZX_ColorMapSchemeRefPair& pair);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
