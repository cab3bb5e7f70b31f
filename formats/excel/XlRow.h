#pragma once
// Rows of cells and blocks of rows as the reader builds them and the writer
// walks them, and the records that describe rows and locate them: ROW,
// DBCELL, INDEX and DIMENSIONS.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlCell;

class XlRowProperties : public XlObject
{
public:
    XlRowProperties()
        : row(0), height(0), xf(15), firstColumn(0), columnLimit(0), outlineLevel(0), initialised(0),
          defaultHeight(1), collapsed(0), zeroHeight(0), customHeight(0), formatted(0), thickTop(0),
          thickBottom(0), phonetic(0), reservedBit(0)
    {
    }
    ~XlRowProperties() override {}

    uint16_t row;
    uint16_t height;
    uint16_t xf;
    int16_t firstColumn;
    int16_t columnLimit;
    uint8_t outlineLevel;
    uint8_t initialised;
    uint8_t defaultHeight;
    uint8_t collapsed;
    uint8_t zeroHeight;
    uint8_t customHeight;
    uint8_t formatted;
    uint8_t thickTop;
    uint8_t thickBottom;
    uint8_t phonetic;
    uint8_t reservedBit;
};

// The cells of one row, sorted by column, with the row's properties.
class XlCellRow : public XlObject
{
public:
    XlCellRow();
    ~XlCellRow() override;

    // Makes the row's properties (once).
    void init();
    // Owns the cell. 1003 before init is done, 1004 for a cell of another
    // row (the cell is deleted then); a second cell of a column already held
    // is deleted.
    void takeCell(XlCell* cell);
    // Column of the last cell, -1 without cells; 1003 before init is done.
    int16_t getMaxColumn() const;
    void reset();

    XlRowProperties* properties;
    ChVector<XlCell*> cells;
    uint32_t writeCursor;

private:
    XlCellRow(const XlCellRow&) = delete;
    XlCellRow& operator=(const XlCellRow&) = delete;
};

// The rows of one row block, sorted by row number.
class XlRowBlock : public XlObject
{
public:
    XlRowBlock();
    ~XlRowBlock() override;

    // Owns the row; null throws 1003; a second row of a number already
    // held is deleted.
    void takeRow(XlCellRow* row);
    // Gives the cell to the row of its row number and returns true, making
    // that row when the block has none for it. A cell outside the block's
    // rows (or any cell when the block is empty) is not taken: false, and
    // the caller keeps it.
    bool takeCell(XlCell* cell);
    // 1003 when the block is empty.
    uint16_t getMinRow() const;
    uint16_t getMaxRow() const;
    uint32_t getRowCount() const { return rows.m_count; }
    void reset();

    ChVector<XlCellRow*> rows;
    uint16_t writeCursor;
    uint16_t cachedIndex;
    uint16_t cachedRow;

private:
    XlRowBlock(const XlRowBlock&) = delete;
    XlRowBlock& operator=(const XlRowBlock&) = delete;
};

// ROW (0x0208), 16 bytes.
class XlRow : public XlRecord
{
public:
    XlRow();
    explicit XlRow(XlHeader& h);
    bool accept(XlDataModelVisitor& visitor) override;
    // Copies the row's settings to properties (and marks them initialised).
    void copyTo(XlRowProperties& p) const;

    uint16_t row;
    int16_t firstColumn;
    int16_t columnLimit;
    uint16_t height;
    uint16_t xf;
    uint8_t outlineLevel;
    uint8_t defaultHeight;
    uint8_t collapsed;
    uint8_t zeroHeight;
    uint8_t customHeight;
    uint8_t formatted;
    uint8_t thickTop;
    uint8_t thickBottom;
    uint8_t phonetic;
    uint8_t reservedBit;

private:
    void setDefaults();
};

// DBCELL (0x00D7): offsets of a row block's first row and cells.
class XlDbCell : public XlRecord
{
public:
    XlDbCell() : XlRecord(0x00D7, 4, 9), offsets(nullptr), firstRowOffset(0), count(0) {}
    explicit XlDbCell(XlHeader& h) : XlRecord(h), offsets(nullptr), firstRowOffset(0), count(0) {}
    ~XlDbCell() override { takeCellOffsets(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    void takeCellOffsets(unsigned short* array, unsigned short n);
    // Copies the vector's elements.
    void takeCellOffsets(ChVector<unsigned short>& v);

    unsigned short* offsets;
    uint32_t firstRowOffset;
    uint16_t count;
};

// INDEX (0x020B): the sheet's used rows and the DBCELL positions.
class XlIndex : public XlRecord
{
public:
    XlIndex() : XlRecord(0x020B, 16, 9), offsets(nullptr), firstRow(0), rowLimit(0), count(0) {}
    explicit XlIndex(XlHeader& h) : XlRecord(h), offsets(nullptr), firstRow(0), rowLimit(0), count(0) {}
    ~XlIndex() override { setDbCellOffsets(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    void setDbCellOffsets(uint32_t* array, unsigned long n);

    uint32_t* offsets;
    int32_t firstRow;
    int32_t rowLimit;
    uint32_t count;
};

// DIMENSIONS (0x0200): the used range, limits one past the last.
class XlDimensions : public XlRecord
{
public:
    XlDimensions() : XlRecord(0x0200, 14, 9), firstRow(0), rowLimit(0), firstColumn(0), columnLimit(0) {}
    explicit XlDimensions(XlHeader& h) : XlRecord(h), firstRow(0), rowLimit(0), firstColumn(0), columnLimit(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    int32_t firstRow;
    int32_t rowLimit;
    uint16_t firstColumn;
    uint16_t columnLimit;
};
