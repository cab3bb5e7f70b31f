#pragma once
// The reader of BIFF8 workbooks inside compound files. It opens the
// "Workbook" stream, keys it when the workbook is encrypted, scans the
// globals once (taking the workbook settings and noting where every record
// group begins) and scans each sheet when it is selected; every table read
// then seeks to its noted position and reads one group through the parser
// visitor. Every read before a successful start throws 1003.
#include "formats/common/OcBinaryReader.h"
#include "formats/excel/XlReader.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class SsrwOORootStorage;
class SsrwOOStgStream;
class SsrwOOStream;
class XlCalculationProperties;
class XlCell;
class XlCellRow;
class XlDocumentInfo;
class XlDocumentProperties;
class XlDocumentProtection;
class XlEshBinaryReader;
class XlFileProtection;
class XlHeader;
class XlIndex;
class XlObjectFactory;
class XlParserVisitor;
class XlRecord;
struct XlPlainCell;
class XlRowBlock;
class XlSheetInfoTable;
class XlSortInfo;
class XlStringExtractor;
class XlSubstreamProperties;
class XlWorksheetProperties;
class XlWorksheetProtection;
class OcText;
template <class T> class ChVector;

class XlBinaryReader : public OcBinaryReader, public XlReader
{
public:
    // The factory is kept, not owned.
    explicit XlBinaryReader(XlObjectFactory& factory);
    ~XlBinaryReader() override;

    using XlReader::read;
    using XlReader::seek;

    void mark(OcMark* mark) const override;
    void seek(const OcMark* mark) override;
    // Not offered: 1009.
    void seek(const EshContainer& container, uint32_t index) override;
    void seek(const EshRoot& root, uint32_t index) override;
    void read(EshRoot& root) override;
    void read(EshObject& object) override;
    SsrwOORootStorage* getRootStorage() override;
    EshObjectFactory* getEshObjectFactory() override;
    EshBinaryReader* getEshReader() override;

    // 0 opened, -1 encrypted and no password given, -2 wrong password. The
    // 8-bit password is used as bytes (XOR obfuscation) and widened byte by
    // byte for RC4; the 16-bit one (zero-terminated) is used as UTF-16 for
    // RC4 and as one byte a character (its low byte, or its high byte when
    // the low one is 0) for XOR obfuscation. Copies of it are wiped.
    int start(FILE* file, const unsigned char* password) override;
    virtual int start(FILE* file, const unsigned short* password);
    void finish() override;
    virtual XlObjectFactory& getObjectFactory();
    OcMark* createMark() const override;

    void read(XlEshRoot& root) override;
    void read(XlBinaryData& data) override;
    void read(XlDocumentProperties& properties) override;
    void read(XlDocumentPresentationTable& windows) override;
    void read(XlFontTable& fonts) override;
    void read(XlContentFormatTable& formats) override;
    void read(XlCellFormatTable& formats) override;
    void read(XlNameTable& names) override;
    void read(XlLinkTable& links) override;
    void read(XlLink& link) override;
    void read(XlLinkLookupTable& lookup) override;
    void read(XlLinkOperandTable& operands) override;
    void read(XlSheetInfoTable& sheets) override;
    void read(XlStyleTable& styles) override;
    void read(XlStringTable& strings) override;
    void read(XlString& string) override;
    void read(XlColorTable& colors) override;
    void read(OcSummary& summary) override;
    void read(OcCustomProperties& properties) override;
    void read(OcSmartTags& tags) override;
    void read(OcMacros& macros) override;
    void read(OcMsoEnvelope& envelope) override;
    void read(XlInterfaceTable& interface) override;
    void read(XlDocumentInfo& info) override;
    void read(XlDocumentProtection& protection) override;
    void read(XlFileProtection& protection) override;
    void read(XlCustomViewInfoTable& views) override;
    void read(XlPivotInfoTable& caches) override;
    void read(XlChangeHistory& history) override;
    void read(XlRouting& routing) override;
    void read(XlWorksheetProperties& properties) override;
    void read(XlSheetPresentationTable& views) override;
    void read(XlColumnTable& columns) override;
    void read(XlNoteTable& notes) override;
    void read(XlRowBlock& block) override;
    // The next row block as read(XlRowBlock&) gives it, except that a cell
    // of a BLANK, NUMBER, RK, LABELSST or BOOLERR record that follows every
    // cell the block took before it (by row, then column) and belongs to
    // one of the block's rows goes into plain instead of that row (plain is
    // cleared first). plain then ascends by row and column, and no cell of
    // the rows has a place one of plain holds: the block's cells are the
    // rows' and plain's merged, the same as read(XlRowBlock&) gives. The
    // rows' first column and column limit count only the cells they hold.
    void read(XlRowBlock& block, std::vector<XlPlainCell>& plain);
    void read(XlCellRow& row) override;
    void read(XlRowProperties& row) override;
    void read(XlCell& cell) override;
    void read(XlGraphicsInfo& graphic) override;
    void read(XlPivotTable& pivot) override;
    void read(XlSheetBackgroundInfo& background) override;
    void read(XlConditionalFormatTable& formats) override;
    void read(XlDataValidityTable& validations) override;
    void read(XlHyperlinkTable& links) override;
    void read(XlScenarioTable& scenarios) override;
    void read(XlCalculationProperties& properties) override;
    void read(XlCellTableInfo& info) override;
    void read(XlPageProperties& properties) override;
    void read(XlWorksheetProtection& protection) override;
    void read(XlSheetInfo& info) override;
    void read(XlSortInfo& sort) override;
    void read(XlCustomViewTable& views) override;
    void read(XlMergeTable& merges) override;
    void read(XlPhoneticTable& phonetic) override;
    void read(XlAutoFilterTable& filters) override;
    void read(XlDataConsolidationInfo& consolidation) override;
    void read(XlRangeProtectionTable& ranges) override;
    void read(XlListTable& lists) override;
    void seek(unsigned short, short) override {}
    void seek(unsigned short) override {}

