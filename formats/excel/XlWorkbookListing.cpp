/*
 * Walks a workbook from start to finish and reports its cells one at a time to a callback. After
 * the reader has started, the globals tables are read and optionally summed up; then each listed
 * sheet is selected, its tables are read and its rows are fetched in blocks. Most tables are
 * locals that are read and dropped, so reading them serves to run the reader over that content.
 * Shared strings are looked up through the same reader while cells are listed, so it has to stay
 * open until the last cell is reported.
 */
#include "formats/excel/XlWorkbookListing.h"

#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcMacros.h"
#include "formats/common/OcSummary.h"
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlListTable.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlEshRecords.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlProtection.h"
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
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlXf.h"
#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"

#include <memory>

namespace {

// Goes character by character through getCharacter, so the caller need not know how the text is
// encoded.
std::u16string textOf(const OcText& text)
{
    std::u16string out;
    out.reserve(text.m_length);
    for (uint32_t i = 0; i < text.m_length; ++i)
        out.push_back(static_cast<char16_t>(text.getCharacter(i)));
    return out;
}

// Every globals table, read once.
void readGlobals(XlBinaryReader& reader, XlWorkbookSummary* summary)
{
    XlFontTable fonts;
    reader.read(fonts);
    XlContentFormatTable formats;
    reader.read(formats);
    XlCellFormatTable xfs;
    reader.read(xfs);
    XlStyleTable styles;
    reader.read(styles);
    XlNameTable names;
    reader.read(names);
    XlColorTable colors;
    // The palette is initialised before the read, not after, so that init cannot overwrite what
    // was read.
    colors.init();
    reader.read(colors);
    XlDocumentPresentationTable windows;
    reader.read(windows);
    XlCustomViewInfoTable viewInfos;
    reader.read(viewInfos);
    XlInterfaceTable interface;
    reader.read(interface);
    XlRouting routing;
    reader.read(routing);
    XlPivotInfoTable caches;
    reader.read(caches);
    XlChangeHistory history;
    reader.read(history);
    XlLinkTable links;
    reader.read(links);
    XlLinkLookupTable lookup;
    reader.read(lookup);
    XlDocumentProperties properties;
    reader.read(properties);
    XlDocumentInfo info;
    reader.read(info);
    XlDocumentProtection protection;
    reader.read(protection);
    XlFileProtection fileProtection;
    reader.read(fileProtection);
    XlSheetInfoTable sheets;
    reader.read(sheets);
    XlEshRoot group(XlEshRoot::kDrawingGroup);
    reader.read(group);
    XlStringTable strings;
    reader.read(strings);
    // The tables above are read whether or not a summary is wanted; without one the results are
    // simply dropped.
    if (summary)
    {
        summary->fonts = static_cast<uint32_t>(fonts.size());
        summary->cellFormats = xfs.size();
        summary->numberFormats = formats.records.count();
        summary->names = names.records.count();
        summary->codePage = properties.codePage;
        summary->dateBase = properties.dateBase;
        summary->sharedStrings = strings.size();
        // Names and types are appended in pairs, so both lists share an index; a sheet without a
        // name adds an empty string to keep them in step. Entries the caller already had stay in
        // front.
        for (uint32_t i = 0; i < sheets.records.count(); ++i)
        {
            const XlBoundSheet& sheet = static_cast<const XlBoundSheet&>(*sheets.records.at(i));
            summary->sheetNames.push_back(sheet.name ? textOf(sheet.name->text) : std::u16string());
            summary->sheetTypes.push_back(sheet.sheetType);
        }
    }
}

// Every sheet table of the selected sheet.
void readSheetTables(XlBinaryReader& reader)
{
    XlWorksheetProperties properties;
    reader.read(properties);
    XlWorksheetProtection protection;
    reader.read(protection);
    XlCalculationProperties calculation;
    reader.read(calculation);
    XlSortInfo sort;
    reader.read(sort);
    XlPageProperties page;
    reader.read(page);
    XlCellTableInfo dimensions;
    reader.read(dimensions);
    XlSheetInfo info;
    reader.read(info);
    XlColumnTable columns;
    reader.read(columns);
    XlNoteTable notes;
    reader.read(notes);
    XlMergeTable merges;
    reader.read(merges);
    XlPhoneticTable phonetic;
    reader.read(phonetic);
    XlConditionalFormatTable conditions;
    reader.read(conditions);
    XlDataValidityTable validations;
    reader.read(validations);
    XlHyperlinkTable hyperlinks;
    reader.read(hyperlinks);
    XlScenarioTable scenarios;
    reader.read(scenarios);
    XlRangeProtectionTable ranges;
    reader.read(ranges);
    XlDataConsolidationInfo consolidation;
    reader.read(consolidation);
    XlCustomViewTable views;
    reader.read(views);
    XlSheetBackgroundInfo background;
    reader.read(background);
    XlSheetPresentationTable presentations;
    reader.read(presentations);
    XlAutoFilterTable filters;
    reader.read(filters);
    XlListTable lists;
    reader.read(lists);
    // One pivot table a call, until an empty one.
    while (true)
    {
        // A fresh object for each pass means the count tested below comes from this read alone and
        // not from an earlier table.
        XlPivotTable pivot;
        reader.read(pivot);
        if (pivot.records.count() == 0)
            break;
    }
    bool first = true;
    while (true)
    {
        XlGraphicsInfo graphic;
        reader.read(graphic);
        // There is no count to go by: a graphic with no state elements, text, picture or chart
        // marks the end. All four must be missing, since a graphic may carry just one of them.
        if (graphic.getStateElementCount() == 0 && !graphic.hasText && !graphic.hasPicture && graphic.chartLength == 0)
            break;
        // The sheet's drawing is read a single time, after the first graphic that holds something;
        // on a sheet without graphics it is not read at all.
        if (first)
        {
            XlEshRoot drawing(XlEshRoot::kSheetDrawing);
            reader.read(drawing);
            first = false;
        }
    }
}

// Flattens one cell into a line and passes it on. The line is a local, so a callback that wants to
// keep it must copy it.
void listCell(XlBinaryReader& reader, long sheet, const XlCell& cell,
              const std::function<void(const XlListedCell&)>& each)
{
    XlListedCell line;
    line.sheet = sheet;
    line.row = cell.row;
    line.column = cell.column;
    line.xf = cell.xf;
    switch (cell.kind)
    {
    case XlCell::kNumber:
        line.kind = "number";
        line.number = cell.number;
        break;
    case XlCell::kBoolean:
        line.kind = "boolean";
        line.boolean = cell.boolean != 0;
        break;
    case XlCell::kError:
        line.kind = "error";
        line.error = cell.error;
        break;
    case XlCell::kString:
        line.kind = "string";
        if (cell.string)
        {
            // An index of 0 or more refers to the shared strings and is resolved through the
            // reader; a negative one means the cell's string carries its own text. A cell without
            // a string object is still listed, with no text set.
            if (cell.string->index >= 0)
            {
                XlString shared;
                // The index has to be set before the read, as it tells the reader which string is
                // wanted.
                shared.setIndex(cell.string->index);
                reader.read(shared);
                line.text = textOf(shared.text);
            }
            else
            {
                line.text = textOf(cell.string->text);
            }
        }
        break;
    case XlCell::kBlank:
        line.kind = "blank";
        break;
    default:
        // A formula whose text result has no STRING record: an empty text.
        line.kind = cell.formula ? "string" : "blank";
        break;
    }
    // Tested apart from the kind: a formula cell is listed by its result, say as "number", and has
    // its tokens added here.
    if (cell.formula)
    {
        line.formula = true;
        // The tokens are copied as raw bytes, so the line does not depend on the cell's memory.
        line.tokens.assign(cell.formula->tokens, cell.formula->tokens + cell.formula->tokenLength);
    }
    each(line);
}

} // namespace

