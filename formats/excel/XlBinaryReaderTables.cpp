// The table reads of the workbook reader: the globals tables, the links and
// shared strings, and the sheet tables and settings. Each read seeks to the
// position the scan noted and reads one group of records.
#include "formats/excel/XlBinaryReader.h"

#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlListTable.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotReader.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStringExtractor.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlXf.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

namespace {

using namespace XlRecordType;

// The body of the record whose header was just read (at most one record's
// 8,224 bytes); 3002 for a longer one or one the stream cuts short.
std::vector<unsigned char> recordBody(XlParserVisitor& parser, const XlHeader& h)
{
    if (h.length > 8224)
        throw CsException(3002);
    // The vector is sized by the length the header declares, so the check above must come first:
    // it bounds the allocation at 8224 bytes.
    std::vector<unsigned char> body(h.length);
    uint32_t n = h.length;
    // An empty record skips the read and returns an empty vector. Otherwise n goes in as the
    // wanted size and is compared afterwards with the declared length, so a short read ends in
    // 3002 instead of a half-filled body.
    if (n)
        parser.getStream()->read(body.data(), &n);
    if (n != h.length)
        throw CsException(3002);
    return body;
}

// Creates an object through the factory and hands it back as its concrete type. The factory
// returns the base type, so the cast is checked at run time, and a kind that does not match T
// gives 1003.
template <class T>
std::unique_ptr<T> make(XlObjectFactory& factory, XlObjectEnum kind)
{
    std::unique_ptr<XlObject> object(factory.createObject(kind));
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        throw CsException(1003);
    // Ownership moves only after the cast has succeeded. Until this point the base pointer still
    // owns the object, so the throw above destroys it.
    object.release();
    return std::unique_ptr<T>(typed);
}

} // namespace

// Seeks to a slot and reads the header there; false for a slot below 0.
#define ZV_OPEN_SLOT(slot, header)                                                                             \
    (m_slots[slot] >= 0 && (seekTo(m_slots[slot]), readHeader(header), true))

// ---- Settings copies ----

void XlBinaryReader::read(XlDocumentProperties& properties)
{
    properties = *m_documentProperties;
}

void XlBinaryReader::read(XlDocumentInfo& info)
{
    info = *m_documentInfo;
}

void XlBinaryReader::read(XlDocumentProtection& protection)
{
    protection = *m_documentProtection;
}

void XlBinaryReader::read(XlFileProtection& protection)
{
    protection = *m_fileProtection;
}

void XlBinaryReader::read(XlWorksheetProperties& properties)
{
    // The sheet-level settings are filled by initCurrentWorksheet, so it has to run before the
    // member copies below are used. The document-level copies above do without it.
    initCurrentWorksheet();
    // Defaults go in first because the copy below is made field by field and the page breaks are
    // appended, not assigned. A field without its own line here keeps its default.
    properties.setDefault();
    XlWorksheetProperties& from = *m_worksheetProperties;
    properties.defaultColumnWidth = from.defaultColumnWidth;
    properties.standardWidth = from.standardWidth;
    properties.defaultRowHeight = from.defaultRowHeight;
    properties.gridSet = from.gridSet;
    properties.rowGutter = from.rowGutter;
    properties.columnGutter = from.columnGutter;
    properties.rowLevels = from.rowLevels;
    properties.columnLevels = from.columnLevels;
    properties.defaultRowCustomHeight = from.defaultRowCustomHeight;
    properties.defaultRowZeroHeight = from.defaultRowZeroHeight;
    properties.defaultRowThickTop = from.defaultRowThickTop;
    properties.defaultRowThickBottom = from.defaultRowThickBottom;
    properties.showAutoBreaks = from.showAutoBreaks;
    properties.internationalMacroSheet = from.internationalMacroSheet;
    properties.dialogSheet = from.dialogSheet;
    properties.applyStyles = from.applyStyles;
    properties.summaryRowsBelow = from.summaryRowsBelow;
    properties.summaryColumnsRight = from.summaryColumnsRight;
    properties.fitToPage = from.fitToPage;
    properties.showOutlineSymbols = from.showOutlineSymbols;
    properties.altExpressionEval = from.altExpressionEval;
    properties.altFormulaEntry = from.altFormulaEntry;
    properties.printHeadings = from.printHeadings;
    properties.printGridlines = from.printGridlines;
    properties.tabColour = from.tabColour;
    properties.hasTabColourForm = from.hasTabColourForm;
    properties.tabFlags = from.tabFlags;
    properties.tabColourForm = from.tabColourForm;
    properties.codeName = from.codeName;
    // Pass 0 copies the horizontal breaks and pass 1 the vertical ones, each in its original
    // order.
    for (int vertical = 0; vertical < 2; ++vertical)
    {
        const ChVector<XlBrk*>& breaks = vertical ? from.verticalBreaks : from.horizontalBreaks;
        for (uint32_t i = 0; i < breaks.m_count; ++i)
        {
            const XlBrk* b = breaks[i];
            // The break lists hold pointers, so each break is duplicated. The caller's list then
            // owns its own objects and does not share any with the reader's stored properties.
            std::unique_ptr<XlBrk> copy(new XlBrk());
            copy->position = b->position;
            copy->first = b->first;
            copy->last = b->last;
            copy->shortForm = b->shortForm;
            if (vertical)
                properties.appendVertPageBreak(copy.release());
            else
                properties.appendHorizPageBreak(copy.release());
        }
    }
}

void XlBinaryReader::read(XlWorksheetProtection& protection)
{
    initCurrentWorksheet();
    protection = *m_worksheetProtection;
}

