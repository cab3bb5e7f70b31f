// Saving the engine as a BIFF8 workbook: the globals tables from the
// engine's tables in the writer's record order, then each sheet's settings,
// columns, rows in blocks of 32 and window; with a source file the groups
// the engine does not model go out as the source's own records at their
// places.
#include "engines/spreadsheet/xls/XlsSave.h"

#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/spreadsheet/xls/XlsCellGradient.h"
#include "engines/spreadsheet/xls/XlsSheetData.h"
#include "engines/spreadsheet/xls/XlsNotesDrawing.h"
#include "engines/spreadsheet/xls/XlsSheetCharts.h"
#include "engines/spreadsheet/xls/XlsPhonetic.h"
#include "engines/spreadsheet/xls/XlsPivots.h"
#include "engines/spreadsheet/xls/XlsSheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetPictures.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ColumnWidthUnits.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "formats/common/OcSaveTimes.h"
#include "formats/common/OcSummary.h"
#include "formats/common/OcSummaryProperties.h"
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlBinaryCopyingWriter.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlCellBytes.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordSurvey.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStyle.h"
#include "engines/spreadsheet/workbook/CellStyles.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlXf.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ORX {
namespace XlsFilter {

using namespace ORX::TB_Engine;
typedef XlBinaryWriter W;

namespace {

constexpr int kDefaultCellXf = 15;
constexpr int kRowsPerBlock = 32;

XlString* stringOf(const CsString& text)
{
    return CreateNonReferenceXlStringFromCsString(text);
}

// The colour the default palette has at index i (8 and up).
int32_t defaultPaletteColor(int index)
{
    XlColorTable table;
    table.init();
    table.setDefault();
    const int slot = index - 8;
    return slot >= 0 && slot < table.paletteCount ? table.palette[slot] : 0;
}

// A sheet's background picture from the engine's form: its bitmap record
// (format 9, Windows) and the CONTINUEs its bytes need. A file of another
// form writes nothing.
void writeBackground(XlBinaryWriter& writer, const std::vector<unsigned char>& file)
{
    std::vector<unsigned char> bitmap = XlsSheetPictures::BackgroundBitmap(file);
    if (bitmap.empty() || bitmap.size() > 0x7FFFFFF0u)
        return;
    XlSheetBackgroundInfo header;
    header.format = 0x0009;
    header.environment = 1;
    header.pictureLength = static_cast<uint32_t>(bitmap.size());
    writer.write(header);
    XlBinaryData data;
    data.data.setBuffer(bitmap.data(), static_cast<uint32_t>(bitmap.size()));
    data.data.m_type = 0; // from the picture's first byte
    data.limit = static_cast<uint32_t>(bitmap.size());
    data.firstRecordType = XlRecordType::kBitmap;
    writer.write(data);
}

void placeAfter(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, int32_t state)
{
    if (source)
        writer.stateWritten(*source, state);
}

template <class T, XlObjectEnum N>
void carryOver(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source)
{
    if (source)
        BlindlyRoundtrip<T, N>(writer, *source);
}

// Reads a table the engine does not model and writes it as it was read.
template <class T>
void carryTable(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, int32_t state)
{
    if (!source)
        return;
    T table;
    source->read(table);
    writer.write(table);
    writer.stateWritten(*source, state);
}

// A table of the source sheet that rows or columns inserted or deleted since
// the load move: as carryOver while there were none, else read, moved and
// written from the record model.
template <class T, XlObjectEnum N, class Move>
void carryMovedWhen(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, bool moves, Move move)
{
    if (!source)
        return;
    if (!moves)
    {
        BlindlyRoundtrip<T, N>(writer, *source);
        return;
    }
    std::unique_ptr<XlObject> object(source->getObjectFactory().createObject(N));
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        throw CsException(1003);
    source->read(*typed);
    move(*typed);
    writer.write(*typed);
    writer.groupWritten(*source, N);
}

template <class T, XlObjectEnum N, class Move>
void carryMoved(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, const XlsSheetFeatures::Edits& edits,
                Move move)
{
    carryMovedWhen<T, N>(writer, source, !edits.empty(), move);
}

void keepUnplaced(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, std::vector<uint16_t>& unplaced)
{
    if (!source)
        return;
    const std::vector<uint16_t> ids = writer.copyUnplaced(*source);
    unplaced.insert(unplaced.end(), ids.begin(), ids.end());
}

std::string describeUnplaced(const std::vector<uint16_t>& ids)
{
    std::vector<std::pair<uint16_t, unsigned>> counts;
    for (uint16_t id : ids)
    {
        auto it = std::find_if(counts.begin(), counts.end(), [id](const std::pair<uint16_t, unsigned>& c) {
            return c.first == id;
        });
        if (it == counts.end())
            counts.emplace_back(id, 1);
        else
            ++it->second;
    }
    std::string text = "records kept at the end of their sheet:";
    for (size_t i = 0; i < counts.size(); ++i)
    {
        char item[32];
        std::snprintf(item, sizeof item, "%s 0x%04X (%u)", i ? "," : "", counts[i].first, counts[i].second);
        text += item;
    }
    return text;
}

void warn(Progress& progress, const std::string& text)
{
    progress.Warn(ORX::zvstring(text.begin(), text.end()));
}

void WriteDocProperties(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, const CWorkbook& workbook)
{
    XlDocumentProperties properties;
    if (source)
        source->read(properties);
    else
        properties.setDefault();
    const int n = workbook.SheetCount();
    short* ids = new short[n > 0 ? n : 1];
    for (int i = 0; i < n; ++i)
        ids[i] = static_cast<short>(i);
    properties.takeTabIdTable(ids, static_cast<short>(n));
    properties.setDateBase(static_cast<unsigned short>(workbook.GetDateSystem()));
    // From a file of the other kind, its precision as displayed.
    if (!source)
        properties.fullPrecision = workbook.CalculationSettings().fullPrecision ? 1 : 0;
    writer.write(properties);
    placeAfter(writer, source, W::kDocumentProperties);
}

// The windows are always written: left to the writer, its default window
// would open the file on the first sheet whatever sheet was active. The
// first window names the engine's active sheet (the one read when nobody
// changed sheets) as its only selected tab, as the sheets' own window
// records mark it.
void WriteDocPresentation(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader* source, const CWorkbook& workbook)
{
    XlDocumentPresentationTable windows;
    if (source)
        source->read(windows);
    if (windows.windows.m_count == 0 || !windows.windows[0])
    {
        windows.clear();
        windows.setDefault();
    }
    XlDocumentPresentation& first = *windows.windows[0];
    first.setTabSelectInfo(static_cast<short>(workbook.GetActiveSheetIndex()), 1);
    // The first tab shown follows its sheet through removals and moves and
    // stays on a visible tab (a value past the sheets or on a hidden one
    // makes Excel show the tab bar wrongly).
    std::vector<int> placeNow(source ? static_cast<size_t>(std::max<long>(0, source->getSheetCount())) : 0, -1);
    std::vector<bool> shown;
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        const ISpreadSheet* sheet = workbook.Sheet(i);
        const int p = workbook.GetInitialOrder(sheet);
        if (p >= 0 && static_cast<size_t>(p) < placeNow.size())
            placeNow[static_cast<size_t>(p)] = i;
        shown.push_back(sheet && sheet->VisibilityState() == 0);
    }
    for (uint32_t w = 0; w < windows.windows.m_count; ++w)
        if (XlDocumentPresentation* window = windows.windows[w])
            window->firstTab = static_cast<int16_t>(FirstShownTab(window->firstTab, placeNow, shown));
    writer.write(windows);
    placeAfter(writer, source, W::kWindows);
}

// Each sheet of the file read that the workbook still has: its name as read
// and the sheet now.
std::vector<std::pair<std::u16string, const ISpreadSheet*>> sheetsAsRead(const CWorkbook& workbook,
                                                                         XlBinaryCopyingReader* source)
{
    std::vector<std::pair<std::u16string, const ISpreadSheet*>> sheets;
    if (!source || source->getSheetCount() <= 0)
        return sheets;
    ChVector<OcText> names;
    source->getSheetNames(names);
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        const ISpreadSheet* sheet = workbook.Sheet(i);
        const int p = workbook.GetInitialOrder(sheet);
        if (!sheet || p < 0 || static_cast<uint32_t>(p) >= names.m_count)
            continue;
        CsString read;
        CreateCsStringFromOcText(names[static_cast<uint32_t>(p)], read);
        sheets.push_back({std::u16string(read.m_pBuffer ? reinterpret_cast<const char16_t*>(read.m_pBuffer) : u"",
                                         read.m_pBuffer ? read.m_ulCount : 0),
                          sheet});
    }
    return sheets;
}

std::u16string nameOf(const ISpreadSheet& sheet)
{
    const CsString& name = sheet.Name();
    return std::u16string(name.m_pBuffer ? reinterpret_cast<const char16_t*>(name.m_pBuffer) : u"",
                          name.m_pBuffer ? name.m_ulCount : 0);
}

// The sheets of the file read that were renamed since: each name read and
// the name now.
SheetRenames renamedSince(const CWorkbook& workbook, XlBinaryCopyingReader* source)
{
    SheetRenames renames;
    for (const auto& s : sheetsAsRead(workbook, source))
        if (s.first != nameOf(*s.second))
            renames.push_back({s.first, nameOf(*s.second)});
    return renames;
}

// The pivot caches of the globals, their sources following the sheets they
// name: renamed, and moved by the rows and columns inserted and deleted.
// Without a source, those of the tables in the engine's form, with their
// cache streams.
void writePivotCaches(XlBinaryCopyingWriter& writer, const CWorkbook& workbook, XlBinaryCopyingReader* source,
                      const XlsPivots* pivots)
{
    if (!source && pivots)
    {
        XlPivotInfoTable caches;
        pivots->Caches(caches);
        if (caches.infos.m_count > 0)
            writer.write(caches);
        writer.writeStorage("_SX_DB_CUR", pivots->CacheStreams());
        return;
    }
    const auto sheets = sheetsAsRead(workbook, source);
    bool moves = false;
    for (const auto& s : sheets)
        moves = moves || !s.second->Features().edits.empty() || s.first != nameOf(*s.second);
    carryMovedWhen<XlPivotInfoTable, kXlPivotInfoTable>(writer, source, moves, [&](XlPivotInfoTable& caches) {
        XlsSheetFeatures::MovePivotSources(caches, [&](std::u16string& name) -> const XlsSheetFeatures::Edits* {
            // Sheet names match with letter case aside, as the formats do.
            const auto folded = [](const std::u16string& t) {
                std::u16string f = t;
                for (char16_t& c : f)
                    if (c >= u'a' && c <= u'z')
                        c = static_cast<char16_t>(c - u'a' + u'A');
                return f;
            };
            for (const auto& s : sheets)
                if (folded(s.first) == folded(name))
                {
                    name = nameOf(*s.second);
                    return &s.second->Features().edits;
                }
            return nullptr;
        });
    });
}

// The kept ARRAY and TABLE records are lent to the cells that write them;
// the row block gives them back before it is destroyed. A block the sheet's
// edits moved is lent as a moved copy, which the row block owns.
class LentBlocks
{
public:
    ~LentBlocks() { giveBack(); }
    void lend(XlFormulaInfo* info) { m_infos.push_back(info); }
    XlRecord* own(XlRecord* copy)
    {
        m_copies.emplace_back(copy);
        return copy;
    }
    void giveBack()
    {
        for (XlFormulaInfo* info : m_infos)
        {
            info->arrayBase = nullptr;
            info->tableBase = nullptr;
        }
        m_infos.clear();
        m_copies.clear();
    }

private:
    std::vector<XlFormulaInfo*> m_infos;
    std::vector<std::unique_ptr<XlRecord>> m_copies;
};

// The record a moved block writes: the kept one where nothing moved it,
// else a copy with the range, formula and input cells it has now.
XlRecord* blockRecordOf(const MovedBlock& moved, LentBlocks& lent)
{
    XlRecord* kept = const_cast<XlRecord*>(moved.record);
    const auto range = [&moved](const XlRef& was) {
        std::unique_ptr<XlRef> r(new XlRef(was.byteColumns));
        r->firstRow = static_cast<int16_t>(moved.firstRow);
        r->lastRow = static_cast<int16_t>(moved.lastRow);
        r->firstColumn = static_cast<int16_t>(moved.firstColumn);
        r->lastColumn = static_cast<int16_t>(moved.lastColumn);
        return r.release();
    };
    const auto same = [&moved](const XlRef& r) {
        return r.firstRow == moved.firstRow && r.lastRow == moved.lastRow && r.firstColumn == moved.firstColumn &&
               r.lastColumn == moved.lastColumn;
    };
    if (XlArray* array = dynamic_cast<XlArray*>(kept))
    {
        if (same(*array->range) && moved.formula.size() == array->tokenLength &&
            std::equal(moved.formula.begin(), moved.formula.end(), array->tokens) &&
            moved.formulaTokens == static_cast<unsigned>(array->cce))
            return kept;
        if (moved.formulaTokens > 0x7FFF)
            return nullptr;
        XlHeader header(array->getHeader()->type, 0, array->getHeader()->version);
        XlArray* copy = static_cast<XlArray*>(lent.own(new XlArray(header)));
        copy->chn = array->chn;
        copy->alwaysCalc = array->alwaysCalc;
        copy->calcOnLoad = array->calcOnLoad;
        copy->cce = static_cast<int16_t>(moved.formulaTokens);
        unsigned char* bytes = new unsigned char[std::max<size_t>(moved.formula.size(), 1)];
        std::copy(moved.formula.begin(), moved.formula.end(), bytes);
        copy->setFormula(bytes, moved.formula.size());
        copy->setCellRange(range(*array->range));
        copy->getHeader()->length = static_cast<uint16_t>(std::min<unsigned long>(copy->getPersistLength(), 0xFFFF));
        return copy;
    }
    XlTable* table = dynamic_cast<XlTable*>(kept);
    if (!table)
        return nullptr;
    const int inputs[4] = {table->rowInputRow, table->columnInputRow, table->rowInputColumn, table->columnInputColumn};
    if (same(*table->range) && std::equal(inputs, inputs + 4, moved.inputs))
        return kept;
    XlHeader header(table->getHeader()->type, 0, table->getHeader()->version);
    XlTable* copy = static_cast<XlTable*>(lent.own(new XlTable(header)));
    copy->alwaysCalc = table->alwaysCalc;
    copy->calcOnLoad = table->calcOnLoad;
    copy->rowInput = table->rowInput;
    copy->twoInputs = table->twoInputs;
    copy->rowInputRow = static_cast<int16_t>(moved.inputs[0]);
    copy->columnInputRow = static_cast<int16_t>(moved.inputs[1]);
    copy->rowInputColumn = static_cast<int16_t>(moved.inputs[2]);
    copy->columnInputColumn = static_cast<int16_t>(moved.inputs[3]);
    if (table->tail && table->tailLength)
    {
        unsigned char* tail = new unsigned char[table->tailLength];
        std::copy(table->tail, table->tail + table->tailLength, tail);
        copy->takeTail(tail, table->tailLength);
    }
    copy->setTableArea(range(*table->range));
    copy->getHeader()->length = static_cast<uint16_t>(copy->getPersistLength());
    return copy;
}

