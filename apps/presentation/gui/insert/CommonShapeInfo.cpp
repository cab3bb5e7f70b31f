/*
 * Turns a fixed table of base names and shape types into shared objects for the grid. Each call to
 * commonShapes allocates a new set, while the table itself is built once and never changes.
 */
#include "apps/presentation/gui/insert/CommonShapeInfo.h"

// "ESH_SPT_DIAMOND" with 4 gives the stem "ESH_SPT_DIAMOND_iPhone" and no text flag.
CommonShapePickerInfo::CommonShapePickerInfo(const std::string& baseName, int32_t type)
    : ORX::PZ_App::CommonShapeInfo(type, type == kTextBoxType), m_shapeName(baseName + "_iPhone")
{
}

std::vector<std::shared_ptr<CommonShapePickerInfo>> CommonShapePickerInfo::commonShapes()
{
    // OfficeArt shape types of the binary drawing format.
    static const struct
    {
        const char* name;
        int32_t type;
    } kShapes[] = {
        {"ESH_SPT_TEXT_BOX", 202},         {"ESH_SPT_DIAMOND", 4},
        {"ESH_SPT_DONUT", 23},             {"ESH_SPT_ELLIPSE", 3},
        {"ESH_SPT_HEXAGON", 9},            {"ESH_SPT_ISOCELES_TRIANGLE", 5},
        {"ESH_SPT_LEFT_ARROW", 66},        {"ESH_SPT_LEFT_RIGHT_ARROW", 69},
        {"ESH_SPT_NOTCHED_RIGHT_ARROW", 94}, {"ESH_SPT_PARALLELOGRAM", 7},
        {"ESH_SPT_PENTAGON", 56},          {"ESH_SPT_QUAD_ARROW", 76},
        {"ESH_SPT_RECTANGLE", 1},          {"ESH_SPT_RIGHT_TRIANGLE", 6},
        {"ESH_SPT_ROUND_RECTANGLE", 2},    {"ESH_SPT_STAR", 12},
        {"ESH_SPT_TRAPEZOID", 8},          {"ESH_SPT_WEDGE_ELLIPSE_CALLOUT", 63},
        {"ESH_SPT_WEDGE_RECT_CALLOUT", 61},
    };
    std::vector<std::shared_ptr<CommonShapePickerInfo>> out;
    // The order of the table carries through to the screen: the page adds its thumbnails in this
    // order and the grid places them by position.
    for (const auto& s : kShapes)
        out.push_back(std::make_shared<CommonShapePickerInfo>(s.name, s.type));
    return out;
}
