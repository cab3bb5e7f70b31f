/*
 * Drives a reader and a writer in step over one workbook: first the globals, then each sheet in
 * index order. A group goes out either through a table object, read and written again, or as the
 * source's own records through BlindlyRoundtrip and the copy calls. The sequence of calls in
 * carryGlobals and carryWorksheet is the record order of the output, so moving a line moves
 * records in the file. Each substream ends with keepUnplaced, which collects what no earlier step
 * placed.
 */
#include "formats/excel/XlWorkbookRoundtrip.h"

#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlBinaryCopyingWriter.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlXf.h"
#include "foundation/base/CsException.h"
#include "formats/storage/SsrwOOStream.h"

#include <algorithm>
#include <memory>
#include <vector>

using ORX::XlsFilter::BlindlyRoundtrip;
using ORX::XlsFilter::XlBinaryCopyingReader;
using ORX::XlsFilter::XlBinaryCopyingWriter;

namespace {

using namespace XlRecordType;

// Reads one table of the source, writes it from the record model and
// places the records that follow its group in the source.
template <class T>
void carry(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader, int32_t state)
{
    // The table lives for this call only, so nothing read here is available to later groups.
    // stateWritten comes after the write, because the records it places must follow the group's
    // own.
    T table;
    reader.read(table);
    writer.write(table);
    writer.stateWritten(reader, state);
}

// Must come last in a substream, once every group has had its chance to place the records behind
// it. The ids are appended, so one result gathers those of the globals and of all worksheets;
// without a result the records are still copied.
void keepUnplaced(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader, XlRoundtripResult* result)
{
    const std::vector<uint16_t> ids = writer.copyUnplaced(reader);
    if (result)
        result->unplaced.insert(result->unplaced.end(), ids.begin(), ids.end());
}

void carryGlobals(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader, XlRoundtripResult* result)
{
    using W = XlBinaryWriter;
    BlindlyRoundtrip<XlDocumentInfo, kXlDocumentInfo>(writer, reader);
    carry<XlInterfaceTable>(writer, reader, W::kInterface);
    BlindlyRoundtrip<XlFileProtection, kXlFileProtection>(writer, reader);
    carry<XlDocumentProperties>(writer, reader, W::kDocumentProperties);
    carry<XlDocumentProtection>(writer, reader, W::kDocumentProtection);
    carry<XlDocumentPresentationTable>(writer, reader, W::kWindows);
    carry<XlFontTable>(writer, reader, W::kFonts);
    carry<XlContentFormatTable>(writer, reader, W::kFormats);
    carry<XlCellFormatTable>(writer, reader, W::kCellFormats);
    BlindlyRoundtrip<XlStyleTable, kXlStyleTable>(writer, reader);
    BlindlyRoundtrip<XlRouting, kXlRouting>(writer, reader);
    {
        // Spelled out instead of using carry because the colour table needs init() before it is
        // read.
        XlColorTable colors;
        colors.init();
        reader.read(colors);
        writer.write(colors);
        writer.stateWritten(reader, W::kPalette);
    }
    BlindlyRoundtrip<XlPivotInfoTable, kXlPivotInfoTable>(writer, reader);
    BlindlyRoundtrip<XlCustomViewInfoTable, kXlCustomViewInfoTable>(writer, reader);
    carry<XlSheetInfoTable>(writer, reader, W::kSheetList);
    carry<XlLinkTable>(writer, reader, W::kLinks);
    carry<XlNameTable>(writer, reader, W::kNames);
    writer.copyGraphics(reader);
    writer.stateWritten(reader, W::kGraphics);
    carry<XlStringTable>(writer, reader, W::kStrings);
    keepUnplaced(writer, reader, result);
}

// Every row of the current sheet, in file order.
std::vector<std::unique_ptr<XlCellRow>> readRows(XlBinaryCopyingReader& reader)
{
    // The read comes before hasMoreRows is asked, so a sheet without rows still makes one pass,
    // and a block with no rows simply adds nothing.
    std::vector<std::unique_ptr<XlCellRow>> rows;
    XlRowBlock block;
    do
    {
        reader.read(block);
        for (uint32_t r = 0; r < block.rows.m_count; ++r)
        {
            // Ownership moves from the block to the vector. Clearing the slot and then the count
            // leaves each row with a single owner while the same block object is read into again.
            rows.emplace_back(block.rows[r]);
            block.rows[r] = nullptr;
        }
        block.rows.m_count = 0;
    } while (reader.hasMoreRows());
    return rows;
}

// The first row of each block: a new block at each new multiple of 32.
std::vector<size_t> blockStarts(const std::vector<std::unique_ptr<XlCellRow>>& rows)
{
    // Expects rows sorted by number, since only neighbours are compared. Rows 0, 5, 31, 32 and 70
    // have quotients 0, 0, 0, 1 and 2, which gives the starts 0, 3 and 4. The results are indexes
    // into the vector, not row numbers; no rows give no starts.
    std::vector<size_t> starts;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (i == 0 || rows[i]->properties->row / kRowsPerBlock != rows[i - 1]->properties->row / kRowsPerBlock)
            starts.push_back(i);
    }
    return starts;
}

