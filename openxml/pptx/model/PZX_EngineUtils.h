#pragma once
#include <utility>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Engine {

class PZX_FillProperty;
class PZX_CommonSlide;

// A visitor that looks for one property of a shape; the lookup through the
// placeholder chain resets it before each shape it visits.
class PZX_ShapePropRetriever : public virtual PZX_ShapeConstVisitor
{
public:
    virtual bool IsPropFound() const = 0;
    virtual void Reset() {}

protected:
    ~PZX_ShapePropRetriever() {}
};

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
    // colour, each gradient stop's, or a picture's two duotone colours;
    // other kinds and other colours stay.
    static void MergeStyleRefColor(PZX_FillProperty& fill, const PZX_ColorSpec& style);

    // The colour map and colour scheme that apply to a slide, layout, master,
    // notes page or notes master: the scheme of the governing master's
    // theme, the map of the nearest level that overrides it.
    static std::pair<const PZX_ColorMap*, const PZX_ColorScheme*> GetSlideColorData(const PZX_CommonSlide& slide);

    // Looks for a property on the shape, then on the placeholder that stands
    // in for it on each parent (a layout by idx, a master by type class, a
    // notes master by type); true when the retriever found it.
    static bool GetShapeProp(const PZX_ShapeBase& shape, const PZX_CommonSlide& slide,
                             PZX_ShapePropRetriever& retriever);
    // The transform that positions the shape, from its own properties or
    // its placeholder's; null when none gives one.
    static const PZX_Transform2D* GetShapeBounds(const PZX_ShapeBase& shape, const PZX_CommonSlide& slide);
};

} // namespace PZX_Engine
} // namespace ORX
