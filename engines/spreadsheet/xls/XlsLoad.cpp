// Loading a BIFF8 workbook into the engine: the reader's tables one after
// the other, each index a record refers to translated through the map built
// while its table was mapped.
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/spreadsheet/xls/XlsCellGradient.h"
#include "engines/spreadsheet/xls/XlsIndexMap.h"
#include "engines/spreadsheet/xls/XlsPhonetic.h"
#include "engines/spreadsheet/xls/XlsPivotReader.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "engines/spreadsheet/xls/XlsSheetData.h"
#include "engines/spreadsheet/xls/XlsSheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetPictures.h"
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlDataValidityTable.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ColumnWidthUnits.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "formats/common/OcSummary.h"
#include "formats/common/OcSummaryProperties.h"
#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlFormulaProcessor.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlListTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStyle.h"
#include "engines/spreadsheet/workbook/CellStyles.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlXf.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ORX {
namespace XlsFilter {

using namespace ORX::TB_Engine;
typedef iTblFilter::iTblFilterProgress Progress;

namespace {

// File index to engine index.
typedef XlsIndexMap IndexMap;

struct Maps
{
    IndexMap colors;
    IndexMap fonts;
    IndexMap formats;
    IndexMap xfs;
    // The format index a cell of each file XF gets (0, the default, for one
    // xfs lacks), filled once the XFs are mapped: a cell's lookup is then
    // one load. XFs past it are looked up in xfs.
    std::vector<int> cellFormatOfXf;
};

CsString* textOf(const OcText& text)
{
    std::unique_ptr<CsString> s(new CsString);
    CreateCsStringFromOcText(text, *s);
    return s.release();
}

void mapColors(const XlColorTable& colors, CWorkbook& workbook, IndexMap& map)
{
    const int16_t n = colors.getSize();
    for (int16_t i = 0; i < n; ++i)
    {
        const unsigned value = colors.getRed(i) | colors.getGreen(i) << 8 | colors.getBlue(i) << 16;
        workbook.ColorTable().ReserveAndSetL(i, value);
        map[i] = i;
    }
}

int findOrAddFontName(TFontNameTable& names, const OcText& name)
{
    std::unique_ptr<CsString> text(textOf(name));
    const int found = names.FindByValue(*text);
    if (found >= 0)
        return found;
    return names.AddL(text.release());
}

void mapFonts(const XlFontTable& fonts, CWorkbook& workbook, Maps& maps)
{
    TFontTable& table = workbook.FontTable();
    for (unsigned long i = 0; i < fonts.size(); ++i)
    {
        TCellFont font;
        if (i == 4)
        {
            table.AppendL(font);
            continue;
        }
        const XlFont& f = *fonts.at(i);
        font.height = f.height;
        // BIFF8 readers ignore the attribute word's underline bit (writers
        // that set the underline byte alone leave it clear): the byte says.
        switch (f.underlineStyle)
        {
        case 1:
            font.styleFlags |= TCellFont::ESingle;
            break;
        case 2:
            font.styleFlags |= TCellFont::EDouble;
            break;
        case 0x21:
            font.styleFlags |= TCellFont::ESingleAccounting;
            break;
        case 0x22:
            font.styleFlags |= TCellFont::EDoubleAccounting;
            break;
        default:
            break;
        }
        if (f.color != 0x7FFF && maps.colors.Contains(f.color))
            font.color = TB_Color::Indexed(maps.colors.Retrieve(f.color));
        const OcText* name = f.name ? &f.name->text : &fonts.defaultName;
        font.nameIndex = findOrAddFontName(workbook.FontNameTable(), *name);
        if (f.italic)
            font.styleFlags |= 1u << 3;
        if (f.strikeout)
            font.styleFlags |= 1u << 4;
        if (f.escapement == 2)
            font.styleFlags |= 1u << 5;
        if (f.escapement == 1)
            font.styleFlags |= 1u << 6;
        if (f.outline)
            font.styleFlags |= 1u << 7;
        if (f.shadow)
            font.styleFlags |= 1u << 8;
        font.family = f.family;
        font.charset = f.charset;
        font.weight = fonts.isBold(i) ? 700 : 0;
        maps.fonts[static_cast<int>(i)] = table.AppendL(font);
    }
    if (table.Count() == 4)
        table.AppendL(TCellFont());
}

void mapFormats(const XlContentFormatTable& formats, CWorkbook& workbook, IndexMap& map)
{
    WorkbookFactory::CreateDefaultContentFormatTableL(workbook);
    TFormatTable& table = workbook.FormatTable();
    for (int p = 0; p < table.Count(); ++p)
        map[table.GetL(p)->GetId()] = p;
    for (uint32_t i = 0; i < formats.records.count(); ++i)
    {
        const XlFormat* f = dynamic_cast<const XlFormat*>(formats.records.at(i));
        if (!f)
            continue;
        const int id = static_cast<int16_t>(f->id);
        if (id < 0 || map.Contains(id))
            continue;
        std::unique_ptr<CsString> code(f->string ? textOf(f->string->text) : new CsString);
        std::unique_ptr<ExcelContentFormat> format(new ExcelContentFormat(id, *code));
        map[id] = table.AddL(format.release());
    }
}

TCellFormat::THorAlign horizontal(int value)
{
    switch (value)
    {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
        return static_cast<TCellFormat::THorAlign>(value);
    case 4:
        return TCellFormat::EHorFill;
    case 5:
        return TCellFormat::EHorJustify;
    default:
        return TCellFormat::EHorGeneral;
    }
}

TCellFormat::TVerAlign vertical(int value)
{
    switch (value)
    {
    case 0:
        return TCellFormat::EVerTop;
    case 1:
        return TCellFormat::EVerCentre;
    case 2:
        return TCellFormat::EVerBottom;
    case 3:
        return TCellFormat::EVerJustify;
    case 4:
        return TCellFormat::EVerDistributed;
    default:
        return TCellFormat::EVerCentre;
    }
}

// The STYLE records that name a style XF of the file, in order: the
// position of each is the index its style gets in the engine's style table.
std::vector<const XlStyle*> fileStyles(const XlStyleTable& styles, const XlCellFormatTable& xfs)
{
    std::vector<const XlStyle*> kept;
    for (uint32_t i = 0; i < styles.records.count(); ++i)
    {
        const XlStyle* style = dynamic_cast<const XlStyle*>(styles.records.at(i));
        if (style && style->xf >= 0 && static_cast<uint32_t>(style->xf) < xfs.size() && xfs.at(style->xf)->style &&
            kept.size() < static_cast<size_t>(kMostFileCellStyles))
            kept.push_back(style);
    }
    return kept;
}

void mapCellFormats(const XlCellFormatTable& xfs, const std::vector<const XlStyle*>& styles, CWorkbook& workbook,
                    Maps& maps)
{
    TCellFormatTable& table = workbook.CellFormatTable();
    // The style each style XF stands for (the first STYLE naming it).
    std::map<int, int> styleOfXf;
    for (size_t k = 0; k < styles.size(); ++k)
        styleOfXf.emplace(styles[k]->xf, static_cast<int>(k));
    // The gradient fills of the XFEXT records, by XF (the first for an XF).
    std::map<uint32_t, const XlXfGradient*> gradients;
    for (const XlXfExt& ext : xfs.exts)
        if (ext.hasGradient)
            gradients.emplace(ext.xf, &ext.gradient);
    // The format of XF i over its parent's format (null: none read).
    auto formatOf = [&](uint32_t i, const TCellFormat* parent) {
        const XlXf& xf = *xfs.at(i);
        TCellFormat f;
        const int p = xf.parent;
        if (parent)
            f = *parent;
        if ((xf.usesFont || !parent) && maps.fonts.Contains(xf.font))
            f.fontIndex = maps.fonts.Retrieve(xf.font);
        if (maps.formats.Contains(xf.format))
            f.contentFormatIndex = maps.formats.Retrieve(xf.format);
        f.horAlign = horizontal(xf.horizontal);
        f.verAlign = vertical(xf.vertical);
        // A cell format's flag is set when it has a part of its own rather
        // than its style's; a named style's flag is set when the style leaves
        // that part out. A part a format does not use is its parent's (a
        // style's: none).
        const bool style = xf.style != 0;
        const bool ownPattern = style ? xf.usesPattern == 0 : xf.usesPattern != 0;
        const bool ownBorders = style ? xf.usesBorders == 0 : xf.usesBorders != 0;
        if (ownPattern)
        {
            f.fillPattern = xf.fillPattern;
            if (xf.fillPattern != 0)
            {
                f.patternColor = TB_Color::Indexed(maps.colors.Retrieve(xf.patternColor));
                f.patternBackColor = TB_Color::Indexed(maps.colors.Retrieve(xf.patternBackground));
            }
        }
        f.wrapText = xf.wrap != 0;
        f.hasBorders = style ? ownBorders : xf.usesBorders != 0;
        if (ownBorders)
        {
            f.leftBorderStyle = xf.leftStyle;
            f.rightBorderStyle = xf.rightStyle;
            f.bottomBorderStyle = xf.bottomStyle;
            f.topBorderStyle = xf.topStyle;
            f.diagonalBorderStyle = xf.diagonalStyle;
            f.diagonalKind = xf.diagonalLines;
            f.SetBorderColors(TB_Color::Indexed(xf.leftColor), TB_Color::Indexed(xf.rightColor),
                              TB_Color::Indexed(xf.bottomColor), TB_Color::Indexed(xf.topColor),
                              TB_Color::Indexed(xf.diagonalColor));
        }
        f.SetExtraRoundtrippingSettings(xf.rotation, xf.parent, xf.indent, xf.readingOrder, xf.locked != 0,
                                        xf.hidden != 0, xf.style != 0, xf.prefix != 0, xf.justifyLast != 0,
                                        xf.shrink != 0, xf.merge != 0, xf.usesProtection != 0, xf.pivotButton != 0);
        // A cell format keeps its link to its named style.
        if (!style)
        {
            const auto named = styleOfXf.find(p);
            f.styleIndex = named != styleOfXf.end() ? named->second : -1;
        }
        else
            f.styleIndex = -1;
        f.usedParts = static_cast<uint8_t>(
            TCellFormat::kPartsRead | (xf.usesNumberFormat ? TCellFormat::kUsesNumberFormat : 0) |
            (xf.usesFont ? TCellFormat::kUsesFont : 0) | (xf.usesAlignment ? TCellFormat::kUsesAlignment : 0) |
            (xf.usesBorders ? TCellFormat::kUsesBorders : 0) | (xf.usesPattern ? TCellFormat::kUsesPattern : 0));
        // A gradient stands in place of the XF's pattern, which readers
        // without gradients show.
        const auto gradient = gradients.find(i);
        TCellGradient shade;
        if (gradient != gradients.end() && EngineGradient(*gradient->second, shade))
        {
            f.gradient = workbook.GradientTable().Add(shade);
            f.keptFill = true;
        }
        return f;
    };
    // The style XFs first: a cell XF may name one that comes after it (the
    // style XFs a save appends for the styles of a package).
    std::map<uint32_t, TCellFormat> styleFormats;
    for (uint32_t i = 0; i < xfs.size(); ++i)
        if (xfs.at(i)->style)
            styleFormats.emplace(i, formatOf(i, nullptr));
    for (uint32_t i = 0; i < xfs.size(); ++i)
    {
        const int p = xfs.at(i)->parent;
        const auto own = styleFormats.find(i);
        if (p >= 0 && p < static_cast<int>(i) && maps.xfs.Contains(p))
            maps.xfs[static_cast<int>(i)] = table.AppendL(formatOf(i, &table.GetLForOutput(maps.xfs.Retrieve(p))));
        else if (own != styleFormats.end())
            maps.xfs[static_cast<int>(i)] = table.AppendL(own->second);
        else
        {
            const auto later = styleFormats.find(static_cast<uint32_t>(p));
            const bool after = p > static_cast<int>(i) && later != styleFormats.end();
            maps.xfs[static_cast<int>(i)] = table.AppendL(formatOf(i, after ? &later->second : nullptr));
        }
    }
    // The styles in the order the cell formats' links count them, each with
    // its style XF's format.
    workbook.StyleTable().Reserve(static_cast<uint32_t>(workbook.StyleTable().Count() + styles.size()));
    for (const XlStyle* style : styles)
    {
        const int format = maps.xfs.Retrieve(style->xf);
        CsString name;
        if (!style->builtIn && style->name)
            CreateCsStringFromXlString(*style->name, name);
        int builtInId = style->builtIn ? style->builtInId : -1;
        // A later version's built-in style saved under its prefixed name.
        if (!style->builtIn && (builtInId = BuiltInIdOfPrefixedName(name)) >= 0)
            name = CsString();
        AddCellStyleL(workbook, name, builtInId, style->builtIn ? style->level : 0, table.GetLForOutput(format),
                      format, style->hidden != 0);
    }
    maps.cellFormatOfXf.assign(xfs.size(), 0);
    for (uint32_t i = 0; i < xfs.size(); ++i)
    {
        const int key = static_cast<int>(i);
        if (maps.xfs.Contains(key))
            maps.cellFormatOfXf[i] = maps.xfs.Retrieve(key);
    }
}

void loadStrings(const XlStringTable& strings, CWorkbook& workbook, Progress& progress)
{
    TB_StringTable& table = workbook.StringTable();
    table.Reset();
    workbook.PhoneticReadings().clear();
    const uint32_t count = strings.size();
    table.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const XlString* s = strings.getString(i);
        std::unique_ptr<CsString> text(new CsString);
        std::unique_ptr<RichTextRunList> runs;
        if (s)
        {
            CreateCsStringFromXlString(*s, *text);
            for (uint32_t r = 0; r < s->runs.m_count; ++r)
            {
                const unsigned short* run = s->runs[r];
                if (!run)
                    continue;
                if (!runs)
                    runs.reset(new RichTextRunList);
                runs->addRun(static_cast<short>(run[0]), static_cast<short>(run[1]));
            }
        }
        // A reading keeps the file's font index until the fonts are mapped.
        CWorkbook::PhoneticReading reading;
        const uint32_t length = text->m_ulCount;
        const int index = table.addWithoutMerging(text.release(), runs.release());
        if (s && s->extendedText && ReadPhoneticBlock(s->extendedText, s->extendedTextLength, length, reading))
            workbook.PhoneticReadings()[index] = std::move(reading);
        progress.Update(7 + (20u * i) / count);
    }
}

int mapError(int code)
{
    switch (code)
    {
    case 0:
        return 7;
    case 7:
        return 1;
    case 15:
        return 3;
    case 23:
        return 5;
    case 29:
        return 4;
    case 36:
        return 2;
    case 42:
        return 6;
    default:
        return 0;
    }
}

// What a load keeps per sheet beyond the engine: the anchors of its array
// formulas, whose members keep their tExp bytes, and the ARRAY and TABLE
// records for the sheet's filter data.
struct SheetState
{
    std::set<std::pair<uint16_t, uint16_t>> arrays;
    std::unique_ptr<XlsSheetData> data{new XlsSheetData};
    unsigned skipped = 0;
    // Room for the cells of a row block, stored together: filled from its
    // start block after block, it only grows.
    std::vector<TCell> batch;
    // The block's cells the reader gave without a cell object.
    std::vector<XlPlainCell> plain;
};

void processFormula(CWorkbook& workbook, TCell& cell, XlFormulaProcessor& processor, XlFormulaInfo& info,
                    SheetState& state)
{
    if (!info.tokens)
        return;
    if (info.baseKind == XlFormulaInfo::kSharedOrArray && info.tokenLength >= 5)
    {
        const uint16_t baseRow = static_cast<uint16_t>(info.tokens[1] | info.tokens[2] << 8);
        const uint16_t baseColumn = static_cast<uint16_t>(info.tokens[3] | info.tokens[4] << 8);
        if (info.arrayBase)
        {
            state.arrays.insert(std::make_pair(baseRow, baseColumn));
            state.data->keep(baseRow, baseColumn, info.arrayBase);
            info.arrayBase = nullptr;
        }
        // Array members keep their tExp (the engine does not evaluate array
        // formulas cell by cell); shared members get their own formula.
        if (!state.arrays.count(std::make_pair(baseRow, baseColumn)))
            processor.convertToRegularFormula(info, static_cast<unsigned short>(cell.key >> 8),
                                              static_cast<unsigned short>(cell.key & 0xFF));
    }
    if (info.tableBase && info.tokenLength >= 5)
    {
        // A data table: its cells keep their tTbl and cached values.
        state.data->keep(info.tokens[1] | info.tokens[2] << 8, info.tokens[3] | info.tokens[4] << 8, info.tableBase);
        info.tableBase = nullptr;
    }
    const unsigned tokens = static_cast<unsigned>(info.cce >= 0 ? info.cce : 0);
    const unsigned total = info.tokenLength;
    Formula formula;
    formula.Initialize(info.tokens, tokens <= total ? tokens : total, total);
    cell.formulaIndex = workbook.FormulaTable().AddL(std::move(formula));
}

void buildCell(CWorkbook& workbook, TCell& cell, XlCell& source, XlFormulaProcessor& processor, Maps& maps,
               SheetState& state)
{
    switch (source.kind)
    {
    case XlCell::kBoolean:
        cell.value = TCellData::Boolean(source.boolean != 0);
        break;
    case XlCell::kError:
        cell.value = TCellData::Error(mapError(static_cast<int>(source.error)));
        break;
    case XlCell::kNumber:
        cell.value = TCellData::Number(source.number);
        break;
    case XlCell::kString:
    {
        if (!source.string)
            throw CsException(3002);
        if (source.string->index >= 0)
        {
            // A string the table lacks: the cell only is left empty.
            if (static_cast<uint32_t>(source.string->index) >= workbook.StringTable().Count())
                cell.value = TCellData::Empty();
            else
                cell.value = TCellData::String(source.string->index);
        }
        else
        {
            std::unique_ptr<CsString> text(new CsString);
            CreateCsStringFromXlString(*source.string, *text);
            cell.value = TCellData::String(workbook.StringTable().AddL(text.release()));
        }
        break;
    }
    default:
        cell.value = TCellData::Empty();
        break;
    }
    if (source.formula)
        processFormula(workbook, cell, processor, *source.formula, state);
    if (maps.xfs.Contains(source.xf))
        cell.formatIndex = maps.xfs.Retrieve(source.xf);
}

// Writes the cell of a plain record at cell, field by field, as buildCell
// makes the cell of the same record read into a cell object: stringCount
// is the shared-string table's count, formats the format index of each XF
// (Maps::cellFormatOfXf, as a pointer and a count). A shared string the
// table lacks leaves the cell empty (with its format): the string table's
// declared count may promise strings that are not there, and only the cells
// that name one of them lose their value.
inline void putPlainCell(TCell& cell, const XlPlainCell& source, uint32_t stringCount, const int* formats,
                         size_t formatCount, const Maps& maps)
{
    uint8_t type = TCellData::EEmpty;
    uint64_t payload = 0;
    switch (source.kind)
    {
    case XlPlainCell::kNumber:
        type = TCellData::ENumber;
        std::memcpy(&payload, &source.number, sizeof payload);
        break;
    case XlPlainCell::kStringIndex:
        if (static_cast<uint32_t>(source.index) >= stringCount)
            break;
        type = TCellData::EString;
        payload = static_cast<uint32_t>(source.index);
        break;
    case XlPlainCell::kBoolean:
        type = TCellData::EBoolean;
        payload = source.code != 0 ? 1 : 0;
        break;
    case XlPlainCell::kError:
        type = TCellData::EError;
        payload = static_cast<uint32_t>(mapError(source.code));
        break;
    default:
        break;
    }
    // An XF the map holds maps to an index of the table; any other leaves
    // the default format.
    int format = 0;
    if (source.xf >= 0 && static_cast<size_t>(source.xf) < formatCount)
        format = formats[static_cast<size_t>(source.xf)];
    else if (maps.xfs.Contains(source.xf))
        format = maps.xfs.Retrieve(source.xf);
    cell.key = TCell::MakeKey(source.row, source.column);
    cell.formulaIndex = -1;
    cell.formatIndex = format;
    cell.value.type = type;
    cell.value.spare = 0;
    std::memcpy(cell.value.payload, &payload, sizeof payload);
}

// Where a cell stands in the order of a row block's cells (by row, then
// column as a signed number), as the reader orders the plain cells.
inline int64_t placeInBlock(uint16_t row, int16_t column)
{
    return static_cast<int64_t>(row) << 16 | static_cast<uint16_t>(column + 0x8000);
}

// Puts the plain cells of a row block into the batch's room, a run at a
// time: the values of the loop stay in registers rather than behind the
// references of a call per cell.
class PlainCellRuns
{
public:
    PlainCellRuns(const TB_StringTable& strings, const Maps& maps, SheetProgressUpdateHelper& helper,
                  unsigned& untilReport, unsigned& skipped)
        : m_strings(strings), m_maps(maps), m_helper(helper), m_untilReport(untilReport), m_skipped(skipped)
    {
    }

