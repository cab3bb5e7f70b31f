#pragma once
// A shape of the insert screen's grid: the shape type the edits read, its
// name (the stem of its thumbnail and outline image names) and the list of
// the 19 common shapes in the order of the grid.
#include "apps/presentation/core/CommonShapeInfo.h"

#include <memory>
#include <string>
#include <vector>

class CommonShapePickerInfo : public ORX::PZ_App::CommonShapeInfo
{
public:
    // The base name followed by "_iPhone"; the text box (202) is the text shape.
    CommonShapePickerInfo(const std::string& baseName, int32_t type);

    const std::string& shapeName() const { return m_shapeName; }
    std::string thumbFileName() const { return m_shapeName + ".png"; }
    std::string thumbBorderFileName() const { return m_shapeName + "_Border.png"; }
    std::string bigFileName() const { return m_shapeName + "_BIG.png"; }
    std::string bigBorderFileName() const { return m_shapeName + "_BIG_Border.png"; }
    // A thumbnail's side in the phone layout, in points.
    static double shapeSize() { return 75; }

    // The 19 shapes, in the order of the grid.
    static std::vector<std::shared_ptr<CommonShapePickerInfo>> commonShapes();

private:
    std::string m_shapeName;
};
