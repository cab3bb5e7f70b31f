#pragma once
// Stateless conversions of a shape's DrawingML properties into OfficeArt
// values: a preset geometry into a shape type with the adjust values that
// type expects, line ends, caps, compound lines and dashes into line
// properties, text anchoring and vertical text into an anchor and a text
// flow.
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/officeart/EshShapeType.h"

template <class T>
class EshTablePropVal;

namespace ORX {
namespace PZX_Engine {
class PZX_ShapeProps;
class PZX_GeometryBase;
class PZX_Transform2D;
class PZX_CustomLineDashPropertiesList;
} // namespace PZX_Engine
namespace PZX_Engine_Conv {

class ShapePropsConverterUtils
{
public:
    // The geometry of a shape. adjustValues is cleared first. A preset
    // geometry fills it with its adjust values (by their names where each
    // names one of the preset's, the others at their defaults; else
    // AppendAdjustValues), sets
    // shapeType from the preset table (0 for a code in no row) and converts
    // the values by the preset's rule (ConvertPreset), with the width and
    // height of the shape's own transform or, without one, of
    // inheritedXfrm (the transform the shape inherits; may be null); it
    // returns true. A custom geometry or none leaves shapeType untouched and
    // the list empty, and returns false.
    static bool ConvertShapeProps(const PZX_Engine::PZX_ShapeProps& props,
                                  const PZX_Engine::PZX_Transform2D* inheritedXfrm, EshShapeTypeEnums& shapeType,
                                  std::vector<int32_t>& adjustValues);

    // Appends, for each guide of a preset geometry's adjust list in
    // document order, the integer stored for the first argument of its
    // formula (the number of the usual "val N"; 0 for a name). Nothing for
    // a custom geometry, none, or a preset without an adjust list.
    static void AppendAdjustValues(const PZX_Engine::PZX_GeometryBase* geometry, std::vector<int32_t>& adjustValues);

    // The OfficeArt shape type of a preset by its model number; 0 (not a
    // primitive) for a number in no row.
    static EshShapeTypeEnums ShapeTypeOfPreset(uint32_t prst);
    // The preset's name in the file ("roundRect", ...) by its model number;
    // null for a number in no row.
    static const char* PresetName(uint32_t prst);
    // The name of the adjust rule of a preset ("AdjustSimplest", ...), or
    // null when its row has none or there is no row.
    static const char* AdjustRuleName(uint32_t prst);

    // The table lookup and the adjust rule on a list already holding the
    // DrawingML values: returns the preset's shape type; a rule converts a
    // non-empty list into the 21600-unit values of the OfficeArt shape, a
    // row without a rule empties it. Width, height and smaller side come
    // from xfrm (null: none). A rule that needs more values than the list
    // holds, or a width, height or smaller side that is 0 or absent, leaves
    // the list empty (the shape's own defaults then apply). Values beyond
    // 32 bits saturate.
    static EshShapeTypeEnums ConvertPreset(uint32_t prst, const PZX_Engine::PZX_Transform2D* xfrm,
                                           std::vector<int32_t>& adjustValues);
    // As above on a shape of width w and height h (EMU).
    static EshShapeTypeEnums ConvertPreset(uint32_t prst, int32_t w, int32_t h, std::vector<int32_t>& adjustValues);

    // The model number of the preset of that name in the file; false for
    // a name in no row.
    static bool PresetNumber(const char* name, uint32_t& prst);
    // The preset whose row names that OfficeArt shape type (each type has
    // one at most); false for a type in no row.
    static bool PresetOfShapeType(uint32_t shapeType, uint32_t& prst);
    // The way back from ConvertPreset: the preset's adjust values, in the
    // order its rule reads them, that the rule turns on a shape of width w
    // and height h (EMU) into the OfficeArt values shapeValues (all of the
    // type's, those not set at the type's defaults). The rules are
    // piecewise affine: they are inverted numerically from the preset's
    // defaults (given in presetValues) and the result checked to within a
    // unit of each value. False, presetValues untouched, where no rule
    // applies or none are found.
    static bool PresetAdjustValues(uint32_t prst, int32_t w, int32_t h, const std::vector<int32_t>& shapeValues,
                                   std::vector<int32_t>& presetValues);

    // With a transform of the shape's own: w and h its extent (low 32 bits
    // of each, EMU), ss the smaller (w when equal). Without one the three
    // are left as they were.
    static void GetDimensions(const PZX_Engine::PZX_ShapeProps& props, int32_t& ss, int32_t& w, int32_t& h);

    // Line values, from the model's codes to OfficeArt's; a code outside
    // the table gives the default (cap 2, every other 0).
    static int32_t ConvertLineEndType(int32_t type);
    static int32_t ConvertLineEndWidth(int32_t width);
    static int32_t ConvertLineEndLength(int32_t length);
    static int32_t ConvertLineCap(int32_t cap);
    static int32_t ConvertCompoundLineType(int32_t compound);
    static int32_t ConvertPresetDashStyle(int32_t dash);
    // Two values per dash stop, dash then space, each a proportion of the
    // line width as 16.16 fixed point (a negative length counts as 0).
    static std::unique_ptr<EshTablePropVal<int32_t>> ConvertCustomDashStyle(
        const PZX_Engine::PZX_CustomLineDashPropertiesList& stops);

    // The OfficeArt text anchor of a model anchoring (t, ctr, just, dist,
    // b) with or without centring: top, middle or bottom (0 to 2), centred
    // 3 to 5; an unknown anchoring gives 0.
    static int32_t ConvertAnchor(int32_t anchoring, bool centred);
    // The OfficeArt text flow of a model vertical-text kind: 2 (bottom to
    // top) for vert270, 1 (top to bottom) for every other vertical kind, 0
    // (horizontal) for horz and unknown kinds.
    static int32_t ConvertTextDirection(int32_t vertical);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
