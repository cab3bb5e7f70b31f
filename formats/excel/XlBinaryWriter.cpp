// The workbook writer's life cycle and record order: starting and finishing
// the compound file and its "Workbook" stream, the state check with the
// defaults of skipped states, the BOF records, the sheet positions kept in
// the BOUNDSHEET records, and the document-level streams.
#include "formats/excel/XlBinaryWriter.h"

#include "formats/common/OcBinaryReader.h"
#include "formats/common/OcMacros.h"
#include "formats/excel/XlBinaryWriterState.h"
#include "formats/excel/XlBof.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlEshBinaryWriter.h"
#include "formats/excel/XlEshRecords.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/XlXf.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>

namespace {

using namespace XlRecordType;

// States a caller may enter again: link groups, string-table parts, row
// blocks, drawing objects, pivot tables, and the end of the stream.
bool repeatable(int32_t state)
{
    switch (state)
    {
    case XlBinaryWriter::kLinks:
    case XlBinaryWriter::kStrings:
    case XlBinaryWriter::kRowBlocks:
    case XlBinaryWriter::kGraphics:
    case XlBinaryWriter::kPivotTables:
    // Repeating this state lets finishStream() run with nothing open, as it does when start() is
    // called on a new or finished writer: 47 equals 47 and the order check passes without writing
    // anything.
    case XlBinaryWriter::kNoStream:
        return true;
    default:
        return false;
    }
}

// The BOF substream type of a sheet of a BOUNDSHEET type.
uint32_t substreamTypeOf(uint32_t sheetType)
{
    // Type 0, a plain worksheet, has no case of its own and takes the default 0x0010, as does any
    // type not listed.
    switch (sheetType)
    {
    case 1:
        return 0x0040;
    case 2:
        return 0x0020;
    case 6:
        return 0x0006;
    default:
        return 0x0010;
    }
}

} // namespace

// The writer begins at rest: with m_state at kNoStream an ordered write is a step back and throws
// 3002 until start() has run. m_currentSheet is the index of the last sheet begun, so -1 makes the
// first sheet 0.
XlBinaryWriter::XlBinaryWriter()
    : m_file(nullptr), m_stream(nullptr), m_visitor(nullptr), m_state(kNoStream), m_sheetCount(0),
      m_currentSheet(-1), m_sheetPositions(nullptr), m_sheetTypes(nullptr), m_indexSwitch(false),
      m_indexPosition(0), m_indexSlots(0), m_rowBlockCounter(0), m_indexPending(false), m_indexFirstRow(0),
      m_indexRowEnd(0), m_strTableState(nullptr),
      m_drawingWriter(new XlEshBinaryWriter())
{
}

// INDEX fields still pending are dropped here, not flushed, and no defaults are generated.
XlBinaryWriter::~XlBinaryWriter()
{
    // The drawing writer may still point into the stream: it goes first.
    m_drawingWriter.reset();
    delete m_visitor;
    m_visitor = nullptr;
    delete m_stream;
    m_stream = nullptr;
    releaseMembers();
}

// Shared by clean() and the destructor, so each pointer is set to null after its delete.
// m_indexDbCells keeps its old contents, which cannot reach a stream because m_indexPending is
// cleared and the next INDEX assigns the vector anew.
void XlBinaryWriter::releaseMembers()
{
    delete[] m_sheetPositions;
    m_sheetPositions = nullptr;
    delete[] m_sheetTypes;
    m_sheetTypes = nullptr;
    delete m_strTableState;
    m_strTableState = nullptr;
    m_sheetCount = 0;
    m_currentSheet = -1;
    m_indexSwitch = false;
    m_indexPosition = 0;
    m_indexSlots = 0;
    m_rowBlockCounter = 0;
    m_indexPending = false;
}

XlWriterVisitor* XlBinaryWriter::instantiateVisitor(SsrwOOStream* stream)
{
    return new XlWriterVisitor(stream);
}

SsrwOOStream* XlBinaryWriter::getStream() const
{
    return m_stream;
}

uint32_t XlBinaryWriter::position() const
{
    if (!m_stream)
        throw CsException(3002);
    return m_stream->getPos();
}

void XlBinaryWriter::patch32(uint32_t at, uint32_t value)
{
    // position() throws 3002 when there is no stream, so the uses of m_stream below need no check
    // of their own. The old position is restored at the end because later records must continue at
    // the end of the stream.
    const uint32_t back = position();
    m_stream->seek(static_cast<int32_t>(at), STG_START);
    m_stream->writeLEdword(value);
    m_stream->seek(static_cast<int32_t>(back), STG_START);
}