    // The sheets of the workbook (8008 when it has no BOUNDSHEET).
    long getSheetCount() const;
    uint32_t getSheetType(long sheet) const;
    // 0 visible, 1 hidden, 2 very hidden; 8008 and 1005 as getSheetType.
    uint32_t getSheetHiddenState(long sheet) const;
    // Where the sheet's BOF stands in the workbook stream (as BOUNDSHEET
    // gives it); 8008 and 1005 as getSheetType.
    uint32_t getSheetPosition(long sheet) const;
    void getSheetNames(ChVector<OcText>& names) const;
    // Selects a sheet and scans it; the same sheet again does nothing. 1005
    // for an index outside the sheets.
    void setSheet(long sheet);
    void initCurrentWorksheet();
    long getCurrentSheet() const { return m_currentSheet; }
    bool hasMoreRows() const { return m_nextRow > 0 || m_firstCell > 0; }
    bool isStarted() const { return m_root != nullptr; }

    // The keyed workbook stream and the parser (null before start), for
    // tools that walk the records themselves.
    SsrwOOStream* getWorkbookStream() const;
    XlParserVisitor* getParser() const { return m_parser.get(); }
    // Runs of the current sheet's cell table that its scan passed over, as
    // [start, end) of the workbook stream in stream order: each starts at a
    // record header and holds only whole ROW, DBCELL and cell records. A
    // later walk that meets a record at a run's start may go on at its end.
    const std::vector<std::pair<uint32_t, uint32_t>>& cellTableRuns() const { return m_cellTableRuns; }
    // The runs an earlier reader's scan of these very bytes kept, by sheet
    // index: the scan of such a sheet goes from a kept run's start straight
    // to its end rather than through its records, and keeps the same runs.
    // Only for the same file, unchanged since that scan.
    void setKnownCellTableRuns(const std::vector<std::vector<std::pair<uint32_t, uint32_t>>>& runs)
    {
        m_knownRuns = runs;
    }
    // True when the workbook was encrypted and the stream is keyed.
    bool isEncrypted() const { return m_encrypted; }
    // The whole workbook stream deciphered, with the FILEPASS record made
    // a record of id 0 with a zero body (so nothing moves and the copy
    // opens without a password). False, and out untouched, when the
    // workbook is not encrypted; a record past the stream's end: 3002.
    bool readPlainWorkbook(std::vector<unsigned char>& out);
    // Marks [start, end) of the workbook stream as one record body to
    // decipher (nothing in a plain workbook); (0, 0) switches it off.
    void markBody(long start, long end);