    // The cells from at on that stand before place limit go to room from
    // used on; returns the first one left. A cell outside the sheet's
    // columns is skipped and counted. Progress is reported every 50 cells
    // put. On failure used counts the cells put.
    const XlPlainCell* put(const XlPlainCell* at, const XlPlainCell* end, int64_t limit, TCell* room, size_t& used)
    {
        size_t n = used;
        unsigned until = m_untilReport;
        unsigned skipped = 0;
        // Nothing the run writes changes these: they are read once.
        const uint32_t stringCount = m_strings.Count();
        const int* const formats = m_maps.cellFormatOfXf.data();
        const size_t formatCount = m_maps.cellFormatOfXf.size();
        struct Keep
        {
            PlainCellRuns& runs;
            size_t& used;
            const size_t& n;
            const unsigned& until;
            const unsigned& skipped;
            ~Keep()
            {
                used = n;
                runs.m_untilReport = until;
                runs.m_skipped += skipped;
            }
        } keep{*this, used, n, until, skipped};
        for (; at != end && placeInBlock(at->row, at->column) < limit; ++at)
        {
            if (at->column < 0 || at->column > 255)
            {
                ++skipped;
                continue;
            }
            putPlainCell(room[n], *at, stringCount, formats, formatCount, m_maps);
            ++n;
            if (--until == 0)
            {
                until = 50;
                m_helper.Report();
            }
        }
        return at;
    }

private:
    const TB_StringTable& m_strings;
    const Maps& m_maps;
    SheetProgressUpdateHelper& m_helper;
    unsigned& m_untilReport;
    unsigned& m_skipped;
};

void loadRowBlock(CWorkbook& workbook, ISpreadSheet& sheet, XlRowBlock& block, XlFormulaProcessor& processor,
                  Maps& maps, SheetProgressUpdateHelper& helper, SheetState& state)
{
    // Progress is reported every 50 cells.
    unsigned untilReport = 50;
    // The rows of a block ascend and so do the cells of a row: the block's
    // cells are built in key order and stored together at its end (those
    // built before a failure too). The plain cells ascend as well and hold
    // places no row does: they are merged in by row and column.
    size_t most = state.plain.size();
    for (uint32_t r = 0; r < block.rows.m_count; ++r)
    {
        if (const XlCellRow* row = block.rows[r])
            most += row->cells.m_count;
    }
    std::vector<TCell>& batch = state.batch;
    if (batch.size() < most)
        batch.resize(most, TCell(0, 0));
    // Each cell is written where the batch keeps it, field by field: one
    // put together aside and copied in whole would be read back before its
    // field stores were done, a stall on every cell.
    TCell* const room = batch.data();
    size_t used = 0;
    const XlPlainCell* plain = state.plain.data();
    const XlPlainCell* const plainEnd = plain + state.plain.size();
    PlainCellRuns runs(workbook.StringTable(), maps, helper, untilReport, state.skipped);
    try
    {
        for (uint32_t r = 0; r < block.rows.m_count; ++r)
        {
            XlCellRow* row = block.rows[r];
            if (!row || !row->properties)
                continue;
            const uint16_t number = row->properties->row;
            plain = runs.put(plain, plainEnd, placeInBlock(number, INT16_MIN), room, used);
            for (uint32_t c = 0; c < row->cells.m_count; ++c)
            {
                XlCell* source = row->cells[c];
                if (!source)
                    continue;
                plain = runs.put(plain, plainEnd, placeInBlock(number, source->column), room, used);
                if (source->column < 0 || source->column > 255)
                {
                    ++state.skipped;
                    continue;
                }
                TCell cell(source->row, source->column);
                buildCell(workbook, cell, *source, processor, maps, state);
                room[used++] = cell;
                if (--untilReport == 0)
                {
                    untilReport = 50;
                    helper.Report();
                }
            }
            plain = runs.put(plain, plainEnd, placeInBlock(number, INT16_MAX) + 1, room, used);
            const XlRowProperties& p = *row->properties;
            TRowColInfo info;
            info.hidden = p.zeroHeight != 0;
            if (p.customHeight)
                info.size = p.height;
            else if (!p.zeroHeight && p.height != sheet.DefaultRowHeight())
            {
                // A row fitted to its text (two lines, a larger font): shown at
                // the height it was stored with, as both other suites show it,
                // and saved as fitted again while it keeps that height.
                info.size = p.height;
                info.fittedSize = p.height;
            }
            if (p.formatted)
                info.cellFormatIndex = maps.xfs.Retrieve(p.xf);
            info.outlineLevel = p.outlineLevel;
            info.collapsed = p.collapsed != 0;
            if (!info.IsDefault())
                sheet.Rows().Set(p.row, info);
        }
        runs.put(plain, plainEnd, INT64_MAX, room, used);
    }
    catch (...)
    {
        sheet.SetCellsL(room, used);
        throw;
    }
    sheet.SetCellsL(room, used);
}

void applyColumns(const XlColumnTable& columns, ISpreadSheet& sheet, Maps& maps,
                  const ColumnWidthUnits& units)
{
    for (uint32_t i = 0; i < columns.records.count(); ++i)
    {
        const XlColInfo* c = dynamic_cast<const XlColInfo*>(columns.records.at(i));
        if (!c || c->firstColumn < 0 || c->firstColumn > 255)
            continue;
        const int last = c->lastColumn < c->firstColumn ? c->firstColumn : (c->lastColumn > 255 ? 255 : c->lastColumn);
        TRowColInfo info;
        info.size = units.XlsWidthToTwips(c->width);
        info.cellFormatIndex = c->xf >= 0 && maps.xfs.Contains(c->xf) ? maps.xfs.Retrieve(c->xf) : -1;
        info.hidden = c->hidden != 0;
        info.outlineLevel = c->outlineLevel;
        info.collapsed = c->collapsed != 0;
        sheet.Columns().Set(c->firstColumn, last, info);
    }
}

// The sheet's pivot tables, each a run of records from SXVIEW on, into the
// engine's form where it holds them (the others counted as left out). A
// file too damaged to walk them counts the rest as one.
void readPivotTables(XlBinaryCopyingReader& reader, const XlsPivotReader* caches, ISpreadSheet& sheet)
{
    auto& layout = sheet.Features();
    layout.pivotTables.clear();
    layout.pivotTablesLeftOut = 0;
    try
    {
        XlPivotTable pivot;
        for (;;)
        {
            reader.read(pivot);
            if (pivot.records.count() == 0)
                break;
            if (caches)
                caches->Read(pivot, sheet.Name(), layout);
            else
                ++layout.pivotTablesLeftOut;
        }
    }
    catch (const CsException&)
    {
    }
}

void readSheetPresentation(ISpreadSheet& sheet, XlBinaryCopyingReader& reader)
{
    XlSheetPresentationTable views;
    reader.read(views);
    if (views.presentations.m_count == 0 || !views.presentations[0])
        return;
    const XlSheetPresentation& view = *views.presentations[0];
    for (int t = 0; t < 4; ++t)
    {
        if (XlSelection* s = view.getSelection(static_cast<XlSplitPaneEnum>(mapPaneType(t))))
        {
            std::unique_ptr<TSelection> selection(
                new TSelection(TCellRef(s->activeRow, s->activeColumn < 0 ? 0 : s->activeColumn)));
            // The selected blocks (the stored rows are unsigned words).
            for (uint32_t i = 0; i < s->areas.m_count; ++i)
                if (const XlRef* area = s->areas.at(i))
                    selection->ranges.push_back(
                        TCellRange(static_cast<uint16_t>(area->firstRow), static_cast<uint8_t>(area->firstColumn),
                                   static_cast<uint16_t>(area->lastRow), static_cast<uint8_t>(area->lastColumn)));
            sheet.SetSelection(static_cast<TPane::TPaneType>(t), selection.release());
        }
    }
    int active = 3;
    if (view.window && view.window->frozen && view.pane)
    {
        TPane pane;
        pane.splitType = view.pane->getSplitType();
        // The pane that scrolls both ways is the active one: right of frozen
        // columns, below frozen rows, or both.
        pane.paneType = pane.splitType > 0 && pane.splitType < 4 ? static_cast<TPane::TPaneType>(pane.splitType)
                                                                 : TPane::ETopLeft;
        pane.ySplit = view.pane->y;
        pane.xSplit = view.pane->x;
        // The first row and column of the scrolled part.
        pane.topRow = view.pane->topRow;
        pane.leftCol = view.pane->leftColumn;
        sheet.SetFreezePane(pane);
        static const int activeOf[4] = {3, 1, 2, 0};
        active = pane.splitType >= 0 && pane.splitType < 4 ? activeOf[pane.splitType] : 3;
    }
    SheetFeatures::View& shown = sheet.Features().view;
    if (view.window && !view.window->frozen && view.pane && view.pane->getSplitType() != 0)
    {
        // A split pane: its offsets in twips, the first cell of the lower
        // right part and the active part.
        const XlPane& p = *view.pane;
        shown.hasSplit = true;
        shown.splitX = p.x == 0xFFFF ? 0 : p.x;
        shown.splitY = p.y == 0xFFFF ? 0 : p.y;
        shown.splitTopRow = p.topRow == 0xFFFF ? 0 : p.topRow;
        shown.splitLeftColumn = p.leftColumn == 0xFFFF || p.leftColumn > kMaxCol ? 0 : p.leftColumn;
        shown.splitActivePane = mapPaneType(p.activePane < 4 ? static_cast<int>(p.activePane) : 3);
        active = p.activePane < 4 ? static_cast<int>(p.activePane) : 3;
    }
    if (view.window && view.window->pageBreakPreview)
        shown.kind = SheetFeatures::View::EPageBreakPreview;
    if (view.layoutView && view.layoutView->pageLayout)
        shown.kind = SheetFeatures::View::EPageLayout;
    if (view.window && view.window->pageBreakZoom >= 10 && view.window->pageBreakZoom <= 400)
        shown.pageBreakZoom = view.window->pageBreakZoom;
    if (view.layoutView && view.layoutView->zoom >= 10 && view.layoutView->zoom <= 400)
        shown.pageLayoutZoom = view.layoutView->zoom;
    if (XlSelection* s = view.getSelection(static_cast<XlSplitPaneEnum>(active)))
        sheet.SetActiveCell(TCellRef(s->activeRow, s->activeColumn < 0 ? 0 : s->activeColumn));
    if (view.window)
    {
        sheet.SetSheetSelected(view.window->selected != 0);
        shown.gridlines = view.window->showGridlines != 0;
        shown.headings = view.window->showHeadings != 0;
        shown.zeros = view.window->showZeros != 0;
        shown.formulas = view.window->showFormulas != 0;
        shown.rightToLeft = view.window->rightToLeft != 0;
    }
    if (view.zoom && view.zoom->numerator > 0 && view.zoom->denominator > 0)
    {
        const int zoom = view.zoom->numerator * 100 / view.zoom->denominator;
        sheet.Features().view.zoom = zoom < 10 ? 10 : (zoom > 400 ? 400 : zoom);
    }
    if (view.window)
        sheet.SetTopLeftCell(TCellRef(view.window->topRow, view.window->leftColumn < 0 ? 0 : view.window->leftColumn));
}

} // namespace

