#pragma once
// The preset geometry a drawn shape of a sheet is drawn as, whichever kind
// of file it came from: a package names its preset, an .xls its OfficeArt
// shape type with that type's adjust values; and the preset's outline.
#include <cstdint>
#include <string>
#include <vector>

#include "engines/spreadsheet/workbook/SheetFeatures.h"

namespace ORX {
namespace XlsXFilter {

// A preset by its number in the preset table and its name, with its adjust
// values by their names in the order of its definition (none: its
// defaults).
struct ShapePreset
{
    uint32_t number = 0;
    std::string name;
    std::vector<std::string> names;
    std::vector<int32_t> values;
};

// The preset of a shape of width by height EMUs (its own extent, before any
// turn): the one it names, else the one whose row names its drawn type,
// with the type's adjust values turned back into the preset's. False for a
// shape no preset draws as its drawn type does.
bool ShapePresetOf(const TB_Engine::SheetFeatures::Shape& shape, int64_t width, int64_t height, ShapePreset& preset);

// One path of an outline: its commands ('M', 'L' with one point each, 'C'
// with three, 'Z' with none), their points as x, y pairs in the shape's box
// (0 to width, 0 to height), and whether it is filled and stroked.
struct ShapeOutlinePath
{
    std::string commands;
    std::vector<double> points;
    bool filled = true, stroked = true;
};

// The preset's outline by its published definition on a box of width by
// height (arcs as curves); false for a preset without one or a box without
// extent.
bool ShapeOutline(const ShapePreset& preset, double width, double height, std::vector<ShapeOutlinePath>& paths);

} // namespace XlsXFilter
} // namespace ORX
