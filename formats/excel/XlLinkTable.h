#pragma once
// The link tables: one XlLink per supporting book (its SUPBOOK data, external
// names and cached XCT/CRN records) and the XTI entries of EXTERNSHEET.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlExternName;
class XlString;
class XlXti;

// The XCT and CRN records of a link; getOperand subtracts the base index.
class XlLinkOperandTable : public XlCollection
{
public:
    XlLinkOperandTable() : baseIndex(0), loadInParts(0), partSize(0) {}
    ~XlLinkOperandTable() override {}
    // 1005 past the records held.
    XlRecord* getOperand(unsigned long index) const;

    uint32_t baseIndex;
    // Set by the caller: read the cached values partSize records at a time.
    uint8_t loadInParts;
    uint32_t partSize;
};

class XlLink : public XlObject
{
public:
    XlLink();
    ~XlLink() override;

    void takeEncodedName(XlString* s);
    // null throws 1003; get past the end 1005.
    void appendTabName(XlString* s);
    XlString* getTabName(unsigned long i) const;
    void clearTabNames();
    void appendExternalName(XlExternName* n);
    XlExternName* getExternalName(unsigned long i) const;
    void clearExternNames();
    // An XCT or CRN record of the link: held when keepOperands is set, else
    // deleted and counted as skipped.
    void takeOperandRecord(XlRecord* record);
    // The larger of the skipped count and the records held.
    unsigned long getTotalOperandCount() const;
    // Frees names and records; kind, sheet count and keep-operands stay.
    void clear();

    XlString* encodedName;
    int32_t kind;
    int16_t sheetCount;
    uint32_t skippedOperands;
    uint8_t keepOperands;
    ChVector<XlString*> tabNames;
    ChVector<XlExternName*> externNames;
    XlLinkOperandTable operands;

private:
    XlLink(const XlLink&) = delete;
    XlLink& operator=(const XlLink&) = delete;
};

class XlLinkLookupTable : public XlObject
{
public:
    XlLinkLookupTable() : ownsEntries(1), entries(10) {}
    ~XlLinkLookupTable() override { clearLookupTable(); }

    // null throws 1003; an XTI index past the entries 1005.
    void appendExternRef(XlXti* x);
    XlXti* getExternRef(unsigned long xti) const;
    const XlXti* getExternRefInfo(unsigned long xti) const { return getExternRef(xti); }
    void clearLookupTable();
    void reset() { clearLookupTable(); }

    uint8_t ownsEntries;
    ChVector<XlXti*> entries;

private:
    XlLinkLookupTable(const XlLinkLookupTable&) = delete;
    XlLinkLookupTable& operator=(const XlLinkLookupTable&) = delete;
};

class XlLinkTable : public XlObject
{
public:
    XlLinkTable() : links(10) {}
    ~XlLinkTable() override { clear(); }

    // null throws 1003; a book index past the links 1005.
    void appendLink(XlLink* link);
    XlLink* getLink(unsigned short book) const;
    void clearLinkTable();
    void clear();

    XlLinkLookupTable lookup;
    ChVector<XlLink*> links;

private:
    XlLinkTable(const XlLinkTable&) = delete;
    XlLinkTable& operator=(const XlLinkTable&) = delete;
};