void XlBinaryWriter::flushIndex()
{
    if (!m_indexPending)
        return;
    // Cleared before the write, so a second call does nothing until a row block sets new fields.
    m_indexPending = false;
    const uint32_t back = position();
    // Offsets count from the start of the INDEX record: 4 bytes of header and 4 of the body come
    // before the first row at 8, the row past the last follows at 12, and the slots begin at 20.
    // With 3 slots the record is 4 + 16 + 12 = 32 bytes, and the last offset is written at 28. The
    // vector has exactly one entry per slot, so the loop ends where the record does.
    m_stream->seek(static_cast<int32_t>(m_indexPosition + 8), STG_START);
    m_stream->writeLEdword(m_indexFirstRow);
    m_stream->writeLEdword(m_indexRowEnd);
    m_stream->seek(static_cast<int32_t>(m_indexPosition + 20), STG_START);
    for (uint32_t offset : m_indexDbCells)
        m_stream->writeLEdword(offset);
    m_stream->seek(static_cast<int32_t>(back), STG_START);
}

void XlBinaryWriter::start(FILE* file)
{
    // Checked first, so a null file leaves a workbook that is still being written untouched.
    if (!file)
        throw CsException(1);
    // A workbook still open is completed with its defaults before the new one begins. Both this
    // call and clean() leave the state at kNoStream, which is why kStart is set only at the end.
    finishStream();
    clean();
    m_root.createInStream(file);
    m_file = file;
    startStream(kWorkbookName);
    m_state = kStart;
}

void XlBinaryWriter::startStream(const unsigned short* name)
{
    if (m_stream)
        flushIndex();
    delete m_stream;
    m_stream = nullptr;
    m_stream = m_root.createStream(name);
    m_visitor = instantiateVisitor(m_stream);
}

void XlBinaryWriter::finishStream()
{
    if (m_stream)
        flushIndex();
    // Moving to kNoStream is what completes the workbook: each skipped state up to 46 is run,
    // including kRemainingSheets. It needs the stream and the visitor, so both are deleted only
    // afterwards.
    ensureSemanticObjectOrderMaintained(kNoStream);
    // A drawing still being written completes its last host record while
    // the stream is there.
    m_drawingWriter->reset();
    delete m_stream;
    m_stream = nullptr;
    delete m_visitor;
    m_visitor = nullptr;
}

void XlBinaryWriter::finish()
{
    finishStream();
    // clean() forgets m_file, so the pointer is kept for the check below. It is null when nothing
    // was started, and then the check is skipped. The file is flushed but not closed, since it
    // belongs to the caller.
    FILE* file = m_file;
    clean();
    // Every byte must have reached the file: the compound file writes
    // through stdio, whose errors show only here.
    if (file && (std::fflush(file) != 0 || std::ferror(file)))
        throw CsException(1);
}

void XlBinaryWriter::clean()
{
    // This calls the drawing writer's own reset() and keeps the object for the next workbook,
    // unlike the destructor, which resets the unique_ptr and destroys it.
    m_drawingWriter->reset();
    m_file = nullptr;
    m_state = kNoStream;
    releaseMembers();
    // Closing writes the compound file out; its failure is the caller's to
    // see, after the writer is back at rest.
    m_root.close(false);
}

void XlBinaryWriter::ensureSemanticObjectOrderMaintained(unsigned short newState)
{
    // Pending INDEX fields must go out before the next sheet replaces m_indexPosition. Row blocks
    // are exempt, so a run of them costs one visit to the INDEX instead of one per block.
    if (newState != kRowBlocks)
        flushIndex();
    const int32_t next = newState;
    // A new sheet may follow any state of the sheet before it (its own BOF
    // included), as long as a declared sheet is left.
    const bool newSheet = next == kSheetStart && m_state >= kSheetStart && m_state <= kSheetEnd;
    // The new-sheet test comes before the equality test because kSheetStart may follow itself
    // although it is not repeatable. Any other step back throws: kRowBlocks (32) after kViews
    // (37), for example.
    if (next < m_state || newSheet)
    {
        if (!newSheet || m_currentSheet + 1 >= static_cast<int32_t>(m_sheetCount))
            throw CsException(3002);
        // Completes the current sheet up to its EOF. From kRowBlocks (32) this runs states 33 to
        // 44; from kSheetEnd the range is empty. The state then returns to kGlobalsEnd, from where
        // kSheetStart is the ordinary next step.
        generateDefaults(m_state + 1, kRemainingSheets);
        m_state = kGlobalsEnd;
    }
    else if (next == m_state)
    {
        if (!repeatable(next))
            throw CsException(3002);
    }
    else if (next > m_state + 1)
    {
        // Runs the states strictly between the two. Going from kFonts (8) to kStyles (11) writes
        // the defaults of 9 and 10, and the caller then writes 11 itself.
        generateDefaults(m_state + 1, next);
    }
    m_state = next;
}

