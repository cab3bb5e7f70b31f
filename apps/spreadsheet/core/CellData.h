#pragma once
// The drawing record of one cell: what the grid needs to paint it. Colours
// are 0x00BBGGRR (red in the low byte).
#include <cstdint>

class CsString;

struct CellDataBorder
{
    int32_t style = 0;  // the engine's border style, 0 for none
    uint8_t weight = 0; // 0 without a style; 2 for style 2, 3 for style 5, else 1
    uint32_t color = 0;
};

struct CellData
{
    CellData() {}
    ~CellData();
    CellData(const CellData&) = delete;
    CellData& operator=(const CellData&) = delete;

    bool isDefault = true; // no record of its own and no row or column format
    uint32_t fillColor = 0x00FFFFFF;
    CellDataBorder topBorder;
    CellDataBorder rightBorder;
    CellDataBorder bottomBorder;
    CellDataBorder leftBorder;
    CsString* text = nullptr; // owned: the display text
    bool isNumber = false;
    bool cannotShowDate = false; // a date format over a value it cannot show
    // A number under the General format, and its value: a text too wide for
    // its cell is written shorter (fewer places, then a scientific form)
    // before it gives way to "#"s.
    bool isGeneral = false;
    double number = 0;
    uint32_t textColor = 0;
    const CsString* fontName = nullptr; // the workbook's font-name table entry
    uint16_t fontSize = 200;            // twips
    bool isBold = false;
    bool isItalic = false;
    // 0 none, 1 single, 2 double: the accounting underlines of the file
    // formats are drawn as the plain ones.
    uint8_t underline = 0;
    bool strikeout = false; // a line through the text
    bool wrapText = false;
    int32_t horAlign = 0; // 0 general, 1 left, 2 centre, 3 right, ...
    int32_t verAlign = 0; // 0 bottom, 1 centre, 2 top, ...
};