void attachFormula(XlCell& record, const TCell& cell, const Formula& formula, const ISpreadSheet& sheet,
                   LentBlocks& lent)
{
    const unsigned total = formula.TotalByteStreamLen();
    const unsigned tokens = formula.TokenByteLen();
    if (total == 0 || tokens > 0x7FFF)
        return;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[total]);
    formula.CopyFormulaBytes(bytes.get(), total);
    const bool block = tokens >= 5 && (bytes[0] == 0x01 || bytes[0] == 0x02);
    MovedBlock moved;
    XlRecord* kept = nullptr;
    if (block)
    {
        // A tExp or tTbl only makes sense with its ARRAY or TABLE; without
        // one the cell keeps its cached value alone. The block stands where
        // the sheet's edits moved it, and the token names its anchor there.
        if (!MoveKeptBlock(sheet, bytes.get(), tokens, moved))
            return;
        bytes[1] = static_cast<unsigned char>(moved.anchorRow);
        bytes[2] = static_cast<unsigned char>(moved.anchorRow >> 8);
        bytes[3] = static_cast<unsigned char>(moved.anchorColumn);
        bytes[4] = static_cast<unsigned char>(moved.anchorColumn >> 8);
    }
    const bool anchor = block && moved.anchorRow == cell.Row() && moved.anchorColumn == cell.Col();
    if (anchor && !(kept = blockRecordOf(moved, lent)))
        return;
    std::unique_ptr<XlFormulaInfo> info(new XlFormulaInfo);
    // Volatile formulas (led by tAttrVolatile) and data-table cells are
    // calculated at every recalculation; their FORMULA says so.
    info->alwaysCalc = (tokens >= 2 && bytes[0] == 0x19 && (bytes[1] & 0x01)) || (block && bytes[0] == 0x02);
    info->takeFormula(bytes.release(), total, static_cast<short>(tokens));
    if (anchor)
    {
        if (XlArray* array = dynamic_cast<XlArray*>(kept))
            info->arrayBase = array;
        else if (XlTable* table = dynamic_cast<XlTable*>(kept))
            info->tableBase = table;
        lent.lend(info.get());
    }
    record.takeFormulaInfo(info.release());
}

void buildCell(XlCell& record, const TCell& cell, const CWorkbook& workbook, const SaveMaps& maps,
               const ISpreadSheet& sheet, LentBlocks& lent)
{
    PopulateExcelCell(record, cell, workbook, maps);
    if (cell.formulaIndex < 0)
        return;
    const TFormulaTable& formulas = workbook.FormulaTable();
    if (cell.formulaIndex >= formulas.Count())
        return;
    const Formula* formula = formulas.GetL(cell.formulaIndex);
    if (!formula)
        return;
    // A formula whose result is text writes the text inline (STRING).
    if (cell.value.type == TCellData::EString)
    {
        const TB_StringTable& strings = workbook.StringTable();
        const int index = cell.value.GetStringIndex();
        if (strings.IsValid(index) && strings.GetL(index) && strings.GetL(index)->m_ulCount > 0)
            record.takeString(stringOf(*strings.GetL(index)));
    }
    attachFormula(record, cell, *formula, sheet, lent);
}

void setRowProperties(XlRowProperties& p, int row, const TRowColInfo* info,
                      const SaveMaps& maps, int defaultHeight)
{
    p.row = static_cast<uint16_t>(row);
    p.initialised = 1;
    // A row of the default height says so by its height; bit 15 of the
    // height field is not a flag in BIFF8 and stays clear.
    p.height = static_cast<uint16_t>(std::min(std::max(defaultHeight, 0), 0x7FFF));
    p.defaultHeight = 0;
    if (!info)
        return;
    if (info->size >= 0)
    {
        p.height = static_cast<uint16_t>(std::min(info->size, 0x7FFF));
        // A row read as fitted to its text stays so while it has that height.
        p.customHeight = info->IsFitted() ? 0 : 1;
    }
    if (info->cellFormatIndex != -1)
    {
        const int xf = maps.cellFormats.Retrieve(info->cellFormatIndex);
        p.xf = static_cast<uint16_t>(xf >= 0 ? xf : kDefaultCellXf);
        p.formatted = 1;
    }
    if (info->hidden)
        p.zeroHeight = 1;
    p.outlineLevel = static_cast<uint8_t>(std::min(std::max(info->outlineLevel, 0), 7));
    if (info->collapsed)
        p.collapsed = 1;
}

// The rows to write in order: every row with a stored cell or a row run.
class RowWalk
{
public:
    explicit RowWalk(const ISpreadSheet& sheet)
        : m_cell(sheet.begin()), m_cellEnd(sheet.end()), m_run(sheet.Rows().begin()), m_runEnd(sheet.Rows().end()),
          m_runRow(m_run != m_runEnd ? m_run->first : INT_MAX)
    {
    }
    // The next row, or -1.
    int next()
    {
        const int cellRow = m_cell != m_cellEnd ? (m_cell->first >> 8) : INT_MAX;
        const int row = std::min(cellRow, m_runRow);
        if (row == INT_MAX)
            return -1;
        while (m_run != m_runEnd && m_run->last <= row)
            ++m_run;
        m_runRow = m_run == m_runEnd ? INT_MAX : std::max(m_run->first, row + 1);
        return row;
    }
    // The stored cells of row (row must be the last next()), up to the
    // first cell of a later row or cellsEnd().
    ISpreadSheet::const_iterator cellsBegin() const { return m_cell; }
    ISpreadSheet::const_iterator cellsEnd() const { return m_cellEnd; }
    // Goes on after the cells of the row: at, the first cell of a later row.
    void skipCellsTo(ISpreadSheet::const_iterator at) { m_cell = at; }

private:
    ISpreadSheet::const_iterator m_cell;
    ISpreadSheet::const_iterator m_cellEnd;
    TRowColRuns::const_iterator m_run;
    TRowColRuns::const_iterator m_runEnd;
    int m_runRow;
};

// A string index's place among the shared strings written, or one of
// these: the index holds no text (the cell is written as a BLANK), or the
// text is not among them (the cell keeps a text of its own).
constexpr int32_t kPlainNoText = -1;
constexpr int32_t kPlainInlineText = -2;

int16_t plainXf(int formatIndex, const SaveMaps& maps)
{
    // Engine format 0 is the default format, whose file counterpart for a
    // cell is XF 15 (XF 0 is the Normal style).
    const int xf = formatIndex > 0 ? maps.cellFormats.Retrieve(formatIndex) : -1;
    return static_cast<int16_t>(xf >= 0 ? xf : kDefaultCellXf);
}

int32_t plainStringPlace(int index, const CWorkbook& workbook, const SaveMaps& maps, const CsString** text)
{
    const TB_StringTable& strings = workbook.StringTable();
    const CsString* held = strings.IsValid(index) ? strings.GetL(index) : nullptr;
    if (text)
        *text = held;
    if (!held)
        return kPlainNoText;
    const int position = maps.strings.Retrieve(index);
    return position >= 0 ? position : kPlainInlineText;
}

} // namespace

// The XF of each engine format and the shared-string place of each engine
// string, looked up once per save rather than through the maps and the
// string table for every cell.
class PlainCellTables
{
public:
    PlainCellTables(const CWorkbook& workbook, const SaveMaps& maps) : m_workbook(workbook), m_maps(maps)
    {
        const int formats = workbook.CellFormatTable().Count();
        m_xfs.resize(formats > 0 ? static_cast<size_t>(formats) : 0);
        for (size_t i = 0; i < m_xfs.size(); ++i)
            m_xfs[i] = plainXf(static_cast<int>(i), maps);
        const unsigned strings = workbook.StringTable().Count();
        m_strings.resize(strings);
        for (size_t i = 0; i < m_strings.size(); ++i)
            m_strings[i] = plainStringPlace(static_cast<int>(i), workbook, maps, nullptr);
    }

    // The tables as plain pointers, for a loop that keeps them in registers
    // while it stores bytes.
    struct View
    {
        const int16_t* xfs;
        size_t xfCount;
        const int32_t* strings;
        size_t stringCount;
        const PlainCellTables* tables;

        int16_t xf(int formatIndex) const
        {
            return static_cast<unsigned>(formatIndex) < xfCount ? xfs[static_cast<size_t>(formatIndex)]
                                                                : plainXf(formatIndex, tables->m_maps);
        }
        int32_t stringPlace(int index) const
        {
            return static_cast<unsigned>(index) < stringCount
                       ? strings[static_cast<size_t>(index)]
                       : plainStringPlace(index, tables->m_workbook, tables->m_maps, nullptr);
        }
        // Encodes the record of a cell without a formula at out, as
        // plainValueOf tells (at most XlCellBytes::kLongestPlainRecord
        // bytes), and returns its end; null for a cell with a text of its
        // own, which goes through the record model.
        uint8_t* encode(uint8_t* out, const TCell& cell) const
        {
            const uint16_t row = static_cast<uint16_t>(cell.Row());
            const int16_t column = static_cast<int16_t>(cell.Col());
            const int16_t format = xf(cell.formatIndex);
            switch (cell.value.type)
            {
            case TCellData::ENumber:
                return XlCellBytes::numberRecord(out, row, column, format, cell.value.GetNumber());
            case TCellData::EString:
            {
                const int32_t place = stringPlace(cell.value.GetStringIndex());
                if (place >= 0)
                    return XlCellBytes::sharedStringRecord(out, row, column, format, place);
                if (place == kPlainNoText)
                    return XlCellBytes::blankRecord(out, row, column, format);
                return nullptr;
            }
            case TCellData::EBoolean:
                return XlCellBytes::boolErrRecord(out, row, column, format, cell.value.GetBoolean() ? 1 : 0, false);
            case TCellData::EError:
                return XlCellBytes::boolErrRecord(out, row, column, format,
                                                  static_cast<uint8_t>(MapTBError(cell.value.GetErrorKind())), true);
            default:
                return XlCellBytes::blankRecord(out, row, column, format);
            }
        }
    };
    View view() const { return View{m_xfs.data(), m_xfs.size(), m_strings.data(), m_strings.size(), this}; }

private:
    const CWorkbook& m_workbook;
    const SaveMaps& m_maps;
    std::vector<int16_t> m_xfs;
    std::vector<int32_t> m_strings;
};

namespace {

// A cell with a formula or a text of its own, through scratch, a record
// model cell cleared after its write.
void writeModelCell(XlBinaryCopyingWriter& writer, XlCell& scratch, const TCell& cell, const CWorkbook& workbook,
                    const SaveMaps& maps, const ISpreadSheet& sheet, LentBlocks& lent)
{
    buildCell(scratch, cell, workbook, maps, sheet, lent);
    writer.writeRowBlockCell(scratch);
    // The lent ARRAY or TABLE goes back before the cell lets its formula go.
    lent.giveBack();
    scratch.clear();
}

// A row of the block being written: its number, its stored cells and the
// columns of the first and last of them.
struct BandRow
{
    int row;
    ISpreadSheet::const_iterator begin;
    ISpreadSheet::const_iterator end;
    int first;
    int last;
};

// The cells of a row: cells without a formula or a text of their own are
// encoded straight into the row block, the others go through the record
// model. Kept out of line: on its own the loop keeps its values in
// registers.
__attribute__((noinline)) void writeRowCells(XlBinaryCopyingWriter& writer, XlCell& scratch, const BandRow& r,
                                             const PlainCellTables::View plain, const CWorkbook& workbook,
                                             const SaveMaps& maps, const ISpreadSheet& sheet, LentBlocks& lent)
{
    // Room for a row's worth of records (a row holds at most 256 cells),
    // taken again after a cell of the record model and whenever it runs out.
    constexpr size_t kRoomCells = 256;
    size_t room = kRoomCells;
    uint8_t* out = writer.rowBlockRoom(XlCellBytes::kLongestPlainRecord * kRoomCells);
    for (auto it = r.begin; it != r.end; ++it)
    {
        const TCell& cell = it->second;
        if (room == 0)
        {
            writer.rowBlockWritten(out);
            out = writer.rowBlockRoom(XlCellBytes::kLongestPlainRecord * kRoomCells);
            room = kRoomCells;
        }
        if (cell.formulaIndex < 0)
        {
            if (uint8_t* end = plain.encode(out, cell))
            {
                out = end;
                --room;
                continue;
            }
        }
        writer.rowBlockWritten(out);
        writeModelCell(writer, scratch, cell, workbook, maps, sheet, lent);
        out = writer.rowBlockRoom(XlCellBytes::kLongestPlainRecord * kRoomCells);
        room = kRoomCells;
    }
    writer.rowBlockWritten(out);
}

// The rows of each 32-row band, their ROW records first, then their cells,
// straight from the sheet's store into the writer.
void WriteRowBlocks(const CWorkbook& workbook, const ISpreadSheet& sheet, XlBinaryCopyingWriter& writer,
                    const SaveMaps& maps, const PlainCellTables& plain)
{
    RowWalk walk(sheet);
    std::vector<BandRow> rows;
    rows.reserve(kRowsPerBlock);
    XlCell scratch;
    LentBlocks lent;
    int row = walk.next();
    writer.beginRowBlocks();
    while (row >= 0)
    {
        const int band = row / kRowsPerBlock;
        rows.clear();
        for (; row >= 0 && row / kRowsPerBlock == band; row = walk.next())
        {
            BandRow r{row, walk.cellsBegin(), walk.cellsBegin(), INT_MAX, -1};
            if (r.begin != walk.cellsEnd() && (r.begin->first >> 8) == row)
            {
                // The row's cells run up to the first key of a later row;
                // in key order its first and last cells hold its first and
                // last columns.
                r.end = sheet.LowerBound(TCell::MakeKey(row + 1, 0), r.begin);
                ISpreadSheet::const_iterator last = r.end;
                --last;
                r.first = r.begin->second.Col();
                r.last = last->second.Col();
            }
            walk.skipCellsTo(r.end);
            rows.push_back(r);
        }
        writer.beginRowBlock();
        for (const BandRow& r : rows)
        {
            XlRowProperties p;
            setRowProperties(p, r.row, sheet.Rows().Find(r.row), maps, sheet.DefaultRowHeight());
            p.firstColumn = static_cast<int16_t>(r.last >= 0 ? r.first : 0);
            p.columnLimit = static_cast<int16_t>(r.last >= 0 ? r.last + 1 : 0);
            writer.writeRowRecord(p);
        }
        for (const BandRow& r : rows)
        {
            writer.beginRowCells();
            writeRowCells(writer, scratch, r, plain.view(), workbook, maps, sheet, lent);
        }
        writer.endRowBlock(static_cast<uint16_t>(rows.front().row), static_cast<uint16_t>(rows.back().row));
    }
    writer.endRowBlocks();
}

void usedRange(const ISpreadSheet& sheet, XlCellTableInfo& range, bool& empty)
{
    // From the first row and column holding a cell, as Excel and
    // LibreOffice write it (the stored cells are in key order, so the first
    // is in the first row), to the last row and column holding a cell or
    // having a size or format of its own. Without cells it starts at A1.
    const bool cells = sheet.GetCellCount() > 0;
    int firstRow = cells ? sheet.begin()->second.Row() : 0;
    int firstCol = cells ? kMaxCol : 0;
    for (const auto& entry : sheet)
        firstCol = std::min(firstCol, entry.second.Col());
    int lastRow = cells ? sheet.GetNumNonEmptyRows() - 1 : -1;
    int lastCol = cells ? sheet.GetNumNonEmptyCols() - 1 : -1;
    if (sheet.Rows().Count() > 0)
        lastRow = std::max(lastRow, std::min(sheet.Rows().GetMaxPosition(), 65535));
    if (sheet.Columns().Count() > 0)
        lastCol = std::max(lastCol, std::min(sheet.Columns().GetMaxPosition(), 255));
    empty = lastRow < 0 && lastCol < 0;
    range.setDimensions(static_cast<unsigned long>(firstRow), static_cast<unsigned long>(lastRow + 1),
                        static_cast<unsigned long>(firstCol), static_cast<unsigned long>(lastCol + 1));
}

uint16_t asWord(int value)
{
    return value < 0 ? 0xFFFF : static_cast<uint16_t>(value);
}

} // namespace

