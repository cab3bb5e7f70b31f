#pragma once
// A worksheet cell as the record model carries it between the reader, the
// writer and the engine (position, format, one value kind and an optional
// formula), the cell records it comes from and goes to, and the RK number
// form.
#include <cstdint>
#include <cstring>

#include "formats/excel/XlRecord.h"

class XlFormulaInfo;
class XlString;

// BIFF error codes; 255 marks no error.
enum XlErrorEnum : int32_t
{
    XlErrorNull = 0x00,
    XlErrorDiv0 = 0x07,
    XlErrorValue = 0x0F,
    XlErrorRef = 0x17,
    XlErrorName = 0x1D,
    XlErrorNum = 0x24,
    XlErrorNA = 0x2A,
    XlErrorNone = 255
};

class XlCell : public XlObject
{
public:
    enum Kind : int32_t
    {
        kNone = 0,
        kBlank = 1,
        kBoolean = 2,
        kError = 4,
        kNumber = 8,
        kString = 16
    };

    XlCell();
    ~XlCell() override;

    // Value setters discard the previous value first and never touch the
    // formula; the formula setters never touch the value.
    void resetContent();
    void resetFormula();
    void reset();
    // reset(), and the position and format of a new cell. A cell that owns
    // no string and no formula (every cell of a plain record) is cleared
    // without a call: a large sheet clears one per record.
    void clear()
    {
        if (ownsString || ownsFormula)
        {
            clearOwned();
            return;
        }
        clearValue();
        formula = nullptr;
        row = 255;
        column = -1;
        xf = -1;
    }
    void setBlank()
    {
        clearValue();
        kind = kBlank;
    }
    void setBoolean(bool value);
    void setError(XlErrorEnum code);
    void setNumber(double value)
    {
        clearValue();
        kind = kNumber;
        number = value;
    }
    void takeString(XlString* s);
    // A reference to the shared string at index, held in a string the cell
    // keeps for it: a cell used again and again does not allocate one each
    // time.
    void setStringIndex(int32_t index);
    void takeFormulaInfo(XlFormulaInfo* formula);

    uint16_t row;
    int16_t column;
    int16_t xf;
    int32_t kind;
    double number;
    XlString* string;
    XlErrorEnum error;
    XlFormulaInfo* formula;
    uint8_t boolean;
    uint8_t ownsString;
    uint8_t ownsFormula;

private:
    // resetContent(), inline for a cell that owns no string.
    void clearValue()
    {
        if (ownsString)
        {
            resetContent();
            return;
        }
        error = XlErrorNone;
        number = 0.0;
        boolean = 0;
        string = nullptr;
        kind = kNone;
    }
    void clearOwned();

    XlString* m_reference = nullptr;
    XlCell(const XlCell&) = delete;
    XlCell& operator=(const XlCell&) = delete;
};

// The cell of a BLANK, NUMBER, RK, LABELSST or BOOLERR record decoded
// where the record lies, without a cell object: a load of a large sheet
// takes most of its cells this way (see XlBinaryReader::read(XlRowBlock&,
// std::vector<XlPlainCell>&)).
struct XlPlainCell
{
    enum Kind : uint8_t
    {
        kBlank,
        kNumber,
        kStringIndex,
        kBoolean,
        kError
    };

    uint16_t row;
    int16_t column;
    int16_t xf;
    uint8_t kind;
    // kBoolean: 1 or 0; kError: the error code.
    uint8_t code;
    union
    {
        double number;
        // kStringIndex: the shared string's index, never negative.
        int32_t index;
    };
};

// BLANK (0x0201).
class XlBlank : public XlRecord
{
public:
    XlBlank() : XlRecord(0x0201, 6, 9), row(0), column(0), xf(0) {}
    explicit XlBlank(XlHeader& h) : XlRecord(h), row(0), column(0), xf(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t row;
    int16_t column;
    int16_t xf;
};

// MULBLANK (0x00BE): blank cells in one row, one XF each.
class XlMulBlank : public XlRecord
{
public:
    explicit XlMulBlank(XlHeader& h) : XlRecord(h), xfs(nullptr), count(0), row(0), firstColumn(0), lastColumn(0) {}
    ~XlMulBlank() override { setCellFormats(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    // Frees the previous array and owns the new one (array new).
    void setCellFormats(short* array, unsigned long n);

    short* xfs;
    uint32_t count;
    uint16_t row;
    int16_t firstColumn;
    int16_t lastColumn;
};

// RK (0x027E): a number in the 32-bit RK form.
class XlRk : public XlRecord
{
public:
    explicit XlRk(XlHeader& h) : XlRecord(h), value(0), row(0), column(0), xf(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    // Bit 1 set: a 30-bit integer; else the upper 32 bits of a double; bit
    // 0 set: divided by 100. Inline: a load decodes one per RK cell.
    static double decode(long rk)
    {
        const int32_t v = static_cast<int32_t>(rk);
        double d;
        if (v & 2)
        {
            d = static_cast<double>(v >> 2);
        }
        else
        {
            const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(v) & ~3u) << 32;
            std::memcpy(&d, &bits, 8);
        }
        if (v & 1)
            d /= 100.0;
        return d;
    }
    // The RK form of v, or 1 when v has none. A form is given only when
    // decode gives v back exactly.
    static long encode(double v);
    // The floor of v.
    static double round(double v);

    int32_t value;
    uint16_t row;
    int16_t column;
    int16_t xf;
};

// MULRK (0x00BD): RK numbers in one row, each with its XF.
class XlMulRk : public XlRecord
{
public:
    explicit XlMulRk(XlHeader& h)
        : XlRecord(h), rks(nullptr), xfs(nullptr), count(0), row(0), firstColumn(0), lastColumn(0)
    {
    }
    ~XlMulRk() override { setNumbers(nullptr, nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    // Frees both previous arrays and owns the new ones (array new).
    void setNumbers(int32_t* rkValues, short* xfArray, unsigned long n);

    int32_t* rks;
    short* xfs;
    uint32_t count;
    uint16_t row;
    int16_t firstColumn;
    int16_t lastColumn;
};

// NUMBER (0x0203).
class XlNumberFP : public XlRecord
{
public:
    XlNumberFP() : XlRecord(0x0203, 14, 9), value(0.0), row(0), column(0), xf(0) {}
    explicit XlNumberFP(XlHeader& h) : XlRecord(h), value(0.0), row(0), column(0), xf(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    double value;
    uint16_t row;
    int16_t column;
    int16_t xf;
};

// BOOLERR (0x0205): a boolean or an error code.
class XlBoolErr : public XlRecord
{
public:
    XlBoolErr() : XlRecord(0x0205, 8, 9), row(0), column(0), xf(0), value(0), isError(0) {}
    explicit XlBoolErr(XlHeader& h) : XlRecord(h), row(0), column(0), xf(0), value(0), isError(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t row;
    int16_t column;
    int16_t xf;
    uint8_t value;
    uint8_t isError;
};

// LABEL (0x0204, and 0x0004): a cell with its own text.
class XlLabel : public XlRecord
{
public:
    XlLabel() : XlRecord(0x0204, 8, 9), text(nullptr), row(0), column(0), xf(0) {}
    explicit XlLabel(XlHeader& h) : XlRecord(h), text(nullptr), row(0), column(0), xf(0) {}
    ~XlLabel() override { setText(nullptr); }
    bool accept(XlDataModelVisitor& visitor) override;
    void setText(XlString* s);
    // 8 without a text, else the text's size in the stream + 6.
    unsigned short getPersistLength() const;

    XlString* text;
    uint16_t row;
    int16_t column;
    int16_t xf;
};
