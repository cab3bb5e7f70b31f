#include "formats/excel/XlDXf.h"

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

namespace {

template <class T>
void replace(T*& slot, T* p)
{
    if (slot != p)
        delete slot;
    slot = p;
}

} // namespace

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
    replace(numberFormat, p);
    header[3] |= kNumberFormatBit;
}

void XlDXf::setFontChanges(XlDXfFont* p)
{
    replace(font, p);
    header[3] |= kFontBit;
}

void XlDXf::setAlignChanges(XlDXfAlign* p)
{
    replace(alignment, p);
    header[3] |= kAlignmentBit;
}

void XlDXf::setBorderChanges(XlDXfBorders* p)
{
    replace(borders, p);
    header[3] |= kBordersBit;
}

void XlDXf::setPatternChanges(XlDXfPattern* p)
{
    replace(pattern, p);
    header[3] |= kPatternBit;
}

void XlDXf::setProtectChanges(XlDXfProtect* p)
{
    replace(protection, p);
    header[3] |= kProtectionBit;
}
