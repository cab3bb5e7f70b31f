#include "formats/excel/XlDrawingListing.h"

#include "formats/excel/XlEshBinaryReader.h"
#include "formats/excel/XlEshRecords.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/officeart/EshDrawingListing.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <vector>

namespace {

enum : uint16_t
{
    kBof = 0x0809,
    kEof = 0x000A,
    kDrawingGroup = 0x00EB,
    kDrawing = 0x00EC,
    kClientAnchor = 0xF010,
};

struct Found
{
    int32_t sheet;
    uint32_t offset;
};

// The first drawing group of the globals and the first drawing of each
// sheet. Substreams nested in a sheet (charts of its drawing) belong to it.
std::vector<Found> findDrawings(SsrwOOStream& s)
{
    std::vector<Found> found;
    s.seek(0, STG_START);
    int32_t substream = -1; // -1 globals, then the sheet index
    uint32_t depth = 0;
    bool seenGlobals = false;
    bool taken = false;
    while (s.getBytesAvailableToRead() >= 4)
    {
        const uint32_t at = s.getPos();
        const uint16_t type = s.readLEword();
        const uint16_t length = s.readLEword();
        if (type == 0 || s.getBytesAvailableToRead() < length)
            break;
        if (type == kBof)
        {
            if (depth == 0)
            {
                if (seenGlobals)
                    ++substream;
                seenGlobals = true;
                taken = false;
            }
            ++depth;
        }
        else if (type == kEof)
        {
            if (depth)
                --depth;
        }
        else if (depth == 1 && !taken &&
                 ((substream < 0 && type == kDrawingGroup) || (substream >= 0 && type == kDrawing)))
        {
            found.push_back(Found{substream, at});
            taken = true;
        }
        s.seek(length, STG_CUR);
    }
    return found;
}

} // namespace

int32_t XlListDrawings(SsrwOOStream& workbook, const std::function<void(const XlDrawingRecordLine&)>& each)
{
    try
    {
        const std::vector<Found> drawings = findDrawings(workbook);
        XlEshObjectFactory factory;
        XlEshBinaryReader reader;
        reader.setObjectFactory(&factory);
        for (const Found& d : drawings)
        {
            workbook.seek(static_cast<int32_t>(d.offset), STG_START);
            reader.start(&workbook);
            EshListDrawing(reader, factory, [&](const EshListedRecord& r) {
                XlDrawingRecordLine line;
                line.sheet = d.sheet;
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
            reader.reset();
        }
    }
    catch (const CsException& e)
    {
        return e.m_code ? e.m_code : -1;
    }
    return 0;
}
