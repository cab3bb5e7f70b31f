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

constexpr uint32_t kRowsPerBlock = 32;
constexpr unsigned char kBiff8 = 9;

// Records no table of the record model reads or writes: they are copied as
// they are at the end of their substream.
bool isLoose(uint16_t type)
{
    switch (type)
    {
    case 0x004D: // PLS
    case 0x00AB: // GCW
    case 0x015F: // LABELRANGES
    case 0x0863: // BOOKEXT
    case 0x0866: // HFPICTURE
    case 0x0872: // list records
    case 0x087C: // XFCRC
    case 0x087D: // XFEXT
    case 0x088B: // PLV
    case 0x088C: // COMPAT12
    case 0x0892: // STYLEEXT
    case 0x0894: // TABLESTYLES
    case 0x0896: // THEME
    case 0x089A: // MTRSETTINGS
        return true;
    default:
        return false;
    }
}

// The header positions of the loose records of the substream whose BOF is
// at start; substreams inside it (embedded charts) are not entered.
std::vector<long> findLoose(XlBinaryCopyingReader& reader, uint32_t start)
{
    std::vector<long> found;
    SsrwOOStream* stream = reader.getWorkbookStream();
    XlParserVisitor* parser = reader.getParser();
    if (!stream || !parser)
        return found;
    const uint32_t here = stream->getPos();
    const uint64_t size = static_cast<uint64_t>(here) + stream->getBytesAvailableToRead();
    uint64_t position = start;
    int depth = 0;
    while (position + 4 <= size)
    {
        stream->seek(static_cast<int32_t>(position), STG_START);
        XlHeader h;
        parser->getHeader(h, kBiff8);
        const uint16_t type = static_cast<uint16_t>(h.type);
        if (type == 0)
            break;
        if (type == 0x0809)
            ++depth;
        else if (type == 0x000A && --depth <= 0)
            break;
        else if (depth == 1 && isLoose(type))
            found.push_back(static_cast<long>(position));
        position += 4 + static_cast<uint64_t>(h.length);
    }
    stream->seek(static_cast<int32_t>(here), STG_START);
    return found;
}

void copyLoose(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader, const std::vector<long>& positions)
{
    for (long position : positions)
    {
        reader.getWorkbookStream()->seek(static_cast<int32_t>(position), STG_START);
        ORX::XlsFilter::CopyRecord(reader.getParser(), writer.getVisitor(), kBiff8);
    }
}

// Reads one table of the source and writes it.
template <class T>
void carry(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader)
{
    T table;
    reader.read(table);
    writer.write(table);
}

void carryGlobals(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader, std::vector<uint32_t>& sheetStarts)
{
    const std::vector<long> loose = findLoose(reader, 0);
    BlindlyRoundtrip<XlDocumentInfo, kXlDocumentInfo>(writer, reader);
    carry<XlInterfaceTable>(writer, reader);
    carry<XlFileProtection>(writer, reader);
    carry<XlDocumentProperties>(writer, reader);
    carry<XlDocumentProtection>(writer, reader);
    carry<XlDocumentPresentationTable>(writer, reader);
    carry<XlFontTable>(writer, reader);
    carry<XlContentFormatTable>(writer, reader);
    carry<XlCellFormatTable>(writer, reader);
    BlindlyRoundtrip<XlStyleTable, kXlStyleTable>(writer, reader);
    BlindlyRoundtrip<XlRouting, kXlRouting>(writer, reader);
    {
        XlColorTable colors;
        colors.init();
        reader.read(colors);
        writer.write(colors);
    }
    BlindlyRoundtrip<XlPivotInfoTable, kXlPivotInfoTable>(writer, reader);
    BlindlyRoundtrip<XlCustomViewInfoTable, kXlCustomViewInfoTable>(writer, reader);
    {
        XlSheetInfoTable sheets;
        reader.read(sheets);
        for (uint32_t i = 0; i < sheets.records.count(); ++i)
            sheetStarts.push_back(static_cast<const XlBoundSheet&>(*sheets.records.at(i)).streamPosition);
        writer.write(sheets);
    }
    carry<XlLinkTable>(writer, reader);
    carry<XlNameTable>(writer, reader);
    writer.copyGraphics(reader);
    carry<XlStringTable>(writer, reader);
    copyLoose(writer, reader, loose);
}

