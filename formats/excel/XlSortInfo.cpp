/*
 * Keeps sort settings in two forms: a record that owns up to three heap strings as keys, and a
 * settings object that holds its keys as text. The record's option fields travel as one 16-bit
 * word, packed by one method and unpacked by another, so the two bit layouts must change together.
 */
#include "formats/excel/XlSortInfo.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"

namespace {

void empty(OcText& t)
{
    // The length is zeroed along with the buffer because isDefault judges a key by m_length alone.
    t.clearBuffer();
    t.m_length = 0;
}

} // namespace

XlSort::XlSort()
    : XlRecord(0x0090, 6, 9), byColumns(0), key1Descending(0), key2Descending(0), key3Descending(0), caseSensitive(0),
      customOrder(0), alternateMethod(0), keyLength{}, keys{}
{
}

XlSort::XlSort(XlHeader& header)
    : XlRecord(header), byColumns(0), key1Descending(0), key2Descending(0), key3Descending(0), caseSensitive(0),
      customOrder(0), alternateMethod(0), keyLength{}, keys{}
{
}

XlSort::~XlSort()
{
    for (XlString*& k : keys)
    {
        delete k;
        k = nullptr;
    }
}

// Takes ownership of s and frees the string held before. Passing the string already held is
// harmless, and null just drops the key. keyLength is left as it was.
void XlSort::setKey1String(XlString* s)
{
    if (keys[0] != s)
        delete keys[0];
    keys[0] = s;
}

void XlSort::setKey2String(XlString* s)
{
    if (keys[1] != s)
        delete keys[1];
    keys[1] = s;
}

void XlSort::setKey3String(XlString* s)
{
    if (keys[2] != s)
        delete keys[2];
    keys[2] = s;
}

unsigned short XlSort::getPersistLength() const
{
    // Without keys the body is 6 bytes, and a key adds its stream size less 2. With keys of 8 and
    // 6 bytes: 8 + 4 = 12, then 12 + 6 - 2 = 16.
    unsigned long n = keys[0] ? keys[0]->getSizeInStream() + 4 : 6;
    if (keys[1])
        n += keys[1]->getSizeInStream() - 2;
    if (keys[2])
        n += keys[2]->getSizeInStream() - 2;
    return static_cast<unsigned short>(n);
}

uint16_t XlSort::getOptions() const
{
    // Any nonzero flag sets its bit, while customOrder is cut to 5 bits so that it cannot spill
    // into bit 10. For byColumns 1 and customOrder 3 the word is 0x01 | 0x60 = 0x61.
    return static_cast<uint16_t>((byColumns ? 0x01 : 0) | (key1Descending ? 0x02 : 0) | (key2Descending ? 0x04 : 0) |
                                 (key3Descending ? 0x08 : 0) | (caseSensitive ? 0x10 : 0) |
                                 ((customOrder & 0x1F) << 5) | (alternateMethod ? 0x400 : 0));
}

// Inverse of getOptions; bits 11 to 15 are dropped. 0x0461 gives byColumns 1, customOrder 3 and
// alternateMethod 1.
void XlSort::setOptions(uint16_t w)
{
    byColumns = w & 1;
    key1Descending = (w >> 1) & 1;
    key2Descending = (w >> 2) & 1;
    key3Descending = (w >> 3) & 1;
    caseSensitive = (w >> 4) & 1;
    customOrder = (w >> 5) & 0x1F;
    alternateMethod = (w >> 10) & 1;
}

void XlSortInfo::setDefault()
{
    byColumns = key1Descending = key2Descending = key3Descending = caseSensitive = alternateMethod = customOrder = 0;
    empty(key1);
    empty(key2);
    empty(key3);
}

bool XlSortInfo::isDefault() const
{
    return !byColumns && !key1Descending && !key2Descending && !key3Descending && !caseSensitive &&
           !alternateMethod && !customOrder && key1.m_length == 0 && key2.m_length == 0 && key3.m_length == 0;
}

XlSortInfo& XlSortInfo::operator=(const XlSortInfo& o)
{
    if (this == &o)
        return *this;
    byColumns = o.byColumns;
    key1Descending = o.key1Descending;
    key2Descending = o.key2Descending;
    key3Descending = o.key3Descending;
    caseSensitive = o.caseSensitive;
    alternateMethod = o.alternateMethod;
    customOrder = o.customOrder;
    key1 = o.key1;
    key2 = o.key2;
    key3 = o.key3;
    return *this;
}

ZV_XL_ACCEPT(XlSort)