void carryWorksheet(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader, XlRoundtripResult* result)
{
    using W = XlBinaryWriter;
    // Rows are read ahead of everything else because the sheet info, which is written first,
    // carries the number of row blocks, and that is known only after regrouping.
    std::vector<std::unique_ptr<XlCellRow>> rows = readRows(reader);
    // Sorting brings all rows of one group of 32 together, so no group is split over two blocks.
    // The stable sort keeps rows with the same number in file order.
    std::stable_sort(rows.begin(), rows.end(), [](const std::unique_ptr<XlCellRow>& a,
                                                  const std::unique_ptr<XlCellRow>& b) {
        return a->properties->row < b->properties->row;
    });
    const std::vector<size_t> starts = blockStarts(rows);

    XlSheetInfo info;
    reader.read(info);
    // Replaces the count read from the source, whose blocks may have been divided differently from
    // those written below.
    info.rowBlockCount = static_cast<int32_t>(starts.size());
    writer.write(info);
    writer.stateWritten(reader, W::kSheetStart);
    carry<XlCalculationProperties>(writer, reader, W::kCalculation);
    carry<XlWorksheetProperties>(writer, reader, W::kSheetProperties);
    BlindlyRoundtrip<XlPageProperties, kXlPageProperties>(writer, reader);
    writer.copyBackground(reader);
    writer.stateWritten(reader, XlRecordSurvey::kBackground);
    BlindlyRoundtrip<XlWorksheetProtection, kXlWorksheetProtection>(writer, reader);
    BlindlyRoundtrip<XlRangeProtectionTable, kXlRangeProtectionTable>(writer, reader);
    carry<XlColumnTable>(writer, reader, W::kColumns);
    BlindlyRoundtrip<XlSortInfo, kXlSortInfo>(writer, reader);
    BlindlyRoundtrip<XlScenarioTable, kXlScenarioTable>(writer, reader);
    BlindlyRoundtrip<XlAutoFilterTable, kXlAutoFilterTable>(writer, reader);
    carry<XlCellTableInfo>(writer, reader, W::kDimensions);
    for (size_t b = 0; b < starts.size(); ++b)
    {
        // The last block runs to the end of the rows: starts 0, 3 and 4 with five rows give the
        // ranges 0-2, 3 and 4.
        const size_t end = b + 1 < starts.size() ? starts[b + 1] : rows.size();
        XlRowBlock block;
        // release() hands each row to the block, so the entries of rows are null afterwards and
        // must not be used again.
        for (size_t r = starts[b]; r < end; ++r)
            block.takeRow(rows[r].release());
        writer.write(block);
    }
    // Called once after the last block rather than per block, and also when the sheet has no rows,
    // so the records that followed the rows in the source still find their place.
    writer.stateWritten(reader, W::kRowBlocks);
    writer.copyGraphics(reader);
    writer.stateWritten(reader, W::kGraphics);
    BlindlyRoundtrip<XlNoteTable, kXlNoteTable>(writer, reader);
    // The source's records of every pivot table of the sheet go out in one.
    BlindlyRoundtrip<XlPivotTable, kXlPivotTable>(writer, reader);
    BlindlyRoundtrip<XlDataConsolidationInfo, kXlDataConsolidationInfo>(writer, reader);
    carry<XlSheetPresentationTable>(writer, reader, W::kViews);
    BlindlyRoundtrip<XlCustomViewTable, kXlCustomViewTable>(writer, reader);
    BlindlyRoundtrip<XlMergeTable, kXlMergeTable>(writer, reader);
    BlindlyRoundtrip<XlPhoneticTable, kXlPhoneticTable>(writer, reader);
    BlindlyRoundtrip<XlConditionalFormatTable, kXlConditionalFormatTable>(writer, reader);
    BlindlyRoundtrip<XlHyperlinkTable, kXlHyperlinkTable>(writer, reader);
    BlindlyRoundtrip<XlDataValidityTable, kXlDataValidityTable>(writer, reader);
    keepUnplaced(writer, reader, result);
}

} // namespace

// The writer starts only after the source has opened, so a missing or wrong password leaves out
// untouched.
int XlRoundtripWorkbook(FILE* in, const unsigned short* password, FILE* out, XlRoundtripResult* result)
{
    XlObjectFactory factory;
    XlBinaryCopyingReader reader(factory);
    const int opened = reader.start(in, password);
    if (opened != 0)
    {
        reader.finish();
        return opened;
    }
    if (result)
        result->wasEncrypted = reader.isEncrypted();
    XlBinaryCopyingWriter writer;
    writer.start(out);
    writer.copyUninteresting(reader);
    carryGlobals(writer, reader, result);
    long count = 0;
    // Error 8008 from the count is taken as no sheets: count stays 0, the loop is skipped and the
    // output is finished with the globals alone. Any other error goes on to the caller.
    try
    {
        count = reader.getSheetCount();
    }
    catch (const CsException& e)
    {
        if (e.m_code != 8008)
            throw;
    }
    for (long sheet = 0; sheet < count; ++sheet)
    {
        // Selects the sheet that the reads and copies below refer to, so it has to precede them.
        // Type 2 is copied whole as a chart; every other type takes the worksheet path.
        reader.setSheet(sheet);
        if (reader.getSheetType(sheet) == 2)
            writer.copyChart(reader);
        else
            carryWorksheet(writer, reader, result);
    }
    writer.finish();
    reader.finish();
    return 0;
}