bool PaletteDoesNotMatch(const XlColorTable& table, const CWorkbook& workbook)
{
    const TColorTable& colors = workbook.ColorTable();
    if (table.paletteCount != colors.Count())
        return true;
    for (int i = 0; i < colors.Count(); ++i)
    {
        unsigned value = 0;
        if (!colors.IsValid(i))
            return true;
        colors.GetL(i, value);
        if (static_cast<uint32_t>(table.palette[i]) != value)
            return true;
    }
    return false;
}

void PopulateExcelColorTable(XlColorTable& table, const CWorkbook& workbook, XlObjectToTBObjectMap& colors)
{
    XlColorTable fixed;
    fixed.init();
    if (!PaletteDoesNotMatch(fixed, workbook))
        return;
    const TColorTable& engine = workbook.ColorTable();
    const int n = engine.Count();
    for (int i = 0; i < std::min(n, 8); ++i)
        colors[i] = i;
    // A table without the eight fixed colours has no palette of its own.
    if (n < 8)
        return;
    // A palette holds 56 colours; engine slots past them have no file index.
    const int count = std::min(n - 8, 56);
    int32_t* palette = new int32_t[count > 0 ? count : 1];
    for (int i = 8; i < 8 + count; ++i)
    {
        unsigned value = 0;
        if (engine.IsValid(i))
            engine.GetL(i, value);
        else
            value = static_cast<unsigned>(defaultPaletteColor(i));
        palette[i - 8] = static_cast<int32_t>(value);
        colors[i] = i;
    }
    if (count == 0)
    {
        delete[] palette;
        return;
    }
    table.setColors(palette, static_cast<unsigned short>(count));
}

