#pragma once
#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"

namespace ORX {
namespace PZX_Engine {

class PZX_FillProperty;

class PZX_EngineUtils
{
public:
    // The scheme slot a scheme colour names under a colour map: lt1, lt2, dk1
    // and dk2 name the slot directly, the others go through the map, and
    // phClr gives 0.
    static PZX_ColorScheme::ColorSchemeIndex ResolveColor(PZX_SchemeColor::SchemeColorVal val, const PZX_ColorMap& map);

    // A placeholder colour P of a theme style and the colour S of a shape's
    // style reference: a clone of S with S's transforms, then P's.
    static boost::shared_ptr<PZX_ColorSpec> MergeStyleRefColor(const PZX_SchemeColor& placeholder,
                                                              const PZX_ColorSpec& style);
    // The same in place for the phClr colours of a fill: a solid fill's
    // colour, or each gradient stop's; other kinds and other colours stay.
    static void MergeStyleRefColor(PZX_FillProperty& fill, const PZX_ColorSpec& style);
};

} // namespace PZX_Engine
} // namespace ORX
