#pragma once
// Saving an engine workbook as a BIFF8 workbook: the globals tables built
// from the engine's tables (each engine index recorded against the file
// index it became), then every sheet; with the file the workbook was
// loaded from as source, what the engine does not model is carried over
// from it.
#include "engines/spreadsheet/workbook/iTblFilter.h"
#include "engines/spreadsheet/xls/XlsIndexMap.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

class CsString;
class XlCell;
class XlCellFormatTable;
class XlColorTable;
class XlColumnTable;
class XlContentFormatTable;
class XlFont;
class XlFontTable;
class XlSheetInfoTable;
class XlStyleTable;
class XlSheetPresentation;
class XlStringTable;
class XlXf;

namespace ORX {
namespace TB_Engine {
class ColumnWidthUnits;
class CWorkbook;
class ISpreadSheet;
class TCell;
class TCellFont;
class TCellFormat;
class TB_Color;
} // namespace TB_Engine
namespace XlsFilter {

class XlBinaryCopyingReader;
class XlBinaryCopyingWriter;

// Engine index to file index.
typedef XlsIndexMap XlObjectToTBObjectMap;

// colors also holds, under kRgbColourKey | 0xRRGGBB, the file index of a
// colour the save put into the palette for a font or format of its own.
const int kRgbColourKey = 1 << 24;

template <class Map>
struct MapSet
{
    Map strings;
    Map fonts;
    Map colors;
    Map formats;
    Map cellFormats;
    // The file's palette (0xRRGGBB, 64 entries) when the save changed it.
    std::vector<uint32_t> palette;
};
typedef MapSet<XlObjectToTBObjectMap> SaveMaps;
typedef ORX::TB_Engine::iTblFilter::iTblFilterProgress Progress;

// The whole save. source may be empty (a workbook built only from the
// engine). With a source, the reader must have started (see
// InternalWriteFile).
void WriteFileContents(XlBinaryCopyingWriter& writer, std::unique_ptr<XlBinaryCopyingReader>& source,
                       const ORX::TB_Engine::CWorkbook& workbook, Progress& progress);

// Writes the workbook into output, a new empty file, carrying from source
// (the file it was loaded from, open for reading, or null). The password
// (UTF-16, zero-terminated, or null) only opens the source: the output is
// never encrypted; Warn tells so when the source was protected by a
// password of its own. A source that does not start throws -46 before
// anything is written.
// knownRuns: the cell-table runs a load's scan of source found, by sheet
// index (see XlBinaryReader::setKnownCellTableRuns), when source is still
// the file that load read.
void InternalWriteFile(FILE* output, FILE* source, const unsigned short* password,
                       const ORX::TB_Engine::CWorkbook& workbook, Progress& progress,
                       const std::vector<std::vector<std::pair<uint32_t, uint32_t>>>* knownRuns = nullptr);

bool PaletteDoesNotMatch(const XlColorTable& table, const ORX::TB_Engine::CWorkbook& workbook);
void PopulateExcelColorTable(XlColorTable& table, const ORX::TB_Engine::CWorkbook& workbook,
                             XlObjectToTBObjectMap& colors);
// For a workbook without an .xls source: the colours of its fonts, cell
// formats and conditional formats that are neither palette entries nor
// among them are put in palette entries no font or format uses (as far as
// there are such), so that the .xls shows them as they are rather than as
// the palette's nearest; the palette is then written whole.
void AddOwnColoursToPalette(XlColorTable& table, const ORX::TB_Engine::CWorkbook& workbook, SaveMaps& maps);
// 255 for the default colour and for a colour the map cannot place.
unsigned char getIndex(const ORX::TB_Engine::TB_Color& color, const ORX::TB_Engine::CWorkbook& workbook,
                       const XlObjectToTBObjectMap& colors);
XlFont* ConvertTCellFont(const ORX::TB_Engine::TCellFont& font, const ORX::TB_Engine::CWorkbook& workbook,
                         const XlObjectToTBObjectMap& colors);
void PopulateExcelFontTable(XlFontTable& table, const ORX::TB_Engine::CWorkbook& workbook,
                            XlObjectToTBObjectMap& fonts, const XlObjectToTBObjectMap& colors);
void PopulateExcelContentFormatMap(XlContentFormatTable& table, const ORX::TB_Engine::CWorkbook& workbook,
                                   XlObjectToTBObjectMap& formats);
void ConvertTBCellFormatToExcelCellFormat(XlXf& xf, const ORX::TB_Engine::TCellFormat& format,
                                          const ORX::TB_Engine::CWorkbook& workbook, const SaveMaps& maps);
// The STYLE records of the engine's named styles, with a style XF appended
// to xfs for each style that has none among the written cell formats, and
// the cell XFs' parents set to their styles' XFs; false (nothing changed)
// when the workbook has no style of a file.
bool PopulateExcelStyleTable(XlStyleTable& table, XlCellFormatTable& xfs, const ORX::TB_Engine::CWorkbook& workbook,
                             SaveMaps& maps);
// Whether two style tables hold the same styles (kind, id, name, XF) in the
// same order.
bool SameStyles(const XlStyleTable& a, const XlStyleTable& b);
void PopulateExcelCellFormatTable(XlCellFormatTable& table, const ORX::TB_Engine::CWorkbook& workbook,
                                  SaveMaps& maps);
// Each string's phonetic reading goes with it, its font through fonts (the
// engine's font index as it is when none is given).
void PopulateExcelStringTable(XlStringTable& table, const ORX::TB_Engine::CWorkbook& workbook,
                              XlObjectToTBObjectMap& strings, const XlObjectToTBObjectMap* fonts = nullptr);
void PopulateExcelSheetInfoTable(XlSheetInfoTable& table, const ORX::TB_Engine::CWorkbook& workbook,
                                 XlBinaryCopyingReader* source);

// The XF and shared-string place of the plain cells, looked up once for
// the sheets of one save (the maps must be complete).
class PlainCellTables;
// One sheet; active: the workbook's active sheet; notesDrawing: the number
// of the drawing that holds its notes when it has no source sheet (0: none)
// and the first cluster of its shape ids; rulesLeftOut, when given, counts
// up the conditional format rules the records could not hold.
void WriteSheet(const ORX::TB_Engine::CWorkbook& workbook, const ORX::TB_Engine::ISpreadSheet& sheet,
                XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, const SaveMaps& maps,
                const PlainCellTables& plain, bool active, std::vector<uint16_t>& unplaced,
                std::pair<int, int> notesDrawing = {0, 0}, int* rulesLeftOut = nullptr);
// With the source sheet's columns, a column keeps its file width when that
// loads to the engine's width.
void PopulateExcelColumnTable(XlColumnTable& table, const ORX::TB_Engine::ISpreadSheet& sheet,
                              const XlObjectToTBObjectMap& cellFormats, const XlColumnTable* source = nullptr);
// The smallest file width (1/256 character of the workbook's font 0) that
// loads back to at least the engine width (twips).
unsigned short ColumnWidthForFile(int engineWidth, const ORX::TB_Engine::ColumnWidthUnits& units);
// The distinct 32-row bands of the rows with a cell or a row run.
int CountRowBlocksNeeded(const ORX::TB_Engine::ISpreadSheet& sheet);
// What a cell's value is written as, its formula aside: a NUMBER, BOOLERR
// (code 0 or 1, or the file's error code), LABELSST (index into the shared
// strings), a text of its own (kInline) or a BLANK; with the XF.
struct PlainValue
{
    enum Kind
    {
        kBlank,
        kNumber,
        kBoolean,
        kError,
        kShared,
        kInline
    };
    Kind kind = kBlank;
    int16_t xf = 0;
    double number = 0.0;
    int32_t index = -1;
    int32_t code = 0;
    const CsString* text = nullptr;
};
PlainValue plainValueOf(const ORX::TB_Engine::TCell& cell, const ORX::TB_Engine::CWorkbook& workbook,
                        const SaveMaps& maps);
void PopulateExcelCell(XlCell& record, const ORX::TB_Engine::TCell& cell, const ORX::TB_Engine::CWorkbook& workbook,
                       const SaveMaps& maps);
int MapTBError(int engineCode);
void setSheetSelAndFocus(const ORX::TB_Engine::ISpreadSheet& sheet, XlSheetPresentation& presentation, bool active);

} // namespace XlsFilter
} // namespace ORX

namespace ORX {
namespace XlsFilter {

struct XlsSaveResult
{
    // The protection check of the source: 0 opened, -1 a password is
    // needed, -2 it is wrong, else the reader's code; nothing is written
    // unless 0.
    int status = 0;
    // What the load and the save warned about, one message each.
    std::vector<ORX::zvstring> warnings;
};

// Loads the workbook in (as the application opens it) and writes it into
// out, an empty writable file, with in as the source. recalc: recalculate
// every formula first (else the loaded cached values are written). Damaged
// input and failed writes throw CsException. With keep, the workbook is
// handed over there once written rather than destroyed, so that a caller
// with work left (forcing out to the disk) can let it go meanwhile.
void XlsSaveWorkbook(FILE* in, const ORX::zvstring& password, FILE* out, bool recalc, XlsSaveResult& result,
                     std::unique_ptr<ORX::TB_Engine::CWorkbook>* keep = nullptr);

} // namespace XlsFilter
} // namespace ORX