// The engine keeps red in the low byte; the file's palette lists, and
// kRgbColourKey, hold 0xRRGGBB.
uint32_t swapRedBlue(uint32_t value)
{
    return (value & 0xFF) << 16 | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

// The 0xRRGGBB an RGB or themed colour shows; false when it cannot be
// resolved.
bool shownRgb(const TB_Color& color, const CWorkbook& workbook, uint32_t& rgb)
{
    try
    {
        rgb = swapRedBlue(ORX::TB_Engine::resolve(color, workbook, 0) & 0xFFFFFFu);
        return true;
    }
    catch (const CsException&)
    {
        return false;
    }
}

// The solid colour an XF shows for a format's gradient to readers without
// gradients: the mean of its stops, as LibreOffice shows the gradient of a
// package; false without a standing gradient or under a pattern of the
// format's own.
bool gradientStandIn(const TCellFormat& format, const CWorkbook& workbook, TB_Color& color)
{
    const TCellGradient* gradient = workbook.GradientTable().Get(format.StandingGradient());
    if (format.fillPattern != 0 || !gradient || gradient->stops.empty())
        return false;
    unsigned sums[3] = {0, 0, 0};
    for (const TCellGradient::Stop& stop : gradient->stops)
    {
        const unsigned rgb = resolve(stop.color, workbook, 0xFFFFFF);
        for (int c = 0; c < 3; ++c)
            sums[c] += (rgb >> (8 * c)) & 0xFF;
    }
    const unsigned n = static_cast<unsigned>(gradient->stops.size());
    color = TB_Color::Rgb((sums[0] / n) | (sums[1] / n) << 8 | (sums[2] / n) << 16);
    return true;
}

unsigned char getIndex(const TB_Color& color, const CWorkbook& workbook, const XlObjectToTBObjectMap& colors)
{
    if (isDefault(color, workbook))
        return 255;
    // An RGB or themed colour, or one the editor added past the file's 64
    // palette entries: the entry the save gave it, if any.
    uint32_t rgb = 0;
    const bool beyond = color.kind == TB_Color::kIndexed && color.value >= 64 && color.value < 0x7FFF;
    const bool shown = (color.kind != TB_Color::kIndexed || beyond) && shownRgb(color, workbook, rgb);
    if (shown)
    {
        const int own = colors.Retrieve(kRgbColourKey | static_cast<int>(rgb));
        if (own >= 0)
            return static_cast<unsigned char>(own);
    }
    int index = -1;
    try
    {
        index = ORX::TB_Engine::getIndex(color, workbook, -1);
    }
    catch (const CsException&)
    {
        // A themed colour the workbook cannot resolve.
        index = -1;
    }
    const int mapped = colors.Retrieve(index);
    if (mapped >= 0 && mapped <= 255)
        return static_cast<unsigned char>(mapped);
    if (!shown)
        return 255;
    // No file index: the nearest of the file's palette entries 8 to 63.
    const std::vector<uint32_t> palette = XlsSheetFeatures::Palette(workbook);
    int best = -1;
    int64_t bestDistance = 0;
    for (size_t i = 8; i < palette.size() && i < 64; ++i)
    {
        const int64_t dr = static_cast<int64_t>((palette[i] >> 16) & 0xFF) - ((rgb >> 16) & 0xFF);
        const int64_t dg = static_cast<int64_t>((palette[i] >> 8) & 0xFF) - ((rgb >> 8) & 0xFF);
        const int64_t db = static_cast<int64_t>(palette[i] & 0xFF) - (rgb & 0xFF);
        const int64_t d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best < 0 ? 255 : static_cast<unsigned char>(best);
}

void AddOwnColoursToPalette(XlColorTable& table, const CWorkbook& workbook, SaveMaps& maps)
{
    std::vector<uint32_t> palette = XlsSheetFeatures::Palette(workbook);
    if (palette.size() > 64)
        palette.resize(64);
    const size_t n = palette.size();
    if (n <= 8)
        return;
    // Entries a font or format names stay; so do those equal to a colour
    // wanted, which then finds itself there.
    std::vector<bool> used(n, false);
    for (size_t i = 0; i < 8; ++i)
        used[i] = true;
    std::vector<uint32_t> wanted;
    auto wantRgb = [&](uint32_t rgb) {
        for (size_t i = 8; i < n; ++i)
            if (palette[i] == rgb)
            {
                used[i] = true;
                return;
            }
        if (std::find(wanted.begin(), wanted.end(), rgb) == wanted.end())
            wanted.push_back(rgb);
    };
    auto want = [&](const TB_Color& color) {
        if (color.kind == TB_Color::kIndexed && color.value < n)
        {
            used[color.value] = true;
            return;
        }
        // A colour the editor added past the palette wants an entry as an
        // RGB one does; the automatic and system colours want none.
        if (color.kind == TB_Color::kIndexed && (color.value >= 0x7FFF || isDefault(color, workbook)))
            return;
        uint32_t rgb = 0;
        if (shownRgb(color, workbook, rgb))
            wantRgb(rgb);
    };
    const TFontTable& fonts = workbook.FontTable();
    for (int i = 0; i < fonts.Count(); ++i)
        want(fonts.GetLForOutput(i).color);
    const TCellFormatTable& formats = workbook.CellFormatTable();
    for (int i = 0; i < formats.Count(); ++i)
    {
        const TCellFormat& f = formats.GetLForOutput(i);
        TB_Color standIn;
        if (gradientStandIn(f, workbook, standIn))
            want(standIn);
        if (f.fillPattern != 0)
        {
            want(f.patternColor);
            if (f.fillPattern != 1)
                want(f.patternBackColor);
        }
        const std::pair<int32_t, const TB_Color*> lines[] = {
            {f.leftBorderStyle, &f.leftBorderColor},     {f.rightBorderStyle, &f.rightBorderColor},
            {f.topBorderStyle, &f.topBorderColor},       {f.bottomBorderStyle, &f.bottomBorderColor},
            {f.diagonalBorderStyle, &f.diagonalBorderColor}};
        for (const auto& line : lines)
            if (line.first != 0)
                want(*line.second);
    }
    // The sheet tabs' colours, as exactly as the palette can show them; a
    // palette index given as such keeps its entry.
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        const SheetFeatures* tab = workbook.Sheet(s) ? &workbook.Sheet(s)->Features() : nullptr;
        if (tab && tab->tabColour >= 0 && tab->tabIndexed >= 8 && tab->tabIndexed < 64)
            want(TB_Color::Indexed(tab->tabIndexed));
        else if (tab && tab->tabColour >= 0)
            wantRgb(static_cast<uint32_t>(tab->tabColour) & 0xFFFFFFu);
    }
    // The colours of the charts' series.
    for (int s = 0; s < workbook.SheetCount(); ++s)
        for (const SheetFeatures::Chart& chart : workbook.Sheet(s)->Features().charts)
            for (const SheetFeatures::Chart::Group& group : chart.groups)
                for (const SheetFeatures::Chart::Series& series : group.series)
                    for (const int32_t colour : {series.fillColour, series.lineColour})
                        if (colour >= 0)
                            wantRgb(static_cast<uint32_t>(colour) & 0xFFFFFFu);
    for (int s = 0; s < workbook.SheetCount(); ++s)
        for (const SheetFeatures::ConditionalFormat& format : workbook.Sheet(s)->Features().conditionalFormats)
            for (const SheetFeatures::ConditionalFormat::Rule& rule : format.rules)
            {
                if (rule.hasFontColour)
                    wantRgb(rule.fontColour & 0xFFFFFFu);
                if (rule.hasFill)
                    wantRgb(rule.fillColour & 0xFFFFFFu);
            }
    // The free entries from the last one down, as far as they go.
    bool changed = false;
    size_t slot = n;
    for (uint32_t rgb : wanted)
    {
        while (slot > 8 && used[slot - 1])
            --slot;
        if (slot <= 8)
            break;
        --slot;
        palette[slot] = rgb;
        used[slot] = true;
        maps.colors[kRgbColourKey | static_cast<int>(rgb)] = static_cast<int>(slot);
        changed = true;
    }
    if (!changed)
        return;
    int32_t* entries = new int32_t[n - 8];
    for (size_t i = 8; i < n; ++i)
    {
        entries[i - 8] = static_cast<int32_t>(swapRedBlue(palette[i]));
        if (!maps.colors.Contains(static_cast<int>(i)))
            maps.colors[static_cast<int>(i)] = static_cast<int>(i);
    }
    for (int i = 0; i < 8; ++i)
        if (!maps.colors.Contains(i))
            maps.colors[i] = i;
    table.setColors(entries, static_cast<unsigned short>(n - 8));
    maps.palette = palette;
}

XlFont* ConvertTCellFont(const TCellFont& font, const CWorkbook& workbook, const XlObjectToTBObjectMap& colors)
{
    std::unique_ptr<XlFont> f(new XlFont);
    const TFontNameTable& names = workbook.FontNameTable();
    if (font.nameIndex >= 0 && font.nameIndex < names.Count() && names.GetL(font.nameIndex))
        f->setName(stringOf(*names.GetL(font.nameIndex)));
    else
        f->setName(stringOf(CsString()));
    f->height = font.height;
    if (font.styleFlags & (1u << 6))
        f->escapement = 1;
    else if (font.styleFlags & (1u << 5))
        f->escapement = 2;
    // 0 is the engine's normal weight; the file keeps 100 to 1000.
    const int weight = font.weight >= 100 && font.weight <= 1000 ? font.weight : 400;
    f->weight = static_cast<int16_t>(weight);
    f->bold = weight >= 700 ? 1 : 0;
    f->italic = (font.styleFlags >> 3) & 1;
    f->strikeout = (font.styleFlags >> 4) & 1;
    f->outline = (font.styleFlags >> 7) & 1;
    f->shadow = (font.styleFlags >> 8) & 1;
    switch (font.styleFlags & 7)
    {
    case 1:
        f->underlineStyle = 1;
        break;
    case 2:
        f->underlineStyle = 2;
        break;
    case 5:
        f->underlineStyle = 0x21;
        break;
    case 6:
        f->underlineStyle = 0x22;
        break;
    default:
        f->underlineStyle = 0;
        break;
    }
    f->underline = (font.styleFlags & 7) != 0 ? 1 : 0;
    if (!isDefault(font.color, workbook))
    {
        const unsigned char index = getIndex(font.color, workbook, colors);
        if (index != 255)
            f->color = index;
    }
    f->family = static_cast<uint8_t>(font.family & 0xFF);
    f->charset = static_cast<uint8_t>(font.charset & 0xFF);
    return f.release();
}

void PopulateExcelFontTable(XlFontTable& table, const CWorkbook& workbook, XlObjectToTBObjectMap& fonts,
                            const XlObjectToTBObjectMap& colors)
{
    const TFontTable& engine = workbook.FontTable();
    int last = -1;
    for (int i = 0; i < engine.Count(); ++i)
    {
        // Engine font 4 stands for the index files never use.
        if (i == 4)
            continue;
        table.append(ConvertTCellFont(engine.GetLForOutput(i), workbook, colors));
        fonts[i] = i;
        last = i;
    }
    while (table.size() < 4)
        table.append(ConvertTCellFont(last >= 0 ? engine.GetLForOutput(last) : TCellFont(), workbook, colors));
}

void PopulateExcelContentFormatMap(XlContentFormatTable& table, const CWorkbook& workbook,
                                   XlObjectToTBObjectMap& formats)
{
    const TFormatTable& engine = workbook.FormatTable();
    for (int p = 0; p < engine.Count(); ++p)
    {
        const ExcelContentFormat* format = engine.GetL(p);
        if (!format)
            continue;
        const int id = format->GetId();
        formats[p] = id;
        if (id < 23 || (id >= 37 && id <= 49) || id > 0xFFFF)
            continue;
        std::unique_ptr<XlFormat> record(new XlFormat);
        record->id = static_cast<int16_t>(id);
        record->setString(stringOf(format->GetNormalizedFormatCode()));
        record->getHeader()->length = record->getPersistLength();
        table.append(record.release());
    }
}

namespace {

// A format read from a file says again which parts it sets itself: a cell
// format keeps each part it was read with and adds every part that now
// differs from its named style (an edit made since), so that a reader takes
// from the style just what it took before; a style's own flags come back as
// read.
void keepUsedParts(XlXf& xf, const TCellFormat& format, const CWorkbook& workbook)
{
    if (!(format.usedParts & TCellFormat::kPartsRead))
        return;
    const uint8_t kept = format.usedParts;
    auto part = [&](TCellFormat::UsedPart bit, bool differs) -> uint8_t {
        return (kept & bit) || differs ? 1 : 0;
    };
    if (format.isStyle)
    {
        xf.usesNumberFormat = (kept & TCellFormat::kUsesNumberFormat) ? 1 : 0;
        xf.usesFont = (kept & TCellFormat::kUsesFont) ? 1 : 0;
        xf.usesAlignment = (kept & TCellFormat::kUsesAlignment) ? 1 : 0;
        xf.usesBorders = (kept & TCellFormat::kUsesBorders) ? 1 : 0;
        xf.usesPattern = (kept & TCellFormat::kUsesPattern) ? 1 : 0;
        return;
    }
    const TCellFormatTable& table = workbook.CellFormatTable();
    const int p = format.parentIndex;
    if (!format.hasExtraSettings || p < 0 || p >= table.Count() || !table.GetLForOutput(p).isStyle)
        return;
    const TCellFormat& style = table.GetLForOutput(p);
    xf.usesNumberFormat = part(TCellFormat::kUsesNumberFormat, format.contentFormatIndex != style.contentFormatIndex);
    xf.usesFont = part(TCellFormat::kUsesFont, format.fontIndex != style.fontIndex);
    xf.usesAlignment = part(TCellFormat::kUsesAlignment,
                            format.horAlign != style.horAlign || format.verAlign != style.verAlign ||
                                format.wrapText != style.wrapText || format.rotation != style.rotation ||
                                format.indent != style.indent || format.shrinkToFit != style.shrinkToFit ||
                                format.readingOrder != style.readingOrder ||
                                format.justifyLastLine != style.justifyLastLine);
    // Borders as drawn: the lines a format has, its own or its style's.
    auto sameLine = [](const TCellFormat& a, const TCellFormat& b, int32_t TCellFormat::*line,
                       TB_Color TCellFormat::*color) {
        const int32_t x = a.*line, y = b.*line;
        return x == y && (x == 0 || a.*color == b.*color);
    };
    const bool borders =
        !sameLine(format, style, &TCellFormat::leftBorderStyle, &TCellFormat::leftBorderColor) ||
        !sameLine(format, style, &TCellFormat::rightBorderStyle, &TCellFormat::rightBorderColor) ||
        !sameLine(format, style, &TCellFormat::topBorderStyle, &TCellFormat::topBorderColor) ||
        !sameLine(format, style, &TCellFormat::bottomBorderStyle, &TCellFormat::bottomBorderColor) ||
        !sameLine(format, style, &TCellFormat::diagonalBorderStyle, &TCellFormat::diagonalBorderColor) ||
        format.diagonalKind != style.diagonalKind;
    xf.usesBorders = part(TCellFormat::kUsesBorders, borders);
    const bool pattern = format.fillPattern != style.fillPattern ||
                         (format.fillPattern != 0 && (!(format.patternColor == style.patternColor) ||
                                                      !(format.patternBackColor == style.patternBackColor)));
    xf.usesPattern = part(TCellFormat::kUsesPattern, pattern);
}

} // namespace

namespace {

void keepBuiltInFormats(XlContentFormatTable& table, XlBinaryCopyingReader& source, const CWorkbook& workbook)
{
    // The built-in ids come back just where the source stored them, with its
    // texts: a reader takes an id without a record in its own locale's form
    // (a date's four-digit year), and one with a record as that record says.
    XlContentFormatTable held;
    source.read(held);
    for (uint32_t i = 0; i < held.records.count(); ++i)
    {
        const XlFormat* f = dynamic_cast<const XlFormat*>(held.records.at(i));
        if (!f || f->id < 0 || f->id >= 50 || !f->string || table.getIndex(f->id) >= 0)
            continue;
        std::unique_ptr<XlFormat> copy(new XlFormat);
        copy->id = f->id;
        XlString* text = new XlString();
        *text = *f->string;
        copy->setString(text);
        copy->getHeader()->length = copy->getPersistLength();
        table.append(copy.release());
    }
    // The currency and accounting formats have no form a reader knows
    // without their records (LibreOffice shows a cell of one as General):
    // one that a cell format has taken since the load (no XF of the source
    // names it) and that the source has no record of gets its record, in
    // the en-US form.
    std::vector<bool> used(50, false), named(50, false);
    const TCellFormatTable& cellFormats = workbook.CellFormatTable();
    for (int i = 0; i < cellFormats.Count(); ++i)
    {
        const int index = cellFormats.GetLForOutput(i).contentFormatIndex;
        if (index < 0 || index >= workbook.FormatTable().Count())
            continue;
        const int id = workbook.FormatTable().GetL(index)->GetId();
        if (id >= 0 && id < 50)
            used[static_cast<size_t>(id)] = true;
    }
    XlCellFormatTable sourceXfs;
    source.read(sourceXfs);
    for (uint32_t i = 0; i < sourceXfs.size(); ++i)
        if (sourceXfs.at(i) && sourceXfs.at(i)->format >= 0 && sourceXfs.at(i)->format < 50)
            named[static_cast<size_t>(sourceXfs.at(i)->format)] = true;
    for (long id : {5, 6, 7, 8, 41, 42, 43, 44})
    {
        if (!used[static_cast<size_t>(id)] || named[static_cast<size_t>(id)] || table.getIndex(id) >= 0)
            continue;
        std::unique_ptr<XlFormat> builtIn(new XlFormat);
        builtIn->id = static_cast<int16_t>(id);
        XlString* text = new XlString();
        text->setString(XlContentFormatTable::builtInText(id));
        builtIn->setString(text);
        builtIn->getHeader()->length = builtIn->getPersistLength();
        table.append(builtIn.release());
    }
    table.addBuiltIns = false;
}

} // namespace

void ConvertTBCellFormatToExcelCellFormat(XlXf& xf, const TCellFormat& format, const CWorkbook& workbook,
                                          const SaveMaps& maps)
{
    const int numberFormat = maps.formats.Retrieve(format.contentFormatIndex);
    xf.format = static_cast<int16_t>(numberFormat >= 0 ? numberFormat : 0);
    xf.usesNumberFormat = format.contentFormatIndex != 0 ? 1 : 0;
    const int font = maps.fonts.Retrieve(format.fontIndex);
    xf.font = static_cast<int16_t>(font >= 0 ? font : 0);
    xf.usesFont = xf.font != 0 ? 1 : 0;

    switch (format.horAlign)
    {
    case TCellFormat::EHorLeft:
    case TCellFormat::EHorCentre:
    case TCellFormat::EHorRight:
    case TCellFormat::EHorCentreAcross:
    case TCellFormat::EHorDistributed:
        xf.horizontal = static_cast<int32_t>(format.horAlign);
        break;
    case TCellFormat::EHorJustify:
        xf.horizontal = 5;
        break;
    case TCellFormat::EHorFill:
        xf.horizontal = 4;
        break;
    default:
        xf.horizontal = 0;
        break;
    }
    switch (format.verAlign)
    {
    case TCellFormat::EVerCentre:
        xf.vertical = 1;
        break;
    case TCellFormat::EVerTop:
        xf.vertical = 0;
        break;
    case TCellFormat::EVerJustify:
        xf.vertical = 3;
        break;
    case TCellFormat::EVerDistributed:
        xf.vertical = 4;
        break;
    default:
        xf.vertical = 2;
        break;
    }
    xf.usesAlignment = 1;

    TB_Color standIn;
    if (gradientStandIn(format, workbook, standIn))
    {
        xf.usesPattern = 1;
        xf.fillPattern = 1;
        const unsigned char fore = getIndex(standIn, workbook, maps.colors);
        xf.patternColor = fore == 255 ? 64 : fore;
    }
    else if (format.fillPattern == 0)
    {
        xf.usesPattern = 0;
    }
    else
    {
        xf.usesPattern = 1;
        xf.fillPattern = format.fillPattern;
        const unsigned char fore = getIndex(format.patternColor, workbook, maps.colors);
        xf.patternColor = fore == 255 ? 64 : fore;
        if (format.fillPattern != 1)
        {
            const unsigned char back = getIndex(format.patternBackColor, workbook, maps.colors);
            xf.patternBackground = back == 255 ? 65 : back;
        }
    }
    xf.wrap = format.wrapText ? 1 : 0;

    // A format read from a package has its lines without the flag.
    if (format.hasBorders || format.leftBorderStyle != 0 || format.rightBorderStyle != 0 ||
        format.topBorderStyle != 0 || format.bottomBorderStyle != 0 || format.diagonalBorderStyle != 0)
    {
        xf.usesBorders = 1;
        xf.leftStyle = format.leftBorderStyle;
        xf.rightStyle = format.rightBorderStyle;
        xf.bottomStyle = format.bottomBorderStyle;
        xf.topStyle = format.topBorderStyle;
        xf.diagonalStyle = format.diagonalBorderStyle;
        xf.diagonalLines = format.diagonalKind;
        // The default colour is the default foreground (64); the field has
        // 7 bits, so 255 would read back as 127.
        auto border = [&](const TB_Color& c) -> uint8_t {
            const unsigned char i = getIndex(c, workbook, maps.colors);
            return i == 255 || i > 127 ? 64 : i;
        };
        xf.leftColor = border(format.leftBorderColor);
        xf.rightColor = border(format.rightBorderColor);
        xf.bottomColor = border(format.bottomBorderColor);
        xf.topColor = border(format.topBorderColor);
        xf.diagonalColor = border(format.diagonalBorderColor);
    }
    else
    {
        xf.usesBorders = 0;
    }

    if (format.hasExtraSettings)
    {
        xf.rotation = format.rotation;
        xf.parent = format.parentIndex;
        xf.indent = format.indent;
        xf.readingOrder = format.readingOrder;
        xf.locked = format.locked ? 1 : 0;
        xf.hidden = format.formulaHidden ? 1 : 0;
        xf.style = format.isStyle ? 1 : 0;
        xf.prefix = format.quotePrefix ? 1 : 0;
        xf.justifyLast = format.justifyLastLine ? 1 : 0;
        xf.shrink = format.shrinkToFit ? 1 : 0;
        xf.merge = format.mergeCell ? 1 : 0;
        xf.usesProtection = format.applyProtection ? 1 : 0;
        xf.pivotButton = format.pivotButton ? 1 : 0;
    }
    else
    {
        xf.style = 0;
        xf.parent = 0;
        xf.usesProtection = 0;
    }
    keepUsedParts(xf, format, workbook);
}

// The XFEXT records of the XFs written: the properties the source's XF of
// the same index had beyond its gradient (full colours, font scheme: the
// engine's formats keep the source's order), and the gradient of the
// engine's format.
void PopulateExcelCellFormatExtensions(XlCellFormatTable& table, const CWorkbook& workbook, const SaveMaps& maps,
                                       XlBinaryCopyingReader* source)
{
    std::map<uint32_t, XlXfExt> exts;
    if (source)
    {
        XlCellFormatTable sourceXfs;
        source->read(sourceXfs);
        for (XlXfExt& ext : sourceXfs.exts)
        {
            ext.hasGradient = false;
            ext.gradient = XlXfGradient();
            if (!ext.others.empty() && ext.xf < table.size())
                exts.emplace(ext.xf, std::move(ext));
        }
    }
    const TCellFormatTable& engine = workbook.CellFormatTable();
    for (int i = 0; i < engine.Count(); ++i)
    {
        const int written = maps.cellFormats.Retrieve(i);
        const TCellGradient* gradient = workbook.GradientTable().Get(engine.GetLForOutput(i).StandingGradient());
        if (!gradient || gradient->stops.empty() || written < 0 || written > 0xFFFF)
            continue;
        XlXfExt& ext = exts[static_cast<uint32_t>(written)];
        ext.xf = static_cast<uint16_t>(written);
        ext.hasGradient = true;
        ext.gradient = FileGradient(*gradient);
    }
    table.exts.clear();
    for (auto& ext : exts)
        table.exts.push_back(std::move(ext.second));
}

void PopulateExcelCellFormatTable(XlCellFormatTable& table, const CWorkbook& workbook, SaveMaps& maps)
{
    const TCellFormatTable& engine = workbook.CellFormatTable();
    for (int i = 0; i < engine.Count(); ++i)
    {
        std::unique_ptr<XlXf> xf(new XlXf);
        ConvertTBCellFormatToExcelCellFormat(*xf, engine.GetLForOutput(i), workbook, maps);
        table.append(xf.release());
        maps.cellFormats[i] = static_cast<int>(table.size() - 1);
    }
}

namespace {

// Whether a cell format's part differs from its style's (the parts a cell
// XF says it sets itself).
void usedPartsAgainst(XlXf& xf, const TCellFormat& f, const TCellFormat& style)
{
    xf.usesNumberFormat = f.contentFormatIndex != style.contentFormatIndex ? 1 : 0;
    xf.usesFont = f.fontIndex != style.fontIndex ? 1 : 0;
    xf.usesAlignment = f.horAlign != style.horAlign || f.verAlign != style.verAlign || f.wrapText != style.wrapText ||
                               f.rotation != style.rotation || f.indent != style.indent ||
                               f.shrinkToFit != style.shrinkToFit || f.readingOrder != style.readingOrder
                           ? 1
                           : 0;
    const bool borders = f.leftBorderStyle != style.leftBorderStyle || f.rightBorderStyle != style.rightBorderStyle ||
                         f.topBorderStyle != style.topBorderStyle || f.bottomBorderStyle != style.bottomBorderStyle ||
                         f.diagonalBorderStyle != style.diagonalBorderStyle || f.diagonalKind != style.diagonalKind ||
                         !(f.leftBorderColor == style.leftBorderColor) ||
                         !(f.rightBorderColor == style.rightBorderColor) ||
                         !(f.topBorderColor == style.topBorderColor) ||
                         !(f.bottomBorderColor == style.bottomBorderColor);
    xf.usesBorders = borders ? 1 : 0;
    xf.usesPattern = f.fillPattern != style.fillPattern || !(f.patternColor == style.patternColor) ||
                             !(f.patternBackColor == style.patternBackColor) || f.gradient != style.gradient
                         ? 1
                         : 0;
    xf.usesProtection = f.locked != style.locked || f.formulaHidden != style.formulaHidden ? 1 : 0;
}

bool sameName(const XlString* a, const XlString* b)
{
    if (!a || !b)
        return a == b;
    CsString x, y;
    CreateCsStringFromXlString(*a, x);
    CreateCsStringFromXlString(*b, y);
    if (x.m_ulCount != y.m_ulCount)
        return false;
    for (uint32_t i = 0; i < x.m_ulCount; ++i)
        if (x.m_pBuffer[i] != y.m_pBuffer[i])
            return false;
    return true;
}

} // namespace

bool PopulateExcelStyleTable(XlStyleTable& table, XlCellFormatTable& xfs, const CWorkbook& workbook,
                             SaveMaps& maps)
{
    const TStyleTable& styles = workbook.StyleTable();
    const TCellFormatTable& engine = workbook.CellFormatTable();
    const TCellFormatTable& own = workbook.StyleFormatTable();
    // The XF of each file style: the cell-format table's entry that stands
    // for it, XF 0 for Normal, else a style XF of its own after the others.
    std::map<int, int> xfOfStyle;
    // The look each style's XF is written with, which its cells' flags
    // compare with.
    std::map<int, const TCellFormat*> lookOfStyle;
    bool normal = false;
    for (int i = 0; i < styles.Count(); ++i)
    {
        if (!IsFileCellStyle(workbook, i))
            continue;
        TCellStyle style;
        styles.GetL(i, style);
        int xf = -1;
        const TCellFormat* look = &own.GetLForOutput(style.formatIndex);
        if (style.cellFormatIndex >= 0 && style.cellFormatIndex < engine.Count() &&
            engine.GetLForOutput(style.cellFormatIndex).isStyle)
        {
            xf = maps.cellFormats.Retrieve(style.cellFormatIndex);
            look = &engine.GetLForOutput(style.cellFormatIndex);
        }
        if (xf < 0 && style.builtInId == 0 && !normal && engine.Count() > 0)
        {
            // Normal is XF 0, the workbook's first format, as every reader
            // expects.
            xf = maps.cellFormats.Retrieve(0);
            look = &engine.GetLForOutput(0);
        }
        if (xf < 0)
        {
            if (xfs.size() >= 0x0FFF)
                continue; // no room for its XF: the style is left out
            std::unique_ptr<XlXf> record(new XlXf);
            ConvertTBCellFormatToExcelCellFormat(*record, own.GetLForOutput(style.formatIndex), workbook, maps);
            record->style = 1;
            record->parent = 0x0FFF;
            // A style XF's flags name the parts it leaves out: none.
            record->usesNumberFormat = record->usesFont = record->usesAlignment = 0;
            record->usesBorders = record->usesPattern = record->usesProtection = 0;
            xfs.append(record.release());
            xf = static_cast<int>(xfs.size() - 1);
        }
        normal = normal || style.builtInId == 0;
        xfOfStyle[i] = xf;
        lookOfStyle[i] = look;
    }
    if (xfOfStyle.empty())
        return false;
    // Each cell format names its style's XF as its parent.
    for (int i = 0; i < engine.Count(); ++i)
    {
        const TCellFormat& f = engine.GetLForOutput(i);
        const auto named = xfOfStyle.find(f.styleIndex);
        const int written = maps.cellFormats.Retrieve(i);
        if (f.isStyle || named == xfOfStyle.end() || written < 0 || static_cast<uint32_t>(written) >= xfs.size())
            continue;
        XlXf& xf = *xfs.at(static_cast<uint32_t>(written));
        xf.parent = static_cast<int16_t>(named->second);
        if (!(f.usedParts & TCellFormat::kPartsRead))
            usedPartsAgainst(xf, f, *lookOfStyle[f.styleIndex]);
    }
    if (!normal)
    {
        std::unique_ptr<XlStyle> record(new XlStyle);
        record->xf = 0;
        record->builtInId = 0;
        table.append(record.release());
    }
    for (const auto& entry : xfOfStyle)
    {
        TCellStyle style;
        styles.GetL(entry.first, style);
        std::unique_ptr<XlStyle> record(new XlStyle);
        record->xf = static_cast<int16_t>(entry.second);
        // The styles that older readers know by id go as built-in styles;
        // later ones (Good, Heading 1 ...) by their prefixed name, and the
        // user's by their own.
        if (style.builtInId >= 0 && style.builtInId <= 9)
        {
            record->builtIn = 1;
            record->builtInId = style.builtInId;
            record->level = style.builtInId == 1 || style.builtInId == 2 ? static_cast<uint8_t>(style.outlineLevel)
                                                                          : 255;
        }
        else
        {
            const CsString name =
                style.builtInId >= 10 ? PrefixedBuiltInStyleName(style.builtInId) : CellStyleName(workbook, style);
            if (name.m_ulCount == 0)
                continue;
            record->builtIn = 0;
            record->setName(CreateNonReferenceXlStringFromUnicodeBuffer(name.m_pBuffer, name.m_ulCount));
        }
        record->hidden = style.hidden ? 1 : 0;
        record->getHeader()->length = record->getPersistLength();
        table.append(record.release());
    }
    return true;
}

bool SameStyles(const XlStyleTable& a, const XlStyleTable& b)
{
    if (a.records.count() != b.records.count())
        return false;
    for (uint32_t i = 0; i < a.records.count(); ++i)
    {
        const XlStyle* x = dynamic_cast<const XlStyle*>(a.records.at(i));
        const XlStyle* y = dynamic_cast<const XlStyle*>(b.records.at(i));
        if (!x || !y || x->xf != y->xf || (x->builtIn != 0) != (y->builtIn != 0) || (x->hidden != 0) != (y->hidden != 0))
            return false;
        if (x->builtIn ? x->builtInId != y->builtInId || (x->builtInId >= 1 && x->builtInId <= 2 && x->level != y->level)
                       : !sameName(x->name, y->name))
            return false;
    }
    return true;
}

void PopulateExcelStringTable(XlStringTable& table, const CWorkbook& workbook, XlObjectToTBObjectMap& strings,
                              const XlObjectToTBObjectMap* fonts)
{
    const std::map<int, CWorkbook::PhoneticReading>& readings = workbook.PhoneticReadings();
    const TB_StringTable& engine = workbook.StringTable();
    unsigned valid = 0;
    for (unsigned i = 0; i < engine.Count(); ++i)
        valid += engine.IsValid(static_cast<int>(i)) ? 1 : 0;
    table.reserve(valid);
    int position = 0;
    for (unsigned i = 0; i < engine.Count(); ++i)
    {
        const int index = static_cast<int>(i);
        if (!engine.IsValid(index) || !engine.GetL(index))
            continue;
        std::unique_ptr<XlString> s(stringOf(*engine.GetL(index)));
        if (engine.hasRichTextInfo(index))
        {
            const RichTextRunList* runs = engine.getRichTextInfo(index);
            for (const RichTextRunList::Run& run : *runs)
                s->appendRun(static_cast<unsigned short>(run.characterIndex), static_cast<unsigned short>(run.fontIndex));
        }
        const auto reading = readings.find(index);
        if (reading != readings.end())
        {
            const int engineFont = std::max(reading->second.font, 0);
            const int font = fonts ? fonts->Retrieve(engineFont) : engineFont;
            const std::vector<unsigned char> block =
                WritePhoneticBlock(reading->second, static_cast<uint16_t>(font >= 0 && font <= 0xFFFF ? font : 0));
            unsigned char* bytes = new unsigned char[block.size()];
            std::copy(block.begin(), block.end(), bytes);
            s->setExtendedText(bytes, static_cast<unsigned long>(block.size()));
        }
        table.append(s.release());
        strings[index] = position++;
    }
}

void PopulateExcelSheetInfoTable(XlSheetInfoTable& table, const CWorkbook& workbook, XlBinaryCopyingReader* source)
{
    std::unique_ptr<XlSheetInfoTable> sourceSheets;
    if (source)
    {
        sourceSheets.reset(new XlSheetInfoTable);
        source->read(*sourceSheets);
    }
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        const ISpreadSheet* sheet = workbook.Sheet(i);
        std::unique_ptr<XlBoundSheet> record(new XlBoundSheet);
        record->setName(stringOf(sheet->Name()));
        const int p = workbook.GetInitialOrder(sheet);
        if (sourceSheets && p >= 0 && static_cast<uint32_t>(p) < sourceSheets->records.count())
        {
            const uint32_t at = static_cast<uint32_t>(p);
            if (sourceSheets->getSheetType(at) == 2)
                record->sheetType = 2;
            record->hiddenState = sourceSheets->getSheetHiddenState(at);
        }
        else
            record->hiddenState = sheet->VisibilityState();
        record->getHeader()->length = record->getPersistLength();
        table.append(record.release());
    }
}

