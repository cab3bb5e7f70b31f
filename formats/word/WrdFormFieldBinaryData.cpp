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