void XlBinaryWriter::generateDefaults(int32_t from, int32_t to)
{
    // The range excludes its end. m_state advances after every step, even one that writes nothing,
    // so the write made for state s finds m_state at s - 1 and its own order check does not
    // generate defaults again.
    for (int32_t s = from; s < to; ++s)
    {
        performDefault(s);
        m_state = s;
    }
}

void XlBinaryWriter::performDefault(int32_t state)
{
    switch (state)
    {
    // This also stores the default document info in m_documentInfo, from which the BOF of every
    // later sheet is filled.
    case kDocumentInfo:
    {
        XlDocumentInfo info;
        write(info);
        break;
    }
    case kInterface:
    {
        XlInterfaceTable table;
        table.setDefault();
        write(table);
        break;
    }
    case kFileProtection:
    {
        XlFileProtection protection;
        write(protection);
        break;
    }
    case kDocumentProperties:
    {
        XlDocumentProperties properties;
        properties.setDefault();
        write(properties);
        break;
    }
    case kWindows:
    {
        XlDocumentPresentationTable windows;
        windows.setDefault();
        write(windows);
        break;
    }
    case kFonts:
    {
        XlFontTable fonts;
        fonts.setDefault();
        write(fonts);
        break;
    }
    case kFormats:
    {
        XlContentFormatTable formats;
        formats.setDefault();
        write(formats);
        break;
    }
    case kCellFormats:
    {
        XlCellFormatTable xfs;
        xfs.setDefault();
        write(xfs);
        break;
    }
    case kStyles:
    {
        XlStyleTable styles;
        styles.setDefault();
        write(styles);
        break;
    }
    case kSheetList:
    {
        XlSheetInfoTable sheets;
        sheets.setDefault();
        write(sheets);
        break;
    }
    case kStrings:
    {
        XlStringTable strings;
        write(strings);
        break;
    }
    case kGlobalsEnd:
        writeGlobalsEnd();
        break;
    case kSheetStart:
    {
        // The next sheet's BOF with an INDEX of no slots.
        XlSheetInfo info;
        // write() has not yet advanced m_currentSheet, so the type is looked up one ahead. If no
        // declared sheet is left, type 0 is used here and updateSheetInfo() then throws 3002.
        const int32_t next = m_currentSheet + 1;
        info.substreamType =
            substreamTypeOf(m_sheetTypes && next < static_cast<int32_t>(m_sheetCount) ? m_sheetTypes[next] : 0);
        info.rowBlockCount = 0;
        write(info);
        break;
    }
    case kCalculation:
    {
        XlCalculationProperties calculation;
        write(calculation);
        break;
    }
    case kSheetProperties:
    {
        XlWorksheetProperties properties;
        properties.setDefault();
        write(properties);
        break;
    }
    case kPageSetup:
    {
        XlPageProperties page;
        page.setDefault();
        write(page);
        break;
    }
    case kDimensions:
    {
        XlCellTableInfo usedRange;
        write(usedRange);
        break;
    }
    case kViews:
    {
        XlSheetPresentationTable views;
        views.setDefault();
        write(views);
        break;
    }
    case kSheetEnd:
        writeSheetEnd();
        break;
    case kRemainingSheets:
        fillRemainingSheets();
        break;
    // States with optional content, such as the palette, columns or merged cells, are passed
    // without a record.
    default:
        break;
    }
}

void XlBinaryWriter::writeGlobalsEnd()
{
    // The shared strings must be complete before the globals end.
    if (m_strTableState)
        throw CsException(3002);
    XlEof eof;
    eof.accept(*m_visitor);
}

void XlBinaryWriter::writeSheetEnd()
{
    XlEof eof;
    eof.accept(*m_visitor);
}

