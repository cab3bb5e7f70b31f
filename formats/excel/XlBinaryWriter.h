#pragma once
// Writes a workbook into a new compound file: the "Workbook" stream (the
// globals substream, then one substream per sheet) from record-model tables
// handed over one after another, and the document-level streams on request.
//
// Every table operation belongs to a numbered state; an operation may come
// only at or after its state. States a caller skips get their default
// content where the workbook needs one, so start() followed by finish()
// already gives a complete workbook of one empty sheet. The writer patches
// the stream positions the globals keep for each sheet (BOUNDSHEET) and the
// positions a worksheet keeps for its row blocks (INDEX, DBCELL).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/common/OcBinaryWriter.h"
#include "formats/common/OcWriter.h"
#include "formats/excel/XlCellBytes.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/storage/SsrwOORootStorage.h"

class EshObject;
class SsrwOOStgStream;
class SsrwOOStream;
class XlAutoFilterTable;
class XlBinaryData;
class XlBof;
class XlCalculationProperties;
class XlCell;
class XlCellFormatTable;
class XlCellRow;
class XlCellTableInfo;
class XlChangeHistory;
class XlColorTable;
class XlColumnTable;
class XlConditionalFormat;
class XlConditionalFormatTable;
class XlContentFormatTable;
class XlCustomViewInfoTable;
class XlCustomViewTable;
class XlDataConsolidationInfo;
class XlDataValidityTable;
class XlDocumentPresentationTable;
class XlDocumentProtection;
class XlEshBinaryWriter;
class XlEshRoot;
class XlFileProtection;
class XlFontTable;
class XlGraphicsInfo;
class XlHyperlinkTable;
class XlLink;
class XlLinkLookupTable;
class XlLinkOperandTable;
class XlLinkTable;
class XlMergeTable;
class XlNameTable;
class XlNoteTable;
class XlPageProperties;
class XlPhoneticTable;
class XlPivotInfoTable;
class XlPivotTable;
class XlRangeProtectionTable;
class XlRouting;
class XlRowBlock;
class XlRowProperties;
class XlScenarioTable;
class XlSheetBackgroundInfo;
class XlSheetInfo;
class XlSheetInfoTable;
class XlSheetPresentationTable;
class XlSortInfo;
class XlStringTable;
class XlStyleTable;
class XlWorksheetProperties;
class XlWorksheetProtection;
class XlWriterVisitor;

class XlBinaryWriter : public OcBinaryWriter, public OcWriter
{
public:
    // The states of the record order. Globals: 2 BOF ... 20 shared strings,
    // 21 EOF. Each sheet: 22 BOF ... 43 data validation, 44 EOF. 45 fills
    // the sheets never begun; 47 is "no stream" (after construction and
    // finish).
    enum XlWriteState : int32_t
    {
        kStart = 0,
        kDocumentInfo = 2,
        kInterface = 3,
        kFileProtection = 4,
        kDocumentProperties = 5,
        kDocumentProtection = 6,
        kWindows = 7,
        kFonts = 8,
        kFormats = 9,
        kCellFormats = 10,
        kStyles = 11,
        kRouting = 12,
        kPalette = 13,
        kPivotCaches = 14,
        kCustomViewInfo = 15,
        kSheetList = 16,
        kLinks = 17,
        kNames = 18,
        kStrings = 20,
        kGlobalsEnd = 21,
        kSheetStart = 22,
        kCalculation = 23,
        kSheetProperties = 24,
        kPageSetup = 25,
        kSheetProtection = 26,
        kRangeProtection = 27,
        kColumns = 28,
        kSort = 29,
        kScenarios = 30,
        kDimensions = 31,
        kRowBlocks = 32,
        kGraphics = 33,
        kNotes = 34,
        kPivotTables = 35,
        kConsolidation = 36,
        kViews = 37,
        kCustomViews = 38,
        kMergedCells = 39,
        kPhonetic = 40,
        kConditionalFormats = 41,
        kHyperlinks = 42,
        kDataValidation = 43,
        kSheetEnd = 44,
        kRemainingSheets = 45,
        kNoStream = 47
    };

    class XlStrTableState;

    XlBinaryWriter();
    // Releases everything without writing another record: a stream is
    // complete only after finish().
    ~XlBinaryWriter() override;

    // Creates the compound file on an empty writable file and begins the
    // "Workbook" stream. The file stays the caller's.
    void start(FILE* file) override;
    // Writes what the stream still lacks, closes it and the compound file,
    // and checks that every byte reached the file (CsException 1 if not).
    void finish() override;
    SsrwOORootStorage* getRootStorage() override { return &m_root; }
    virtual XlWriterVisitor* instantiateVisitor(SsrwOOStream* stream);

