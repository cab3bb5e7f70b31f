#pragma once
// What the shape edits read of a shape chosen in the insert picker: its
// OfficeArt shape type and whether it is the text box. The picker's own
// class extends it with its name and icon.
#include <cstdint>

namespace ORX {
namespace PZ_App {

class CommonShapeInfo
{
public:
    // The OfficeArt shape type of the text box.
    static const int32_t kTextBoxType = 202;

    CommonShapeInfo() {}
    CommonShapeInfo(int32_t type, bool text) : shapeType(type), textShape(text) {}
    virtual ~CommonShapeInfo() {}

    int32_t shapeType = 1;
    // The text box: no fill, anchored at the top, with a text to type over.
    bool textShape = false;
};

} // namespace PZ_App
} // namespace ORX
