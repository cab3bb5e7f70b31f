#include "formats/excel/XlLinkTable.h"

#include "formats/excel/XlOwnedList.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"

#include <memory>

XlRecord* XlLinkOperandTable::getOperand(unsigned long index) const
{
    // An index below the base wraps past the end and is refused as well.
    return records.at(static_cast<uint32_t>(index - baseIndex));
}

XlLink::XlLink()
    : encodedName(nullptr), kind(0), sheetCount(0), skippedOperandCount(0), keepOperands(1), sheetNames(10),
      externalNames(10)
{
}

XlLink::~XlLink()
{
    clear();
}

void XlLink::takeEncodedName(XlString* name)
{
    if (encodedName != name)
        delete encodedName;
    encodedName = name;
}

void XlLink::appendTabName(XlString* name)
{
    XlAppendOwned(sheetNames, name);
}

XlString* XlLink::getTabName(unsigned long i) const
{
    return XlGetOwned(sheetNames, i);
}

void XlLink::clearTabNames()
{
    XlClearOwned(sheetNames);
}

void XlLink::appendExternalName(XlExternName* name)
{
    XlAppendOwned(externalNames, name);
}

XlExternName* XlLink::getExternalName(unsigned long i) const
{
    return XlGetOwned(externalNames, i);
}

void XlLink::clearExternNames()
{
    XlClearOwned(externalNames);
}

uint32_t XlLink::getTotalOperandCount() const
{
    const uint32_t held = operandTable.size();
    return skippedOperandCount > held ? skippedOperandCount : held;
}

void XlLink::clear()
{
    takeEncodedName(nullptr);
    clearTabNames();
    clearExternNames();
    operandTable.records.clear();
    skippedOperandCount = 0;
}

void XlLink::takeSupBook(XlSupBook& record)
{
    clear();
    kind = record.kind;
    sheetCount = record.sheetCount;
    // Take each string out of the record before it can be lost: the record
    // keeps pointing at nothing it would delete.
    XlString* name = record.encodedName;
    record.ownsEncodedName = 0;
    record.encodedName = nullptr;
    takeEncodedName(name);
    const bool owned = record.ownsSheetNames != 0;
    for (uint32_t i = 0; i < record.sheetNames.m_count; ++i)
    {
        XlString* s = record.sheetNames[i];
        record.sheetNames[i] = nullptr;
        if (!s)
            continue;
        if (!owned)
        {
            // Borrowed names are copied; the owner keeps its own.
            std::unique_ptr<XlString> copy(new XlString());
            *copy = *s;
            s = copy.release();
        }
        std::unique_ptr<XlString> hold(s);
        appendTabName(hold.get());
        hold.release();
    }
    record.sheetNames.m_count = 0;
    record.ownsSheetNames = 0;
}

void XlLink::takeOperandRecord(XlRecord* record)
{
    std::unique_ptr<XlRecord> hold(record);
    if (!record)
        throw CsException(1003);
    if (keepOperands)
    {
        operandTable.append(hold.release());
        return;
    }
    skippedOperandCount = getTotalOperandCount() + 1;
}

XlSupBook* XlLink::createSupBook() const
{
    std::unique_ptr<XlSupBook> s(new XlSupBook());
    s->kind = kind;
    s->sheetCount = sheetCount;
    s->ownsEncodedName = 0;
    s->ownsSheetNames = 0;
    s->encodedName = encodedName;
    for (uint32_t i = 0; i < sheetNames.m_count; ++i)
        s->sheetNames.push_back(sheetNames[i]);
    s->getHeader()->length = s->getPersistLength();
    return s.release();
}

XlLinkLookupTable::~XlLinkLookupTable()
{
    clearLookupTable();
}

void XlLinkLookupTable::appendExternRef(XlXti* entry)
{
    XlAppendOwned(entries, entry);
}

XlXti* XlLinkLookupTable::getExternRef(unsigned long xti)
{
    return XlGetOwned(entries, xti);
}

const XlXti* XlLinkLookupTable::getExternRef(unsigned long xti) const
{
    return XlGetOwned(entries, xti);
}

XlXti* XlLinkLookupTable::getExternRefInfo(unsigned long xti)
{
    return XlGetOwned(entries, xti);
}

const XlXti* XlLinkLookupTable::getExternRefInfo(unsigned long xti) const
{
    return XlGetOwned(entries, xti);
}

void XlLinkLookupTable::clearLookupTable()
{
    XlClearOwned(entries, ownsEntries != 0);
}

XlLinkTable::~XlLinkTable()
{
    clearLinkTable();
}

void XlLinkTable::appendLink(XlLink* link)
{
    XlAppendOwned(links, link);
}

XlLink* XlLinkTable::getLink(unsigned short book) const
{
    return XlGetOwned(links, book);
}

void XlLinkTable::clearLinkTable()
{
    XlClearOwned(links);
}

void XlLinkTable::clear()
{
    lookupTable.clearLookupTable();
    clearLinkTable();
}
