#pragma once
// List styles (lstStyle, defaultTextStyle, titleStyle, bodyStyle,
// otherStyle, notesStyle): the default level and the nine outline levels,
// each read by the paragraph-property builder.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/model/PZX_TextProps.h"

namespace ORX {
namespace PZX_Filter {

struct TopLevelParameter;

// A level's properties are made on its first element (a second element of
// the same level fills the same object); all ten levels are committed at
// the end, empty pointers for levels not given. A list style that fails
// before its end keeps what it held.
class CT_TextListStyle_Builder : public DML::DrawMain::iCT_TextListStyle_Builder
{
public:
    CT_TextListStyle_Builder(PZX_Engine::PZX_TextListStyle& style, const TopLevelParameter& parameter)
        : m_style(style), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* GetdefPPrBuilder() override { return Level(0); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl1pPrBuilder() override { return Level(1); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl2pPrBuilder() override { return Level(2); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl3pPrBuilder() override { return Level(3); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl4pPrBuilder() override { return Level(4); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl5pPrBuilder() override { return Level(5); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl6pPrBuilder() override { return Level(6); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl7pPrBuilder() override { return Level(7); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl8pPrBuilder() override { return Level(8); }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Getlvl9pPrBuilder() override { return Level(9); }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    DML::DrawMain::iCT_TextParagraphProperties_Builder* Level(int level);

    PZX_Engine::PZX_TextListStyle& m_style;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_TextParaProps> m_levels[PZX_Engine::PZX_TextListStyle::LevelCount];
};

} // namespace PZX_Filter
} // namespace ORX