std::string XlErrorText(int32_t code)
{
    switch (code)
    {
    case XlErrorNull:
        return "#NULL!";
    case XlErrorDiv0:
        return "#DIV/0!";
    case XlErrorValue:
        return "#VALUE!";
    case XlErrorRef:
        return "#REF!";
    case XlErrorName:
        return "#NAME?";
    case XlErrorNum:
        return "#NUM!";
    case XlErrorNA:
        return "#N/A";
    default:
        // Codes without a text of their own keep their number: 99 gives "#ERR99".
        return "#ERR" + std::to_string(code);
    }
}

// Returns 0 after a full listing, or the reader's own code if it could not start, in which case
// neither the callback nor the summary is touched.
int XlListWorkbook(FILE* file, const unsigned short* password, const std::function<void(const XlListedCell&)>& each,
                   XlWorkbookSummary* summary)
{
    XlObjectFactory factory;
    XlBinaryReader reader(factory);
    const int opened = reader.start(file, password);
    if (opened != 0)
    {
        // The reader is finished on this path too, before its code is passed on.
        reader.finish();
        return opened;
    }
    readGlobals(reader, summary);
    long count = 0;
    try
    {
        count = reader.getSheetCount();
    }
    catch (const CsException& e)
    {
        // Code 8008 alone is tolerated: count stays 0, the sheet loop is skipped and the listing
        // ends normally. Any other code goes on to the caller.
        if (e.m_code != 8008)
            throw;
    }
    for (long sheet = 0; sheet < count; ++sheet)
    {
        const uint32_t type = reader.getSheetType(sheet);
        // Sheets of other types are passed over before they are selected. The index still counts
        // them, so with types 0, 2, 0 the reported sheet numbers are 0 and 2.
        if (type != 0 && type != 1 && type != 6)
            continue;
        // The sheet must be selected first, since the table and row reads below name no sheet
        // themselves.
        reader.setSheet(sheet);
        readSheetTables(reader);
        XlRowBlock block;
        // The first block is read without asking, as hasMoreRows is consulted only after a read.
        // The same block object serves for each read, so its cells are listed before the next one.
        do
        {
            reader.read(block);
            for (uint32_t r = 0; r < block.rows.m_count; ++r)
            {
                const XlCellRow& row = *block.rows[r];
                for (uint32_t c = 0; c < row.cells.m_count; ++c)
                    listCell(reader, sheet, *row.cells[c], each);
            }
        } while (reader.hasMoreRows());
    }
    reader.finish();
    return 0;
}