void XlBinaryWriter::fillRemainingSheets()
{
    // Does nothing once every declared sheet has been begun. Otherwise each pass ends with
    // m_currentSheet one higher, because write(info) advances it, and that is what ends the loop.
    while (m_currentSheet + 1 < static_cast<int32_t>(m_sheetCount))
    {
        const uint32_t type = m_sheetTypes[m_currentSheet + 1];
        // Only a worksheet or a macro sheet has a complete default.
        if (type != 0 && type != 1)
            throw CsException(3002);
        // From kGlobalsEnd, kSheetStart is simply the next state, so write(info) triggers no
        // defaults of its own.
        m_state = kGlobalsEnd;
        XlSheetInfo info;
        info.substreamType = substreamTypeOf(type);
        info.rowBlockCount = 0;
        write(info);
        // Stops after kSheetEnd (44). Including kRemainingSheets would call this method again from
        // inside its own loop.
        generateDefaults(kCalculation, kRemainingSheets);
    }
}

void XlBinaryWriter::fillBOFCommonParameters(XlBof& bof)
{
    bof.build = m_documentInfo.build;
    bof.year = m_documentInfo.year;
    bof.lowestVersion = m_documentInfo.versionWord;
    bof.historyFlags = m_documentInfo.historyBits(bof.historyFlags);
}

uint32_t XlBinaryWriter::updateSheetInfo(short sheet)
{
    // The negative test must come first: cast to uint16_t, -1 would become 65535.
    if (sheet < 0 || static_cast<uint16_t>(sheet) >= m_sheetCount || !m_sheetPositions)
        throw CsException(3002);
    // The kept position is that of the BOUNDSHEET record, and 4 skips its header to the field that
    // holds the sheet's BOF position. The current position is taken as that BOF, so this must run
    // before the BOF is written.
    patch32(m_sheetPositions[sheet] + 4, position());
    return m_sheetTypes[sheet];
}

uint32_t XlBinaryWriter::currentSheetType() const
{
    // Without a current sheet the result is 0, which callers cannot tell from a worksheet.
    if (m_currentSheet < 0 || static_cast<uint16_t>(m_currentSheet) >= m_sheetCount || !m_sheetTypes)
        return 0;
    return m_sheetTypes[m_currentSheet];
}

void XlBinaryWriter::write(XlDocumentInfo& info)
{
    ensureSemanticObjectOrderMaintained(kDocumentInfo);
    // Kept as a copy because the sheets' BOF records repeat the same build, year and version
    // values.
    m_documentInfo = info;
    XlBof bof;
    bof.substreamType = 0x0005;
    fillBOFCommonParameters(bof);
    bof.accept(*m_visitor);
}

void XlBinaryWriter::write(XlSheetInfo& info)
{
    // Must come before the resets below: it may still flush the previous sheet's INDEX and write
    // that sheet's remaining records, which use the old sheet index and INDEX position.
    ensureSemanticObjectOrderMaintained(kSheetStart);
    ++m_currentSheet;
    m_drawingWriter->reset();
    m_rowBlockCounter = 0;
    m_indexSlots = 0;
    m_indexPosition = 0;
    m_indexSwitch = false;
    const uint32_t type = updateSheetInfo(m_currentSheet);

    XlBof bof;
    bof.substreamType = info.substreamType;
    fillBOFCommonParameters(bof);
    bof.accept(*m_visitor);

    // Only a worksheet or macro sheet has an INDEX; the row blocks fill
    // its slots. An INDEX body holds at most 2052 slots.
    if ((type == 0 || type == 1) && info.rowBlockCount >= 0)
    {
        const uint32_t slots = std::min<uint32_t>(static_cast<uint32_t>(info.rowBlockCount),
                                                  (XlWriterVisitor::kMaxBody - 16) / 4);
        m_indexSwitch = true;
        m_indexSlots = static_cast<uint16_t>(slots);
        // Taken before the record is written, since flushIndex() counts its offsets from the
        // record's header. The slots go out as zeros now and are filled in later; a slot no row
        // block sets stays 0.
        m_indexPosition = position();
        m_indexDbCells.assign(slots, 0);
        XlIndex index;
        index.setDbCellOffsets(slots ? new uint32_t[slots]() : nullptr, slots);
        index.getHeader()->length = 16 + 4 * slots;
        index.accept(*m_visitor);
    }
}

// Document-level streams.