void XlBinaryReader::read(XlCalculationProperties& properties)
{
    initCurrentWorksheet();
    properties = *m_calculation;
}

void XlBinaryReader::read(XlSortInfo& sort)
{
    initCurrentWorksheet();
    sort = *m_sort;
}

void XlBinaryReader::read(XlPageProperties& properties)
{
    initCurrentWorksheet();
    // Page properties, cell table info and sheet info are kept on the current substream, so their
    // three reads depend on which sheet is current when they are called.
    properties = m_substream->pageProperties;
}

void XlBinaryReader::read(XlCellTableInfo& info)
{
    initCurrentWorksheet();
    info = m_substream->cellTableInfo;
}

void XlBinaryReader::read(XlSheetInfo& info)
{
    initCurrentWorksheet();
    info = m_substream->sheetInfo;
}

// ---- Globals tables ----

void XlBinaryReader::read(XlFontTable& fonts)
{
    // The globals reads follow one pattern: make sure reading has started, empty the output, seek
    // to the slot, then take records while their type belongs to the group.
    needStarted();
    fonts.fonts.clear();
    XlHeader h;
    // A workbook without FONT records cannot be shown.
    if (!ZV_OPEN_SLOT(kFonts, h))
        throw CsException(3002);
    // A header is always read one step ahead: the loop ends on the first header of another type,
    // which is then in h but not used.
    while (typeOf(h) == 0x0031 || typeOf(h) == 0x0231)
    {
        fonts.append(readAs<XlFont>(h).release());
        readHeader(h);
    }
    // The header that ended the run has already been consumed, so the stream goes back to its
    // start. Whoever reads next sees that record whole.
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlContentFormatTable& formats)
{
    needStarted();
    // Clearing comes before the slot test, so a workbook without format records yields an empty
    // table and not the caller's old content.
    formats.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kNumberFormats, h))
        return;
    while (typeOf(h) == 0x041E || typeOf(h) == 0x001E)
    {
        formats.append(readAs<XlFormat>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlCellFormatTable& formats)
{
    needStarted();
    formats.xfs.clear();
    XlHeader h;
    // As with fonts, a missing cell format group is an error and not an empty table.
    if (!ZV_OPEN_SLOT(kCellFormats, h))
        throw CsException(3002);
    while (typeOf(h) == 0x00E0 || typeOf(h) == 0x0443)
    {
        formats.append(readAs<XlXf>(h).release());
        readHeader(h);
    }
    // The XFEXT records of the globals (the XFCRC before them is written
    // anew with them); one for an XF past the table is dropped. The scan
    // notes the first record of each run.
    const long after = m_parser->getHeaderPosition();
    formats.exts.clear();
    // Each noted position opens a run of extension records. The runs need not be next to the XF
    // records or to each other, so every one is sought separately and followed until another type
    // appears.
    for (const int32_t at : m_xfExtAt)
    {
        seekTo(at);
        readHeader(h);
        while (typeOf(h) == XlXfExt::kRecordType)
        {
            std::vector<unsigned char> body = recordBody(*m_parser, h);
            XlXfExt parsed;
            XlXfExt::Parse(body.data(), body.size(), parsed);
            // The index is compared with the XF table filled above, so the XF loop must run first.
            // With 21 formats, extensions for indexes 0 to 20 are kept and one for 21 is dropped.
            if (parsed.xf < formats.size())
                formats.exts.push_back(std::move(parsed));
            readHeader(h);
        }
    }
    // The extension runs have moved the stream, so it returns to the header that ended the XF run,
    // the same place it would be left in without any extensions.
    seekTo(after);
}

void XlBinaryReader::read(XlStyleTable& styles)
{
    needStarted();
    styles.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kStyles, h))
        return;
    // A STYLEEXT (0x0892) follows its STYLE in files of later versions; the
    // styles after it are read all the same.
    while (typeOf(h) == 0x0293 || typeOf(h) == 0x0892)
    {
        if (typeOf(h) == 0x0293)
            styles.append(readAs<XlStyle>(h).release());
        else
        {
            // Its name and look are the STYLE's and XF's; its flags (after
            // the 12-byte future-record header) tell a hidden style.
            const std::vector<unsigned char> body = recordBody(*m_parser, h);
            // An extension applies to the style appended just before it. If there is none yet, or
            // the last record is not an XlStyle, last is null and the extension is passed over.
            XlStyle* last = styles.records.count() ? dynamic_cast<XlStyle*>(styles.records.at(styles.records.count() - 1))
                                                    : nullptr;
            // Byte 12 is the first one after the 12-byte header, so at least 13 bytes are needed.
            // Only bit 0x02 counts: a value of 0x03 makes the style hidden, 0x05 makes it visible.
            // A shorter body leaves the flag as it was.
            if (last && body.size() > 12)
                last->hidden = (body[12] & 0x02) ? 1 : 0;
        }
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlNameTable& names)
{
    needStarted();
    names.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kNames, h))
        return;
    while (typeOf(h) == 0x0018 || typeOf(h) == 0x0218)
    {
        names.append(readAs<XlName>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

// Reads the workbook's colour palette, or falls back to the default colours when no palette record
// was noted.
void XlBinaryReader::read(XlColorTable& colors)
{
    needStarted();
    // Unlike ZV_OPEN_SLOT, which accepts position 0, this test also treats 0 as no palette.
    if (m_slots[kPalette] <= 0)
    {
        colors.setDefault();
        return;
    }
    XlHeader h;
    seekTo(m_slots[kPalette]);
    readHeader(h);
    std::unique_ptr<XlPalette> palette = readAs<XlPalette>(h);
    int32_t* array = palette->colors;
    const short count = palette->count;
    // The colour array is handed on to the table without being copied. Clearing the ownership flag
    // and the pointer keeps the palette record from freeing it when it goes out of scope at the
    // end of this method.
    palette->ownsColors = 0;
    palette->colors = nullptr;
    // Without an array the count is forced to 0, whatever the record declared, so the table is
    // never told of colours that are not there.
    colors.setColors(array, static_cast<unsigned short>(array ? count : 0));
}

void XlBinaryReader::read(XlDocumentPresentationTable& windows)
{
    needStarted();
    windows.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kWorkbookWindows, h))
    {
        // A workbook without window records still gets the default presentation, so the caller
        // does not have to handle an absent one.
        windows.setDefault();
        return;
    }
    if (typeOf(h) != 0x003D)
    {
        // The slot does not point at a window record, so it is marked absent. A later call then
        // takes the default path above without seeking. Other reads below reset their slot in the
        // same way.
        m_slots[kWorkbookWindows] = -1;
        windows.setDefault();
        return;
    }
    while (typeOf(h) == 0x003D)
    {
        std::unique_ptr<XlWindow1> window = readAs<XlWindow1>(h);
        std::unique_ptr<XlDocumentPresentation> p = make<XlDocumentPresentation>(m_factory, kXlDocumentPresentation);
        // Only the XlWindowSettings base part is assigned, as the record and the presentation
        // share that base. The tab selection lies outside it and is carried over by the next call.
        static_cast<XlWindowSettings&>(*p) = static_cast<const XlWindowSettings&>(*window);
        p->setTabSelectInfo(window->selectedTab, window->selectedCount);
        windows.appendDocumentPresentation(p.release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlCustomViewInfoTable& views)
{
    needStarted();
    views.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kCustomViewSettings, h))
        return;
    if (typeOf(h) != 0x01A9)
    {
        m_slots[kCustomViewSettings] = -1;
        return;
    }
    while (typeOf(h) == 0x01A9)
    {
        views.append(readAs<XlUserBView>(h).release());
        readHeader(h);
    }
}

