/*
 * Takes the workbook reader through the drawing group first and then the sheets, and hands each
 * drawing record found to the callback. For each part the reader fills an XlEshRoot; when its
 * dataLength is not zero, listAt moves the shared workbook stream to the first record and lets a
 * second, OfficeArt reader list from there. A CsException ends up as the return value, after any
 * lines already delivered.
 */
#include "formats/excel/XlDrawingListing.h"

#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlEshBinaryReader.h"
#include "formats/excel/XlEshRecords.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/officeart/EshDrawingListing.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

namespace {

enum : uint16_t
{
    kClientAnchor = 0xF010,
};

// Lists the drawing whose first host record is at the position.
void listAt(SsrwOOStream& workbook, uint32_t position, int32_t sheet,
            const std::function<void(const XlDrawingRecordLine&)>& each)
{
    XlEshObjectFactory factory;
    XlEshBinaryReader reader;
    reader.setObjectFactory(&factory);
    workbook.seek(static_cast<int32_t>(position), STG_START);
    reader.start(&workbook);
    EshListDrawing(reader, factory, [&](const EshListedRecord& r) {
        // A fresh line for each record, so anchor values from an earlier one cannot carry over.
        XlDrawingRecordLine line;
        line.sheet = sheet;
        line.depth = r.depth;
        line.header = r.header;
        if (r.header.m_recordType == kClientAnchor)
        {
            XlEshClientAnchor anchor(r.header);
            reader.readRecordData(anchor, r.header);
            line.anchor = true;
            line.anchorFlags = anchor.flags;
            for (int i = 0; i < 4; ++i)
            {
                line.bounds[i] = static_cast<int32_t>(anchor.bounds[i]);
                line.adjustments[i] = static_cast<int32_t>(anchor.adjustments[i]);
            }
        }
        each(line);
    });
    reader.finish();
}

} // namespace

int32_t XlListDrawings(FILE* file, const unsigned short* password,
                       const std::function<void(const XlDrawingRecordLine&)>& each)
{
    XlObjectFactory factory;
    XlBinaryReader reader(factory);
    try
    {
        const int opened = reader.start(file, password);
        if (opened != 0)
        {
            reader.finish();
            return opened;
        }
        SsrwOOStream& workbook = *reader.getWorkbookStream();
        XlEshRoot group(XlEshRoot::kDrawingGroup);
        reader.read(group);
        if (group.dataLength)
            listAt(workbook, group.firstRecordPosition, -1, each);
        long sheets = 0;
        try
        {
            sheets = reader.getSheetCount();
        }
        catch (const CsException& e)
        {
            // Code 8008 leaves the count at 0, so the sheet loop is skipped and the call can still
            // return 0 with the drawing group listed. Other codes go on to the outer handler.
            if (e.m_code != 8008)
                throw;
        }
        for (long sheet = 0; sheet < sheets; ++sheet)
        {
            const uint32_t type = reader.getSheetType(sheet);
            // Skipped sheets still use up their index: if sheet 1 is passed over, the next one is
            // reported as 2.
            if (type != 0 && type != 1 && type != 6)
                continue;
            reader.setSheet(sheet);
            // The first drawing object notes where the sheet's drawing begins.
            XlGraphicsInfo first;
            reader.read(first);
            XlEshRoot drawing(XlEshRoot::kSheetDrawing);
            reader.read(drawing);
            if (drawing.dataLength)
                listAt(workbook, drawing.firstRecordPosition, static_cast<int32_t>(sheet), each);
        }
        reader.finish();
    }
    catch (const CsException& e)
    {
        // A code of 0 would read as success, so it becomes -3. Exceptions of other types pass
        // through to the caller.
        return e.m_code ? e.m_code : -3;
    }
    return 0;
}