    // Document-level writes.
    void write(const OcSummary& summary) override;
    void write(const OcDocumentProperties& properties) override;
    void write(const OcCustomProperties& properties) override;
    void write(const OcMacros& macros) override;
    void write(const OcSmartTags& tags) override;
    // A storage of the root holding streams made whole in memory (the pivot
    // caches' "_SX_DB_CUR"), each by its name; none for no streams.
    void writeStorage(const char* name, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams);
    void write(const OcMsoEnvelope& envelope) override;
    // Drawings written through the OfficeArt writer.
    void write(EshObject& object) override;
    virtual void write(XlEshRoot& root);

    // Writes without a state, at the current position.
    virtual void write(XlBinaryData& data);
    virtual void write(XlCell& cell);
    virtual void write(XlRowProperties& row);
    virtual void write(XlCellRow& row);
    virtual void write(XlSheetBackgroundInfo& background);
    virtual void write(XlAutoFilterTable& filters);
    virtual void write(XlChangeHistory& history);
    void write(XlConditionalFormat& format);

    // Globals, in state order.
    virtual void write(XlDocumentInfo& info);
    void write(XlInterfaceTable& table);
    virtual void write(XlFileProtection& protection);
    virtual void write(XlDocumentProperties& properties);
    virtual void write(XlDocumentProtection& protection);
    virtual void write(XlDocumentPresentationTable& windows);
    virtual void write(XlFontTable& fonts);
    virtual void write(XlContentFormatTable& formats);
    virtual void write(XlCellFormatTable& xfs);
    virtual void write(XlStyleTable& styles);
    virtual void write(XlRouting& routing);
    virtual void write(XlColorTable& colors);
    virtual void write(XlPivotInfoTable& caches);
    virtual void write(XlCustomViewInfoTable& views);
    virtual void write(XlSheetInfoTable& sheets);
    virtual void write(XlLinkTable& links);
    virtual void write(XlLink& link);
    virtual void write(XlLinkOperandTable& operands);
    virtual void write(XlLinkLookupTable& lookup);
    virtual void write(XlNameTable& names);
    virtual void write(XlStringTable& strings);

    // One sheet, in state order.
    virtual void write(XlSheetInfo& info);
    virtual void write(XlCalculationProperties& calculation);
    virtual void write(XlWorksheetProperties& properties);
    virtual void write(XlPageProperties& page);
    virtual void write(XlWorksheetProtection& protection);
    virtual void write(XlRangeProtectionTable& ranges);
    virtual void write(XlColumnTable& columns);
    virtual void write(XlSortInfo& sort);
    virtual void write(XlScenarioTable& scenarios);
    virtual void write(XlCellTableInfo& usedRange);
    virtual void write(XlRowBlock& block);
    // A row block written in steps, for a caller that holds its rows and
    // cells in another form: beginRowBlock, the ROW record of every row in
    // order, then for each row in the same order beginRowCells and its
    // cells, then endRowBlock with the block's first and last row. The
    // bytes are those write(XlRowBlock&) gives for the same rows and cells.
    void beginRowBlock();
    void writeRowRecord(const XlRowProperties& row);
    void beginRowCells();
    // The fixed cell records (NUMBER, LABELSST, BLANK, BOOLERR) are made
    // here, inline: a large sheet writes one per cell.
    void writeNumberCell(uint16_t row, int16_t column, int16_t xf, double value)
    {
        rowBlockWritten(XlCellBytes::numberRecord(rowBlockRoom(18), row, column, xf, value));
    }
    void writeSharedStringCell(uint16_t row, int16_t column, int16_t xf, int32_t index)
    {
        rowBlockWritten(XlCellBytes::sharedStringRecord(rowBlockRoom(14), row, column, xf, index));
    }
    void writeBlankCell(uint16_t row, int16_t column, int16_t xf)
    {
        rowBlockWritten(XlCellBytes::blankRecord(rowBlockRoom(10), row, column, xf));
    }
    void writeBoolErrCell(uint16_t row, int16_t column, int16_t xf, uint8_t value, bool error)
    {
        rowBlockWritten(XlCellBytes::boolErrRecord(rowBlockRoom(12), row, column, xf, value, error));
    }
    // For a caller that encodes a run of cell records itself (with
    // XlCellBytes): room for n more bytes of the row block, at the pointer
    // returned, and then the end of the last record encoded there. Nothing
    // else may be written in between.
    uint8_t* rowBlockRoom(size_t n)
    {
        const size_t need = static_cast<size_t>(m_blockUsed) + n;
        if (need > m_blockBytes.size())
            growBlock(need);
        return m_blockBytes.data() + m_blockUsed;
    }
    void rowBlockWritten(const uint8_t* end) { m_blockUsed = static_cast<uint32_t>(end - m_blockBytes.data()); }
    // Any cell, its formula and the records that go with it included.
    void writeRowBlockCell(XlCell& cell);
    void endRowBlock(uint16_t firstRow, uint16_t lastRow);
    // For a caller that writes a sheet's row blocks one after another:
    // between these two the blocks' bytes are gathered and reach the stream
    // a few hundred kilobytes at a time rather than one block at a time.
    // Nothing but the row block steps may come in between.
    void beginRowBlocks() { m_gatherBlocks = true; }
    void endRowBlocks();
    virtual void write(XlGraphicsInfo& graphics);
    virtual void write(XlNoteTable& notes);
    virtual void write(XlPivotTable& pivot);
    virtual void write(XlDataConsolidationInfo& consolidation);
    virtual void write(XlSheetPresentationTable& views);
    virtual void write(XlCustomViewTable& views);
    virtual void write(XlMergeTable& merged);
    virtual void write(XlPhoneticTable& phonetic);
    virtual void write(XlConditionalFormatTable& formats);
    virtual void write(XlHyperlinkTable& links);
    virtual void write(XlDataValidityTable& validation);