void XlBinaryReader::read(XlInterfaceTable& interface)
{
    needStarted();
    interface.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kInterface, h))
        return;
    if (typeOf(h) != 0x00E1)
    {
        m_slots[kInterface] = -1;
        return;
    }
    // The group runs from the 0x00E1 record up to and including 0x00E2, and whatever lies between
    // is kept in order. The end is recognised before the record is read, so the closing record is
    // stored too and no header past it is read.
    while (true)
    {
        needMore(h);
        const bool end = typeOf(h) == 0x00E2;
        interface.append(readRecord(h).release());
        if (end)
            break;
        readHeader(h);
    }
}

void XlBinaryReader::read(XlRouting& routing)
{
    needStarted();
    routing.records.clear();
    XlHeader h;
    // A slot that is absent or points at another record type leaves the routing empty.
    if (!ZV_OPEN_SLOT(kRouting, h) || typeOf(h) != 0x00B8)
        return;
    routing.append(readAs<XlDocRoute>(h).release());
    readHeader(h);
    // One routing record comes first, followed by any number of recipient records. The recipients
    // belong to it by position alone.
    while (typeOf(h) == 0x00B9)
    {
        routing.append(readAs<XlRecipName>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlSheetInfoTable& sheets)
{
    needStarted();
    sheets.records.clear();
    if (!m_sheets)
        return;
    for (uint32_t i = 0; i < m_sheets->records.count(); ++i)
    {
        const XlBoundSheet& from = static_cast<const XlBoundSheet&>(*m_sheets->records.at(i));
        // Sheets are duplicated field by field, so the caller may change or destroy its table
        // without touching m_sheets, which the reader goes on using.
        std::unique_ptr<XlBoundSheet> copy(new XlBoundSheet());
        copy->streamPosition = from.streamPosition;
        copy->sheetType = from.sheetType;
        copy->hiddenState = from.hiddenState;
        // A name object is made even when the source has none, so a copied sheet has a
        // default-constructed string where the original had a null pointer.
        std::unique_ptr<XlString> name(new XlString());
        if (from.name)
            *name = *from.name;
        copy->setName(name.release());
        sheets.append(copy.release());
    }
}

// Looks up one shared string by the index the caller has put into it. A negative index is a caller
// error and gives 1004; without a shared string table the string simply comes back reset.
void XlBinaryReader::read(XlString& string)
{
    if (string.index < 0)
        throw CsException(1004);
    // The index travels inside the same object that receives the text, so it is saved before the
    // reset.
    const long index = string.index;
    string.reset();
    if (m_strings)
        m_strings->getString(index, string);
}

// Fills the table with the shared strings, either all of them or, in window mode, a slice starting
// at windowStart with at most windowSize entries.
void XlBinaryReader::read(XlStringTable& strings)
{
    needStarted();
    // The mode is noted before the table is cleared. windowStart and windowSize are still read
    // after the clear, so clear has to leave them alone.
    const bool windowed = strings.windowMode != 0;
    strings.clear();
    if (!m_strings)
        return;
    const long unique = m_strings->getUniqueCount();
    long first = 0;
    if (windowed)
    {
        // A window of size 0 must be refused here: the size is tested below only after an append,
        // so it would otherwise yield one string. A start equal to the count passes and gives an
        // empty result.
        if (strings.windowSize == 0 || static_cast<long>(strings.windowStart) > unique)
            return;
        first = static_cast<long>(strings.windowStart);
    }
    // Space is reserved for everything from the start to the end of the table, not just for the
    // window. With 1000 strings, a start of 900 and a size of 50, 100 places are reserved and
    // strings 900 to 949 are appended.
    strings.reserve(static_cast<unsigned long>(unique - first));
    for (long i = first; i < unique; ++i)
    {
        std::unique_ptr<XlString> s(new XlString());
        s->setIndex(i);
        // Each string goes through the single-string read above, which takes the index just set
        // and fills in the text.
        read(*s);
        strings.append(s.release());
        if (windowed && strings.size() >= strings.windowSize)
            break;
    }
}

void XlBinaryReader::read(XlPivotInfoTable& caches)
{
    needStarted();
    caches.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kPivotCaches, h))
        return;
    if (typeOf(h) != 0x00D5)
    {
        m_slots[kPivotCaches] = -1;
        return;
    }
    // The header was read only to check the type. XlReadPivotCaches works from the parser's
    // position, so the stream is put back to the start of that record first.
    seekTo(m_parser->getHeaderPosition());
    XlReadPivotCaches(*m_parser, caches);
}

