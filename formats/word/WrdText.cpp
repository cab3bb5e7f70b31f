#include "formats/word/WrdText.h"

WrdText::WrdText() : textType(eMainText) {}

WrdText::WrdText(TextTypeEnums story, uint32_t startCP, uint32_t length) : textType(story)
{
    text.m_tag = static_cast<int32_t>(startCP);
    text.m_length = length;
}

WrdText& WrdText::operator=(const WrdText& other)
{
    if (this == &other)
        return *this;
    textType = other.textType;
    text = other.text;
    return *this;
}

WrdText* WrdText::clone() const
{
    WrdText* copy = new WrdText(textType, static_cast<uint32_t>(text.m_tag), text.m_length);
    *copy = *this;
    return copy;
}

uint32_t WrdText::getFirstControlCharPos(uint32_t cp, uint32_t count, ControlCharacterEnums& found) const
{
    const uint32_t start = static_cast<uint32_t>(text.m_tag);
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t at = cp + k;
        const unsigned short c = text.getCharacter(at - start);
        switch (c) {
        case 7: case 9: case 11: case 12: case 13: case 14: case 30: case 31: case 45: case 160:
            found = static_cast<ControlCharacterEnums>(c);
            return at;
        default:
            break;
        }
    }
    found = eNoControlCharacter;
    return 0xFFFFFFFFu;
}
