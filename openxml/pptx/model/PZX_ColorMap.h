#pragma once
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"

namespace ORX {
namespace PZX_Engine {

class PZX_ColorSpec;

// A theme's twelve named colours, by slot; a slot is empty until the theme
// part gives it.
class PZX_ColorScheme : public PZX_Base
{
public:
    enum ColorSchemeIndex { lt1, lt2, dk1, dk2, accent1, accent2, accent3, accent4, accent5, accent6, hlink, folHlink };
    static const int Count = 12;

    PZX_ColorScheme() : colors(Count) {}
    // A copy holds copies of the colours.
    PZX_ColorScheme(const PZX_ColorScheme& other);
    PZX_ColorScheme& operator=(const PZX_ColorScheme& other);

    std::vector<boost::shared_ptr<PZX_ColorSpec>> colors;
    zvstring name;
};

// A slide's colour map: for each of its 12 slots the scheme slot it names.
// The slots are in the order of the clrMap attributes, not the scheme's.
class PZX_ColorMap : public PZX_Base
{
public:
    enum ColorMapIndex { bg2, bg1, tx2, tx1, accent1, accent3, accent2, accent5, accent4, accent6, hlink, folHlink };
    static const int Count = 12;

    // The standard mapping: bg to lt, tx to dk, the others to themselves.
    PZX_ColorMap();

    PZX_ColorScheme::ColorSchemeIndex Get(ColorMapIndex slot) const { return m_slots.at(slot); }
    void Set(ColorMapIndex slot, PZX_ColorScheme::ColorSchemeIndex value) { m_slots.at(slot) = value; }

private:
    std::vector<PZX_ColorScheme::ColorSchemeIndex> m_slots;
};

} // namespace PZX_Engine
} // namespace ORX
