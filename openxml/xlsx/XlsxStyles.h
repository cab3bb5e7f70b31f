#pragma once
// The styles part read into the engine's tables: number formats, fonts,
// fills and borders (held per cell format by the engine), cell formats and
// the palette, with the translation of file positions to engine indices that
// the worksheet reader uses.
#include "engines/spreadsheet/workbook/ColumnWidthUnits.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "openxml/xlsx/XlsxSharedStrings.h"

#include <array>
#include <cstdint>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

namespace XlsX { namespace SML { class istyleSheet_Builder; class istyleSheet_Generator; class iCT_Color_Builder; } }
namespace DML { namespace DrawMain { class itheme_Builder; } }

namespace ORX {
namespace TB_Engine { class CWorkbook; }
namespace XlsXFilter {

// Translation tables of one load, from positions in the package's parts to
// engine indices.
struct FileIndices
{
    struct Fill
    {
        Fill() : pattern(0) {}
        explicit Fill(const ORX::TB_Engine::TCellFormat& format)
            : foreground(format.patternColor), background(format.patternBackColor),
              pattern(static_cast<uint32_t>(format.fillPattern)) {}
        ORX::TB_Engine::TB_Color foreground; // automatic until set
        ORX::TB_Engine::TB_Color background;
        uint32_t pattern;
        // A kept gradient (its position in the book record's list plus one),
        // which stands in place of the pattern; 0: none.
        uint32_t gradient = 0;
        // A gradient of the engine's table (TCellFormat::gradient) that no
        // kept element stands for; 0: none.
        uint32_t engineGradient = 0;
    };
    struct Borders
    {
        struct Border
        {
            int32_t style = 0;
            ORX::TB_Engine::TB_Color color;
        };
        Borders() {}
        explicit Borders(const ORX::TB_Engine::TCellFormat& format);
        // left, right, bottom, top, diagonal
        Border edges[5];
        int32_t diagonal = 0; // 1 down, 2 up
    };

    // The shared-strings part's entries.
    SharedStringIndices strings;
    std::vector<uint32_t> fonts;
    std::vector<uint32_t> cellFormats;
    std::map<uint32_t, uint32_t> numberFormats;
    std::vector<Fill> fills;
    std::vector<Borders> borders;
    // The engine's cell formats by a hash of their fields, kept while the
    // styles part is read so that finding an equal format does not walk
    // the whole table for every cellXfs entry (tens of thousands of
    // formats would take minutes); entries up to formatsIndexed are in it.
    std::unordered_multimap<uint64_t, int> formatsByHash;
    int formatsIndexed = 0;
    // The keys given to the cell formats' kept extras in this load, by their
    // value (named style flag and id, flags given, their values, gradient).
    std::map<std::array<uint32_t, 5>, uint32_t> keptLooks;
    // References past the end of their table, read as the first entry.
    uint32_t badReferences = 0;
    // Palette entries past what the engine can hold, not stored.
    uint32_t droppedPalette = 0;
    // Column widths count characters of the file's font 0; set once the
    // styles are read, before any worksheet.
    ORX::TB_Engine::ColumnWidthUnits columnUnits{"Arial", 200};
};

bool operator<(const FileIndices::Borders::Border& a, const FileIndices::Borders::Border& b);
bool operator<(const FileIndices::Borders& a, const FileIndices::Borders& b);
bool operator<(const FileIndices::Fill& a, const FileIndices::Fill& b);

// The engine codes of the schema's values (both ways); CsException -1 for a
// value outside the table.
int32_t BorderStyleCode(uint32_t schemaValue);
uint32_t BorderStyleValue(int32_t code);
ORX::TB_Engine::TCellFormat::THorAlign HorizontalCode(uint32_t schemaValue);
uint32_t HorizontalValue(ORX::TB_Engine::TCellFormat::THorAlign code);
ORX::TB_Engine::TCellFormat::TVerAlign VerticalCode(uint32_t schemaValue);
uint32_t VerticalValue(ORX::TB_Engine::TCellFormat::TVerAlign code);
uint32_t UnderlineCode(uint32_t schemaValue);
uint32_t UnderlineValue(uint32_t code);
// An error text of a cell ("#N/A") as the engine's error value; false when
// the text names none (exact case).
bool ErrorCode(const unsigned short* text, std::size_t length, uint32_t& code);

// 0xAARRGGBB (or 0x00RRGGBB) as the engine's 0x00BBGGRR, and back.
uint32_t RgbFromFile(uint32_t argb);
uint32_t RgbToFile(uint32_t bgr);
// An RGB value (0x00BBGGRR) with a tint applied to its luminance, as themed
// colours are resolved.
uint32_t TintedRgb(uint32_t bgr, double tint);

// A builder of one colour element into target (the reading of font colours
// of rich-text runs).
XlsX::SML::iCT_Color_Builder* NewColorReader(ORX::TB_Engine::TB_Color& target, const ORX::TB_Engine::CWorkbook& workbook);

// The root builder of the styles part (for styleSheet_State).
XlsX::SML::istyleSheet_Builder* NewStylesRootBuilder(ORX::TB_Engine::CWorkbook& workbook, FileIndices& indices);

// What a save of the styles part had to change to write the engine's values:
// underline codes written "single", border styles written "thin".
struct StylesWriteReport
{
    uint32_t underlines = 0;
    uint32_t borderStyles = 0;
};

// The named styles of the styles part read (its cellStyles with their
// formats) into the engine's style table, and each cell format's link to its
// style; called once the part is read.
void ReadNamedStyles(ORX::TB_Engine::CWorkbook& workbook);

// The root generator of the styles part (for styleSheet_Writer): the engine's
// tables in their own order (a cell's format index is its "s"), with what
// the book record kept of the part that was read. The report must outlive
// the writing. CsException -1 for a value no file can hold (a pattern above
// 18, an alignment outside its table).
XlsX::SML::istyleSheet_Generator* NewStylesRootGenerator(const ORX::TB_Engine::CWorkbook& workbook,
                                                         StylesWriteReport& report);

// The root builder of the theme part (for theme_State): the twelve colours
// of its colour scheme into the workbook's theme table.
DML::DrawMain::itheme_Builder* NewThemeRootBuilder(ORX::TB_Engine::CWorkbook& workbook);
// A DrawingML HSL colour (hue in 60000ths of a degree, saturation and
// luminance in thousandths of a percent) as 0x00BBGGRR.
uint32_t HslToRgb(int32_t hue, int32_t saturation, int32_t luminance);

} // namespace XlsXFilter
} // namespace ORX