void XlBinaryReader::read(XlChangeHistory& history)
{
    needStarted();
    history.clear();
    static const unsigned short name[] = {'R', 'e', 'v', 'i', 's', 'i', 'o', 'n', ' ', 'L', 'o', 'g', 0};
    // The change history lives in a stream of its own beside the workbook stream. If that stream
    // is missing or empty, the history stays empty and no error is raised.
    if (m_root->findChild(name) != 1)
        return;
    std::unique_ptr<SsrwOOStgStream> log(m_root->openStream(name));
    if (log->getBytesAvailableToRead() == 0)
        return;
    XlReadChangeHistory(*m_parser, *log, history);
}

// ---- Links ----

void XlBinaryReader::read(XlLinkTable& links)
{
    needStarted();
    links.clear();
    if (m_slots[kLinks] < 0)
        return;
    // m_currentLink is a cursor shared with the single-link read, which moves it to the next
    // SUPBOOK or sets it to -1. With links at 4000 and 4600, the first pass leaves 4600, the
    // second leaves -1, and the loop ends.
    m_currentLink = m_slots[kLinks];
    while (m_currentLink > 0)
    {
        std::unique_ptr<XlLink> link = make<XlLink>(m_factory, kXlLink);
        read(*link);
        links.appendLink(link.release());
    }
    XlHeader h;
    // The last link read has put the stream back to the header that ended it, so this picks up the
    // record right after the links, which is where the EXTERNSHEET is expected.
    readHeader(h);
    if (typeOf(h) == 0x0017)
    {
        std::unique_ptr<XlExternSheet> sheet = readAs<XlExternSheet>(h);
        for (uint32_t i = 0; i < sheet->entries.m_count; ++i)
            links.lookup.appendExternRef(sheet->entries[i]);
        // The lookup now holds the entry pointers themselves. Ownership is dropped after the loop
        // so that destroying the record does not free them.
        sheet->ownsEntries = 0;
    }
}

// Reads the link at the cursor, with its names and cached sheets, then advances the cursor.
// Calling it with no link pending returns a cleared link.
void XlBinaryReader::read(XlLink& link)
{
    needStarted();
    // keepOperands is the caller's request and not part of the link's data, so it is carried
    // across the clear.
    const uint8_t keep = link.keepOperands;
    link.clear();
    link.keepOperands = keep;
    if (m_currentLink < 0)
        return;
    XlHeader h;
    seekTo(m_currentLink);
    readHeader(h);
    // Both cursors are reset before any record is read. They are set again only if this link has
    // cached operands or another SUPBOOK follows, so positions from an earlier link cannot
    // survive.
    m_currentLink = -1;
    m_operandPosition = -1;
    // The SUPBOOK is optional here: if the position holds one of the records below instead, the
    // link is built from those alone.
    if (typeOf(h) == 0x01AE)
    {
        std::unique_ptr<XlSupBook> book = readAs<XlSupBook>(h);
        link.kind = book->kind;
        link.sheetCount = book->sheetCount;
        link.takeEncodedName(book->encodedName);
        // The encoded name, and below it the tab names, pass to the link as pointers. Each
        // ownership flag is cleared after its hand-over, so the link is left as their single
        // owner.
        book->ownsEncodedName = 0;
        for (uint32_t i = 0; i < book->tabNames.m_count; ++i)
            link.appendTabName(book->tabNames[i]);
        book->ownsTabNames = 0;
        readHeader(h);
    }
    // The link's names and its cached sheets (XCT and CRN) in any order:
    // LibreOffice writes its EXTERNNAMEs after the cache.
    while (typeOf(h) == 0x0023 || typeOf(h) == 0x0059 || typeOf(h) == 0x005A)
    {
        if (typeOf(h) == 0x0023)
        {
            link.appendExternalName(readAs<XlExternName>(h).release());
            readHeader(h);
            continue;
        }
        // Only the first cache record sets the position. XlLinkOperandTable's read starts from
        // there later, whether or not the records are also kept in the link.
        if (m_operandPosition < 0)
            m_operandPosition = static_cast<int32_t>(m_parser->getHeaderPosition());
        if (keep)
        {
            link.takeOperandRecord(readRecord(h).release());
            readHeader(h);
        }
        else
        {
            link.skippedOperands = static_cast<uint32_t>(link.getTotalOperandCount() + 1);
            // skipAhead leaves the next record's header in h, so this branch needs no readHeader,
            // unlike the one that keeps the record.
            m_parser->skipAhead(h, m_globalsVersion);
        }
    }
    seekTo(m_parser->getHeaderPosition());
    // The next read takes the SUPBOOK that ended this link.
    if (typeOf(h) == 0x01AE)
        m_currentLink = static_cast<int32_t>(m_parser->getHeaderPosition());
}

