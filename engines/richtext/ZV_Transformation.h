#pragma once
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

// Twips to view pixels: twips offsets are added before scaling, screen
// offsets (the scroll position of a view) after.
class ZV_Transformation
{
public:
    ZV_Transformation() : twipsOffsetX(0), twipsOffsetY(0), screenOffsetX(0), screenOffsetY(0) {}
    explicit ZV_Transformation(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
        : m_mapper(mapper), twipsOffsetX(0), twipsOffsetY(0), screenOffsetX(0), screenOffsetY(0)
    {
    }
    ZV_Transformation(const ZV_Transformation& other) = default;
    // Copies the offsets, shares the source's mapper and gives it the
    // source's scale again.
    ZV_Transformation& operator=(const ZV_Transformation& other);

    template <ZV_SpaceID S>
    Point<kViewSpace> convertTwipsToScreen(const Point<S>& p) const
    {
        return Point<kViewSpace>(toScreenX(p.x), toScreenY(p.y));
    }
    template <ZV_SpaceID S>
    Rectangle<kViewSpace> convertTwipsToScreen(const Rectangle<S>& r) const
    {
        return Rectangle<kViewSpace>(convertTwipsToScreen(r.TopLeft()), convertTwipsToScreen(r.BottomRight()));
    }
    // The inverse, for hit testing.
    template <ZV_SpaceID S>
    Point<S> convertScreenToTwips(const Point<kViewSpace>& p) const
    {
        return Point<S>(toTwipsX(p.x), toTwipsY(p.y));
    }

    int toScreenX(int twips) const;
    int toScreenY(int twips) const;
    int toTwipsX(int pixels) const;
    int toTwipsY(int pixels) const;

    const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper() const { return m_mapper; }
    void setMapper(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper) { m_mapper = mapper; }

private:
    ORX::Smart_ptr<ZV_iTwipsPixelsMapper> m_mapper;

public:
    int twipsOffsetX;
    int twipsOffsetY;
    int screenOffsetX;
    int screenOffsetY;
};

} // namespace RTEngine
} // namespace ORX
