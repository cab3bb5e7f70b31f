#include "formats/excel/XlRubi.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlOwnedList.h"
#include "formats/excel/XlRef.h"

XlRubi::XlRubi()
    : XlRecord(0x00EF, 6, 9), fontIndex(0), phoneticType(3), alignment(1), option4(1), option5(1), option6(0),
      areas(10), ownsAreas(1)
{
}

XlRubi::XlRubi(XlHeader& header)
    : XlRecord(header), fontIndex(0), phoneticType(3), alignment(1), option4(1), option5(1), option6(0), areas(10),
      ownsAreas(1)
{
}

XlRubi::~XlRubi()
{
    clearAreas();
}

bool XlRubi::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlRubi::appendArea(XlRef* area)
{
    XlAppendOwned(areas, area);
}

XlRef* XlRubi::getArea(unsigned long i) const
{
    return XlGetOwned(areas, i);
}

void XlRubi::clearAreas()
{
    XlClearOwned(areas, ownsAreas != 0);
}

uint16_t XlRubi::getSettingsWord() const
{
    return static_cast<uint16_t>((phoneticType & 3) | ((alignment & 3) << 2) | (option4 ? 0x10 : 0) |
                                 (option5 ? 0x20 : 0) | (option6 ? 0x40 : 0));
}

void XlRubi::setSettingsWord(uint16_t word)
{
    phoneticType = static_cast<uint8_t>(word & 3);
    alignment = (word >> 2) & 3;
    option4 = (word >> 4) & 1;
    option5 = (word >> 5) & 1;
    option6 = (word >> 6) & 1;
}

XlPhoneticTable::XlPhoneticTable()
    : fontIndex(0), phoneticType(3), alignment(1), option4(1), option5(1), option6(0), areas(10)
{
}

XlPhoneticTable::~XlPhoneticTable()
{
    clear();
}

void XlPhoneticTable::setDefault()
{
    fontIndex = 0;
    phoneticType = 3;
    alignment = 1;
    option4 = 1;
    option5 = 1;
    option6 = 0;
    clear();
}

void XlPhoneticTable::appendArea(XlRef* area)
{
    XlAppendOwned(areas, area);
}

XlRef* XlPhoneticTable::getArea(unsigned long i) const
{
    return XlGetOwned(areas, i);
}

void XlPhoneticTable::clear()
{
    XlClearOwned(areas);
}