// Reads the cached operands of the link read last, whole or in parts over several calls. It has to
// be called before the next link is read, since that read resets m_operandPosition.
void XlBinaryReader::read(XlLinkOperandTable& operands)
{
    needStarted();
    const bool parts = operands.loadInParts != 0;
    operands.records.clear();
    if (m_operandPosition < 0 || (parts && operands.partSize == 0))
        return;
    XlHeader h;
    seekTo(m_operandPosition);
    readHeader(h);
    // The position is cleared up front and set again only when a part fills up. Reaching the end
    // of the run therefore leaves -1, and the next call returns an empty table.
    m_operandPosition = -1;
    while (typeOf(h) == 0x0059 || typeOf(h) == 0x005A || typeOf(h) == 0x0023)
    {
        // The link's names among its cache were read with the link.
        if (typeOf(h) == 0x0023)
        {
            m_parser->skipAhead(h, m_globalsVersion);
            continue;
        }
        operands.append(readRecord(h).release());
        if (parts && operands.records.count() >= operands.partSize)
        {
            // The stream stands right after the last record taken, so the next call resumes there.
            // With 250 records and a part size of 100, three calls give 100, 100 and 50; with
            // exactly 200, the third call gives none.
            m_operandPosition = static_cast<int32_t>(m_stream->getPos());
            return;
        }
        readHeader(h);
    }
}

// Fetches just the sheet reference list, without building the links. It walks from the links slot
// itself and leaves m_currentLink and m_operandPosition alone, so it can be called in the middle
// of a link-by-link read.
void XlBinaryReader::read(XlLinkLookupTable& lookup)
{
    needStarted();
    lookup.reset();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kLinks, h))
        return;
    // The reference list comes after all the links, and only the links' start is noted, so their
    // records are skipped one by one to reach it.
    while (typeOf(h) == 0x01AE || typeOf(h) == 0x0023 || typeOf(h) == 0x0059 || typeOf(h) == 0x005A)
        m_parser->skipAhead(h, m_globalsVersion);
    if (typeOf(h) == 0x0017)
    {
        std::unique_ptr<XlExternSheet> sheet = readAs<XlExternSheet>(h);
        for (uint32_t i = 0; i < sheet->entries.m_count; ++i)
            lookup.appendExternRef(sheet->entries[i]);
        sheet->ownsEntries = 0;
    }
}

// ---- Sheet groups ----

void XlBinaryReader::read(XlColumnTable& columns)
{
    initCurrentWorksheet();
    columns.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kColumns, h))
        return;
    while (typeOf(h) == 0x007D)
    {
        columns.append(readAs<XlColInfo>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlNoteTable& notes)
{
    initCurrentWorksheet();
    notes.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kNotes, h))
        return;
    while (typeOf(h) == 0x001C)
    {
        notes.append(readAs<XlNote>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlMergeTable& merges)
{
    needStarted();
    merges.setDefault();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kMergedCells, h))
        return;
    if (typeOf(h) != 0x00E5)
    {
        m_slots[kMergedCells] = -1;
        return;
    }
    // The regions may be spread over several records; they are joined here into one flat table in
    // file order.
    while (typeOf(h) == 0x00E5)
    {
        std::unique_ptr<XlMerge> merge = readAs<XlMerge>(h);
        for (uint32_t i = 0; i < merge->regions.m_count; ++i)
            merges.appendMergeRegion(merge->regions[i]);
        // The regions were appended as pointers, so the record gives up ownership before it is
        // destroyed at the end of this pass.
        merge->ownsRegions = 0;
        readHeader(h);
    }
}

void XlBinaryReader::read(XlPhoneticTable& phonetic)
{
    needStarted();
    phonetic.setDefault();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kPhonetic, h))
        return;
    if (typeOf(h) != 0x00EF)
    {
        m_slots[kPhonetic] = -1;
        return;
    }
    std::unique_ptr<XlRubi> rubi = readAs<XlRubi>(h);
    phonetic.font = rubi->font;
    phonetic.type = rubi->type;
    phonetic.alignment = rubi->alignment;
    phonetic.bit4 = rubi->bit4;
    phonetic.bit5 = rubi->bit5;
    phonetic.bit6 = rubi->bit6;
    for (uint32_t i = 0; i < rubi->areas.m_count; ++i)
        phonetic.appendArea(rubi->areas[i]);
    // As with the merged regions, the areas now belong to the table. Just one phonetic record is
    // read, so no loop is needed.
    rubi->ownsAreas = 0;
}

