/*
 * Models the settings record of a data consolidation and the records that name its sources, either
 * by cell area or by name. The source records own their areas and strings through pointers that
 * start null and are replaced by the setters.
 */
#pragma once
// Data consolidation: DCON and its sources (DCONREF, DCONNAME, DCONBIN).
#include <cstdint>

#include "formats/excel/XlRecord.h"

class XlRef;
class XlString;

class XlDCon : public XlRecord
{
public:
    explicit XlDCon(XlHeader& header)
        : XlRecord(header), functionIndex(0), leftColumnLabels(0), topRowLabels(0), linkToSource(0)
    {
    }
    ~XlDCon() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint32_t functionIndex;
    uint8_t leftColumnLabels;
    uint8_t topRowLabels;
    uint8_t linkToSource;
};

class XlDConRef : public XlRecord
{
public:
    explicit XlDConRef(XlHeader& header) : XlRecord(header), area(nullptr), bookLength(0), book(nullptr) {}
    ~XlDConRef() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setConsolidationArea(XlRef* r);
    void setBookString(XlString* s);

    XlRef* area; // 8-bit columns
    // Kept apart from the string: setBookString does not update it, so whoever changes the book
    // has to set both.
    uint16_t bookLength;
    XlString* book;

private:
    // A copy would hold the same pointers, and both destructors would then free them.
    XlDConRef(const XlDConRef&) = delete;
    XlDConRef& operator=(const XlDConRef&) = delete;
};

// DCONNAME and, with a built-in name index, DCONBIN.
class XlDConNameBase : public XlRecord
{
public:
    explicit XlDConNameBase(XlHeader& header)
        : XlRecord(header), nameLength(0), bookLength(0), name(nullptr), book(nullptr)
    {
    }
    ~XlDConNameBase() override;

    void setNameString(XlString* s);
    void setBookString(XlString* s);

    uint16_t nameLength;
    uint16_t bookLength;
    XlString* name;
    XlString* book;

private:
    XlDConNameBase(const XlDConNameBase&) = delete;
    XlDConNameBase& operator=(const XlDConNameBase&) = delete;
};

// Adds no data to the base; a class of its own lets accept reach the visit overload for this
// record rather than the one for XlDConBin.
class XlDConName : public XlDConNameBase
{
public:
    explicit XlDConName(XlHeader& header) : XlDConNameBase(header) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlDConBin : public XlDConNameBase
{
public:
    explicit XlDConBin(XlHeader& header) : XlDConNameBase(header), builtInIndex(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint32_t builtInIndex;
};

// DCON and the source records after it.
class XlDataConsolidationInfo : public XlCollection
{
};
