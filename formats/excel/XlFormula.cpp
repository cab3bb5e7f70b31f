/*
 * Implements the formula records, a cell's own view of its formula, and a table of base records
 * found by cell. Token bytes, ranges and strings are handed over by raw pointer: a setter frees
 * what was held unless it is given the same pointer again, and the destructors free whatever is
 * left. Token arrays must therefore come from array new and have one owner at a time, which is why
 * giveUpFormula exists for moving bytes out of an XlFormula. XlBaseFormulaTable keeps records and
 * coordinates in two vectors of equal length, matched slot by slot.
 */
#include "formats/excel/XlFormula.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <cstring>

namespace {

// A result whose top 16 bits are all set is not a number; its low byte then tells the kind and
// bits 16-23 hold the value.
constexpr uint64_t kSpecial = 0xFFFF000000000000ull;

// special(1, 1) gives 0xFFFF000000010001, the boolean true; special(2, 0x2A) gives
// 0xFFFF0000002A0002, an error with code 0x2A.
uint64_t special(unsigned type, unsigned value)
{
    return kSpecial | (static_cast<uint64_t>(value & 0xFF) << 16) | (type & 0xFF);
}

} // namespace

XlFormula::XlFormula() : XlRecord(0x0006, 22, 9)
{
    setDefaults();
}

XlFormula::XlFormula(XlHeader& h) : XlRecord(h)
{
    setDefaults();
}

void XlFormula::setDefaults()
{
    tokens = nullptr;
    // With its low byte 0 this pattern would decode as a text result, so it is resultKind that
    // marks a new record as having none.
    result = kSpecial;
    tokenLength = 0;
    row = 0;
    column = 0;
    xf = 0;
    alwaysCalc = calcOnLoad = shared = clearErrors = 0;
    cce = 0;
    resultKind = kResultNone;
}

XlFormula::~XlFormula()
{
    setFormula(nullptr, 0);
}

bool XlFormula::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlFormula::setFormula(unsigned char* bytes, unsigned long n)
{
    if (tokens != bytes)
        delete[] tokens;
    tokens = bytes;
    tokenLength = static_cast<uint32_t>(n);
}

void XlFormula::giveUpFormula()
{
    // Nothing is deleted here, as the new owner frees the bytes. cce is cleared too, so a caller
    // that needs it must read it first.
    tokens = nullptr;
    tokenLength = 0;
    cce = -1;
}

void XlFormula::setEncodedResult(unsigned long long bytes)
{
    result = bytes;
    // All 16 bits must be set, so -1.0, stored as 0xBFF0000000000000, still counts as a number.
    if ((result & kSpecial) != kSpecial)
    {
        resultKind = kResultNumber;
        return;
    }
    switch (result & 0xFF)
    {
    case 0:
        resultKind = kResultString;
        break;
    case 2:
        resultKind = kResultError;
        break;
    case 3:
        resultKind = kResultEmpty;
        break;
    // The boolean kind 1 lands here, and so does any other low byte than 0, 2 and 3.
    default:
        resultKind = kResultBoolean;
        break;
    }
}

void XlFormula::setNumberResult(double v)
{
    std::memcpy(&result, &v, 8);
    resultKind = kResultNumber;
}

// Copies the bits without looking at resultKind; for a result built by special the double is a
// NaN.
double XlFormula::getNumberResult() const
{
    double v;
    std::memcpy(&v, &result, 8);
    return v;
}

void XlFormula::setBooleanResult(bool v)
{
    result = special(1, v ? 1 : 0);
    resultKind = kResultBoolean;
}

bool XlFormula::getBooleanResult() const
{
    return ((result >> 16) & 0xFF) != 0;
}

void XlFormula::setErrorResult(XlErrorEnum code)
{
    result = special(2, static_cast<unsigned>(code));
    resultKind = kResultError;
}

XlErrorEnum XlFormula::getErrorResult() const
{
    // A boolean keeps its value in the same bits, so the kind is checked before they are read as
    // an error code.
    return resultKind == kResultError ? static_cast<XlErrorEnum>((result >> 16) & 0xFF) : XlErrorNone;
}

void XlFormula::setEmptyResult()
{
    result = special(3, 0);
    resultKind = kResultEmpty;
}

XlShrFmla::XlShrFmla(XlHeader& h) : XlRecord(h), tokens(nullptr), tokenLength(0), cce(0), area(nullptr) {}

XlShrFmla::~XlShrFmla()
{
    setFormula(nullptr, 0);
    setShrFmlaArea(nullptr);
}

bool XlShrFmla::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlShrFmla::setFormula(unsigned char* bytes, unsigned long n)
{
    if (tokens != bytes)
        delete[] tokens;
    tokens = bytes;
    tokenLength = static_cast<uint32_t>(n);
}

void XlShrFmla::setShrFmlaArea(XlRef* r)
{
    if (area != r)
        delete area;
    area = r;
}

XlArray::XlArray(XlHeader& h)
    : XlRecord(h), tokens(nullptr), range(nullptr), tokenLength(0), chn(0), alwaysCalc(0), calcOnLoad(0), cce(0)
{
}

XlArray::~XlArray()
{
    setFormula(nullptr, 0);
    setCellRange(nullptr);
}

bool XlArray::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlArray::setFormula(unsigned char* bytes, unsigned long n)
{
    if (tokens != bytes)
        delete[] tokens;
    tokens = bytes;
    tokenLength = static_cast<uint32_t>(n);
}

void XlArray::setCellRange(XlRef* r)
{
    if (range != r)
        delete range;
    range = r;
}

XlTable::XlTable(XlHeader& h)
    : XlRecord(h), range(nullptr), alwaysCalc(0), calcOnLoad(0), rowInput(0), twoInputs(0), rowInputRow(0),
      columnInputRow(0), rowInputColumn(0), columnInputColumn(0), tail(nullptr), tailLength(0)
{
}