// Every row of the current sheet, in file order.
std::vector<std::unique_ptr<XlCellRow>> readRows(XlBinaryCopyingReader& reader)
{
    std::vector<std::unique_ptr<XlCellRow>> rows;
    XlRowBlock block;
    do
    {
        reader.read(block);
        for (uint32_t r = 0; r < block.rows.m_count; ++r)
        {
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
    std::vector<size_t> starts;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (i == 0 || rows[i]->properties->row / kRowsPerBlock != rows[i - 1]->properties->row / kRowsPerBlock)
            starts.push_back(i);
    }
    return starts;
}

void carryWorksheet(XlBinaryCopyingWriter& writer, XlBinaryCopyingReader& reader, int64_t start)
{
    const std::vector<long> loose = start >= 0 ? findLoose(reader, static_cast<uint32_t>(start)) : std::vector<long>();
    std::vector<std::unique_ptr<XlCellRow>> rows = readRows(reader);
    std::stable_sort(rows.begin(), rows.end(), [](const std::unique_ptr<XlCellRow>& a,
                                                  const std::unique_ptr<XlCellRow>& b) {
        return a->properties->row < b->properties->row;
    });
    const std::vector<size_t> starts = blockStarts(rows);

    XlSheetInfo info;
    reader.read(info);
    info.rowBlockCount = static_cast<int32_t>(starts.size());
    writer.write(info);
    carry<XlCalculationProperties>(writer, reader);
    carry<XlWorksheetProperties>(writer, reader);
    BlindlyRoundtrip<XlPageProperties, kXlPageProperties>(writer, reader);
    writer.copyBackground(reader);
    BlindlyRoundtrip<XlWorksheetProtection, kXlWorksheetProtection>(writer, reader);
    BlindlyRoundtrip<XlRangeProtectionTable, kXlRangeProtectionTable>(writer, reader);
    carry<XlColumnTable>(writer, reader);
    carry<XlSortInfo>(writer, reader);
    BlindlyRoundtrip<XlScenarioTable, kXlScenarioTable>(writer, reader);
    BlindlyRoundtrip<XlAutoFilterTable, kXlAutoFilterTable>(writer, reader);
    carry<XlCellTableInfo>(writer, reader);
    for (size_t b = 0; b < starts.size(); ++b)
    {
        const size_t end = b + 1 < starts.size() ? starts[b + 1] : rows.size();
        XlRowBlock block;
        for (size_t r = starts[b]; r < end; ++r)
            block.takeRow(rows[r].release());
        writer.write(block);
    }
    writer.copyGraphics(reader);
    BlindlyRoundtrip<XlNoteTable, kXlNoteTable>(writer, reader);
    // Every pivot table of the sheet, until the reader gives an empty one.
    for (;;)
    {
        XlPivotTable pivot;
        reader.read(pivot);
        if (pivot.records.count() == 0)
            break;
        writer.write(pivot);
    }
    carry<XlDataConsolidationInfo>(writer, reader);
    carry<XlSheetPresentationTable>(writer, reader);
    BlindlyRoundtrip<XlCustomViewTable, kXlCustomViewTable>(writer, reader);
    BlindlyRoundtrip<XlMergeTable, kXlMergeTable>(writer, reader);
    BlindlyRoundtrip<XlPhoneticTable, kXlPhoneticTable>(writer, reader);
    BlindlyRoundtrip<XlConditionalFormatTable, kXlConditionalFormatTable>(writer, reader);
    BlindlyRoundtrip<XlHyperlinkTable, kXlHyperlinkTable>(writer, reader);
    BlindlyRoundtrip<XlDataValidityTable, kXlDataValidityTable>(writer, reader);
    copyLoose(writer, reader, loose);
}

} // namespace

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
    std::vector<uint32_t> sheetStarts;
    carryGlobals(writer, reader, sheetStarts);
    long count = 0;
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
        reader.setSheet(sheet);
        if (reader.getSheetType(sheet) == 2)
            writer.copyChart(reader);
        else
            carryWorksheet(writer, reader, static_cast<size_t>(sheet) < sheetStarts.size() ? int64_t(sheetStarts[sheet]) : -1);
    }
    writer.finish();
    reader.finish();
    return 0;
}
