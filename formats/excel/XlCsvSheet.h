#pragma once
// A sheet read from comma-separated text (RFC 4180, UTF-8) and written as a
// new workbook of one sheet "Sheet1". A field that is entirely a decimal
// number (C locale) becomes a number, an empty field no cell, any other a
// shared string; every cell has the default cell format (XF 15).
//
// The text is fed in pieces of any size; finish() ends the last record.
// Values past row 65536 or column 256 stop the reading with a status.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

class XlCsvSheet
{
public:
    enum Status
    {
        kOk = 0,
        kTooManyRows,
        kTooManyColumns
    };

    static constexpr uint32_t kMaxRows = 65536;
    static constexpr uint32_t kMaxColumns = 256;

    XlCsvSheet();

    // Reads more text; once a limit is passed, later text is ignored.
    Status feed(const char* data, size_t size);
    Status finish();
    Status getStatus() const { return m_status; }

    // Writes the workbook into an empty writable file (the caller's):
    // CsException on any failure.
    void writeWorkbook(FILE* file) const;

    // The used range: first row, row after the last, first column, column
    // after the last (all 0 for a sheet without values).
    void getUsedRange(uint32_t& firstRow, uint32_t& rowLimit, uint32_t& firstColumn, uint32_t& columnLimit) const;
    size_t getStringCount() const { return m_strings.size(); }
    size_t getCellCount() const { return m_cellCount; }

    // One value as read: its text (UTF-8) for a string, else its number.
    struct Value
    {
        uint32_t row;
        uint16_t column;
        bool isString;
        std::string text;
        double number;
    };
    std::vector<Value> getValues() const;

    // True when the whole text is a decimal number; its value then.
    static bool parseNumber(const std::string& text, double& value);

private:
    struct Cell
    {
        uint16_t column;
        bool isString;
        uint32_t string;
        double number;
    };
    struct Row
    {
        uint32_t index;
        std::vector<Cell> cells;
    };

    void endField();
    void endRecord();

    Status m_status;
    // The record being read: its fields so far and the field's text.
    std::string m_field;
    uint32_t m_fieldIndex;
    bool m_inQuotes;
    bool m_quoteSeen; // a quote inside a quoted field: closing or doubled
    bool m_fieldQuoted;
    bool m_afterCr;
    bool m_recordStarted;
    bool m_bomChecked;
    uint32_t m_rowIndex;
    Row m_row;

    std::vector<Row> m_rows;
    std::vector<std::string> m_strings; // UTF-8, in order of first use
    std::unordered_map<std::string, uint32_t> m_stringIndex;
    size_t m_cellCount;
    uint32_t m_firstColumn;
    uint32_t m_columnLimit;
};
