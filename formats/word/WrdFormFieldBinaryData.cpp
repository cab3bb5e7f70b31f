#include "formats/word/WrdFormFieldBinaryData.h"

#include "foundation/base/ChAutoPtr.h"

// {79EAC9D0-BAF9-11CE-8C82-00AA004BA90B}
const unsigned char WrdFormFieldBinaryData::s_hyperlinkClassId[16] = {
    0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11, 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
// {79EAC9E0-BAF9-11CE-8C82-00AA004BA90B}
const unsigned char WrdFormFieldBinaryData::s_urlMonikerClassId[16] = {
    0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11, 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
// {00000303-0000-0000-C000-000000000046}
const unsigned char WrdFormFieldBinaryData::s_fileMonikerClassId[16] = {
    0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

WrdFormFieldBinaryData::WrdFormFieldBinaryData()
    : textType(eMainText), cp(0), isRaw(false), absolute(false), leadByteIs8(false)
{
    filePath.m_encoding = static_cast<CharacterEncodingEnums>(1252);
    unicodePath.m_encoding = static_cast<CharacterEncodingEnums>(1);
    ansiText.m_encoding = static_cast<CharacterEncodingEnums>(1252);
}

WrdFormFieldBinaryData::~WrdFormFieldBinaryData() {}

bool WrdFormFieldBinaryData::checkBox(bool& checked, uint16_t& halfPoints) const
{
    checked = false;
    halfPoints = 0;
    const unsigned char* p = rawData.m_pBuffer;
    const uint32_t n = rawData.m_length;
    auto u16 = [p](uint32_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); };
    // The block's header (its length, then the header's), then the
    // description: a version of 0xFFFFFFFF, the flags, a text length, the
    // size and the field's name.
    if (!isRaw || !p || n < 6)
        return false;
    const uint32_t at = u16(4);
    if (at < 6 || uint64_t(at) + 12 > n || p[at] != 0xFF || p[at + 1] != 0xFF || p[at + 2] != 0xFF || p[at + 3] != 0xFF)
        return false;
    const uint16_t bits = u16(at + 4);
    // The kind: 1 a check box.
    if ((bits & 3) != 1)
        return false;
    if (bits & 0x0400)
        halfPoints = u16(at + 8);
    // The name: its length in characters, the characters and a zero
    // terminator; then the default state.
    const uint64_t def = uint64_t(at) + 14 + uint64_t(u16(at + 10)) * 2;
    const bool hasDefault = def + 2 <= n;
    // The result: 0 unchecked, 1 checked, 25 the default.
    const uint16_t result = (bits >> 2) & 0x1F;
    checked = result == 1 || (result == 25 && hasDefault && u16(static_cast<uint32_t>(def)) != 0);
    return true;
}

WrdFormFieldBinaryData* WrdFormFieldBinaryData::clone() const
{
    ChAutoPtr<WrdFormFieldBinaryData> copy(new WrdFormFieldBinaryData());
    WrdFormFieldBinaryData& c = *copy.getValue();
    c.textType = textType;
    c.cp = cp;
    c.isRaw = isRaw;
    c.rawData = rawData;
    c.absolute = absolute;
    c.leadByteIs8 = leadByteIs8;
    c.filePath = filePath;
    c.frameName = frameName;
    c.location = location;
    c.displayName = displayName;
    c.address = address;
    c.unicodePath = unicodePath;
    c.ansiText = ansiText;
    c.extraData = extraData;
    return copy.releaseValue();
}
