#include "formats/excel/XlRecordSurvey.h"

#include "formats/excel/XlBinaryWriter.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/storage/SsrwOOStream.h"

#include <algorithm>
#include <memory>

namespace {

using namespace XlRecordType;

using W = XlBinaryWriter;

constexpr unsigned char kBiff8 = 9;

int16_t globalsGroup(uint16_t type)
{
    switch (type)
    {
    case 0x0809: // BOF
    case 0x002F: // FILEPASS: the copy is written plain
        return W::kDocumentInfo;
    case 0x00E1: // INTERFACEHDR, MMS, INTERFACEEND
    case 0x00C1:
    case 0x00E2:
        return W::kInterface;
    case 0x0086: // WRITEPROT, WRITEACCESS, FILESHARING
    case 0x005C:
    case 0x005B:
        return W::kFileProtection;
    case 0x0042: // CODEPAGE
    case 0x0161: // DSF
    case 0x01C0: // EXCEL9FILE
    case 0x013D: // TABID
    case 0x00D3: // OBJPROJ
    case 0x01BA: // CODENAME
    case 0x009C: // FNGROUPCOUNT
    case 0x0040: // BACKUP
    case 0x008D: // HIDEOBJ
    case 0x0022: // DATEMODE
    case 0x000E: // PRECISION
    case 0x01B7: // REFRESHALL
    case 0x00DA: // BOOKBOOL
    case 0x008C: // COUNTRY
    case 0x0160: // USESELFS
    case 0x01C1: // RECALCID
        return W::kDocumentProperties;
    case 0x0019: // WINDOWPROTECT, PROTECT, PASSWORD, PROT4REV, PROT4REVPASS
    case 0x0012:
    case 0x0013:
    case 0x01AF:
    case 0x01BC:
        return W::kDocumentProtection;
    case 0x003D:
        return W::kWindows;
    case 0x0031:
    case 0x0231:
        return W::kFonts;
    case 0x041E:
    case 0x001E:
        return W::kFormats;
    case 0x00E0:
    case 0x0443:
    case 0x087C: // XFCRC and XFEXT, written with the XFs
    case 0x087D:
        return W::kCellFormats;
    case 0x0293:
    case 0x0892: // STYLEEXT, which belongs right after its STYLE
        return W::kStyles;
    case 0x00B8: // DOCROUTE, RECIPNAME
    case 0x00B9:
        return W::kRouting;
    case 0x0092:
        return W::kPalette;
    case 0x00D5: // SXSTREAMID, SXVS, the cache's source records
    case 0x00E3:
    case 0x00D0:
    case 0x00D1:
    case 0x00D2:
    case 0x00DC:
    case 0x0051:
    case 0x0052:
    case 0x01B5:
        return W::kPivotCaches;
    case 0x01A9:
        return W::kCustomViewInfo;
    case 0x0085:
        return W::kSheetList;
    case 0x01AE: // SUPBOOK, EXTERNNAME, XCT, CRN, EXTERNSHEET
    case 0x0023:
    case 0x0059:
    case 0x005A:
    case 0x0017:
        return W::kLinks;
    case 0x0018:
    case 0x0218:
        return W::kNames;
    case 0x00EB: // MSODRAWINGGROUP
        return W::kGraphics;
    case 0x00FC: // SST, EXTSST
    case 0x00FF:
        return W::kStrings;
    case kEof:
        return W::kGlobalsEnd;
    default:
        return XlRecordSurvey::kLoose;
    }
}

int16_t sheetGroup(uint16_t type)
{
    switch (type)
    {
    case 0x0809: // BOF, INDEX
    case 0x020B:
        return W::kSheetStart;
    case 0x000C: // CALCCOUNT, CALCMODE, REFMODE, DELTA, ITERATION, SAVERECALC
    case 0x000D:
    case 0x000F:
    case 0x0010:
    case 0x0011:
    case 0x005F:
        return W::kCalculation;
    case 0x002A: // PRINTHEADERS, PRINTGRIDLINES, GRIDSET, GUTS
    case 0x002B:
    case 0x0082:
    case 0x0080:
    case 0x0225: // DEFAULTROWHEIGHT (and its BIFF2 id)
    case 0x0025:
    case 0x0081: // WSBOOL
    case 0x001B: // page breaks
    case 0x001A:
    case 0x0055: // DEFCOLWIDTH, STANDARDWIDTH
    case 0x0099:
    case 0x0862: // SHEETEXT
    case 0x01BA: // CODENAME
        return W::kSheetProperties;
    case 0x0014: // HEADER, FOOTER, HCENTER, VCENTER, margins, SETUP, PRINTSIZE
    case 0x0015:
    case 0x0083:
    case 0x0084:
    case 0x0026:
    case 0x0027:
    case 0x0028:
    case 0x0029:
    case 0x00A1:
    case 0x0033:
        return W::kPageSetup;
    case 0x00E9: // BITMAP
        return XlRecordSurvey::kBackground;
    case 0x0012: // PROTECT, PASSWORD, OBJPROTECT, SCENPROTECT (FEATHDR by kind)
    case 0x0013:
    case 0x0063:
    case 0x00DD:
        return W::kSheetProtection;
    case 0x0868:
        return W::kRangeProtection;
    case 0x007D:
        return W::kColumns;
    case 0x0090:
        return W::kSort;
    case 0x00AE:
    case 0x00AF:
        return W::kScenarios;
    case 0x009B: // FILTERMODE, AUTOFILTERINFO, AUTOFILTER
    case 0x009D:
    case 0x009E:
        return XlRecordSurvey::kAutoFilter;
    case 0x0200:
        return W::kDimensions;
    case 0x0208: // ROW
    case 0x0201: // cells
    case 0x0203:
    case 0x0204:
    case 0x0004:
    case 0x0205:
    case 0x027E:
    case 0x00BD:
    case 0x00BE:
    case 0x00FD:
    case 0x00D6:
    case 0x0006:
    case 0x0206:
    case 0x0406:
    case 0x0207: // STRING, SHRFMLA, ARRAY, TABLE, DBCELL
    case 0x04BC:
    case 0x0221:
    case 0x0236:
    case 0x00D7:
        return W::kRowBlocks;
    case 0x00EC: // MSODRAWING, OBJ, TXO, IMDATA
    case 0x005D:
    case 0x01B6:
    case 0x007F:
        return W::kGraphics;
    case 0x001C:
        return W::kNotes;
    case kSxView:
        return W::kPivotTables;
    case 0x0050: // DCON, DCONREF, DCONNAME, DCONBIN
    case 0x0051:
    case 0x0052:
    case 0x01B5:
        return W::kConsolidation;
    case 0x023E: // WINDOW2, the old WINDOW2, SCL, PANE, SELECTION, drawing selection
    case 0x003E:
    case 0x00A0:
    case 0x0041:
    case 0x001D:
    case 0x00ED:
        return W::kViews;
    case 0x00E5:
        return W::kMergedCells;
    case 0x00EF:
        return W::kPhonetic;
    case 0x01B0:
    case 0x01B1:
        return W::kConditionalFormats;
    case 0x01B8: // HLINK, HLINKTOOLTIP
    case 0x0800:
        return W::kHyperlinks;
    case 0x01B2:
    case 0x01BE:
        return W::kDataValidation;
    case kEof:
        return W::kSheetEnd;
    default:
        return XlRecordSurvey::kLoose;
    }
}

// The feature kind of a shared-feature header (FEATHDR): the word after
// its 12-byte future-record header; -1 when the body is too short. The
// stream stands at the body of the header h.
int featureKind(XlParserVisitor& parser, XlHeader& h)
{
    XlGenericRecord record(h);
    parser.setSkipGenericContents(false);
    record.accept(parser);
    if (!record.contents || record.contentsLength < 14)
        return -1;
    return record.contents[12] | (record.contents[13] << 8);
}

} // namespace