void XlBinaryReader::read(XlConditionalFormatTable& formats)
{
    initCurrentWorksheet();
    formats.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kConditionalFormats, h))
        return;
    if (typeOf(h) != 0x01B0)
    {
        m_slots[kConditionalFormats] = -1;
        return;
    }
    // Each 0x01B0 record opens a group, and the 0x01B1 rules directly after it belong to that
    // group. A sequence of 1B0, 1B1, 1B1, 1B0, 1B1 gives two groups with two rules and one.
    while (typeOf(h) == 0x01B0)
    {
        std::unique_ptr<XlConditionalFormat> group = make<XlConditionalFormat>(m_factory, kXlConditionalFormat);
        group->takeRangeInfo(readAs<XlCondFmt>(h).release());
        readHeader(h);
        while (typeOf(h) == 0x01B1)
        {
            group->append(readAs<XlCf>(h).release());
            readHeader(h);
        }
        formats.append(group.release());
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlDataValidityTable& validations)
{
    initCurrentWorksheet();
    validations.reset();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kDataValidation, h))
        return;
    if (typeOf(h) != 0x01B2)
    {
        m_slots[kDataValidation] = -1;
        return;
    }
    // The list record comes once and ahead of the single validations, which are taken until
    // another type appears. The list's own settings are stored apart from them.
    validations.takeDataValidityList(readAs<XlDVal>(h).release());
    readHeader(h);
    while (typeOf(h) == 0x01BE)
    {
        validations.append(readAs<XlDV>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlHyperlinkTable& links)
{
    initCurrentWorksheet();
    links.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kHyperlinks, h))
        return;
    if (typeOf(h) != 0x01B8)
    {
        m_slots[kHyperlinks] = -1;
        return;
    }
    while (typeOf(h) == 0x01B8)
    {
        links.append(readAs<XlHLink>(h).release());
        readHeader(h);
        // A tooltip is taken only directly after its hyperlink and is appended right behind it, so
        // the order in the table is what ties the two together.
        if (typeOf(h) == 0x0800)
        {
            links.append(readAs<XlHLinkToolTip>(h).release());
            readHeader(h);
        }
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlScenarioTable& scenarios)
{
    initCurrentWorksheet();
    scenarios.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kScenarios, h))
        return;
    if (typeOf(h) != 0x00AE)
    {
        m_slots[kScenarios] = -1;
        return;
    }
    // The scenario manager record is the first entry of the table, and the scenarios follow it in
    // file order.
    scenarios.append(readAs<XlScenMan>(h).release());
    readHeader(h);
    while (typeOf(h) == 0x00AF)
    {
        scenarios.append(readAs<XlScenario>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlRangeProtectionTable& ranges)
{
    initCurrentWorksheet();
    ranges.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kRangeProtection, h))
        return;
    if (typeOf(h) != 0x0868)
    {
        m_slots[kRangeProtection] = -1;
        return;
    }
    while (typeOf(h) == 0x0868)
    {
        ranges.append(readRecord(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlDataConsolidationInfo& consolidation)
{
    initCurrentWorksheet();
    consolidation.records.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kConsolidation, h))
        return;
    if (typeOf(h) != 0x0050)
    {
        m_slots[kConsolidation] = -1;
        return;
    }
    consolidation.append(readRecord(h).release());
    readHeader(h);
    // After the leading 0x0050 record these three types may come in any order and number; the
    // table keeps them as they stand in the file.
    while (typeOf(h) == 0x0051 || typeOf(h) == 0x0052 || typeOf(h) == 0x01B5)
    {
        consolidation.append(readRecord(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlCustomViewTable& views)
{
    initCurrentWorksheet();
    views.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kCustomViews, h))
        return;
    if (typeOf(h) != 0x01AA)
    {
        m_slots[kCustomViews] = -1;
        return;
    }
    while (typeOf(h) == 0x01AA)
    {
        std::unique_ptr<XlCustomView> view = make<XlCustomView>(m_factory, kXlCustomView);
        // A view is everything from 0x01AA to 0x01AB, both included. needMore is asked before
        // every record, so that a view without its closing record does not run on unchecked.
        while (true)
        {
            needMore(h);
            const bool end = typeOf(h) == 0x01AB;
            view->append(readRecord(h).release());
            // The next header overwrites h, which is why the end mark was noted beforehand. It is
            // read even after the closing record, since the outer loop needs it to see whether
            // another view follows.
            readHeader(h);
            if (end)
                break;
        }
        views.append(view.release());
    }
    seekTo(m_parser->getHeaderPosition());
}

void XlBinaryReader::read(XlListTable& lists)
{
    lists.clear();
    initCurrentWorksheet();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kLists, h) || typeOf(h) != 0x0872)
        return;
    // XlReadListTable reads the record's header itself, so the stream goes back to it after the
    // type check.
    seekTo(m_parser->getHeaderPosition());
    XlReadListTable(*m_parser, lists);
    // The scan notes the first record of each run of LIST12 records.
    for (const int32_t at : m_list12At)
    {
        seekTo(at);
        readHeader(h);
        while (typeOf(h) == kList12)
        {
            std::vector<unsigned char> body = recordBody(*m_parser, h);
            // The bodies are stored as raw bytes without their headers, in the order of the noted
            // positions.
            lists.list12.push_back(std::move(body));
            readHeader(h);
        }
    }
}

void XlBinaryReader::read(XlSheetBackgroundInfo& background)
{
    initCurrentWorksheet();
    background.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kBackground, h))
        return;
    if (typeOf(h) != 0x00E9)
    {
        m_slots[kBackground] = -1;
        return;
    }
    const int32_t at = m_slots[kBackground];
    // The picture's bytes are not kept: only where they are.
    std::unique_ptr<XlImData> picture(new XlImData(h));
    // This has to be set before accept, which does the reading; the length, format and environment
    // are still filled in and used below.
    picture->skipContents = 1;
    picture->accept(*m_parser);
    // The offset is that of the record's header and not of the first picture byte, so whoever
    // loads the picture later must read the header again.
    background.pictureOffset = at;
    background.pictureLength = picture->imageLength;
    background.format = picture->format;
    background.environment = picture->environment;
}