void PopulateExcelColumnTable(XlColumnTable& table, const ISpreadSheet& sheet, const XlObjectToTBObjectMap& cellFormats,
                              const XlColumnTable* source)
{
    const ColumnWidthUnits units(sheet.Workbook());
    // The source's columns where the column edits since the load moved
    // them, so that a column moved by an insertion keeps its width as read.
    struct SourceColumn
    {
        const XlColInfo* record;
        TSheetArea area;
    };
    std::vector<SourceColumn> sourceColumns;
    for (uint32_t i = 0; source && i < source->records.count(); ++i)
    {
        const XlColInfo* c = dynamic_cast<const XlColInfo*>(source->records.at(i));
        if (!c || c->firstColumn < 0 || c->firstColumn > kMaxCol)
            continue;
        SourceColumn moved{c, TSheetArea()};
        moved.area.firstColumn = c->firstColumn;
        moved.area.lastColumn = std::min(std::max<int>(c->lastColumn, c->firstColumn), kMaxCol);
        bool kept = true;
        for (const SheetLineEdit& e : sheet.Features().edits)
            kept = kept && (e.rows || ShiftArea(moved.area, e, kMaxRow, kMaxCol));
        if (kept)
            sourceColumns.push_back(moved);
    }
    for (const auto& run : sheet.Columns())
    {
        if (run.first > 255)
            break;
        const int last = std::min(run.last, 255);
        std::unique_ptr<XlColInfo> info(new XlColInfo);
        info->firstColumn = static_cast<int16_t>(run.first);
        info->lastColumn = static_cast<int16_t>(last);
        const int size = run.info.size >= 0 ? run.info.size : sheet.DefaultColumnWidth();
        info->width = ColumnWidthForFile(size, units);
        // A width of its own is one the user set, unless the source says
        // otherwise below.
        info->customWidth = size != sheet.DefaultColumnWidth() ? 1 : 0;
        // The source's own width when it loads to the same engine width (the
        // engine's unit is coarser than the file's), with its flags: set by
        // the user, fitted to the contents. A last run reaching the last
        // column keeps the end it was stored with (past it, where other
        // suites' wider sheets take it as the width of every further column).
        for (const SourceColumn& moved : sourceColumns)
        {
            const XlColInfo* c = moved.record;
            if (moved.area.firstColumn <= run.first && run.first <= moved.area.lastColumn)
            {
                if (units.XlsWidthToTwips(c->width) == size)
                {
                    info->width = c->width;
                    info->customWidth = c->customWidth;
                    info->bestFit = c->bestFit;
                    if (last == 255 && moved.area.lastColumn == 255 && c->lastColumn > 255)
                        info->lastColumn = c->lastColumn;
                }
                break;
            }
        }
        // A column of no format of its own, or of the engine's default
        // format, takes the default cell XF as Excel and LibreOffice write
        // it: XF 0 is the Normal style, which a reader would apply to the
        // column as a cell format.
        const int xf = run.info.cellFormatIndex > 0 ? cellFormats.Retrieve(run.info.cellFormatIndex) : -1;
        info->xf = static_cast<int16_t>(xf >= 0 ? xf : kDefaultCellXf);
        info->hidden = run.info.hidden ? 1 : 0;
        info->outlineLevel = static_cast<uint8_t>(std::min(std::max(run.info.outlineLevel, 0), 7));
        info->collapsed = run.info.collapsed ? 1 : 0;
        table.append(info.release());
    }
}