void XlBinaryWriter::write(const OcSummary& summary)
{
    writeSummaryBinary(summary);
}

void XlBinaryWriter::write(const OcCustomProperties& properties)
{
    writeCustomPropertiesBinary(properties);
}

void XlBinaryWriter::write(const OcSmartTags& tags)
{
    writeSmartTagsBinary(tags);
}

void XlBinaryWriter::write(const OcMacros& macros)
{
    // Without a macro root no storage is created at all.
    if (!macros.m_pRoot)
        return;
    std::unique_ptr<SsrwOOStorage> vba(m_root.createStorage(kMacroStorageName));
    writeMacrosBinary(macros, vba.get());
}

void XlBinaryWriter::writeStorage(const char* name,
                                  const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams)
{
    if (streams.empty())
        return;
    std::unique_ptr<SsrwOOStorage> storage(m_root.createStorage(name));
    for (const auto& stream : streams)
    {
        // Each char becomes one 16-bit unit and a zero ends the name, which suits plain ASCII
        // stream names.
        std::vector<unsigned short> wide(stream.first.begin(), stream.first.end());
        wide.push_back(0);
        static const unsigned char kNothing[1] = {0};
        uint32_t n = static_cast<uint32_t>(stream.second.size());
        // An empty stream is still created, with kNothing standing in because data() of an empty
        // vector may be null. n goes in as the size wanted and comes back as the size written, so
        // a short write is caught below.
        storage->createWholeStream(wide.data(), n ? stream.second.data() : kNothing, &n);
        if (n != stream.second.size())
            throw CsException(1);
    }
}

// This and the next three overloads accept their data and write nothing; the record order does not
// move either.
void XlBinaryWriter::write(const OcDocumentProperties&) {}

void XlBinaryWriter::write(const OcMsoEnvelope&) {}

void XlBinaryWriter::write(XlChangeHistory&) {}

void XlBinaryWriter::write(XlCellRow&) {}

void XlBinaryWriter::copyUninteresting(OcBinaryReader& source)
{
    // The stream the workbook was read from is written anew: "Workbook", or
    // "Book" when the source has no "Workbook" (a BIFF5 "Book" beside a
    // "Workbook" is carried as it is).
    static const unsigned short kBookName[] = {'B', 'o', 'o', 'k', 0};
    SsrwOORootStorage* from = source.getRootStorage();
    const bool readBook = from && from->findChild(kWorkbookName) != 1;
    // With no "Book" to leave out, the second entry is null and ends the list after one name.
    const unsigned short* keep[] = {kWorkbookName, readBook ? kBookName : nullptr, nullptr};
    OcBinaryWriter::copyUninteresting(keep, source);
}

// Drawings.

void XlBinaryWriter::write(XlEshRoot& root)
{
    if (!m_visitor)
        throw CsException(3002);
    XlHostEnums host = kXlHostNone;
    switch (root.drawingKind)
    {
    case XlEshRoot::kDrawingGroup:
        host = kXlHostDrawingGroup;
        break;
    case XlEshRoot::kHeaderFooterGroup:
    case XlEshRoot::kSheetHeaderFooter:
        host = kXlHostHFPicture;
        break;
    case XlEshRoot::kSheetDrawing:
        host = kXlHostDrawing;
        break;
    case XlEshRoot::kSelection:
        host = kXlHostDrawingSelection;
        break;
    default:
        break;
    }
    if (host == kXlHostHFPicture)
    {
        // The length announced is capped to what one record can hold, with a lower limit for
        // header and footer pictures than for the other hosts.
        const uint32_t data = std::min<uint32_t>(root.dataLength, 8210);
        m_visitor->writeHfPictureHeader(data, root.drawingKind == XlEshRoot::kSheetHeaderFooter ? 1 : 2);
    }
    else if (host != kXlHostNone)
    {
        XlHeader header(static_cast<short>(host), std::min<uint32_t>(root.dataLength, XlWriterVisitor::kMaxBody), 9);
        m_visitor->visit(header, 9);
    }
    // The host record's header has to be in the stream before the drawing writer takes over. For
    // an unknown drawing kind no header is written, but the writer is still started with
    // kXlHostNone.
    m_drawingWriter->start(m_stream, host);
}

void XlBinaryWriter::write(EshObject& object)
{
    // Objects go to the drawing begun by the last write(XlEshRoot&), so the root must be written
    // first.
    m_drawingWriter->write(object);
}
