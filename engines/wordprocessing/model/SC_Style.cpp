/*
 * Edits one Word style in place through a pointer it does not own. The setters write straight into
 * the style's fields, and the property getters wrap its character, paragraph and table sets
 * without copying them. A wrapper and the views made from it are therefore usable only while the
 * style sheet still holds that style.
 */
#include "engines/wordprocessing/model/SC_Style.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "formats/word/WrdStyle.h"

namespace ORX {
namespace SCEngine {

void SC_Style::SetStyleType(styleType_t type)
{
    m_style->styleType = type;
}

uint32_t SC_Style::GetNextStyleIndex() const
{
    return m_style->nextStyle;
}

void SC_Style::SetNextStyleIndex(uint32_t index)
{
    // Word stores style indexes in 16 bits, so higher bits are dropped: 65541 would be stored as
    // 5.
    m_style->nextStyle = static_cast<uint16_t>(index);
}

void SC_Style::SetBaseStyleIndex(uint32_t index)
{
    m_style->basedOn = static_cast<uint16_t>(index);
}

void SC_Style::SetAutoRedefine(bool value)
{
    m_style->autoRedefine = value ? 1 : 0;
}

void SC_Style::SetHidden(bool value)
{
    m_style->hidden = value ? 1 : 0;
}

void SC_Style::SetRsid(uint16_t rsid)
{
    // The revision-save id is the 32-bit word at byte 12 of the stored fixed
    // part (after the 10-byte base and the link word); a style made here has
    // no stored part and writes none.
    std::vector<uint8_t>& fixed = m_style->fixedPartAsRead;
    if (fixed.size() < 16)
        return;
    // Written low byte first, with the upper half of the word zero: 0x1234 becomes 34 12 00 00.
    fixed[12] = static_cast<uint8_t>(rsid & 0xFF);
    fixed[13] = static_cast<uint8_t>(rsid >> 8);
    fixed[14] = 0;
    fixed[15] = 0;
}

void SC_Style::setDefined()
{
    m_style->defined = 1;
}

void SC_Style::SetStyleName(const CsString& name)
{
    m_style->name = name;
}

ORX::Smart_ptr<SC_CharacterProperties> SC_Style::GetCharacterProperties() const
{
    // The false argument means the view does not own the set, so releasing the view leaves the
    // style's properties alive.
    return ORX::Smart_ptr<SC_CharacterProperties>(
        new SC_CharacterProperties(&m_style->getResolvedCharPropsReference(), false));
}

ORX::Smart_ptr<SC_ParagraphProperties> SC_Style::GetParagraphProperties() const
{
    return ORX::Smart_ptr<SC_ParagraphProperties>(
        new SC_ParagraphProperties(&m_style->getResolvedParaPropsReference(), false));
}

ORX::Smart_ptr<SC_TableProperties> SC_Style::GetTableProperties() const
{
    return ORX::Smart_ptr<SC_TableProperties>(new SC_TableProperties(&m_style->getTablePropsReference(), false));
}

} // namespace SCEngine
} // namespace ORX