void XlBinaryReader::read(XlSheetPresentationTable& views)
{
    needStarted();
    if (m_slots[kSheetViews] < 0)
    {
        views.setDefault();
        return;
    }
    views.reset();
    XlHeader h;
    // The drawing selection has a slot of its own, away from the views. It is read first, and the
    // seek below then brings the stream to the views whatever happened here.
    if (m_slots[kDrawingSelection] > 0)
    {
        seekTo(m_slots[kDrawingSelection]);
        readHeader(h);
        if (typeOf(h) == 0x00ED)
            views.takeGraphicsSelection(readAs<XlMsoDrawingSelection>(h).release());
        else
            m_slots[kDrawingSelection] = -1;
    }
    seekTo(m_slots[kSheetViews]);
    readHeader(h);
    while (typeOf(h) == 0x003E || typeOf(h) == 0x023E)
    {
        std::unique_ptr<XlSheetPresentation> view = make<XlSheetPresentation>(m_factory, kXlSheetPresentation);
        view->takeWindowInfo(readAs<XlWindow2>(h).release());
        readHeader(h);
        // Collects the records that belong to the view just opened. They may come in any order,
        // and a type such as the selection may occur more than once.
        while (true)
        {
            const uint16_t t = typeOf(h);
            if (t == 0x001D)
                view->takeSelection(readAs<XlSelection>(h).release());
            else if (t == 0x0041)
                view->takePaneInfo(readAs<XlPane>(h).release());
            else if (t == 0x00A0)
                view->takeZoomInfo(readAs<XlScl>(h).release());
            else if (t == 0x088B)
                view->takeLayoutView(readAs<XlPageLayoutView>(h).release());
            else if (t == 0x000A || t == 0x003E || t == 0x023E || t == 0x01AA)
                break;
            else
            {
                // Other records between views are passed over; the sheet's
                // end stops the walk.
                needMore(h);
                // The body of a record passed over has not been read, so the stream must be moved
                // beyond it before the next header is taken.
                m_parser->seekNextRecord();
            }
            readHeader(h);
        }
        views.appendSheetPresentationr(view.release());
    }
}

void XlBinaryReader::read(XlAutoFilterTable& filters)
{
    initCurrentWorksheet();
    filters.clear();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kAutoFilter, h))
        return;
    // The group may start with 0x009B, which only says that a filter is in force, or directly with
    // the 0x009D record. Any other type means the slot is wrong.
    if (typeOf(h) == 0x009B)
    {
        filters.filterMode = 1;
        readHeader(h);
    }
    else if (typeOf(h) != 0x009D)
    {
        m_slots[kAutoFilter] = -1;
        return;
    }
    // This is tested again because after 0x009B the header in h is a new one. If the drop-down
    // record is missing there, the count keeps its cleared value and the filters are still read.
    if (typeOf(h) == 0x009D)
    {
        std::unique_ptr<XlAutoFilterInfo> info = readAs<XlAutoFilterInfo>(h);
        filters.dropDownCount = info->dropDownCount;
        readHeader(h);
    }
    while (typeOf(h) == 0x009E)
    {
        filters.appendAutoFilter(readAs<XlAutoFilter>(h).release());
        readHeader(h);
    }
    seekTo(m_parser->getHeaderPosition());
}

// Reads one pivot table per call and moves the slot on to the next. Once the slot is -1, a call
// returns with no records, which tells the caller that the sheet has no more.
void XlBinaryReader::read(XlPivotTable& pivot)
{
    pivot.records.clear();
    initCurrentWorksheet();
    XlHeader h;
    if (!ZV_OPEN_SLOT(kPivotTables, h))
        return;
    if (typeOf(h) != 0x00B0)
    {
        m_slots[kPivotTables] = -1;
        return;
    }
    seekTo(m_parser->getHeaderPosition());
    XlReadPivotTable(*m_parser, pivot);
    // The next call reads the pivot table that follows, if one does.
    m_parser->peekAhead(h, m_globalsVersion);
    // The slot moves forward only. The new position must lie beyond the old one, so repeated calls
    // cannot stay on the same table, and anything other than another 0x00B0 record ends the
    // series.
    m_slots[kPivotTables] =
        typeOf(h) == 0x00B0 && m_parser->getHeaderPosition() > m_slots[kPivotTables]
            ? static_cast<int32_t>(m_parser->getHeaderPosition())
            : -1;
}

// ---- Drawing objects ----