unsigned short ColumnWidthForFile(int engineWidth, const ColumnWidthUnits& units)
{
    return units.XlsWidthForTwips(engineWidth);
}

int CountRowBlocksNeeded(const ISpreadSheet& sheet)
{
    // A block for every band of rows holding a stored cell or lying in a
    // row run: one lookup per band, never a walk over the cells.
    const ISpreadSheet::const_iterator cellsEnd = sheet.end();
    TRowColRuns::const_iterator run = sheet.Rows().begin();
    const TRowColRuns::const_iterator runEnd = sheet.Rows().end();
    int count = 0;
    for (int band = 0;; ++count)
    {
        const int top = band * kRowsPerBlock;
        const ISpreadSheet::const_iterator cell = sheet.LowerBound(TCell::MakeKey(top, 0));
        int next = cell != cellsEnd ? (cell->first >> 8) / kRowsPerBlock : INT_MAX;
        while (run != runEnd && run->last < top)
            ++run;
        if (run != runEnd)
            next = std::min(next, std::max(run->first, top) / kRowsPerBlock);
        if (next == INT_MAX)
            return count;
        band = next + 1;
    }
}

int MapTBError(int engineCode)
{
    switch (engineCode)
    {
    case 1:
        return 7;
    case 2:
        return 36;
    case 3:
        return 15;
    case 4:
        return 29;
    case 5:
        return 23;
    case 6:
        return 42;
    case 7:
        return 0;
    default:
        return 42;
    }
}

PlainValue plainValueOf(const TCell& cell, const CWorkbook& workbook, const SaveMaps& maps)
{
    PlainValue v;
    v.xf = plainXf(cell.formatIndex, maps);
    switch (cell.value.type)
    {
    case TCellData::ENumber:
        v.kind = PlainValue::kNumber;
        v.number = cell.value.GetNumber();
        break;
    case TCellData::EBoolean:
        v.kind = PlainValue::kBoolean;
        v.code = cell.value.GetBoolean() ? 1 : 0;
        break;
    case TCellData::EError:
        v.kind = PlainValue::kError;
        v.code = MapTBError(cell.value.GetErrorKind());
        break;
    case TCellData::EString:
    {
        // A formula's text result is written inline by the caller (an empty
        // one is the formula's empty-string result).
        if (cell.formulaIndex >= 0)
            break;
        const CsString* text = nullptr;
        const int32_t place = plainStringPlace(cell.value.GetStringIndex(), workbook, maps, &text);
        if (place == kPlainNoText)
            break;
        if (place == kPlainInlineText)
        {
            v.kind = PlainValue::kInline;
            v.text = text;
            break;
        }
        v.kind = PlainValue::kShared;
        v.index = place;
        break;
    }
    default:
        break;
    }
    return v;
}

void PopulateExcelCell(XlCell& record, const TCell& cell, const CWorkbook& workbook, const SaveMaps& maps)
{
    record.row = static_cast<uint16_t>(cell.Row());
    record.column = static_cast<int16_t>(cell.Col());
    const PlainValue v = plainValueOf(cell, workbook, maps);
    record.xf = v.xf;
    switch (v.kind)
    {
    case PlainValue::kNumber:
        record.setNumber(v.number);
        break;
    case PlainValue::kBoolean:
        record.setBoolean(v.code != 0);
        break;
    case PlainValue::kError:
        record.setError(static_cast<XlErrorEnum>(v.code));
        break;
    case PlainValue::kShared:
        record.setStringIndex(v.index);
        break;
    case PlainValue::kInline:
        record.takeString(stringOf(*v.text));
        break;
    default:
        record.setBlank();
        break;
    }
}

// A new sheet view shows the sheet as the engine's form says (read from
// the other kind of file, or the defaults).
void setSheetShown(const SheetFeatures::View& shown, XlSheetPresentation& presentation)
{
    if (!presentation.window)
        presentation.takeWindowInfo(new XlWindow2);
    XlWindow2& w = *presentation.window;
    w.showGridlines = shown.gridlines ? 1 : 0;
    w.showHeadings = shown.headings ? 1 : 0;
    w.showZeros = shown.zeros ? 1 : 0;
    w.showFormulas = shown.formulas ? 1 : 0;
    w.rightToLeft = shown.rightToLeft ? 1 : 0;
    if (shown.zoom != 100 && shown.zoom >= 10 && shown.zoom <= 400)
    {
        XlScl* zoom = new XlScl;
        zoom->numerator = static_cast<int16_t>(shown.zoom);
        zoom->denominator = 100;
        presentation.takeZoomInfo(zoom);
        w.normalZoom = static_cast<int16_t>(shown.zoom);
    }
    if (shown.hasSplit && (shown.splitX > 0 || shown.splitY > 0))
    {
        // A split pane; a frozen one of the engine's takes its place later.
        XlPane* pane = new XlPane;
        pane->x = static_cast<uint16_t>(std::min(std::max(shown.splitX, 0), 0xFFFE));
        pane->y = static_cast<uint16_t>(std::min(std::max(shown.splitY, 0), 0xFFFE));
        pane->topRow = static_cast<uint16_t>(std::min(std::max(shown.splitTopRow, 0), kMaxRow));
        pane->leftColumn = static_cast<uint16_t>(std::min(std::max(shown.splitLeftColumn, 0), kMaxCol));
        pane->activePane = static_cast<uint32_t>(mapPaneType(shown.splitActivePane));
        presentation.takePaneInfo(pane);
    }
    w.pageBreakPreview = shown.kind == SheetFeatures::View::EPageBreakPreview ? 1 : 0;
    if (shown.pageBreakZoom >= 10 && shown.pageBreakZoom <= 400)
        w.pageBreakZoom = static_cast<int16_t>(shown.pageBreakZoom);
    if (shown.kind == SheetFeatures::View::EPageLayout || (shown.pageLayoutZoom >= 10 && shown.pageLayoutZoom <= 400))
    {
        XlPageLayoutView* layout = new XlPageLayoutView;
        layout->pageLayout = shown.kind == SheetFeatures::View::EPageLayout ? 1 : 0;
        if (shown.pageLayoutZoom >= 10 && shown.pageLayoutZoom <= 400)
            layout->zoom = static_cast<uint16_t>(shown.pageLayoutZoom);
        presentation.takeLayoutView(layout);
    }
}

void setSheetSelAndFocus(const ISpreadSheet& sheet, XlSheetPresentation& presentation, bool active)
{
    const TPane pane = sheet.GetFreezePane();
    const bool frozen = pane.splitType > 0 && (pane.xSplit > 0 || pane.ySplit > 0);
    if (frozen)
    {
        if (!presentation.pane)
            presentation.takePaneInfo(new XlPane);
        XlPane& p = *presentation.pane;
        p.activePane = static_cast<uint32_t>(mapPaneType(pane.paneType));
        p.x = asWord(pane.xSplit);
        p.y = asWord(pane.ySplit);
        // The scrolled part's first row and column as the file had them,
        // never inside the frozen block.
        const TCellRef scrolled = FirstScrolledCell(pane, sheet.GetFreezePanePosition());
        p.topRow = asWord(scrolled.row);
        p.leftColumn = asWord(scrolled.col);
    }
    else if (presentation.pane && presentation.window && presentation.window->frozen)
    {
        // The engine unfroze the panes.
        presentation.takePaneInfo(nullptr);
    }
    for (int t = 0; t < 4; ++t)
    {
        const XlSplitPaneEnum b = static_cast<XlSplitPaneEnum>(mapPaneType(t));
        presentation.setSelection(b, nullptr);
        const TSelection* selection = sheet.GetSelection(static_cast<TPane::TPaneType>(t));
        if (!selection)
            continue;
        std::unique_ptr<XlSelection> s(new XlSelection);
        s->pane = static_cast<uint32_t>(b);
        s->activeRow = static_cast<uint16_t>(selection->activeCell.row);
        s->activeColumn = static_cast<int16_t>(selection->activeCell.col);
        // The selected blocks, with the first that holds the active cell
        // as the active one (the active cell's own block without any). A
        // record holds up to 1000 blocks within its size limit.
        bool activeFound = false;
        for (uint32_t i = 0; i < selection->ranges.m_count && s->areas.m_count < 1000; ++i)
        {
            const TCellRange& range = selection->ranges.at(i);
            const TCellRef first = range.topLeft, last = range.bottomRight;
            if (first.row < 0 || first.col < 0 || last.row > kMaxRow || last.col > kMaxCol)
                continue;
            if (!activeFound && range.ContainsCell(selection->activeCell))
            {
                activeFound = true;
                s->activeArea = static_cast<int16_t>(s->areas.m_count);
            }
            XlRef* area = new XlRef(true);
            area->firstRow = static_cast<int16_t>(first.row);
            area->lastRow = static_cast<int16_t>(last.row);
            area->firstColumn = static_cast<int16_t>(first.col);
            area->lastColumn = static_cast<int16_t>(last.col);
            s->appendSelectionArea(area);
        }
        if (s->areas.m_count == 0)
        {
            XlRef* area = new XlRef(true);
            area->firstRow = area->lastRow = static_cast<int16_t>(selection->activeCell.row);
            area->firstColumn = area->lastColumn = static_cast<int16_t>(selection->activeCell.col);
            s->appendSelectionArea(area);
        }
        s->getHeader()->length = static_cast<uint32_t>(s->getPersistLength());
        presentation.setSelection(b, s.release());
    }
    if (!presentation.window)
        presentation.takeWindowInfo(new XlWindow2);
    XlWindow2& w = *presentation.window;
    const TCellRef topLeft = sheet.GetTopLeftCell();
    w.topRow = static_cast<uint16_t>(topLeft.row);
    w.leftColumn = static_cast<int16_t>(topLeft.col);
    const bool split = presentation.pane && presentation.pane->getSplitType() != 0;
    w.frozen = frozen && split ? 1 : 0;
    w.frozenWithoutSplit = frozen && split ? 1 : 0;
    w.selected = active ? 1 : 0;
    w.active = active ? 1 : 0;
}

// What moves the link formulas of a chart carried from the source: its 3-D
// references follow the cells of the sheets they name through each sheet's
// row and column edits. Null when no sheet of the file read was edited.
XlBinaryCopyingWriter::ChartFormulaMover ChartFormulaMover(const CWorkbook& workbook,
                                                            std::shared_ptr<const XlLinkTable> links = nullptr)
{
    bool edited = false;
    for (int q = 0; q < workbook.SheetCount(); ++q)
    {
        const ISpreadSheet* s = workbook.Sheet(q);
        edited = edited || (s && workbook.GetInitialOrder(s) >= 0 && !s->Features().edits.empty());
    }
    if (!edited)
        return nullptr;
    // The charts name sheets through the link table's entries (the
    // workbook's unless the ones written are given), which follow the
    // sheets as they stand now.
    if (!links)
        links.reset(workbook.LinkTable().GenerateXlLinkTableCopy());
    if (!links)
        return nullptr;
    return [&workbook, links](unsigned char* formula, uint32_t size) {
        for (int q = 0; q < workbook.SheetCount(); ++q)
        {
            const ISpreadSheet* s = workbook.Sheet(q);
            if (s && workbook.GetInitialOrder(s) >= 0 && !s->Features().edits.empty())
                XlsSheetFeatures::MoveChartFormula(formula, size, s->Features().edits,
                                                   XlsSheetFeatures::OwnSheet(*links, q));
        }
    };
}

// What moves the cell formulas of the drawing objects carried from the
// source sheet (a control's linked cell and source range): the references
// of the sheet itself follow its edits, those to another sheet that
// sheet's. Null when no sheet of the file read was edited.
XlBinaryCopyingWriter::ChartFormulaMover ObjectFormulaMover(const CWorkbook& workbook, const ISpreadSheet& sheet)
{
    if (!ChartFormulaMover(workbook))
        return nullptr;
    std::shared_ptr<const XlLinkTable> links(workbook.LinkTable().GenerateXlLinkTableCopy());
    if (!links)
        return nullptr;
    return [&workbook, &sheet, links](unsigned char* formula, uint32_t size) {
        for (int q = 0; q < workbook.SheetCount(); ++q)
        {
            const ISpreadSheet* s = workbook.Sheet(q);
            if (!s || workbook.GetInitialOrder(s) < 0 || s->Features().edits.empty())
                continue;
            if (s == &sheet)
                XlsSheetFeatures::MoveObjectFormula(formula, size, s->Features().edits,
                                                    XlsSheetFeatures::OwnSheet(*links, q));
            else
                XlsSheetFeatures::MoveChartFormula(formula, size, s->Features().edits,
                                                   XlsSheetFeatures::OwnSheet(*links, q));
        }
    };
}

