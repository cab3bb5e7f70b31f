/*
 * Ownership runs down a chain from table to filter to condition to string, so clearing the table
 * frees all of it. Setters take over the pointer passed in, and the options word and record length
 * are worked out on request.
 */
#include "formats/excel/XlAutoFilterTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <initializer_list>

XlDoper::~XlDoper()
{
    delete string;
}

void XlDoper::setString(XlString* s)
{
    if (string != s)
        delete string;
    string = s;
}

XlAutoFilterData::~XlAutoFilterData()
{
    delete firstCondition;
    delete secondCondition;
}

void XlAutoFilterData::setFirstCondDoper(XlDoper* d)
{
    if (firstCondition != d)
        delete firstCondition;
    firstCondition = d;
}

void XlAutoFilterData::setSecondCondDoper(XlDoper* d)
{
    if (secondCondition != d)
        delete secondCondition;
    secondCondition = d;
}

unsigned short XlAutoFilterData::getPersistLength() const
{
    // Column index and options take two bytes each and the two conditions kSize (10) each, present
    // or not; a string of stream size 8 then adds 6, giving 30.
    unsigned long n = 24;
    for (const XlDoper* d : {firstCondition, secondCondition})
        if (d && d->stringLength && d->string)
            n += d->string->getSizeInStream() - 2;
    return static_cast<unsigned short>(n);
}

uint16_t XlAutoFilterData::getOptions() const
{
    // With topN and top set and topNCount 10 the word is 0x10 | 0x20 | 0x500 = 0x530; the mask
    // keeps the count to nine bits.
    return static_cast<uint16_t>((joinOr ? 0x01 : 0) | (firstSimple ? 0x04 : 0) | (secondSimple ? 0x08 : 0) |
                                 (topN ? 0x10 : 0) | (top ? 0x20 : 0) | (percent ? 0x40 : 0) |
                                 ((topNCount & 0x1FF) << 7));
}

void XlAutoFilterData::setOptions(uint16_t w)
{
    joinOr = w & 0x01;
    firstSimple = (w >> 2) & 1;
    secondSimple = (w >> 3) & 1;
    topN = (w >> 4) & 1;
    top = (w >> 5) & 1;
    percent = (w >> 6) & 1;
    topNCount = static_cast<uint16_t>(w >> 7);
}

void XlAutoFilter::takeTail(unsigned char* p, uint16_t n)
{
    if (tail != p)
        delete[] tail;
    tail = p;
    tailLength = p ? n : 0;
}

void XlAutoFilterTable::appendAutoFilter(XlAutoFilter* f)
{
    if (!f)
        throw CsException(1003);
    filters.push_back(f);
}

XlAutoFilter* XlAutoFilterTable::getAutoFilter(unsigned long i)
{
    // Checked at full width, before the cast could cut a large index down to a valid one.
    if (i >= filters.m_count)
        throw CsException(1005);
    return filters.at(static_cast<uint32_t>(i));
}

void XlAutoFilterTable::clear()
{
    for (uint32_t i = 0; i < filters.m_count; ++i)
        delete static_cast<XlRecord*>(filters.at(i));
    // Emptied after the deletes, so the destructor's own clear() finds nothing to free twice.
    filters.resize(0);
}

ZV_XL_ACCEPT(XlAutoFilter)
ZV_XL_ACCEPT(XlAutoFilterInfo)
ZV_XL_ACCEPT(XlFilterMode)
