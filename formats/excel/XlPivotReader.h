#pragma once
// Grouping the pivot records as the workbook reader meets them: cache
// blocks in the globals, pivot tables in a sheet, and the line-item count
// each SXLI takes from the SXVIEW before it.
class XlParserVisitor;
class XlPivotInfoTable;
class XlPivotTable;
class XlRecord;
class XlWriterVisitor;

// Gives each SXLI of a pivot table its number of view item indexes: the
// view's row-field count for the first, its column-field count after. A
// table ends at the next SXVIEW, WINDOW2 or EOF; an SXLI outside a table
// keeps -1.
class XlPivotLineCounts
{
public:
    XlPivotLineCounts() : m_inTable(false), m_rows(-1), m_columns(-1), m_seen(0) {}
    // Before the record is read.
    void before(XlRecord& record);
    // After the record is read.
    void after(XlRecord& record);

private:
    bool m_inTable;
    short m_rows;
    short m_columns;
    unsigned m_seen;
};

// With the stream at a SXIDSTM header: reads cache blocks while one begins
// there; each takes every record up to the next SXIDSTM, USESELFS or
// BOUNDSHEET (or EOF, or the stream's end). The stream is left before the
// first record not taken.
void XlReadPivotCaches(XlParserVisitor& parser, XlPivotInfoTable& table);
// With the stream at a SXVIEW header: reads the table up to the next
// SXVIEW, WINDOW2 or EOF, before which the stream is left.
void XlReadPivotTable(XlParserVisitor& parser, XlPivotTable& table);
// Blocks in table order, records in collection order.
void XlWritePivotCaches(XlWriterVisitor& writer, XlPivotInfoTable& table);
void XlWritePivotTable(XlWriterVisitor& writer, XlPivotTable& table);