    // The order check every ordered operation makes first: 3002 for a step
    // back (other than to a new sheet while sheets remain) and for a repeat
    // of a state that may not repeat; skipped states get their defaults.
    virtual void ensureSemanticObjectOrderMaintained(unsigned short newState);
    // Ends the drawing writer, closes the compound file, forgets the sheets.
    virtual void clean();

    // Every child of the source's root but "Workbook" into this file.
    void copyUninteresting(OcBinaryReader& source);

    int32_t getState() const { return m_state; }
    SsrwOOStream* getStream() const;
    XlWriterVisitor* getVisitor() const { return m_visitor; }

protected:
    void startStream(const unsigned short* name);
    void finishStream();
    void generateDefaults(int32_t from, int32_t to);
    void fillBOFCommonParameters(XlBof& bof);
    // Writes the current stream position into the sheet's BOUNDSHEET and
    // returns the sheet's type; 3002 for a sheet past the list.
    uint32_t updateSheetInfo(short sheet);
    // Places the record order where a caller that wrote records itself
    // left it (a copied chart sheet stands at its end).
    void setState(int32_t state) { m_state = state; }
    // The position in the workbook stream, and a 32-bit value written over
    // what was written at an earlier one (the position stays).
    uint32_t position() const;
    void patch32(uint32_t at, uint32_t value);

private:
    // A record of a later version: its type and body as given.
    void writeFutureRecord(uint16_t type, const std::vector<uint8_t>& body);
    XlBinaryWriter(const XlBinaryWriter&) = delete;
    XlBinaryWriter& operator=(const XlBinaryWriter&) = delete;

    void performDefault(int32_t state);
    void writeGlobalsEnd();
    void writeSheetEnd();
    // Writes complete default sheets for every declared sheet not begun.
    void fillRemainingSheets();
    void releaseMembers();
    uint32_t currentSheetType() const;
    // Writes the INDEX fields the row blocks have set since the last time.
    void flushIndex();
    void writeImDataHeader(int16_t type, int32_t format, int32_t environment, uint32_t length);

    SsrwOORootStorage m_root;
    FILE* m_file;
    SsrwOOStgStream* m_stream;
    XlWriterVisitor* m_visitor;
    int32_t m_state;
    uint16_t m_sheetCount;
    int16_t m_currentSheet;
    uint32_t* m_sheetPositions;
    uint32_t* m_sheetTypes;
    bool m_indexSwitch;
    uint32_t m_indexPosition;
    uint16_t m_indexSlots;
    uint16_t m_rowBlockCounter;
    // The sheet's INDEX fields as the row blocks set them (first row, row
    // past the last, one DBCELL offset per slot), kept here and written in
    // one visit to the INDEX when the row blocks end, not one per block.
    bool m_indexPending;
    uint32_t m_indexFirstRow;
    uint32_t m_indexRowEnd;
    std::vector<uint32_t> m_indexDbCells;
    // The row block being written: its records encoded before they go to
    // the stream in one write (the buffer grows and is kept from block to
    // block; only the first m_blockUsed bytes are records), where its first
    // ROW starts, the position its next row's cell offset counts from, and
    // the offsets its DBCELL lists.
    uint32_t blockPosition() const;
    // Room for a record's body after its header, encoded as the record
    // visitor encodes it; the header's length field keeps the low 16 bits
    // of length.
    uint8_t* blockRecord(uint16_t type, uint32_t length);
    // Grows the buffer to hold need bytes, doubling it at least.
    void growBlock(size_t need);
    void flushBlock();
    std::vector<uint8_t> m_blockBytes;
    uint32_t m_blockUsed = 0;
    bool m_gatherBlocks = false;
    uint32_t m_blockStart = 0;
    uint32_t m_blockReference = 0;
    bool m_blockRowWritten = false;
    std::vector<unsigned short> m_blockOffsets;
    XlStrTableState* m_strTableState;
    std::unique_ptr<XlEshBinaryWriter> m_drawingWriter;
    XlDocumentInfo m_documentInfo;
};
