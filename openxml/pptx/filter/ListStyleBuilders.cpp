/*
 * Makes each level's paragraph properties on demand in Level, where the level's builder fills them
 * in place, and hands the pointers to the style in FinishChildren, which overwrites all levels the
 * style held before.
 */
#include "openxml/pptx/filter/ListStyleBuilders.h"

#include "openxml/pptx/filter/TextPropertyBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;

DML::DrawMain::iCT_TextParagraphProperties_Builder* CT_TextListStyle_Builder::Level(int level)
{
    boost::shared_ptr<PZX_TextParaProps>& props = m_levels[level];
    if (!props)
        props.reset(new PZX_TextParaProps);
    return new CT_TextParagraphProperties_Builder(*props, m_parameter);
}

void CT_TextListStyle_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    for (int level = 0; level < PZX_TextListStyle::LevelCount; ++level)
        m_style.levels[level] = m_levels[level];
}

} // namespace PZX_Filter
} // namespace ORX