void ReadFileContents(FILE* file, const unsigned short* password, CWorkbook& workbook, Progress& progress,
                      std::vector<std::vector<std::pair<uint32_t, uint32_t>>>* cellRuns)
{
    XlObjectFactory factory;
    XlBinaryCopyingReader reader(factory);
    if (reader.start(file, password) != 0)
    {
        reader.finish();
        throw CsException(-46);
    }
    Maps maps;
    workbook.ColorTable().Reset();
    workbook.FontTable().Reset();
    workbook.FormatTable().Reset();
    workbook.StyleTable().Reset();
    workbook.StyleFormatTable().Reset();
    workbook.CellFormatTable().Reset();
    workbook.StringTable().Reset();
    workbook.PhoneticReadings().clear();

    progress.Update(0);
    {
        XlDocumentProperties properties;
        reader.read(properties);
        if (properties.dateBase == 1904)
            workbook.SetDateSystem(CWorkbook::E1904);
        workbook.CalculationSettings() = CWorkbook::Calculation();
        workbook.CalculationSettings().fullPrecision = properties.fullPrecision != 0;
        workbook.SetCodePage(static_cast<uint16_t>(properties.codePage));
    }
    // The file-sharing settings, for a save in another format.
    {
        XlFileProtection protection;
        reader.read(protection);
        CWorkbook::FileSharing& sharing = workbook.Sharing();
        sharing = CWorkbook::FileSharing();
        sharing.readOnlyRecommended = protection.readOnlyRecommended != 0;
        if (protection.reservationVerifier != 0)
            sharing.reservationPassword = static_cast<uint16_t>(protection.reservationVerifier);
        CsString user;
        CreateCsStringFromOcText(protection.reservationUser, user);
        if (user.m_pBuffer)
            sharing.userName.assign(user.m_pBuffer, user.m_pBuffer + user.m_ulCount);
    }
    // The workbook protection, for a save in another format.
    {
        XlDocumentProtection protection;
        reader.read(protection);
        CWorkbook::BookProtection& form = workbook.Protection();
        form = CWorkbook::BookProtection();
        form.structure = protection.structureLocked != 0;
        form.windows = protection.windowsLocked != 0;
        form.passwordVerifier = protection.passwordVerifier;
    }
    // The title, author and the rest, for a save in another format; summary
    // sets that cannot be read never stop the workbook opening.
    try
    {
        OcSummary summary;
        reader.read(summary);
        workbook.FileProperties() = OcPropertiesOfSummary(summary);
    }
    catch (const CsException&)
    {
        workbook.FileProperties() = ORX::DocumentProperties();
    }
    progress.Update(1);
    XlFontTable fonts;
    reader.read(fonts);
    progress.Update(2);
    XlContentFormatTable formats;
    reader.read(formats);
    progress.Update(3);
    XlCellFormatTable xfs;
    reader.read(xfs);
    progress.Update(4);
    XlStyleTable styles;
    reader.read(styles);
    progress.Update(5);
    XlColorTable colors;
    colors.init();
    reader.read(colors);
    progress.Update(6);
    {
        XlStringTable strings;
        reader.read(strings);
        progress.Update(7);
        loadStrings(strings, workbook, progress);
    }
    mapColors(colors, workbook, maps.colors);
    mapFonts(fonts, workbook, maps);
    for (auto& reading : workbook.PhoneticReadings())
        reading.second.font = maps.fonts.Contains(reading.second.font) ? maps.fonts.Retrieve(reading.second.font) : -1;
    mapFormats(formats, workbook, maps.formats);
    mapCellFormats(xfs, fileStyles(styles, xfs), workbook, maps);
    // Column widths count characters of font 0.
    const ColumnWidthUnits units(workbook);

    XlLinkTable links;
    reader.read(links);
    progress.Update(28);
    XlNameTable names;
    reader.read(names);
    workbook.NameTable().populate(names);
    progress.Update(29);
    // The pivot caches the sheets' pivot tables draw on.
    std::unique_ptr<XlsPivotReader> pivotCaches;
    try
    {
        XlPivotInfoTable caches;
        reader.read(caches);
        pivotCaches.reset(new XlsPivotReader(caches, reader.getRootStorage()));
    }
    catch (const CsException&)
    {
        pivotCaches.reset();
    }
    ChVector<OcText> sheetNames;
    reader.getSheetNames(sheetNames);
    progress.Update(30);
    {
        XlDocumentPresentationTable windows;
        reader.read(windows);
        if (windows.windows.m_count > 0 && windows.windows[0])
            workbook.SetActiveSheetIndex(windows.windows[0]->selectedTab);
    }
    XlFormulaProcessor processor(names, sheetNames, links);
    // The colours of the conditional formats' rules, for the engine's form.
    const std::vector<uint32_t> palette = XlsSheetFeatures::Palette(workbook);
    processor.init(9);

    // The pictures of the blip store, which the sheets' shapes name; a
    // store that cannot be read leaves the sheets without pictures.
    std::vector<XlsSheetPictures::Blip> blips;
    try
    {
        blips = XlsSheetPictures::ReadBlipStore(reader.readDrawingLayer());
    }
    catch (const CsException&)
    {
        blips.clear();
    }

    // The sheets the charts' links name.
    const std::function<int(uint16_t)> sheetOfEntry = XlsSheetFeatures::SheetOfEntry(links);

    const long count = reader.getSheetCount();
    // Each sheet's checks and rules as read, for the engine's form after the
    // sheets.
    struct SheetChecks
    {
        ISpreadSheet* sheet = nullptr;
        std::unique_ptr<XlDataValidityTable> validations;
        std::unique_ptr<XlConditionalFormatTable> conditional;
    };
    std::vector<SheetChecks> checks;
    SheetProgressUpdateHelper helper(progress, 30, static_cast<unsigned>(count));
    bool automatic = false;
    bool calculationRead = false;
    unsigned skipped = 0;
    for (long i = 0; i < count; ++i)
    {
        const uint32_t type = reader.getSheetType(i);
        reader.setSheet(i);
        if (cellRuns)
        {
            cellRuns->resize(static_cast<size_t>(i) + 1);
            cellRuns->back() = reader.cellTableRuns();
        }
        ISpreadSheet* sheet = nullptr;
        const ISpreadSheet::SheetType engineType = type == 2 ? ISpreadSheet::EChartSheet : ISpreadSheet::EWorksheet;
        if (i == 0)
        {
            sheet = workbook.Sheet(0);
            if (!sheet)
                throw CsException(1003);
            if (type == 2)
                sheet->SetSheetType(ISpreadSheet::EChartSheet);
        }
        else
        {
            workbook.AddWorksheet(WorkbookFactory::CreateEmptyWorksheetL(workbook, static_cast<int>(i), engineType,
                                                                        65536, 256));
            sheet = workbook.Sheet(workbook.SheetCount() - 1);
        }
        if (static_cast<uint32_t>(i) < sheetNames.m_count)
        {
            std::unique_ptr<CsString> name(textOf(sheetNames[static_cast<uint32_t>(i)]));
            sheet->SetNameL(*name);
        }
        sheet->SetVisibilityState(reader.getSheetHiddenState(i));
        const bool cells = type == 0 || type == 1;
        if (cells)
        {
            XlCalculationProperties calculation;
            reader.read(calculation);
            // The first sheet's block speaks for the workbook, for a save
            // in another format.
            if (!calculationRead)
            {
                calculationRead = true;
                CWorkbook::Calculation& form = workbook.CalculationSettings();
                form.manual = calculation.calculationMode == 0;
                form.iterate = calculation.iterate != 0;
                form.iterateCount = static_cast<uint16_t>(calculation.iterationCount);
                form.iterateDelta = calculation.iterationDelta;
            }
            if (!automatic)
                automatic = calculation.calculationMode != 0;
        }
        {
            XlWorksheetProperties properties;
            reader.read(properties);
            // STANDARDWIDTH, when there, is the default width in 1/256 of a
            // character with the padding; DEFCOLWIDTH counts characters
            // without it.
            sheet->SetDefaultColumnWidth(
                properties.standardWidth > 0
                    ? units.XlsWidthToTwips(static_cast<uint32_t>(properties.standardWidth))
                    : units.XlsDefaultWidthToTwips(static_cast<uint16_t>(properties.defaultColumnWidth)));
            sheet->SetDefaultRowHeight(properties.defaultRowHeight);
            if (cells)
            {
                checks.emplace_back();
                SheetChecks& later = checks.back();
                later.sheet = sheet;
                // Kept in the engine's form for a save as the other kind;
                // a save as .xls carries the records themselves.
                XlMergeTable merges;
                reader.read(merges);
                XlPageProperties page;
                reader.read(page);
                XlsSheetFeatures::Read(merges, page, properties, sheet->Features());
                XlsSheetFeatures::ReadTabAndOutline(properties, palette, sheet->Features());
                XlHyperlinkTable links;
                reader.read(links);
                XlsSheetFeatures::ReadLinks(links, sheet->Features());
                XlWorksheetProtection protection;
                reader.read(protection);
                XlsSheetFeatures::ReadProtection(protection, sheet->Features());
                XlRangeProtectionTable protectedRanges;
                reader.read(protectedRanges);
                XlsSheetFeatures::ReadProtectedRanges(protectedRanges, sheet->Features());
                try
                {
                    XlScenarioTable scenarios;
                    reader.read(scenarios);
                    XlsSheetFeatures::ReadScenarios(scenarios, sheet->Features());
                }
                catch (const CsException&)
                {
                    sheet->Features().scenarios.clear();
                    sheet->Features().scenarioResults.clear();
                }
                // Records the engine does not model otherwise: one it cannot
                // read leaves its part of the form out, not the workbook
                // unread (a save as .xls carries the records as they are).
                try
                {
                    XlListTable lists;
                    reader.read(lists);
                    XlsSheetFeatures::ReadTables(lists, sheet->Features());
                }
                catch (const CsException&)
                {
                    sheet->Features().tables.clear();
                }
                // Checks and rules go into the engine's form once every
                // sheet and the link table are there: their 3-D references
                // name sheets through it, later sheets too.
                try
                {
                    std::unique_ptr<XlDataValidityTable> validations(new XlDataValidityTable);
                    reader.read(*validations);
                    later.validations = std::move(validations);
                }
                catch (const CsException&)
                {
                    sheet->Features().validations.clear();
                }
                try
                {
                    XlAutoFilterTable filters;
                    reader.read(filters);
                    XlsSheetFeatures::ReadAutoFilter(names, static_cast<int>(i), filters, sheet->Features());
                }
                catch (const CsException&)
                {
                    sheet->Features().hasAutoFilter = false;
                    sheet->Features().filterColumns.clear();
                }
                try
                {
                    std::unique_ptr<XlConditionalFormatTable> conditional(new XlConditionalFormatTable);
                    reader.read(*conditional);
                    later.conditional = std::move(conditional);
                }
                catch (const CsException&)
                {
                    sheet->Features().conditionalFormats.clear();
                }
            }
        }
        if (cells)
        {
            SheetState state;
            XlColumnTable columns;
            reader.read(columns);
            applyColumns(columns, *sheet, maps, units);
            // One block for all: the reader reuses the cells of the last.
            XlRowBlock block;
            while (reader.hasMoreRows())
            {
                reader.read(block, state.plain);
                loadRowBlock(workbook, *sheet, block, processor, maps, helper, state);
                helper.FinishedRow();
            }
            skipped += state.skipped;
            // Before the notes, whose reading moves past the drawing.
            std::map<int, std::array<int, 8>> noteBoxes;
            try
            {
                const std::vector<XlBinaryCopyingReader::DrawingPiece> drawing = reader.readDrawingLayer();
                XlsSheetPictures::ReadSheet(drawing, blips, sheet->Features(), sheetOfEntry);
                noteBoxes = XlsSheetPictures::ReadNoteBoxes(drawing);
            }
            catch (const CsException&)
            {
                sheet->Features().pictures.clear();
                sheet->Features().charts.clear();
                noteBoxes.clear();
            }
            try
            {
                std::vector<unsigned char> background = XlsSheetPictures::BackgroundFile(reader.readBackground());
                if (!background.empty())
                    sheet->Features().background =
                        std::make_shared<const std::vector<unsigned char>>(std::move(background));
            }
            catch (const CsException&)
            {
                sheet->Features().background.reset();
            }
            try
            {
                XlsSheetFeatures::ReadNotes(reader, sheet->Features(), noteBoxes);
            }
            catch (const CsException&)
            {
                sheet->Features().notes.clear();
            }
            readPivotTables(reader, pivotCaches.get(), *sheet);
            if (!state.data->empty())
                sheet->SetOpaqueFilterData(state.data.release());
        }
        helper.FinishedSheet();
        if (cells)
            readSheetPresentation(*sheet, reader);
    }
    workbook.SetAutomaticRecalculation(automatic);
    reader.finish();
    progress.Update(100);
    workbook.LinkTable().Populate(links, workbook);
    for (SheetChecks& later : checks)
    {
        try
        {
            if (later.validations)
                XlsSheetFeatures::ReadValidations(*later.validations, later.sheet->Features(), later.sheet);
        }
        catch (const CsException&)
        {
            later.sheet->Features().validations.clear();
        }
        try
        {
            if (later.conditional)
                XlsSheetFeatures::ReadConditionalFormats(*later.conditional, palette, later.sheet->Features(),
                                                         later.sheet);
        }
        catch (const CsException&)
        {
            later.sheet->Features().conditionalFormats.clear();
        }
    }
    workbook.SetWorksheetLoadOrder();
    if (skipped)
    {
        const std::string text = std::to_string(skipped) + " cells outside the sheet were skipped";
        progress.Warn(ORX::zvstring(text.begin(), text.end()));
    }
}

} // namespace XlsFilter
} // namespace ORX
