#pragma once
// A workbook's supporting links in the form formulas use: one XlLink per
// supporting book (its SUPBOOK settings, sheet names, external names and the
// XCT/CRN records caching its cells) and the lookup table of EXTERNSHEET
// entries. A 3-D reference's XTI index names an entry of the lookup table;
// the entry's book index names a link; its sheets are positions among the
// link's sheet names, or of this workbook for a link of kind 2.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlExternName;
class XlString;
class XlSupBook;
class XlXti;

// The XCT and CRN records of a link, in stream order.
class XlLinkOperandTable : public XlCollection
{
public:
    XlLinkOperandTable() : baseIndex(0) {}
    ~XlLinkOperandTable() override {}

    // The record at position index - base index (1005 outside the list).
    XlRecord* getOperand(unsigned long index) const;
    uint32_t size() const { return records.count(); }

    uint32_t baseIndex;
};

class XlLink : public XlObject
{
public:
    XlLink();
    ~XlLink() override;

    void takeEncodedName(XlString* name);
    void appendTabName(XlString* name);
    XlString* getTabName(unsigned long i) const;
    void clearTabNames();
    uint32_t getTabNameCount() const { return sheetNames.m_count; }

    void appendExternalName(XlExternName* name);
    XlExternName* getExternalName(unsigned long i) const;
    void clearExternNames();
    uint32_t getExternalNameCount() const { return externalNames.m_count; }

    // The larger of the skipped count and the records held.
    uint32_t getTotalOperandCount() const;
    // Deletes names, sheet names, external names and operand records and
    // zeroes the skipped count; kind, sheet count and keep-operands stay.
    void clear();

    // Loading from the records: clears the link, copies the SUPBOOK's kind
    // and sheet count and takes over its encoded name and sheet names (the
    // record stops owning them).
    void takeSupBook(XlSupBook& record);
    // Takes an XCT or CRN record that follows the SUPBOOK: held when
    // keep-operands is set, else deleted and counted as skipped.
    void takeOperandRecord(XlRecord* record);
    // A SUPBOOK record of this link for writing; it points to the link's
    // name and sheet names without owning them.
    XlSupBook* createSupBook() const;

    XlString* encodedName;
    int32_t kind;
    int16_t sheetCount;
    uint32_t skippedOperandCount;
    uint8_t keepOperands;
    ChVector<XlString*> sheetNames;
    ChVector<XlExternName*> externalNames;
    XlLinkOperandTable operandTable;
};

class XlLinkLookupTable : public XlObject
{
public:
    XlLinkLookupTable() : ownsEntries(1), entries(10) {}
    ~XlLinkLookupTable() override;

    void appendExternRef(XlXti* entry);
    XlXti* getExternRef(unsigned long xti);
    const XlXti* getExternRef(unsigned long xti) const;
    XlXti* getExternRefInfo(unsigned long xti);
    const XlXti* getExternRefInfo(unsigned long xti) const;
    void clearLookupTable();
    void reset() { clearLookupTable(); }
    uint32_t size() const { return entries.m_count; }

    uint8_t ownsEntries;
    ChVector<XlXti*> entries;
};

class XlLinkTable : public XlObject
{
public:
    XlLinkTable() : links(10) {}
    ~XlLinkTable() override;

    void appendLink(XlLink* link);
    XlLink* getLink(unsigned short book) const;
    void clearLinkTable();
    void clear();
    uint32_t getLinkCount() const { return links.m_count; }

    XlLinkLookupTable lookupTable;
    ChVector<XlLink*> links;
};
