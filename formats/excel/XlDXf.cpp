/*
 * Manages the parts a differential format owns: each setter on XlDXf replaces one part and marks
 * its group as present in the header.
 */
#include "formats/excel/XlDXf.h"

#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlString.h"

#include <cstring>

XlDXfUserFmt::~XlDXfUserFmt()
{
    delete formatText;
}

void XlDXfUserFmt::setFmtString(XlString* s)
{
    if (formatText != s)
        delete formatText;
    formatText = s;
}

unsigned short XlDXfUserFmt::getPersistLength() const
{
    // The cast keeps 16 bits, so the text's stream size plus 2 has to stay below 65536. A user
    // format without a text counts as 2 bytes.
    if (userFormat && formatText)
        return static_cast<unsigned short>(formatText->getSizeInStream() + 2);
    return 2;
}

XlDXfFont::XlDXfFont()
    : name(nullptr), height(0), style(0), weight(0), escapement(0), underline(0), family(0), charset(0), extra(0),
      values{}, fontIndex(0)
{
}

XlDXfFont::~XlDXfFont()
{
    delete name;
}

void XlDXfFont::setName(XlString* s)
{
    if (name != s)
        delete name;
    name = s;
}

XlDXf::~XlDXf()
{
    delete numberFormat;
    delete font;
    delete alignment;
    delete borders;
    delete pattern;
    delete protection;
}

void XlDXf::setFmtChanges(XlDXfUserFmt* p)
{
    replaceOwned(numberFormat, p);
    // The bit is added to those already there, so parts can be set in any order: a font and then a
    // pattern on a new object give 0x04 | 0x20 = 0x24.
    header[3] |= kNumberFormatBit;
}

void XlDXf::setFontChanges(XlDXfFont* p)
{
    replaceOwned(font, p);
    header[3] |= kFontBit;
}

void XlDXf::setAlignChanges(XlDXfAlign* p)
{
    replaceOwned(alignment, p);
    header[3] |= kAlignmentBit;
}

void XlDXf::setBorderChanges(XlDXfBorders* p)
{
    replaceOwned(borders, p);
    header[3] |= kBordersBit;
}

void XlDXf::setPatternChanges(XlDXfPattern* p)
{
    replaceOwned(pattern, p);
    header[3] |= kPatternBit;
}

void XlDXf::setProtectChanges(XlDXfProtect* p)
{
    replaceOwned(protection, p);
    header[3] |= kProtectionBit;
}
