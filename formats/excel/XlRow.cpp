/*
 * Keeps a sheet's cells in two sorted levels: a block holds rows by row number, and a row holds
 * cells by column. A cell given to a block is routed to its row through a remembered position, and
 * the row then places it and updates its own column range. A row accepts cells only once its
 * properties exist and are marked initialised, which copyTo does with the values of a ROW record.
 * Block and row own what they take and delete it in reset. The record classes hold plain values or
 * an owned offset array and pass themselves to a visitor.
 */
#include "formats/excel/XlRow.h"

#include "formats/excel/XlCell.h"
#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlObjectFactory.h"
#include "foundation/base/CsException.h"

#include <memory>

XlCellRow::XlCellRow() : properties(nullptr), cells(10), writeCursor(0) {}

XlCellRow::~XlCellRow()
{
    reset();
    delete properties;
}

// Makes the properties but leaves initialised at 0, so takeCell and getMaxColumn still throw until
// copyTo or a block sets the flag.
void XlCellRow::init()
{
    if (!properties)
        properties = new XlRowProperties();
}

int16_t XlCellRow::getMaxColumn() const
{
    if (!properties || !properties->initialised)
        throw CsException(1003);
    return cells.m_count ? cells[cells.m_count - 1]->column : -1;
}

void XlCellRow::takeCell(XlCell* cell)
{
    // Ownership starts here, so each throw or early return below deletes the cell. It is released
    // only after the list holds the pointer, which also covers a failing push_back or insert.
    std::unique_ptr<XlCell> held(cell);
    if (!properties || !properties->initialised)
        throw CsException(1003);
    if (!cell || cell->row != properties->row)
        throw CsException(1004);
    // Cells that arrive in column order are appended without a search. An empty row gives -1 here,
    // so its first cell at column 0 or above also takes this path.
    if (cell->column > getMaxColumn())
    {
        if (cells.m_count == 0)
            properties->firstColumn = cell->column;
        // The limit is one past the last column: a cell at column 7 raises a limit of 5 to 8,
        // while a limit of 20 stays.
        if (properties->columnLimit <= cell->column)
            properties->columnLimit = static_cast<int16_t>(cell->column + 1);
        cells.push_back(cell);
        held.release();
        return;
    }
    // The new column is at most the last one held, so the loop finds an equal or a greater column.
    // With columns 2, 5 and 9, a cell for 7 goes in at index 2, before 9. The last column does not
    // change, so the limit needs no update.
    for (uint32_t i = 0; i < cells.m_count; ++i)
    {
        if (cells[i]->column == cell->column)
            return; // the cell held stays; the new one is deleted
        if (cells[i]->column > cell->column)
        {
            cells.insert(i, cell);
            held.release();
            // The first column names the first cell held.
            if (i == 0)
                properties->firstColumn = cell->column;
            return;
        }
    }
}

void XlCellRow::reset()
{
    // The properties object is kept for reuse, but the cleared flag makes the row refuse cells
    // until it is set up again.
    if (properties)
        properties->initialised = 0;
    for (uint32_t i = 0; i < cells.m_count; ++i)
    {
        delete cells[i];
        cells[i] = nullptr;
    }
    cells.m_count = 0;
    writeCursor = 0;
}

XlRowBlock::XlRowBlock() : rows(10), writeCursor(0), cachedIndex(0), cachedRow(0) {}

XlRowBlock::~XlRowBlock()
{
    reset();
}

namespace {

// A row without properties counts as row 0 and so sorts to the front.
uint16_t numberOf(const XlCellRow* r)
{
    return r->properties ? r->properties->row : 0;
}

} // namespace

uint16_t XlRowBlock::getMinRow() const
{
    if (!rows.m_count)
        throw CsException(1003);
    return numberOf(rows[0]);
}

uint16_t XlRowBlock::getMaxRow() const
{
    if (!rows.m_count)
        throw CsException(1003);
    return numberOf(rows[rows.m_count - 1]);
}

void XlRowBlock::takeRow(XlCellRow* row)
{
    if (!row)
        throw CsException(1003);
    std::unique_ptr<XlCellRow> held(row);
    const uint16_t n = numberOf(row);
    if (!rows.m_count || n > getMaxRow())
    {
        // Appending moves no other row, so the cached position stays valid.
        rows.push_back(row);
        held.release();
        return;
    }
    for (uint32_t i = 0; i < rows.m_count; ++i)
    {
        const uint16_t at = numberOf(rows[i]);
        if (at == n)
            return; // a second row of that number is deleted
        if (at > n)
        {
            rows.insert(i, row);
            held.release();
            // The insert shifts the rows behind it, so the cached index may now name another row.
            // The cache restarts at the first row.
            cachedIndex = 0;
            cachedRow = numberOf(rows[0]);
            return;
        }
    }
}