void WriteSheet(const CWorkbook& workbook, const ISpreadSheet& sheet, XlBinaryCopyingWriter& writer,
                XlBinaryCopyingReader* source, const SaveMaps& maps, const PlainCellTables& plain, bool active,
                std::vector<uint16_t>& unplaced, std::pair<int, int> notesDrawing,
                const XlsNotesDrawing::PictureStore& pictureStore, const XlsNotesDrawing::ChartStream& chartStream,
                int* rulesLeftOut, const XlsPivots* pivots, int sheetIndex)
{
    const int p = workbook.GetInitialOrder(&sheet);
    XlBinaryCopyingReader* from = nullptr;
    if (source && p >= 0 && p < source->getSheetCount())
    {
        from = source;
        source->setSheet(p);
        if (source->getSheetType(p) == 2)
        {
            writer.copyChart(*source, ChartFormulaMover(workbook));
            return;
        }
    }

    XlSheetInfo info;
    info.rowBlockCount = CountRowBlocksNeeded(sheet);
    writer.write(info);
    placeAfter(writer, from, W::kSheetStart);

    XlCalculationProperties calculation;
    if (from)
        from->read(calculation);
    calculation.calculationMode = workbook.AutomaticRecalculation() ? 1 : 0;
    if (!from)
    {
        calculation.referenceMode = 1;
        // From a file of the other kind, how it asked to be calculated.
        const CWorkbook::Calculation& form = workbook.CalculationSettings();
        if (form.manual)
            calculation.calculationMode = 0;
        calculation.iterate = form.iterate ? 1 : 0;
        calculation.iterationCount = static_cast<int16_t>(form.iterateCount);
        calculation.iterationDelta = form.iterateDelta;
    }
    writer.write(calculation);
    placeAfter(writer, from, W::kCalculation);

    XlWorksheetProperties properties;
    if (from)
        from->read(properties);
    else
        properties.setDefault();
    {
        // The default width as whole characters, and as STANDARDWIDTH (in
        // 1/256 of a character, which readers take first) when the source
        // had one that no longer reads back to it, or when the whole
        // characters do not read back to it (a new workbook's 1000 twips
        // would come back as 8 characters' 1005).
        const ColumnWidthUnits units(sheet.Workbook());
        const int width = sheet.DefaultColumnWidth();
        properties.defaultColumnWidth = static_cast<int16_t>(units.XlsDefaultWidthForTwips(width));
        if (properties.standardWidth > 0
                ? units.XlsWidthToTwips(static_cast<uint32_t>(properties.standardWidth)) != width
                : units.XlsDefaultWidthToTwips(static_cast<uint16_t>(properties.defaultColumnWidth)) != width)
            properties.standardWidth = units.XlsWidthForTwips(width);
    }
    // The default height's flag that it no longer fits the default font
    // comes back as read while the height is the one read.
    const bool keptHeight = from && properties.defaultRowHeight == sheet.DefaultRowHeight();
    properties.defaultRowHeight = static_cast<uint16_t>(sheet.DefaultRowHeight());
    if (!keptHeight)
        properties.defaultRowCustomHeight = sheet.DefaultRowHeight() != 240 ? 1 : 0;
    properties.defaultRowZeroHeight = sheet.UndefinedRowsHidden() ? 1 : 0;
    // Without a source sheet the merged cells, page layout and breaks come
    // from the engine's layout (a workbook read from a package).
    XlMergeTable merges;
    XlPageProperties page;
    const XlsSheetFeatures::Edits& edits = sheet.Features().edits;
    // Which EXTERNSHEET entries name this sheet (by its place now, as the
    // entries have it), made when a moved formula first asks.
    std::function<bool(uint16_t)> own;
    const auto ownSheet = [&]() -> const std::function<bool(uint16_t)>& {
        if (!own)
        {
            std::unique_ptr<XlLinkTable> links(workbook.LinkTable().GenerateXlLinkTableCopy());
            if (links)
                own = XlsSheetFeatures::OwnSheet(*links, workbook.SheetIndex(&sheet));
            else
                own = [](uint16_t) { return false; };
        }
        return own;
    };
    // The tables, pivot tables and newer conditional formats carried from
    // the source move with the sheet's edits.
    struct TableMover
    {
        TableMover(XlBinaryCopyingWriter& w, const XlsSheetFeatures::Edits& edits, bool on,
                   std::function<bool(uint16_t)> ownEntry)
            : writer(w), own(std::move(ownEntry))
        {
            if (on)
                writer.setRecordMover([&edits, this](uint16_t type, std::vector<unsigned char>& body) {
                    if (type == XlRecordType::kCondFmt12 || type == XlRecordType::kCf12 ||
                        type == XlRecordType::kCfEx)
                        return XlsSheetFeatures::MoveConditionalFormat12(type, body, edits, own, format12);
                    if (type == XlRecordType::kSxView)
                    {
                        if (!body.empty())
                            XlsSheetFeatures::MovePivotView(body.data(), static_cast<uint32_t>(body.size()), edits);
                        return true;
                    }
                    return XlsSheetFeatures::MoveTableRecord(type, body, edits, deleted);
                });
        }
        ~TableMover() { writer.setRecordMover(nullptr); }
        XlBinaryCopyingWriter& writer;
        std::vector<uint32_t> deleted; // the ids of the tables the edits deleted
        std::function<bool(uint16_t)> own;
        XlsSheetFeatures::Format12 format12;
    } tableMover(writer, edits, from && !edits.empty(), [&ownSheet](uint16_t entry) { return ownSheet()(entry); });
    // The checks' and rules' references to another sheet move with that
    // sheet's edits.
    bool othersEdited = false;
    for (int q = 0; q < workbook.SheetCount(); ++q)
        othersEdited = othersEdited || (workbook.Sheet(q) != &sheet && workbook.Sheet(q) &&
                                        !workbook.Sheet(q)->Features().edits.empty());
    const auto toOtherSheets = [&](const auto& moveTo) {
        std::unique_ptr<XlLinkTable> links(workbook.LinkTable().GenerateXlLinkTableCopy());
        for (int q = 0; links && q < workbook.SheetCount(); ++q)
        {
            // The carried parts name sheets through the link table's
            // entries, which follow the sheets as they stand now; only a
            // sheet of the file read can be named by them.
            const ISpreadSheet* other = workbook.Sheet(q);
            const int held = other ? workbook.GetInitialOrder(other) : -1;
            if (other != &sheet && held >= 0 && !other->Features().edits.empty())
                moveTo(other->Features().edits, XlsSheetFeatures::OwnSheet(*links, q));
        }
    };
    if (!from)
    {
        XlsSheetFeatures::Write(sheet.Features(), merges, page, properties);
        XlsSheetFeatures::WriteTabAndOutline(
            sheet.Features(), maps.palette.empty() ? XlsSheetFeatures::Palette(workbook) : maps.palette, properties);
    }
    else if (!edits.empty())
        XlsSheetFeatures::MoveBreaks(properties, edits);
    writer.write(properties);
    placeAfter(writer, from, W::kSheetProperties);

    carryOver<XlPageProperties, kXlPageProperties>(writer, from);
    if (!from && sheet.Features().hasPage)
        writer.write(page);
    if (from)
    {
        writer.copyBackground(*from);
        writer.stateWritten(*from, XlRecordSurvey::kBackground);
    }
    else if (sheet.Features().background)
        writeBackground(writer, *sheet.Features().background);
    carryOver<XlWorksheetProtection, kXlWorksheetProtection>(writer, from);
    if (!from && sheet.Features().protection.any())
    {
        XlWorksheetProtection protection;
        XlsSheetFeatures::WriteProtection(sheet.Features(), protection);
        writer.write(protection);
    }
    carryMoved<XlRangeProtectionTable, kXlRangeProtectionTable>(
        writer, from, edits, [&](XlRangeProtectionTable& ranges) { XlsSheetFeatures::MoveProtectedRanges(ranges, edits); });
    if (!from && !sheet.Features().protectedRanges.empty())
    {
        XlRangeProtectionTable ranges;
        XlsSheetFeatures::WriteProtectedRanges(sheet.Features(), ranges);
        if (ranges.records.count() > 0)
            writer.write(ranges);
    }

    {
        std::unique_ptr<XlColumnTable> sourceColumns;
        if (from)
        {
            sourceColumns.reset(new XlColumnTable);
            from->read(*sourceColumns);
        }
        XlColumnTable columns;
        PopulateExcelColumnTable(columns, sheet, maps.cellFormats, sourceColumns.get());
        writer.write(columns);
        placeAfter(writer, from, W::kColumns);
    }
    carryOver<XlSortInfo, kXlSortInfo>(writer, from);
    carryMoved<XlScenarioTable, kXlScenarioTable>(writer, from, edits, [&](XlScenarioTable& scenarios) {
        XlsSheetFeatures::MoveScenarios(scenarios, edits);
    });
    if (!from && !sheet.Features().scenarios.empty())
    {
        XlScenarioTable scenarios;
        XlsSheetFeatures::WriteScenarios(sheet.Features(), scenarios);
        if (scenarios.records.count() > 0)
            writer.write(scenarios);
    }
    carryMoved<XlAutoFilterTable, kXlAutoFilterTable>(writer, from, edits, [&](XlAutoFilterTable& filters) {
        XlsSheetFeatures::MoveAutoFilter(filters, workbook.NameTable().Table(), p, edits);
    });
    if (!from && sheet.Features().hasAutoFilter)
    {
        XlAutoFilterTable filters;
        XlsSheetFeatures::WriteAutoFilter(sheet.Features(), filters);
        if (filters.dropDownCount > 0)
            writer.write(filters);
    }

    {
        XlCellTableInfo range;
        bool empty = true;
        usedRange(sheet, range, empty);
        if (!empty)
        {
            writer.write(range);
            placeAfter(writer, from, W::kDimensions);
        }
    }
    WriteRowBlocks(workbook, sheet, writer, maps, plain);
    placeAfter(writer, from, W::kRowBlocks);

    if (from)
    {
        const XlBinaryCopyingWriter::ChartFormulaMover moveChartFormula = ChartFormulaMover(workbook);
        const XlBinaryCopyingWriter::ChartFormulaMover moveObjectFormula = ObjectFormulaMover(workbook, sheet);
        if (edits.empty())
            writer.copyGraphics(*from, nullptr, nullptr, moveChartFormula, moveObjectFormula);
        else
        {
            // The boxes of notes that go and the buttons of columns that go
            // leave the drawing with them.
            XlNoteTable notes;
            from->read(notes);
            const std::vector<uint16_t> deletedNotes = XlsSheetFeatures::DeletedNoteObjects(notes, edits);
            writer.copyGraphics(
                *from,
                [&](int objectType, unsigned char* anchor) { XlsSheetFeatures::MoveAnchor(objectType, anchor, edits); },
                [&](int objectType, int objectId, const unsigned char* anchor) {
                    return XlsSheetFeatures::ObjectDeleted(objectType, objectId, anchor, edits, deletedNotes);
                },
                moveChartFormula, moveObjectFormula);
        }
        writer.stateWritten(*from, W::kGraphics);
    }
    else
        XlsNotesDrawing::WriteSheet(sheet.Features(), notesDrawing.first, notesDrawing.second, pictureStore,
                                    chartStream, writer);
    carryMoved<XlNoteTable, kXlNoteTable>(writer, from, edits,
                                         [&](XlNoteTable& notes) { XlsSheetFeatures::MoveNotes(notes, edits); });
    // Every pivot table of the sheet goes out with its records (their
    // places moved by the record mover).
    carryOver<XlPivotTable, kXlPivotTable>(writer, from);
    if (!from && pivots)
        for (const std::unique_ptr<XlPivotTable>& view : pivots->Views(sheetIndex))
            writer.write(*view);
    carryOver<XlDataConsolidationInfo, kXlDataConsolidationInfo>(writer, from);

    {
        XlSheetPresentationTable views;
        if (from)
            from->read(views);
        if (views.presentations.m_count == 0 || !views.presentations[0])
        {
            views.reset();
            views.setDefault();
            setSheetShown(sheet.Features().view, *views.presentations[0]);
        }
        setSheetSelAndFocus(sheet, *views.presentations[0], active);
        writer.write(views);
        placeAfter(writer, from, W::kViews);
    }
    carryOver<XlCustomViewTable, kXlCustomViewTable>(writer, from);
    carryMoved<XlMergeTable, kXlMergeTable>(writer, from, edits,
                                           [&](XlMergeTable& merges) { XlsSheetFeatures::MoveMerges(merges, edits); });
    if (!from && merges.regions.m_count > 0)
        writer.write(merges);
    carryOver<XlPhoneticTable, kXlPhoneticTable>(writer, from);
    carryMovedWhen<XlConditionalFormatTable, kXlConditionalFormatTable>(
        writer, from, !edits.empty() || othersEdited, [&](XlConditionalFormatTable& formats) {
            if (!edits.empty())
                XlsSheetFeatures::MoveConditionalFormats(formats, edits, ownSheet());
            toOtherSheets([&](const XlsSheetFeatures::Edits& others, const std::function<bool(uint16_t)>& entry) {
                XlsSheetFeatures::MoveConditionalFormatsToSheet(formats, others, entry);
            });
        });
    if (!from && !sheet.Features().conditionalFormats.empty())
    {
        XlConditionalFormatTable formats;
        // Compiling a rule's or a check's formula text only reads the sheet
        // and its workbook.
        const int left =
            XlsSheetFeatures::WriteConditionalFormats(
                sheet.Features(), maps.palette.empty() ? XlsSheetFeatures::Palette(workbook) : maps.palette, formats,
                const_cast<ISpreadSheet*>(&sheet));
        if (rulesLeftOut)
            *rulesLeftOut += left;
        if (formats.groups.m_count > 0)
            writer.write(formats);
    }
    // Links move with the sheet's own edits, and their places in the
    // workbook with those of any sheet and with its renamed sheets.
    const SheetRenames renames = from ? renamedSince(workbook, from) : SheetRenames();
    carryMovedWhen<XlHyperlinkTable, kXlHyperlinkTable>(
        writer, from, !edits.empty() || AnySheetEdited(sheet) || !renames.empty(), [&](XlHyperlinkTable& links) {
            XlsSheetFeatures::MoveLinks(links, edits, [&](std::u16string& place) {
                const bool renamed = RenameLinkPlace(place, renames);
                return ShiftLinkPlace(place, sheet, kMaxRow, kMaxCol) || renamed;
            });
        });
    if (!from && !sheet.Features().hyperlinks.empty())
    {
        XlHyperlinkTable links;
        XlsSheetFeatures::WriteLinks(sheet.Features(), links);
        writer.write(links);
    }
    carryMovedWhen<XlDataValidityTable, kXlDataValidityTable>(
        writer, from, !edits.empty() || othersEdited, [&](XlDataValidityTable& checks) {
            if (!edits.empty())
                XlsSheetFeatures::MoveValidations(checks, edits, ownSheet());
            toOtherSheets([&](const XlsSheetFeatures::Edits& others, const std::function<bool(uint16_t)>& entry) {
                XlsSheetFeatures::MoveValidationsToSheet(checks, others, entry);
            });
        });
    if (!from && !sheet.Features().validations.empty())
    {
        XlDataValidityTable validations;
        XlsSheetFeatures::WriteValidations(sheet.Features(), validations, const_cast<ISpreadSheet*>(&sheet));
        writer.write(validations);
    }
    if (!from && !sheet.Features().tables.empty())
    {
        // The range tables at the sheet's end, as Excel puts them; their
        // ids are the workbook's, counted through the sheets before.
        uint32_t nextId = 1;
        for (int q = 0; q < workbook.SheetCount() && workbook.Sheet(q) != &sheet; ++q)
            if (workbook.Sheet(q))
                nextId += static_cast<uint32_t>(workbook.Sheet(q)->Features().tables.size());
        for (const auto& r : XlsSheetFeatures::WriteTables(sheet.Features(), nextId))
        {
            XlGenericRecord record(static_cast<short>(r.first), 0, 9); // BIFF8
            unsigned char* body = new unsigned char[r.second.size()];
            std::copy(r.second.begin(), r.second.end(), body);
            record.takeContents(body, static_cast<unsigned long>(r.second.size()));
            record.accept(*writer.getVisitor());
        }
    }
    keepUnplaced(writer, from, unplaced);
}