    // The position slots of the globals and of the selected sheet.
    enum Slot
    {
        kFonts,
        kNumberFormats,
        kCellFormats,
        kLinks,
        kNames,
        kPalette,
        kStyles,
        kRouting,
        kPivotCaches,
        kDrawingGroup,
        kWorkbookPictures,
        kInterface,
        kWorkbookWindows,
        kCustomViewSettings,
        kFirstSheetSlot,
        kColumns = kFirstSheetSlot,
        kSheetViews,
        kNotes,
        kPivotTables,
        kBackground,
        kDataValidation,
        kConsolidation,
        kRangeProtection,
        kScenarios,
        kHyperlinks,
        kConditionalFormats,
        kCustomViews,
        kMergedCells,
        kPhonetic,
        kAutoFilter,
        kDrawingSelection,
        kSheetPictures,
        kLists,
        kFirstRow,
        kSlotCount
    };
    int32_t getSlot(Slot slot) const { return m_slots[slot]; }

    static uint16_t hashPassword(const unsigned char* password, unsigned long length);
    static uint16_t seedPassword(const unsigned char* password, unsigned long length);
    // The 16-byte XOR array of a password and its XOR key.
    static void baseKey(const unsigned char* password, unsigned long length, uint16_t key, unsigned char* out16);

protected:
    // The current sheet's first drawing record (-1: none, or none left to
    // copy).
    int32_t getDrawingPosition() const;
    void setDrawingPosition(int32_t position);
    virtual void resetWorksheet();
    virtual XlParserVisitor* instantiateParser(SsrwOOStream* stream);
    virtual bool handleChartSubstream(long position);
    virtual void scanChartsheet();
    virtual bool isValidBinaryRecordType(unsigned short type);

    void scanWorksheet();
    // The end of the kept run that starts at start, else 0.
    uint32_t knownRunEnd(uint32_t start) const;
    void readCell(XlCell& cell);
    // The cell record of the header just read (the stream at its body).
    void readCellBody(XlHeader& header, XlCell& cell);
    // A BLANK, NUMBER, RK or LABELSST record of the usual length whose body
    // the stream holds in clear, decoded in place; false (nothing read) for
    // any other.
    bool readPlainCell(const XlHeader& header, XlCell& cell);
    // From the header just read on, such records of rows first..last not yet
    // delivered, one after another, into the block straight from the bytes
    // the stream holds; leaves header at the first other record. False when
    // it took none (nothing read).
    bool takePlainCells(XlHeader& header, XlRowBlock& block, uint16_t first, uint16_t last);
    // Gives a cell read to the block (false: the block does not take it and
    // the caller keeps it). While plain cells are collected, a cell whose
    // place a plain cell took first is dropped, as a row drops a second cell
    // of a column it holds.
    bool giveToBlock(XlRowBlock& block, XlCell* cell);
    // While plain cells are collected: true when the block has the row,
    // initialised (then the search for the next plain cell's row starts
    // there).
    bool hasPlainRow(XlRowBlock& block, uint16_t row);
    // The cell of the plain record whose body is at bytes, given to the
    // block the long way (in a cell object).
    void takeCellRecord(uint16_t type, const uint8_t* bytes, XlRowBlock& block);
    void processFormula(XlCell& cell, XlHeader& header);
    void processCompressed(XlCell& cell);
    void readRowInfo(XlRowProperties& row);
    void FindFirsRowInNextBlock(XlHeader& header);
    void findCellAHome(XlRowBlock& block, bool last);
    void SetNextRowLoc();
    void clearWaitingCells();
    bool isCell(XlHeader& header) const;

private:
    XlBinaryReader(const XlBinaryReader&) = delete;
    XlBinaryReader& operator=(const XlBinaryReader&) = delete;

