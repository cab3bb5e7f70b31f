#pragma once
// A slide's timing: recorded whole and kept in the slide (PZX_Slide::timing),
// and the effects of its main sequence taken from the record into the slide
// (PZX_Slide::animations).
#include <vector>

#include "foundation/xml/XmlNode.h"
#include "openxml/presentationml/PmlBuilders.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Filter {

class CT_SlideTiming_Builder : public PptX::PML::iCT_SlideTiming_Builder
{
public:
    explicit CT_SlideTiming_Builder(PZX_Engine::PZX_Slide& slide) : m_slide(slide) {}
    OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return &m_node; }
    PptX::PML::iCT_TimeNodeList_Builder* GettnLstBuilder() override { return nullptr; }
    PptX::PML::iCT_BuildList_Builder* GetbldLstBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_Slide& m_slide;
    OfficeOpenXML::XmlNode m_node;
};

// The effects of the main sequence of a recorded timing element, in the
// order they play: each time node with a preset class or an effect's node
// type, with the shape (and paragraph) its first shape target names; an
// effect without a shape target is left out. Time nodes nested deeper than
// a slide's timing ever needs are not looked into.
std::vector<PZX_Engine::PZX_Animation> MainSequenceEffects(const OfficeOpenXML::XmlNode& timing);

} // namespace PZX_Filter
} // namespace ORX