void WriteFileContents(XlBinaryCopyingWriter& writer, std::unique_ptr<XlBinaryCopyingReader>& sourceReader,
                       const CWorkbook& workbook, Progress& progress)
{
    XlBinaryCopyingReader* source = sourceReader.get();
    progress.Update(0);
    SaveMaps maps;
    std::vector<uint16_t> unplaced;
    if (source)
        writer.copyUninteresting(*source);
    else
    {
        // A new workbook: its summary information says when it was made. A
        // workbook read from a package keeps its title, author and the rest.
        OcSummary summary;
        if (workbook.FileProperties().read)
            OcSetSummaryProperties(workbook.FileProperties(), summary);
        OcStampSaveTimes(summary, OcSaveTimeNow());
        writer.write(summary);
    }

    std::unique_ptr<XlFontTable> fonts(new XlFontTable);
    std::unique_ptr<XlContentFormatTable> formats(new XlContentFormatTable);
    std::unique_ptr<XlCellFormatTable> xfs(new XlCellFormatTable);
    std::unique_ptr<XlColorTable> colors(new XlColorTable);
    colors->init();
    PopulateExcelColorTable(*colors, workbook, maps.colors);
    if (!source)
        AddOwnColoursToPalette(*colors, workbook, maps);
    PopulateExcelFontTable(*fonts, workbook, maps.fonts, maps.colors);
    PopulateExcelContentFormatMap(*formats, workbook, maps.formats);
    if (source)
        keepBuiltInFormats(*formats, *source, workbook);
    PopulateExcelCellFormatTable(*xfs, workbook, maps);
    // The named styles: as the source had them while they are what it read,
    // else from the engine's table (with the style XFs they need).
    std::unique_ptr<XlStyleTable> styles(new XlStyleTable);
    bool ownStyles = PopulateExcelStyleTable(*styles, *xfs, workbook, maps);
    if (ownStyles && source)
    {
        XlStyleTable read;
        source->read(read);
        ownStyles = !SameStyles(*styles, read);
    }
    PopulateExcelCellFormatExtensions(*xfs, workbook, maps, source);

    if (source)
    {
        BlindlyRoundtrip<XlDocumentInfo, kXlDocumentInfo>(writer, *source);
        // The interface records are not the engine's; they come back as read.
        carryTable<XlInterfaceTable>(writer, source, W::kInterface);
        BlindlyRoundtrip<XlFileProtection, kXlFileProtection>(writer, *source);
    }
    else if (workbook.Sharing().any())
    {
        // The settings a file of the other kind had: a reservation password
        // (its verifier as stored) reserves the file.
        const CWorkbook::FileSharing& sharing = workbook.Sharing();
        XlFileProtection protection;
        protection.readOnlyRecommended = sharing.readOnlyRecommended ? 1 : 0;
        if (sharing.reservationPassword != CWorkbook::FileSharing::kNoPassword)
        {
            protection.writeReserved = 1;
            protection.reservationVerifier = static_cast<int16_t>(sharing.reservationPassword & 0xFFFFu);
        }
        std::unique_ptr<XlString> user(CreateNonReferenceXlStringFromUnicodeBuffer(
            sharing.userName.data(), static_cast<unsigned int>(sharing.userName.size())));
        protection.reservationUser = user->text;
        writer.write(protection);
    }
    WriteDocProperties(writer, source, workbook);
    progress.Update(5);
    // The workbook protection goes back as read; from a file of the other
    // kind, as it was there.
    if (source)
        carryTable<XlDocumentProtection>(writer, source, W::kDocumentProtection);
    else if (workbook.Protection().any())
    {
        XlDocumentProtection protection;
        protection.structureLocked = workbook.Protection().structure ? 1 : 0;
        protection.windowsLocked = workbook.Protection().windows ? 1 : 0;
        protection.passwordVerifier = workbook.Protection().passwordVerifier;
        writer.write(protection);
    }
    WriteDocPresentation(writer, source, workbook);

    writer.write(*fonts);
    placeAfter(writer, source, W::kFonts);
    progress.Update(10);
    writer.write(*formats);
    placeAfter(writer, source, W::kFormats);
    progress.Update(15);
    writer.write(*xfs);
    placeAfter(writer, source, W::kCellFormats);
    progress.Update(20);
    if (ownStyles)
        writer.write(*styles);
    else
        carryOver<XlStyleTable, kXlStyleTable>(writer, source);
    carryOver<XlRouting, kXlRouting>(writer, source);
    writer.write(*colors);
    placeAfter(writer, source, W::kPalette);
    progress.Update(25);
    std::unique_ptr<XlsPivots> pivots;
    if (!source)
        pivots.reset(new XlsPivots(workbook));
    writePivotCaches(writer, workbook, source, pivots.get());
    carryOver<XlCustomViewInfoTable, kXlCustomViewInfoTable>(writer, source);

    {
        XlSheetInfoTable sheets;
        PopulateExcelSheetInfoTable(sheets, workbook, source);
        writer.write(sheets);
        placeAfter(writer, source, W::kSheetList);
    }
    progress.Update(30);
    // The EXTERNSHEET entries the charts of a workbook without a source
    // name their sheets by (by the sheets' positions in the file read), in
    // the link table written.
    std::map<int, int> chartEntries;
    std::shared_ptr<XlLinkTable> writtenLinks;
    {
        std::shared_ptr<XlLinkTable> links(workbook.LinkTable().GenerateXlLinkTableCopy());
        std::unique_ptr<XlNameTable> names(workbook.NameTable().generateXlNameTableCopy());
        // Without a source, a sheet's autofilter needs its _FilterDatabase
        // name for the records to stand over an area.
        // The _FilterDatabase names as read move with their sheets' rows and
        // columns.
        if (names)
            XlsSheetFeatures::MoveFilterNames(workbook, *names);
        if (!source && links && names)
            XlsSheetFeatures::AddFilterNames(workbook, *links, *names);
        if (!source && links)
            for (int i = 0; i < workbook.SheetCount(); ++i)
                for (const SheetFeatures::Chart& chart : workbook.Sheet(i)->Features().charts)
                    for (const SheetFeatures::Chart::Group& group : chart.groups)
                        for (const SheetFeatures::Chart::Series& series : group.series)
                            for (const SheetFeatures::Chart::Data* data : {&series.name, &series.categories, &series.values})
                                for (const SheetFeatures::Chart::Area& area : data->areas)
                                {
                                    if (area.sheet < 0 || chartEntries.count(area.sheet))
                                        continue;
                                    int now = -1;
                                    for (int q = 0; q < workbook.SheetCount() && now < 0; ++q)
                                        if (workbook.GetInitialOrder(workbook.Sheet(q)) == area.sheet)
                                            now = q;
                                    chartEntries[area.sheet] =
                                        now < 0 ? -1 : XlsSheetFeatures::SheetEntry(*links, now, workbook.SheetCount());
                                }
        if (links)
            writer.write(*links);
        writtenLinks = links;
        placeAfter(writer, source, W::kLinks);
        progress.Update(35);
        if (names)
            writer.write(*names);
        placeAfter(writer, source, W::kNames);
    }
    if (source)
    {
        writer.copyGraphics(*source);
        writer.stateWritten(*source, W::kGraphics);
    }
    // Without a source the sheets' notes get drawings of their own, one
    // each, numbered from 1.
    std::vector<std::pair<int, int>> notesDrawings(static_cast<size_t>(std::max(workbook.SheetCount(), 0)));
    XlsNotesDrawing::PictureStore pictureStore;
    int picturesLeftOut = 0, chartsUnfit = 0;
    // A chart's substream: its links through the entries written, moved by
    // the rows and columns edited since the load.
    const XlBinaryCopyingWriter::ChartFormulaMover moveLinks =
        source ? nullptr : ChartFormulaMover(workbook, writtenLinks);
    const std::vector<uint32_t> palette = maps.palette.empty() ? XlsSheetFeatures::Palette(workbook) : maps.palette;
    const XlsNotesDrawing::ChartStream chartStream = [&](const SheetFeatures::Chart& chart) {
        return XlsSheetCharts::Write(
            chart,
            [&](int sheet) {
                const auto at = chartEntries.find(sheet);
                return at == chartEntries.end() ? -1 : at->second;
            },
            moveLinks, [&palette](uint32_t rgb) { return XlsSheetFeatures::PaletteIndex(palette, rgb); });
    };
    if (!source)
    {
        std::vector<size_t> perDrawing;
        int cluster = 1;
        for (size_t i = 0; i < notesDrawings.size(); ++i)
        {
            const SheetFeatures& layout = workbook.Sheet(static_cast<int>(i))->Features();
            const size_t pictures = XlsNotesDrawing::AddPictures(layout, pictureStore);
            picturesLeftOut += static_cast<int>(layout.pictures.size() - pictures);
            const size_t drawn = XlsNotesDrawing::ShapeCount(layout);
            picturesLeftOut += static_cast<int>(layout.shapes.size() - drawn);
            const size_t charts = std::min<size_t>(XlsNotesDrawing::ChartCount(layout), 0xFFFF - pictures - drawn);
            chartsUnfit += static_cast<int>(layout.charts.size() - charts);
            if (const size_t shapes = pictures + drawn + charts +
                                      std::min<size_t>(XlsNotesDrawing::NoteCount(layout),
                                                       0xFFFF - pictures - drawn - charts))
            {
                perDrawing.push_back(shapes);
                notesDrawings[i] = {static_cast<int>(perDrawing.size()), cluster};
                cluster += XlsNotesDrawing::Clusters(shapes);
            }
        }
        XlsNotesDrawing::WriteGroup(perDrawing, pictureStore, writer);
    }
    {
        XlStringTable strings;
        PopulateExcelStringTable(strings, workbook, maps.strings, &maps.fonts);
        writer.write(strings);
        placeAfter(writer, source, W::kStrings);
    }
    progress.Update(40);
    keepUnplaced(writer, source, unplaced);
    fonts.reset();
    formats.reset();
    xfs.reset();
    colors.reset();

    const int n = workbook.SheetCount();
    const int activeSheet = workbook.GetActiveSheetIndex();
    const PlainCellTables plain(workbook, maps);
    int rulesLeftOut = 0;
    for (int i = 0; i < n; ++i)
    {
        WriteSheet(workbook, *workbook.Sheet(i), writer, source, maps, plain, i == activeSheet, unplaced,
                   notesDrawings[static_cast<size_t>(i)], pictureStore, chartStream, &rulesLeftOut, pivots.get(), i);
        progress.Update(static_cast<unsigned>(40 + (60 * (i + 1)) / n));
    }
    progress.Update(100);
    if (!unplaced.empty())
        warn(progress, describeUnplaced(unplaced));
    // What the other kind's reader could not put in the engine's form.
    int filtersLeftOut = 0;
    int64_t cellsLeftOut = 0;
    for (int i = 0; i < n && !source; ++i)
    {
        rulesLeftOut += workbook.Sheet(i)->Features().formatRulesLeftOut;
        filtersLeftOut += workbook.Sheet(i)->Features().filterColumnsLeftOut;
        cellsLeftOut += workbook.Sheet(i)->Features().cellsBeyondGridLeftOut;
    }
    if (cellsLeftOut > 0)
        warn(progress, std::to_string(cellsLeftOut) + " cells beyond row 65536 or column IV left out");
    if (rulesLeftOut > 0)
        warn(progress, std::to_string(rulesLeftOut) + " conditional format rules left out");
    if (filtersLeftOut > 0)
        warn(progress, std::to_string(filtersLeftOut) + " filtered columns left out");
    // What a package's drawings held that the sheets' drawings cannot.
    int chartsLeftOut = chartsUnfit, objectsLeftOut = picturesLeftOut, pivotsLeftOut = 0;
    for (int i = 0; i < n && !source; ++i)
    {
        chartsLeftOut += workbook.Sheet(i)->Features().chartsLeftOut;
        objectsLeftOut += workbook.Sheet(i)->Features().drawingObjectsLeftOut;
        pivotsLeftOut += workbook.Sheet(i)->Features().pivotTablesLeftOut + (pivots ? pivots->LeftOut(i) : 0);
    }
    if (chartsLeftOut > 0)
        warn(progress, std::to_string(chartsLeftOut) + " charts left out");
    if (objectsLeftOut > 0)
        warn(progress, std::to_string(objectsLeftOut) + " drawing objects left out");
    if (pivotsLeftOut > 0)
        warn(progress, std::to_string(pivotsLeftOut) + " pivot tables left out (their cells kept as values)");
}

void InternalWriteFile(FILE* output, FILE* source, const unsigned short* password, const CWorkbook& workbook,
                       Progress& progress, const std::vector<std::vector<std::pair<uint32_t, uint32_t>>>* knownRuns)
{
    XlBinaryCopyingWriter writer;
    if (!source)
    {
        std::unique_ptr<XlBinaryCopyingReader> none;
        writer.start(output);
        WriteFileContents(writer, none, workbook, progress);
        writer.finish();
        return;
    }
    XlObjectFactory factory;
    std::unique_ptr<XlBinaryCopyingReader> reader(new XlBinaryCopyingReader(factory));
    // Every carried group would come out empty from a source that did not
    // open: the save stops before writing anything.
    if (reader->start(source, password) != 0)
    {
        reader->finish();
        throw CsException(-46);
    }
    const bool encrypted = reader->isEncrypted();
    if (knownRuns && !encrypted)
        reader->setKnownCellTableRuns(*knownRuns);
    bool usedDefault = false;
    if (encrypted && password)
    {
        usedDefault = true;
        const char16_t* d = ::BASE::ProtectionUtil::kDefaultPackagePassword;
        size_t i = 0;
        for (; d[i] && password[i]; ++i)
            usedDefault = usedDefault && password[i] == static_cast<unsigned short>(d[i]);
        usedDefault = usedDefault && !d[i] && !password[i];
    }
    writer.start(output);
    WriteFileContents(writer, reader, workbook, progress);
    reader->finish();
    writer.finish();
    if (encrypted && !usedDefault)
        warn(progress, "saved without password protection");
}

} // namespace XlsFilter
} // namespace ORX