bool XlRowBlock::takeCell(XlCell* cell)
{
    if (!cell || !rows.m_count || cell->row < getMinRow() || cell->row > getMaxRow())
        return false;
    const uint16_t want = cell->row;
    // A cachedRow of 0 also stands for an empty cache, so the number of the row at that index is
    // compared as well.
    if (cachedIndex < rows.m_count && want == cachedRow && numberOf(rows[cachedIndex]) == want)
    {
        rows[cachedIndex]->takeCell(cell);
        return true;
    }
    // Cells mostly help here when they come row by row: the next row is tried before a full
    // search. With rows 3, 4 and 7 and the cache on 4, a cell for row 7 is placed after one step.
    if (want > cachedRow && cachedIndex + 1u < rows.m_count)
    {
        ++cachedIndex;
        cachedRow = numberOf(rows[cachedIndex]);
        if (want == cachedRow)
        {
            rows[cachedIndex]->takeCell(cell);
            return true;
        }
    }
    // The step may have left the cache on a wrong row, so it is cleared before the search from the
    // start.
    cachedIndex = 0;
    cachedRow = 0;
    for (uint32_t i = 0; i < rows.m_count; ++i)
    {
        const uint16_t at = numberOf(rows[i]);
        if (at == want)
        {
            cachedIndex = static_cast<uint16_t>(i);
            cachedRow = at;
            rows[i]->takeCell(cell);
            return true;
        }
        if (at > want)
        {
            // A row the block lacks inside its range: made here, so the cell
            // is never lost.
            XlObjectFactory factory;
            // The properties are written without a call to init, so the row must come from the
            // factory with them already made.
            std::unique_ptr<XlCellRow> made(static_cast<XlCellRow*>(factory.createObject(kXlCellRow)));
            made->properties->row = want;
            // Must be set before the row's takeCell below, which throws 1003 otherwise.
            made->properties->initialised = 1;
            // Inserted before release, so a failing insert still deletes the row. For rows 3, 4
            // and 7, a cell for row 5 gives 3, 4, 5 and 7.
            rows.insert(i, made.get());
            XlCellRow* r = made.release();
            cachedIndex = static_cast<uint16_t>(i);
            cachedRow = want;
            r->takeCell(cell);
            return true;
        }
    }
    return false;
}

void XlRowBlock::reset()
{
    for (uint32_t i = 0; i < rows.m_count; ++i)
    {
        delete rows[i];
        rows[i] = nullptr;
    }
    rows.m_count = 0;
    writeCursor = 0;
    cachedIndex = 0;
    cachedRow = 0;
}

XlRow::XlRow() : XlRecord(0x0208, 16, 9)
{
    setDefaults();
}

XlRow::XlRow(XlHeader& h) : XlRecord(h)
{
    setDefaults();
}

void XlRow::setDefaults()
{
    row = 0;
    firstColumn = 0;
    columnLimit = 0;
    height = 0;
    xf = 0;
    outlineLevel = 0;
    defaultHeight = 1;
    collapsed = zeroHeight = customHeight = formatted = thickTop = thickBottom = phonetic = reservedBit = 0;
}

bool XlRow::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

// The record's firstColumn and columnLimit are not copied, because the row derives its own range
// from the cells it takes.
void XlRow::copyTo(XlRowProperties& p) const
{
    p.row = row;
    p.height = height;
    p.xf = xf;
    p.outlineLevel = outlineLevel;
    p.defaultHeight = defaultHeight;
    p.collapsed = collapsed;
    p.zeroHeight = zeroHeight;
    p.customHeight = customHeight;
    p.formatted = formatted;
    p.thickTop = thickTop;
    p.thickBottom = thickBottom;
    p.phonetic = phonetic;
    p.reservedBit = reservedBit;
    p.initialised = 1;
}

bool XlDbCell::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

// Takes over an array made with new[]. Passing the array already held changes just the count
// instead of deleting it.
void XlDbCell::takeCellOffsets(unsigned short* array, unsigned short n)
{
    if (offsets != array)
        delete[] offsets;
    offsets = array;
    count = n;
}

void XlDbCell::takeCellOffsets(ChVector<unsigned short>& v)
{
    unsigned short* copy = v.m_count ? new unsigned short[v.m_count] : nullptr;
    for (uint32_t i = 0; i < v.m_count; ++i)
        copy[i] = v[i];
    takeCellOffsets(copy, static_cast<unsigned short>(v.m_count));
}

bool XlIndex::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlIndex::setDbCellOffsets(uint32_t* array, unsigned long n)
{
    if (offsets != array)
        delete[] offsets;
    offsets = array;
    count = static_cast<uint32_t>(n);
}

bool XlDimensions::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}
