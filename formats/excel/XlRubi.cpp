/*
 * Holds phonetic settings and a list of ranges, and converts the settings to and from one packed
 * word. The ranges are deleted with the list only while ownsAreas is set.
 */
#include "formats/excel/XlRubi.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "foundation/base/CsException.h"

XlPhoneticSettings::XlPhoneticSettings()
    : font(0), type(3), alignment(1), bit4(1), bit5(1), bit6(0), areas(10), ownsAreas(1)
{
}

XlPhoneticSettings::~XlPhoneticSettings()
{
    clearAreas();
}

void XlPhoneticSettings::appendArea(XlRef* r)
{
    if (!r)
        throw CsException(1003);
    areas.push_back(r);
}

XlRef* XlPhoneticSettings::getArea(unsigned long i) const
{
    if (i >= areas.m_count)
        throw CsException(1005);
    return areas[static_cast<uint32_t>(i)];
}

void XlPhoneticSettings::clearAreas()
{
    for (uint32_t i = 0; i < areas.m_count; ++i)
    {
        // Without ownership the pointers are merely dropped, and the ranges stay alive for their
        // owner.
        if (ownsAreas)
            delete areas[i];
        areas[i] = nullptr;
    }
    areas.m_count = 0;
}

uint16_t XlPhoneticSettings::settingsWord() const
{
    // The defaults give 3 + 4 + 16 + 32 = 0x37. Bits 7 and up are not stored, so a word of 0xB7
    // also comes back as 0x37.
    return static_cast<uint16_t>((type & 3) | (alignment & 3) << 2 | (bit4 & 1) << 4 | (bit5 & 1) << 5 |
                                 (bit6 & 1) << 6);
}

void XlPhoneticSettings::setSettingsWord(uint16_t w)
{
    type = w & 3;
    alignment = (w >> 2) & 3;
    bit4 = (w >> 4) & 1;
    bit5 = (w >> 5) & 1;
    bit6 = (w >> 6) & 1;
}

bool XlRubi::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

// ownsAreas keeps its value, since only the ranges and settings are reset.
void XlPhoneticTable::setDefault()
{
    clearAreas();
    font = 0;
    type = 3;
    alignment = 1;
    bit4 = 1;
    bit5 = 1;
    bit6 = 0;
}