    struct Password;
    int open(FILE* file, const Password& password);
    int scanGlobals(const Password& password);
    int decipher(const Password& password, XlHeader& header);
    void release();
    void needStarted() const;
    // Seeks to a position from the file or a slot; 3002 outside the stream.
    void seekTo(long position);
    void readHeader(XlHeader& header);
    // Builds the record for the header (the stream at its body), reads it as
    // the pending record and hands it over.
    std::unique_ptr<XlRecord> readRecord(XlHeader& header);
    template <class R>
    std::unique_ptr<R> readAs(XlHeader& header)
    {
        readPending(new R(header));
        return std::unique_ptr<R>(static_cast<R*>(m_pending.release()));
    }
    // Reads the fresh record (owned from here) as the pending record.
    void readPending(XlRecord* fresh);
    // Reads the record of the header just read into one the caller holds.
    void readInto(XlRecord& record);
    // The row number at the start of the current body, read without moving.
    uint16_t peekRow();
    void skipToEof(XlHeader& header);
    void readBoundSheets(XlHeader& header);
    void readSst(XlHeader& header);
    void scanGlobalRecord(XlHeader& header);
    void scanSheetRecord(XlHeader& header);
    void setSlot(Slot slot, bool eachRun);
    // The end of the stream while a group still runs: 3002.
    void needMore(const XlHeader& header) const;
    // A new cell: one the previous row block held when there is one.
    std::unique_ptr<XlCell> newCell();
    // Takes the rows and cells of a block read before back for the next
    // records; the block is left without rows.
    void recycleCells(XlRowBlock& block);
    // A new row with default properties: one a previous block held when
    // there is one.
    std::unique_ptr<XlCellRow> newRow();
    // A cell record read at the header (the stream at its body).
    std::unique_ptr<XlCell> makeCell(XlHeader& header);
    // True when the cell record at the header was read by an earlier block.
    bool delivered() const;
    void drainCompressed(std::vector<std::unique_ptr<XlCell>>& into);
    template <class Table, class Record>
    void readGroup(Table& table, Slot slot, int16_t first, int16_t second);

    XlObjectFactory& m_factory;
    std::unique_ptr<SsrwOORootStorage> m_root;
    std::unique_ptr<SsrwOOStgStream> m_stream;
    std::unique_ptr<XlParserVisitor> m_parser;
    std::unique_ptr<XlEshBinaryReader> m_esh;
    std::unique_ptr<XlStringExtractor> m_strings;
    std::unique_ptr<XlSheetInfoTable> m_sheets;
    std::unique_ptr<XlRecord> m_pending;
    uint8_t m_globalsVersion;
    uint8_t m_sheetVersion;
    long m_streamSize;
    bool m_encrypted;
    long m_filePassPosition;
    int32_t m_slots[kSlotCount];
    int32_t m_currentLink;
    int32_t m_operandPosition;

    long m_currentSheet;
    uint32_t m_sheetType;
    std::unique_ptr<XlIndex> m_index;
    std::unique_ptr<XlRecord> m_compressed; // the pending MULRK or MULBLANK
    int32_t m_column;
    int32_t m_nextRow;
    int32_t m_nextCell;
    // The first cell record of a sheet without ROW records (-1 otherwise,
    // and once its cells were read as a block).
    int32_t m_firstCell;
    // The last cell record a row-block read took; records up to it were
    // delivered already.
    int32_t m_cellHighWater;
    std::vector<std::unique_ptr<XlCell>> m_waiting;
    std::vector<std::pair<uint32_t, uint32_t>> m_cellTableRuns;
    // Where the current sheet's LIST12 records stand.
    std::vector<int32_t> m_list12At;
    // Where the globals' XFEXT records stand.
    std::vector<int32_t> m_xfExtAt;
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_knownRuns;
    // The kept runs of the sheet being scanned, or null.
    const std::vector<std::pair<uint32_t, uint32_t>>* m_scanKnown = nullptr;
    // Cells of blocks read before, cleared, so that a caller reading block
    // after block into one XlRowBlock does not allocate a cell per record.
    std::vector<std::unique_ptr<XlCell>> m_spareCells;
    std::vector<std::unique_ptr<XlCellRow>> m_spareRows;
    // While read(XlRowBlock&, std::vector<XlPlainCell>&) runs: where plain
    // cells go, the place (row << 16 | column + 0x8000) of the last cell
    // the block took (-1 before any) and the block's row the last plain
    // cell went to.
    std::vector<XlPlainCell>* m_plain = nullptr;
    int64_t m_lastPlace = -1;
    uint32_t m_plainRow = 0;

    std::unique_ptr<XlDocumentProperties> m_documentProperties;
    std::unique_ptr<XlDocumentInfo> m_documentInfo;
    std::unique_ptr<XlDocumentProtection> m_documentProtection;
    std::unique_ptr<XlFileProtection> m_fileProtection;
    std::unique_ptr<XlWorksheetProperties> m_worksheetProperties;
    std::unique_ptr<XlWorksheetProtection> m_worksheetProtection;
    std::unique_ptr<XlCalculationProperties> m_calculation;
    std::unique_ptr<XlSortInfo> m_sort;
    std::unique_ptr<XlSubstreamProperties> m_substream;
};
