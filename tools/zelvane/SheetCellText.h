#pragma once
// Cell names, ranges and drawing records as the spreadsheet verbs print and
// read them (sheet-cells, sheet-edit).
#include <string>

class CsString;
struct CellData;

namespace ORX {
namespace TB_Engine {
class TCellRange;
}
} // namespace ORX

namespace zelvane {

// "A1" to (row, column), zero-based; false for anything else (letters past
// 16,384 columns or rows past 1,048,576 included).
bool parseCellName(const std::string& text, int& row, int& col);
// "A1" or "A1:C3" (top-left first); false for anything else.
bool parseCellRange(const std::string& text, ORX::TB_Engine::TCellRange& range);
std::string cellName(int row, int col);
// 0x00BBGGRR as RRGGBB.
std::string rgbText(unsigned color);
std::u16string u16Of(const CsString* text);
// The record as one line: fill, the four borders, and for a cell of its
// own the font, colour, alignment, wrap, kind and display text.
std::string cellRecordText(const CellData& data);

} // namespace zelvane
