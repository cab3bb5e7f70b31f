#pragma once
// Formula records (FORMULA, SHRFMLA, ARRAY, TABLE, and STRING for a text
// result), a cell's formula, and the table that keeps shared, array and
// table formulas by the cell they are anchored at. Token bytes stay bytes.
#include <cstdint>

#include "formats/excel/XlCell.h"
#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;
class XlString;

// FORMULA (0x0006): fixed part 22 bytes, then token bytes with extra data.
class XlFormula : public XlRecord
{
public:
    // Which result the 8 result bytes hold.
    enum ResultKind : int32_t
    {
        kResultNone = 0,
        kResultNumber = 1,
        kResultString = 2,
        kResultBoolean = 4,
        kResultEmpty = 8,
        kResultError = 16
    };

    static constexpr unsigned long kFixedLength = 22;

    XlFormula();
    explicit XlFormula(XlHeader& h);
    ~XlFormula() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setFormula(unsigned char* bytes, unsigned long n);
    // Forgets the bytes without freeing them (the caller took them).
    void giveUpFormula();
    // The 8 result bytes in stream order as a little-endian value.
    void setEncodedResult(unsigned long long bytes);
    void setNumberResult(double v);
    double getNumberResult() const;
    void setBooleanResult(bool v);
    bool getBooleanResult() const;
    void setErrorResult(XlErrorEnum code);
    XlErrorEnum getErrorResult() const;
    void setEmptyResult();
    unsigned long getPersistLength() const { return kFixedLength + tokenLength; }

    unsigned char* tokens;
    uint64_t result;
    uint32_t tokenLength;
    uint16_t row;
    int16_t column;
    int16_t xf;
    uint8_t alwaysCalc;
    uint8_t calcOnLoad;
    uint8_t shared;
    uint8_t clearErrors;
    int16_t cce;
    int32_t resultKind;

private:
    void setDefaults();
};

// SHRFMLA (0x04BC): a formula shared by a range of cells.
class XlShrFmla : public XlRecord
{
public:
    static constexpr unsigned long kFixedLength = 10;

    explicit XlShrFmla(XlHeader& h);
    ~XlShrFmla() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setFormula(unsigned char* bytes, unsigned long n);
    void setShrFmlaArea(XlRef* area);
    unsigned long getPersistLength() const { return kFixedLength + tokenLength; }

    unsigned char* tokens;
    uint32_t tokenLength;
    int16_t cce;
    XlRef* area;
};

// ARRAY (0x0221): an array formula over a range.
class XlArray : public XlRecord
{
public:
    static constexpr unsigned long kFixedLength = 14;

    explicit XlArray(XlHeader& h);
    ~XlArray() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setFormula(unsigned char* bytes, unsigned long n);
    void setCellRange(XlRef* range);
    unsigned long getPersistLength() const { return kFixedLength + tokenLength; }

    unsigned char* tokens;
    XlRef* range;
    uint32_t tokenLength;
    int32_t chn;
    uint8_t alwaysCalc;
    uint8_t calcOnLoad;
    int16_t cce;
};

// TABLE (0x0236): a what-if table, 16 bytes; bytes some writers put after
// them are kept as they are.
class XlTable : public XlRecord
{
public:
    explicit XlTable(XlHeader& h);
    ~XlTable() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setTableArea(XlRef* range);
    // Frees the previous tail and owns p (array new).
    void takeTail(unsigned char* p, uint16_t n);
    unsigned long getPersistLength() const { return 16 + tailLength; }

    XlRef* range;
    uint8_t alwaysCalc;
    uint8_t calcOnLoad;
    uint8_t rowInput;
    uint8_t twoInputs;
    int16_t rowInputRow;
    int16_t columnInputRow;
    int16_t rowInputColumn;
    int16_t columnInputColumn;
    unsigned char* tail;
    uint16_t tailLength;
};

// STRING (0x0207, and 0x0007): the text result of the FORMULA before it.
class XlFmlaString : public XlRecord
{
public:
    XlFmlaString() : XlRecord(0x0207, 2, 9), string(nullptr) {}
    explicit XlFmlaString(XlHeader& h) : XlRecord(h), string(nullptr) {}
    ~XlFmlaString() override { setString(nullptr); }
    bool accept(XlDataModelVisitor& visitor) override;
    void setString(XlString* s);
    // The string's size in the stream, or 2 without one.
    unsigned long getPersistLength() const;

    XlString* string;
};

// The formula of one cell.
class XlFormulaInfo : public XlObject
{
public:
    enum BaseKind : int32_t
    {
        kOwn = 0,
        kSharedOrArray = 1, // first token tExp
        kTable = 2          // first token tTbl
    };

    XlFormulaInfo();
    ~XlFormulaInfo() override;

    // Frees the previous bytes and owns bytes (array new); the base kind
    // follows the first token.
    void takeFormula(const unsigned char* bytes, unsigned long n, short cce);
    void takeShareBase(XlShrFmla* r);
    void takeArrayBase(XlArray* r);
    void takeTableBase(XlTable* r);
    void reset();

    int32_t baseKind;
    unsigned char* tokens;
    uint32_t tokenLength;
    int16_t cce;
    XlShrFmla* shareBase;
    XlArray* arrayBase;
    XlTable* tableBase;
    uint8_t alwaysCalc;
    uint8_t calcOnLoad;
    uint8_t shared;
    uint8_t clearErrors;

private:
    XlFormulaInfo(const XlFormulaInfo&) = delete;
    XlFormulaInfo& operator=(const XlFormulaInfo&) = delete;
};

// SHRFMLA, ARRAY and TABLE records by the cell they are anchored at.
class XlBaseFormulaTable : public XlObject
{
public:
    struct XlBaseCoord
    {
        int16_t column;
        uint16_t row;
    };

    XlBaseFormulaTable();
    ~XlBaseFormulaTable() override;

    // Owns the record; null or another record type throws 8000.
    void add(XlRecord* record, unsigned short row, short column);
    long locate(unsigned short row, short column) const;
    XlRecord* base(unsigned short row, short column) const;
    void remove(unsigned short row, short column);
    void clear();
    uint32_t getFirstFreeSlot() const { return m_firstFree; }
    uint32_t getSlotCount() const { return m_records.m_count; }

private:
    ChVector<XlRecord*> m_records;
    ChVector<XlBaseCoord*> m_coords;
    XlBaseCoord* m_pending;
    uint32_t m_firstFree;
};