void XlRecordSurvey::clear()
{
    entries.clear();
    for (bool& done : m_done)
        done = false;
}

namespace {

bool inRowBlock(uint16_t type)
{
    return sheetGroup(type) == W::kRowBlocks;
}

} // namespace

void XlRecordSurvey::build(XlParserVisitor& parser, uint32_t start, bool globals,
                           const std::vector<std::pair<uint32_t, uint32_t>>* cellRuns)
{
    clear();
    SsrwOOStream* stream = parser.getStream();
    if (!stream)
        return;
    const uint32_t here = stream->getPos();
    const uint64_t size = static_cast<uint64_t>(here) + stream->getBytesAvailableToRead();
    uint64_t position = start;
    int depth = 0;
    int16_t last = kLoose;
    int16_t previous = kLoose; // the group of the record before, for CONTINUE
    // A pivot table runs from its SXVIEW to the next one, the window or the
    // end; a pivot cache from its SXSTREAMID to the next one or the end of
    // the caches. Records of no other group inside belong to it.
    bool inRun = false;
    bool inCustomView = false;
    while (position + 4 <= size)
    {
        stream->seek(static_cast<int32_t>(position), STG_START);
        XlHeader h;
        parser.getHeader(h, kBiff8);
        // A wrapped future record counts as the wrapper.
        const uint16_t type = h.type == 0 ? 0 : static_cast<uint16_t>(parser.getPhysicalType());
        const uint64_t at = position;
        const uint64_t next = position + 4 + static_cast<uint64_t>(parser.getPhysicalLength());
        if (type == 0 || next > size)
            break;
        int16_t group;
        bool end = false;
        if (type == kBof && depth > 0)
        {
            ++depth;
            group = W::kGraphics;
        }
        else if (depth > 1)
        {
            // Inside a chart of the drawing layer.
            if (type == kEof)
                --depth;
            group = W::kGraphics;
        }
        else if (type == kContinue)
        {
            group = previous;
        }
        else if (inCustomView)
        {
            group = W::kCustomViews;
            inCustomView = type != kUsersViewEnd;
        }
        else if (!globals && type == kUsersViewBegin)
        {
            group = W::kCustomViews;
            inCustomView = true;
        }
        else
        {
            group = globals ? globalsGroup(type) : sheetGroup(type);
            if (type == kBof)
                depth = 1;
            end = type == kEof;
            if (!globals && type == kFeatHeader)
                group = h.type == static_cast<int16_t>(kFeatHeader) && featureKind(parser, h) == 2 ? static_cast<int16_t>(W::kSheetProtection) : static_cast<int16_t>(kLoose);
            if (globals)
            {
                if (type == kSxStream)
                    inRun = true;
                else if (type == 0x0160 || type == 0x0085 || type == kEof)
                    inRun = false;
                if (inRun && group == kLoose)
                    group = W::kPivotCaches;
            }
            else
            {
                if (type == kSxView)
                    inRun = true;
                else if (type == 0x023E || type == kEof)
                    inRun = false;
                if (inRun && group == kLoose)
                    group = W::kPivotTables;
            }
        }
        // The cell records of the row blocks, the bulk of a sheet, are
        // written from the engine and never copied: one entry marks where
        // a run of them starts, so the survey stays small.
        if (group != W::kRowBlocks || previous != W::kRowBlocks)
            entries.push_back(Entry{static_cast<uint32_t>(position), type, group, last, false});
        if (group != kLoose)
            last = group;
        previous = group;
        position = next;
        if (end)
            break;
        // Inside a run of row-block records of a sheet, the rest of the run
        // adds nothing: it is passed over by its headers.
        if (group == W::kRowBlocks && !globals && depth <= 1 && !inCustomView)
        {
            // Every record of a known run is a row-block record: the walk
            // would pass over all of them.
            if (cellRuns)
            {
                const auto run = std::lower_bound(cellRuns->begin(), cellRuns->end(),
                                                  std::make_pair(static_cast<uint32_t>(at), uint32_t(0)));
                if (run != cellRuns->end() && run->first == at && run->second > position && run->second <= size)
                    position = run->second;
            }
            stream->seek(static_cast<int32_t>(position), STG_START);
            parser.skipRecordsWhile(inRowBlock);
            position = stream->getPos();
        }
    }
    stream->seek(static_cast<int32_t>(here), STG_START);
}

void XlRecordSurvey::setDone(int16_t group)
{
    if (group < 0 || group >= kGroupCount)
        return;
    m_done[group] = true;
    // The drawing layer and the background picture are copied from one
    // place on: only the range copied counts as placed.
    if (group == W::kGraphics || group == kBackground)
        return;
    for (Entry& e : entries)
    {
        if (e.group == group)
            e.placed = true;
    }
}

void XlRecordSurvey::markPlaced(uint32_t from, uint32_t to)
{
    for (Entry& e : entries)
    {
        if (e.position >= from && e.position < to)
            e.placed = true;
    }
}
