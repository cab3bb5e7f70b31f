/*
 * Finds the preset a sheet's shape is drawn with, and turns such a preset into paths that can be
 * drawn. ShapePresetOf settles the number and name first and then converts the shape's adjust
 * values; empty lists in its result mean the preset's own defaults. ShapeOutline takes that
 * result, works the definition out on a large integer box and scales the points back to the box
 * asked for.
 */
#include "openxml/xlsx/XlsxShapePreset.h"

#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShapeLib.h"
#include "openxml/pptx/convert/CustomGeometryConverter.h"
#include "openxml/pptx/convert/PresetOutlines.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/model/PZX_Geometry.h"
#include "openxml/pptx/model/PZX_Shape.h"

#include <algorithm>

namespace ORX {
namespace XlsXFilter {

using PZX_Engine_Conv::PresetOutlines;
using PZX_Engine_Conv::ShapePropsConverterUtils;
using TB_Engine::SheetFeatures;

bool ShapePresetOf(const SheetFeatures::Shape& s, int64_t width, int64_t height, ShapePreset& preset)
{
    preset = ShapePreset();
    // The preset by its name, else the one its drawn type draws alike.
    if (!s.geometry.empty())
    {
        if (!ShapePropsConverterUtils::PresetNumber(s.geometry.c_str(), preset.number))
            return false;
    }
    else if (!ShapePropsConverterUtils::PresetOfShapeType(s.drawnType, preset.number) ||
             PresetOutlines::OwnOutline(preset.number))
        return false;
    preset.name = ShapePropsConverterUtils::PresetName(preset.number);
    // The type's adjust values, those not given at its defaults, turned
    // into the preset's on the shape's extent; the preset's defaults where
    // the type's draw alike or the way back finds none.
    const EshShapeLib::Shape* type =
        s.drawnType && s.drawnType < 0xFFFF ? EshShapeLib::getShapeById(static_cast<uint16_t>(s.drawnType)) : nullptr;
    // The low four bits hold the count used here, and 8 is the cap, so bit k of adjustSet and
    // adjust[k] stay within that many values.
    const size_t count = type ? std::min<size_t>(type->adjustCount & 0x0F, 8) : 0;
    std::vector<std::string> names;
    std::vector<int32_t> values;
    if (count == 0 || !PresetOutlines::AdjustDefinition(preset.number, names, values))
        return true;
    int32_t shapeValues[16] = {};
    EshShapeLib::getAdjustValues(*type, shapeValues);
    // Starts from the type's defaults and overrides those given: with a count of 3 and adjustSet
    // 5, values 0 and 2 come from the shape and value 1 stays the default.
    std::vector<int32_t> target(shapeValues, shapeValues + count);
    for (size_t k = 0; k < count; ++k)
        if (s.adjustSet & (1u << k))
            target[k] = s.adjust[k];
    // Extents are held within 0 and the largest int32_t, the type the conversion takes.
    const int32_t w = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(width, 0), 0x7FFFFFFF));
    const int32_t h = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(height, 0), 0x7FFFFFFF));
    // A rule that measures by a side turns the defaults too: the type's and
    // the preset's part on a shape that is not square.
    std::vector<int32_t> drawnByDefaults = values;
    ShapePropsConverterUtils::ConvertPreset(preset.number, w, h, drawnByDefaults);
    if (s.adjustSet == 0 && drawnByDefaults.empty())
        return true;
    if (ShapePropsConverterUtils::PresetAdjustValues(preset.number, w, h, target, values))
    {
        // Names and values leave with the same length, because users of the preset walk both lists
        // with one index.
        values.resize(std::min(values.size(), names.size()));
        names.resize(values.size());
        preset.names.swap(names);
        preset.values.swap(values);
    }
    return true;
}

bool ShapeOutline(const ShapePreset& preset, double width, double height, std::vector<ShapeOutlinePath>& paths)
{
    paths.clear();
    // Written as negated comparisons so that a NaN extent is turned away too.
    if (!(width > 0) || !(height > 0))
        return false;
    PZX_Engine::PZX_CustomGeometry geometry;
    if (!PresetOutlines::Definition(preset.number, preset.names, preset.values, geometry))
        return false;
    // Worked out at the box's size in whole units, then scaled into it.
    const double unit = std::max(1.0, 100000.0 / std::max(width, height));
    // A box of 200 by 100 gives a unit of 500 and is worked out at 100000 by 50000, which keeps
    // rounding small. Both sides stay between 1 and 2e9 to fit the integer type.
    const int32_t w = static_cast<int32_t>(std::max(1.0, std::min(2e9, width * unit)));
    const int32_t h = static_cast<int32_t>(std::max(1.0, std::min(2e9, height * unit)));
    PZX_Engine_Conv::PptFreeformGeometry freeform;
    if (!PZX_Engine_Conv::CustomGeometryConverter::Convert(geometry, w, h, freeform))
        return false;
    // At least 1, since the points are divided by these and a flat rectangle would give 0.
    const double rw = std::max(1, freeform.rect[2] - freeform.rect[0]);
    const double rh = std::max(1, freeform.rect[3] - freeform.rect[1]);
    const std::vector<int32_t>& v = freeform.vertices;
    size_t at = 0;
    ShapeOutlinePath path;
    // Takes the next vertex; at runs on across all segments, so a segment list that asks for more
    // points than there are fails the whole outline.
    const auto point = [&](ShapeOutlinePath& p) {
        if (at + 1 >= v.size())
            return false;
        p.points.push_back((v[at] - freeform.rect[0]) / rw * width);
        p.points.push_back((v[at + 1] - freeform.rect[1]) / rh * height);
        at += 2;
        return true;
    };
    for (const EshPathCommand& c : freeform.segments)
    {
        switch (c.m_type)
        {
        case EshPathCommand_moveTo:
        case EshPathCommand_lineTo:
            if (!point(path))
                return false;
            path.commands += c.m_type == EshPathCommand_moveTo ? 'M' : 'L';
            break;
        case EshPathCommand_curveTo:
            for (int k = 0; k < 3; ++k)
                if (!point(path))
                    return false;
            path.commands += 'C';
            break;
        case EshPathCommand_close: path.commands += 'Z'; break;
        case EshPathCommand_noFill: path.filled = false; break;
        case EshPathCommand_noLine: path.stroked = false; break;
        case EshPathCommand_end:
            if (!path.commands.empty())
                paths.push_back(path);
            path = ShapeOutlinePath();
            break;
        default: break;
        }
    }
    // A last path that no end command closed is kept as well.
    if (!path.commands.empty())
        paths.push_back(path);
    return !paths.empty();
}

} // namespace XlsXFilter
} // namespace ORX
