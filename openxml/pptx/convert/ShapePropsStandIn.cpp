/*
 * Converts geometry and text settings by fixed rules instead of a table. A visitor picks out a
 * preset geometry, whose number then decides between shape type 1 and 0; anchors come from a small
 * sum.
 */
#include "openxml/pptx/convert/ShapePropsStandIn.h"

#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_TextBody.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

const uint32_t RectPreset = 88;

struct PresetOf : PZX_GeometryConstVisitor
{
    // Not owned: points into the visited geometry, and stays null when that is a custom one.
    const PZX_PresetGeometry* preset = nullptr;
    void visit(const PZX_CustomGeometry&) override {}
    void visit(const PZX_PresetGeometry& g) override { preset = &g; }
};

} // namespace

bool ShapePropsStandIn::ConvertShapeProps(const PZX_ShapeProps& props, const PZX_Transform2D*,
                                          EshShapeTypeEnums& shapeType, std::vector<int32_t>& adjustValues)
{
    adjustValues.clear();
    PresetOf of;
    if (props.geometry)
        props.geometry->accept(of);
    if (!of.preset)
        return false;
    shapeType = static_cast<EshShapeTypeEnums>(of.preset->prst == RectPreset ? 1 : 0);
    return true;
}

int32_t ShapePropsStandIn::ConvertAnchor(int32_t anchoring, bool centred)
{
    // Every anchoring other than centre and bottom counts as top. Centring adds 3, so a centred
    // bottom anchor gives 2 + 3 = 5.
    int32_t anchor = 0;
    if (anchoring == PZX_TextBodyProps::AnchorCenter)
        anchor = 1;
    else if (anchoring == PZX_TextBodyProps::AnchorBottom)
        anchor = 2;
    return centred ? anchor + 3 : anchor;
}

int32_t ShapePropsStandIn::ConvertTextDirection(int32_t)
{
    return 0;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