XlTable::~XlTable()
{
    setTableArea(nullptr);
    takeTail(nullptr, 0);
}

void XlTable::takeTail(unsigned char* p, uint16_t n)
{
    if (tail != p)
        delete[] tail;
    tail = p;
    // A null tail forces the length to 0, so getPersistLength does not count bytes that are not
    // there.
    tailLength = p ? n : 0;
}

bool XlTable::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlTable::setTableArea(XlRef* r)
{
    if (range != r)
        delete range;
    range = r;
}

bool XlFmlaString::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlFmlaString::setString(XlString* s)
{
    if (string != s)
        delete string;
    string = s;
}

unsigned long XlFmlaString::getPersistLength() const
{
    return string ? string->getSizeInStream() : 2;
}

XlFormulaInfo::XlFormulaInfo()
    : baseKind(kOwn), tokens(nullptr), tokenLength(0), cce(-1), shareBase(nullptr), arrayBase(nullptr),
      tableBase(nullptr), alwaysCalc(0), calcOnLoad(0), shared(0), clearErrors(0)
{
}

XlFormulaInfo::~XlFormulaInfo()
{
    reset();
}

void XlFormulaInfo::takeFormula(const unsigned char* bytes, unsigned long n, short c)
{
    if (tokens != bytes)
        delete[] tokens;
    tokens = const_cast<unsigned char*>(bytes);
    tokenLength = static_cast<uint32_t>(n);
    cce = c;
    baseKind = kOwn;
    // An empty formula counts as the cell's own; otherwise the first token byte alone decides.
    if (tokens && tokenLength)
        baseKind = tokens[0] == 0x01 ? kSharedOrArray : tokens[0] == 0x02 ? kTable : kOwn;
}

void XlFormulaInfo::takeShareBase(XlShrFmla* r)
{
    if (shareBase != r)
        delete shareBase;
    shareBase = r;
}

void XlFormulaInfo::takeArrayBase(XlArray* r)
{
    if (arrayBase != r)
        delete arrayBase;
    arrayBase = r;
}

void XlFormulaInfo::takeTableBase(XlTable* r)
{
    if (tableBase != r)
        delete tableBase;
    tableBase = r;
}

void XlFormulaInfo::reset()
{
    delete[] tokens;
    tokens = nullptr;
    takeShareBase(nullptr);
    takeArrayBase(nullptr);
    takeTableBase(nullptr);
    baseKind = kOwn;
    tokenLength = 0;
    cce = -1;
    alwaysCalc = calcOnLoad = shared = clearErrors = 0;
}

XlBaseFormulaTable::XlBaseFormulaTable() : m_records(10), m_coords(10), m_pending(nullptr), m_firstFree(0) {}

XlBaseFormulaTable::~XlBaseFormulaTable()
{
    clear();
}

// Ownership passes only on success: when this throws, the record is not in the table and the
// caller must still free it. A cell that already has a record is not detected, and locate then
// finds the one in the lower slot.
void XlBaseFormulaTable::add(XlRecord* record, unsigned short row, short column)
{
    if (!record)
        throw CsException(8000);
    const uint16_t type = static_cast<uint16_t>(record->getHeader()->type);
    if (type != 0x04BC && type != 0x0221 && type != 0x0236)
        throw CsException(8000);
    // Held in a member until it is stored, so that clear can free it if a push_back throws.
    m_pending = new XlBaseCoord{column, row};
    if (m_firstFree == m_records.m_count)
    {
        m_records.push_back(record);
        try
        {
            m_coords.push_back(m_pending);
        }
        catch (...)
        {
            // Both vectors must keep the same length, because locate reads m_coords at each index
            // of m_records.
            m_records.pop_back();
            throw;
        }
    }
    else
    {
        m_records[m_firstFree] = record;
        m_coords[m_firstFree] = m_pending;
    }
    m_pending = nullptr;
    // m_firstFree is the lowest empty slot, or the slot count when none is empty. With slots 0-2
    // filled, removing slot 1 sets it to 1; the next add fills slot 1 and this loop moves on past
    // slot 2 to 3.
    while (m_firstFree < m_records.m_count && m_records[m_firstFree])
        ++m_firstFree;
}

long XlBaseFormulaTable::locate(unsigned short row, short column) const
{
    for (uint32_t i = 0; i < m_records.m_count; ++i)
    {
        const XlBaseCoord* c = m_coords[i];
        if (m_records[i] && c && c->row == row && c->column == column)
            return static_cast<long>(i);
    }
    return -1;
}

XlRecord* XlBaseFormulaTable::base(unsigned short row, short column) const
{
    const long i = locate(row, column);
    return i < 0 ? nullptr : m_records[static_cast<uint32_t>(i)];
}

void XlBaseFormulaTable::remove(unsigned short row, short column)
{
    const long i = locate(row, column);
    if (i < 0)
        return;
    const uint32_t k = static_cast<uint32_t>(i);
    delete m_records[k];
    delete m_coords[k];
    // The slot is emptied, not closed up, so the other records keep their positions and the slot
    // count does not shrink.
    m_records[k] = nullptr;
    m_coords[k] = nullptr;
    if (k < m_firstFree)
        m_firstFree = k;
}

void XlBaseFormulaTable::clear()
{
    for (uint32_t i = 0; i < m_records.m_count; ++i)
    {
        delete m_records[i];
        delete m_coords[i];
        m_records[i] = nullptr;
        m_coords[i] = nullptr;
    }
    m_records.m_count = 0;
    m_coords.m_count = 0;
    delete m_pending;
    m_pending = nullptr;
    m_firstFree = 0;
}
