/*
 * Stores the supporting books of a workbook with their names and cached records, and the external
 * reference entries beside them. Append calls take over the pointers and refuse null, get calls
 * check the index, and clear calls empty the lists, deleting what they own, so that they can be
 * filled again.
 */
#include "formats/excel/XlLinkTable.h"

#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "foundation/base/CsException.h"

#include <algorithm>

XlRecord* XlLinkOperandTable::getOperand(unsigned long index) const
{
    // The lower bound is tested first because the unsigned subtraction would wrap. With baseIndex
    // 100, index 103 reads position 3 and index 99 throws.
    if (index < baseIndex || index - baseIndex >= records.count())
        throw CsException(1005);
    return records.at(static_cast<uint32_t>(index - baseIndex));
}

XlLink::XlLink()
    : encodedName(nullptr), kind(0), sheetCount(0), skippedOperands(0), keepOperands(1), tabNames(10), externNames(10)
{
}

XlLink::~XlLink()
{
    clear();
}

void XlLink::takeEncodedName(XlString* s)
{
    // Setting the name already held must not delete it.
    if (encodedName != s)
        delete encodedName;
    encodedName = s;
}

void XlLink::appendTabName(XlString* s)
{
    if (!s)
        throw CsException(1003);
    tabNames.push_back(s);
}

XlString* XlLink::getTabName(unsigned long i) const
{
    if (i >= tabNames.m_count)
        throw CsException(1005);
    return tabNames[static_cast<uint32_t>(i)];
}

void XlLink::clearTabNames()
{
    for (uint32_t i = 0; i < tabNames.m_count; ++i)
    {
        delete tabNames[i];
        tabNames[i] = nullptr;
    }
    tabNames.m_count = 0;
}

void XlLink::appendExternalName(XlExternName* n)
{
    if (!n)
        throw CsException(1003);
    externNames.push_back(n);
}

XlExternName* XlLink::getExternalName(unsigned long i) const
{
    if (i >= externNames.m_count)
        throw CsException(1005);
    return externNames[static_cast<uint32_t>(i)];
}

void XlLink::clearExternNames()
{
    for (uint32_t i = 0; i < externNames.m_count; ++i)
    {
        delete externNames[i];
        externNames[i] = nullptr;
    }
    externNames.m_count = 0;
}

void XlLink::takeOperandRecord(XlRecord* record)
{
    if (!record)
        throw CsException(1003);
    if (keepOperands)
    {
        operands.append(record);
        return;
    }
    delete record;
    // The total already covers records held earlier, so the new count is one more than that: with
    // 3 held and none skipped, the first record dropped makes it 4 and the next 5.
    skippedOperands = static_cast<uint32_t>(getTotalOperandCount() + 1);
}

unsigned long XlLink::getTotalOperandCount() const
{
    // The larger, not the sum, as skippedOperands includes the records that were held when
    // counting began.
    return std::max<unsigned long>(skippedOperands, operands.records.count());
}

void XlLink::clear()
{
    takeEncodedName(nullptr);
    clearTabNames();
    clearExternNames();
    operands.records.clear();
    skippedOperands = 0;
}

void XlLinkLookupTable::appendExternRef(XlXti* x)
{
    if (!x)
        throw CsException(1003);
    entries.push_back(x);
}

XlXti* XlLinkLookupTable::getExternRef(unsigned long xti) const
{
    if (xti >= entries.m_count)
        throw CsException(1005);
    return entries[static_cast<uint32_t>(xti)];
}

void XlLinkLookupTable::clearLookupTable()
{
    for (uint32_t i = 0; i < entries.m_count; ++i)
    {
        // With ownsEntries 0 the entries are only forgotten, and whoever lent them has to free
        // them. The flag covers the whole list and is read here, not at append.
        if (ownsEntries)
            delete entries[i];
        entries[i] = nullptr;
    }
    entries.m_count = 0;
}

void XlLinkTable::appendLink(XlLink* link)
{
    if (!link)
        throw CsException(1003);
    links.push_back(link);
}

XlLink* XlLinkTable::getLink(unsigned short book) const
{
    if (book >= links.m_count)
        throw CsException(1005);
    return links[book];
}

void XlLinkTable::clearLinkTable()
{
    for (uint32_t i = 0; i < links.m_count; ++i)
    {
        delete links[i];
        links[i] = nullptr;
    }
    links.m_count = 0;
}

void XlLinkTable::clear()
{
    lookup.clearLookupTable();
    clearLinkTable();
}