void XlBinaryReader::read(XlGraphicsInfo& graphic)
{
    graphic.clear();
    m_pending.reset();
    initCurrentWorksheet();
    // A reference into the substream, so every assignment to next below moves the cursor that the
    // following call starts from. A value below 0 means the walk is over, and the caller gets a
    // cleared graphic.
    int32_t& next = m_substream->nextDrawingPosition;
    if (next < 0)
        return;
    XlHeader h;
    seekTo(next);
    readHeader(h);
    if (typeOf(h) != 0x00EC && typeOf(h) != 0x003C)
    {
        next = -1;
        return;
    }
    const long start = m_parser->getHeaderPosition();
    m_substream->drawingDataOffset = static_cast<int32_t>(start);
    // The drawing data itself is not read, only its offset is noted. The record and its
    // continuations are skipped to reach the OBJ record that describes the object; without one the
    // walk ends.
    m_parser->skipAhead(h, m_globalsVersion);
    while (typeOf(h) == 0x003C)
        m_parser->skipAhead(h, m_globalsVersion);
    if (typeOf(h) != 0x005D)
    {
        next = -1;
        return;
    }
    {
        std::unique_ptr<XlObjBiff8> obj = readAs<XlObjBiff8>(h);
        graphic.objectType = obj->objectType;
        graphic.objectId = obj->objectId;
        // The flags are single bits: 0 is locked, 4 is printable, and 13 and 14 are passed on
        // under their numbers. A value of 0x6011 sets all four, 0x0011 just the first two.
        graphic.locked = obj->objectFlags & 1u;
        graphic.printable = (obj->objectFlags >> 4) & 1u;
        graphic.flag13 = (obj->objectFlags >> 13) & 1u;
        graphic.flag14 = (obj->objectFlags >> 14) & 1u;
        for (uint32_t i = 0; i < obj->getSubRecordCount(); ++i)
        {
            XlGenericRecord* sub = obj->getSubRecord(i);
            std::unique_ptr<XlGraphicsInfo::XlObjData> element(new XlGraphicsInfo::XlObjData());
            element->subRecordType = sub->recordType;
            // The length declared in the sub-record's header and the number of bytes really held
            // are kept separately, as they come from different places.
            element->declaredLength = static_cast<uint16_t>(sub->getHeader()->length);
            element->dataLength = static_cast<uint16_t>(sub->contentsLength);
            element->data = sub->contents;
            // The bytes were handed to the element by pointer, so the sub-record must let go of
            // them before the OBJ record is destroyed at the end of this block.
            sub->contents = nullptr;
            sub->contentsLength = 0;
            graphic.appendStateElement(element.release());
        }
    }
    // Sets the cursor from the header that follows an object: drawing data or a continuation
    // starts the next graphic, anything else ends the walk. It uses the parser's header position,
    // so it must be called while the given header is the parser's latest.
    const auto nextGraphicAt = [&](const XlHeader& at) {
        next = (typeOf(at) == 0x00EC || typeOf(at) == 0x003C) ? static_cast<int32_t>(m_parser->getHeaderPosition())
                                                               : -1;
    };
    if (graphic.objectType == 5)
    {
        // A chart: its substream follows the OBJ.
        const long chart = static_cast<long>(m_stream->getPos());
        readHeader(h);
        // The chart starts at its BOF record, 0x0809, and ends with the first EOF, 0x000A, after
        // it. needMore guards both walks against a file that lacks one of them.
        while (typeOf(h) != 0x0809)
        {
            needMore(h);
            m_parser->skipAhead(h, m_globalsVersion);
        }
        while (typeOf(h) != 0x000A)
        {
            needMore(h);
            m_parser->skipAhead(h, m_globalsVersion);
        }
        // Moves past the EOF record so that it counts as part of the chart.
        m_parser->seekNextRecord();
        graphic.chartOffset = static_cast<int32_t>(chart);
        // The length runs from the end of the OBJ to the end of the EOF, including any records
        // before the BOF. A start of 12000 and an end of 15500 give 3500.
        graphic.chartLength = static_cast<int32_t>(static_cast<long>(m_stream->getPos()) - chart);
    }
    else if (graphic.objectType == 8)
    {
        const long at = static_cast<long>(m_stream->getPos());
        readHeader(h);
        // The picture is optional; without it the header just read is used directly to find the
        // next graphic.
        if (typeOf(h) == 0x007F)
        {
            XlImData picture(h);
            picture.skipContents = 1;
            m_pending.reset();
            picture.accept(*m_parser);
            graphic.hasPicture = 1;
            // As with the sheet background, this is the position of the record's header, taken
            // before it was read.
            graphic.pictureOffset = static_cast<int32_t>(at);
            graphic.pictureLength = static_cast<int32_t>(picture.imageLength);
            graphic.pictureFormat = picture.format;
            graphic.pictureEnvironment = picture.environment;
            // Pass over the picture's continuations.
            uint64_t count = h.length >= 8 ? h.length - 8 : 0;
            readHeader(h);
            while (typeOf(h) == 0x007F || typeOf(h) == 0x003C)
            {
                count += h.length;
                // A continuation may belong to the picture or to the next drawing, and the byte
                // count decides. For a 20000-byte picture, a first record of 8224 counts 8216,
                // then 8224 makes 16440 and 3560 makes 20000. One more record exceeds the length
                // and is left as the start of the next graphic.
                if (count > picture.imageLength)
                    break;
                m_parser->skipAhead(h, m_globalsVersion);
            }
        }
        // The header after the picture is already in h, so this branch finishes here and does not
        // look ahead a second time.
        nextGraphicAt(h);
        return;
    }
    else
    {
        const long at = static_cast<long>(m_stream->getPos());
        readHeader(h);
        // After other objects the record behind the OBJ is either the lead-in to this object's
        // text or the next graphic's data. Any other type ends the walk.
        if (typeOf(h) != 0x00EC && typeOf(h) != 0x003C)
        {
            next = -1;
            return;
        }
        bool text = false;
        // Only a drawing record of exactly 8 bytes can introduce text, and the 0x01B6 record after
        // it has to confirm this. Otherwise text stays false and the record is left for the next
        // call.
        if (h.length == 8)
        {
            m_parser->skipAhead(h, m_globalsVersion);
            if (typeOf(h) == 0x01B6)
            {
                std::unique_ptr<XlTxo> txo = readAs<XlTxo>(h);
                graphic.hasText = 1;
                graphic.horizontalAlignment = txo->horizontalAlignment;
                graphic.verticalAlignment = txo->verticalAlignment;
                graphic.lockText = txo->lockText;
                graphic.rotation = txo->rotation;
                graphic.textReserved = txo->reserved;
                graphic.emptyTextFont = txo->emptyTextFont;
                graphic.takeText(txo->text);
                // The text, and below it the formula, now belong to the graphic. The pointers are
                // cleared so that the text record does not free them when it goes out of scope.
                txo->text = nullptr;
                graphic.takeTextFormula(txo->formula, txo->formulaLength);
                txo->formula = nullptr;
                txo->formulaLength = 0;
                text = true;
            }
        }
        if (!text)
        {
            // The record read after the OBJ was not this object's, so the next call starts at its
            // header again, even if the parser has meanwhile skipped past it.
            next = static_cast<int32_t>(at);
            return;
        }
    }
    // Reached after a chart or an object with text. Both have been read to their end, so the
    // header that follows decides whether there is another graphic.
    m_parser->peekAhead(h, m_globalsVersion);
    nextGraphicAt(h);
}
