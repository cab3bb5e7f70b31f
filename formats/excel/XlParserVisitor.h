#pragma once
// Reads record bodies from a workbook stream into record objects. The
// reader reads a header with getHeader, makes the record with the factory
// and lets it accept this visitor; every visit brackets its reads with
// beginRead and endRead, so the stream always lands on the next header
// whatever the visit consumed. Every body read is marked as the stream's
// deciphering region; headers never are.
#include <cstdint>
#include <memory>

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlFieldCursor.h"
#include "formats/excel/XlStringParser.h"

class SsrwOOStream;
class XlHeader;
class XlRecord;
class XlFlagRecord;
class XlWordRecord;
class XlDoubleRecord;
class XlPageBreaks;
class XlString;
class XlAutoFilterData;
class XlListDataFormat;
class XlListXmlMap;

class XlParserVisitor : public XlDataModelVisitor
{
public:
    explicit XlParserVisitor(SsrwOOStream* stream);
    ~XlParserVisitor() override;

    using XlDataModelVisitor::visit;

    // Swaps the stream and returns the previous one.
    SsrwOOStream* setStream(SsrwOOStream* stream);
    SsrwOOStream* getStream() const { return m_stream; }
    XlStringParser& getStringParser() { return m_strings; }

    // When on (after construction), a generic record's body is skipped;
    // readers that keep unknown records turn it off.
    void setSkipGenericContents(bool skip) { m_skipGeneric = skip; }

    // Reads the next header and leaves the stream at the presented record's
    // first body byte. FRTWRAPPER presents its inner record; STARTOBJECT
    // keeps its two words. A type of 0, or the end of the stream, is
    // presented as type 0 and length 0 with the version unchanged (end of
    // data). A header cut short or a body past the end throws 3002.
    void getHeader(XlHeader& header, unsigned char version);
    void skipAhead(XlHeader& header, unsigned char version);
    void peekAhead(XlHeader& header, unsigned char version);
    void skipHeader();
    // With the stream at a header and header holding the type just read,
    // skips every record of that type and stops at the first other header,
    // leaving the stream before it and header holding it. The end of the
    // stream throws 3002.
    void getNextUniqueHeader(XlHeader& header);
    // From a header on, passes over every record whose type `skippable`
    // accepts, reading their headers where a compound-file stream holds them,
    // and stops at the first other header (or one it cannot see whole),
    // leaving the stream before it; another stream stays where it is. For a
    // scan that runs over long runs of records it has no use for.
    void skipRecordsWhile(bool (*skippable)(uint16_t type));
    void seekNextRecord();
    void seekCurrentRecord();
    // Takes as the current record one whose header at position the caller
    // read itself from bytes it holds whole, header and body, with the stream
    // moved to the body: as getHeader would read it. Only for an ordinary
    // type (not 0, a future-record wrapper or a start of an object).
    void takeHeader(XlHeader& header, unsigned char version, long position, int16_t type, uint32_t length);
    long getRecordDataOffset() const { return m_dataOffset; }

    void beginRead();
    void endRead(XlRecord& record);

    // Joins the body at the current position with the CONTINUE records (or
    // records of continuationType) that follow into one buffer handed to
    // out; length holds the first body's length on entry and the joined
    // size on return. Returns the position of the first header that does
    // not continue, where the stream is left.
    long getDataAndContinues(unsigned long& length, std::unique_ptr<unsigned char[]>& out,
                             short continuationType = -1);

    // Record bodies that stay in clear in an encrypted workbook.
    static bool keptInClear(int16_t type);

    void readConstantUInt2(unsigned short value);
    void readConstantUInt4(unsigned long value);

    // Positions of the current record.
    long getHeaderPosition() const { return m_headerPos; }
    long getNextRecordPosition() const { return m_nextPos; }
    long getBodyStart() const { return m_bodyStart; }
    // The physical header at the header position (FRTWRAPPER itself).
    int16_t getPhysicalType() const { return m_physicalType; }
    uint32_t getPhysicalLength() const { return m_physicalLength; }
    bool isInsideFrtWrapper() const { return m_insideFrt; }
    uint32_t getStartObjectKind() const { return m_startObject[0]; }
    uint32_t getStartObjectInstance() const { return m_startObject[1]; }

    bool visit(XlGenericRecord& record) override;
    bool visit(XlContinue& record) override;
    bool visit(XlBof& record) override;
    bool visit(XlEof& record) override;
    bool visit(XlRef& ref) override;
    bool visit(XlSec& sec) override;

    // Drawing-layer records.
    bool visit(XlMsoDrawingGroup& record) override;
    bool visit(XlMsoDrawing& record) override;
    bool visit(XlMsoDrawingSelection& record) override;
    bool visit(XlHdrFooterDrawing& record) override;
    bool visit(XlObjBiff8& record) override;
    bool visit(XlTxo& record) override;
    bool visit(XlNote& record) override;
    bool visit(XlImData& record) override;
    bool visit(XlCoordList& record) override;
    bool visit(XlVertex& vertex) override;
    // Cells, formulas and rows.
    bool visit(XlBlank& record) override;
    bool visit(XlMulBlank& record) override;
    bool visit(XlRk& record) override;
    bool visit(XlMulRk& record) override;
    bool visit(XlNumberFP& record) override;
    bool visit(XlBoolErr& record) override;
    bool visit(XlLabel& record) override;
    bool visit(XlRString& record) override;
    bool visit(XlFormula& record) override;
    bool visit(XlShrFmla& record) override;
    bool visit(XlArray& record) override;
    bool visit(XlTable& record) override;
    bool visit(XlFmlaString& record) override;
    bool visit(XlRow& record) override;
    bool visit(XlDbCell& record) override;
    bool visit(XlIndex& record) override;
    bool visit(XlDimensions& record) override;

    // Format tables and shared strings.
    bool visit(XlPalette& record) override;
    bool visit(XlFont& record) override;
    bool visit(XlXf& record) override;
    bool visit(XlFormat& record) override;
    bool visit(XlStyle& record) override;
    bool visit(XlSst& record) override;
    bool visit(XlExtSst& record) override;
    bool visit(XlLabelSst& record) override;

    // Names, external references, workbook settings, windows, phonetic
    // settings.
    bool visit(XlName& record) override;
    bool visit(XlSupBook& record) override;
    bool visit(XlExternSheet& record) override;
    bool visit(XlExternName& record) override;
    bool visit(XlXct& record) override;
    bool visit(XlCrn& record) override;
    bool visit(XlExternCount& record) override;
    // A value bounded by the current record's end.
    bool visit(XlOper& value) override;
    bool visit(XlCodePage& record) override;
    bool visit(Xl1904& record) override;
    bool visit(XlCountry& record) override;
    bool visit(XlDsf& record) override;
    bool visit(XlTabId& record) override;
    bool visit(XlTabIdConf& record) override;
    bool visit(XlWriteAccess& record) override;
    bool visit(XlFileSharing& record) override;
    bool visit(XlFileSharing2& record) override;
    bool visit(XlInterfaceHdr& record) override;
    bool visit(XlMms& record) override;
    bool visit(XlInterfaceEnd& record) override;
    bool visit(XlExcel9& record) override;
    bool visit(XlUsesElfs& record) override;
    bool visit(XlBookBool& record) override;
    bool visit(XlHideObj& record) override;
    bool visit(XlBackup& record) override;
    bool visit(XlRefreshAll& record) override;
    bool visit(XlFnGroupCount& record) override;
    bool visit(XlCodeName& record) override;
    bool visit(XlWindow1& record) override;
    bool visit(XlRubi& record) override;
    // Sheet settings: calculation, columns, page setup, merged cells, the
    // sheet list, views and protection.
    bool visit(XlCalcMode& record) override;
    bool visit(XlCalcCount& record) override;
    bool visit(XlRefMode& record) override;
    bool visit(XlIteration& record) override;
    bool visit(XlDelta& record) override;
    bool visit(XlSaveRecalc& record) override;
    bool visit(XlPrecision& record) override;
    bool visit(XlRecalcID& record) override;
    bool visit(XlUnCalced& record) override;
    bool visit(XlPls& record) override;
    bool visit(XlFnGroupName& record) override;
    bool visit(XlGridSet& record) override;
    bool visit(XlPrintSize& record) override;
    bool visit(XlModify& record) override;
    bool visit(XlTemplate& record) override;
    bool visit(XlAddIn& record) override;
    bool visit(XlColInfo& record) override;
    bool visit(XlDefColWidth& record) override;
    bool visit(XlStandardWidth& record) override;
    bool visit(XlGcw& record) override;
    bool visit(XlDefaultRowHeight& record) override;
    bool visit(XlWsBool& record) override;
    bool visit(XlGuts& record) override;
    bool visit(XlSheetTab& record) override;
    bool visit(XlHorizPageBreaks& record) override;
    bool visit(XlVerticalPageBreaks& record) override;
    bool visit(XlPrintHeaders& record) override;
    bool visit(XlPrintGridlines& record) override;
    bool visit(XlBrk& pageBreak) override;
    bool visit(XlHdr& record) override;
    bool visit(XlFooter& record) override;
    bool visit(XlLeftMargin& record) override;
    bool visit(XlRightMargin& record) override;
    bool visit(XlTopMargin& record) override;
    bool visit(XlBottomMargin& record) override;
    bool visit(XlSetup& record) override;
    bool visit(XlHCenter& record) override;
    bool visit(XlVCenter& record) override;
    bool visit(XlMerge& record) override;
    bool visit(XlLabelRanges& record) override;
    bool visit(XlBoundSheet& record) override;
    bool visit(XlWindow2& record) override;
    bool visit(XlScl& record) override;
    bool visit(XlPageLayoutView& record) override;
    bool visit(XlPane& record) override;
    bool visit(XlSelection& record) override;
    bool visit(XlProtect& record) override;
    bool visit(XlWindowProtect& record) override;
    bool visit(XlObjProtect& record) override;
    bool visit(XlScenProtect& record) override;
    bool visit(XlProt4Rev& record) override;
    bool visit(XlPassword& record) override;
    bool visit(XlProt4RevPass& record) override;
    bool visit(XlWriteProt& record) override;
    bool visit(XlFilePass& record) override;
    bool visit(XlSheetProtection& record) override;
    bool visit(XlRangeProtection& record) override;

    // Sheet features: conditional formats, hyperlinks, auto filter, sort,
    // custom views, scenarios, consolidation and kept records.
    bool visit(XlCondFmt& record) override;
    bool visit(XlCf& record) override;
    bool visit(XlDVal& record) override;
    bool visit(XlDV& record) override;
    bool visit(XlHLink& record) override;
    bool visit(XlHLinkToolTip& record) override;
    bool visit(XlAutoFilterInfo& record) override;
    bool visit(XlFilterMode& record) override;
    bool visit(XlDoper& condition) override;
    bool visit(XlAutoFilter& record) override;
    bool visit(XlSort& record) override;
    bool visit(XlPub& record) override;
    bool visit(XlSub& record) override;
    bool visit(XlEdg& record) override;
    bool visit(XlLpr& record) override;
    bool visit(XlSound& record) override;
    bool visit(XlObjProj& record) override;
    bool visit(XlOleSize& record) override;
    bool visit(XlUserBView& record) override;
    bool visit(XlUsersViewBegin& record) override;
    bool visit(XlUsersViewEnd& record) override;
    bool visit(XlScenMan& record) override;
    bool visit(XlScenario& record) override;
    bool visit(XlDCon& record) override;
    bool visit(XlDConRef& record) override;
    bool visit(XlDConName& record) override;
    bool visit(XlDConBin& record) override;
    bool visit(XlDocRoute& record) override;
    bool visit(XlRecipName& record) override;
    bool visit(XlQsi& record) override;
    bool visit(XlParamQry& record) override;
    bool visit(XlAddMenu& record) override;
    bool visit(XlDelMenu& record) override;

    // Pivot caches and pivot tables.
    bool visit(XlSxIDStm& record) override;
    bool visit(XlSxVs& record) override;
    bool visit(XlSxDB& record) override;
    bool visit(XlSxDBEx& record) override;
    bool visit(XlSxFDBType& record) override;
    bool visit(XlSxExt& record) override;
    bool visit(XlSxTbl& record) override;
    bool visit(XlSxTbRgiItm& record) override;
    bool visit(XlSxTbPg& record) override;
    bool visit(XlSxString& record) override;
    bool visit(XlSxView& record) override;
    bool visit(XlSxVd& record) override;
    bool visit(XlSxVi& record) override;
    bool visit(XlSxIVd& record) override;
    bool visit(XlSxLi& record) override;
    bool visit(XlSXLineItem& record) override;
    bool visit(XlSxDI& record) override;
    bool visit(XlSxEx& record) override;
    bool visit(XlSxSelect& record) override;
    bool visit(XlSxRule& record) override;
    bool visit(XlSxFilt& record) override;
    bool visit(XlSxName& record) override;
    bool visit(XlSxPair& record) override;
    bool visit(XlSxFmla& record) override;
    bool visit(XlSxFormula& record) override;
    bool visit(XlSxFormat& record) override;
    bool visit(XlSxVdEx& record) override;

    // The revision log of a shared workbook (read only) and lists.
    bool visit(XlRevisionLogEntry& record) override;
    bool visit(XlRevisionInfo& record) override;
    bool visit(XlRevisionFileLock& record) override;
    bool visit(XlRevisionExclusive& record) override;
    bool visit(XlRevisionHeader& record) override;
    bool visit(XlRevisionTabId& record) override;
    bool visit(XlRevisionInsertDelete& record) override;
    bool visit(XlRevisionChangeCell& record) override;
    bool visit(XlRevisionFormat& record) override;
    bool visit(XlRevisionMoveBegin& record) override;
    bool visit(XlRevisionMove& record) override;
    bool visit(XlRevisionMoveEnd& record) override;
    bool visit(XlRevisionVersionNumber& record) override;
    bool visit(XlRevisionSort& record) override;
    bool visit(XlRevisionCopy& record) override;
    bool visit(XlRevisionAutoFmt& record) override;
    bool visit(XlRevisionInsertShape& record) override;
    bool visit(XlRevisionDeleteShape& record) override;
    bool visit(XlRevisionInsertDeleteBegin& record) override;
    bool visit(XlRevisionInsertDeleteEnd& record) override;
    bool visit(XlRevisionConflict& record) override;
    bool visit(XlRevisionRenameSheet& record) override;
    bool visit(XlRevisionDefineName& record) override;
    bool visit(XlRevisionUserView& record) override;
    bool visit(XlRevisionNote& record) override;
    bool visit(XlList& record) override;

    // Parts of a list record, read up to end (an absolute position): one
    // column appended to the list, a data format, an XML map, and a filter
    // laid out as an AUTOFILTER body.
    void parseListColumn(XlList& list, unsigned short index, unsigned long end);
    void parse(XlListDataFormat& format, unsigned long end);
    void parse(XlListXmlMap& map, unsigned long end);
    void parse(XlAutoFilterData& filter, unsigned long end);

protected:
    // Bytes from the stream position to end.
    long left(long end) const;
    // A value (type byte and its bytes) that must end by end: 3002 when it
    // does not, or when its type has no size.
    void readOper(XlOper& value, long end);
    // Reads a string of count characters (after its option byte when
    // optionByte) up to the record's end into out; a string that runs on
    // into CONTINUE records stretches the record's length over them.
    void readString(XlRecord& record, long count, bool optionByte, XlString*& out);
    // 3002 when the record's body is shorter than n bytes.
    void requireLength(const XlRecord& record, unsigned long n) const;
    // The next n bytes in one read (15 when the stream ends first), for
    // fixed fields decoded from memory.
    void readFields(unsigned char* into, uint32_t n);
    // Reads the token bytes that follow the fixed fields (joined across
    // CONTINUE records) into the record's setter; returns their count.
    template <class R>
    void readTokens(R& record);
    // Reads the n fixed bytes of a cell record into bytes (n at most their
    // size, 3002 when the body is shorter) and its row, column and XF into
    // record; the cursor returned stands after them.
    template <class R>
    XlFieldCursor readCellFields(R& record, unsigned char* bytes, uint32_t n)
    {
        requireLength(record, n);
        readFields(bytes, n);
        XlFieldCursor f(bytes);
        record.row = f.u16();
        record.column = f.s16();
        record.xf = f.s16();
        return f;
    }
    // Bodies of one value; a body too short for it throws 3002.
    void readFlag(XlFlagRecord& record);
    void readWord(XlWordRecord& record, bool isSigned);
    void readDouble(XlDoubleRecord& record);
    void readPageBreaks(XlPageBreaks& record);
    // A 16-bit count, then for a count above 0 the flags and the
    // characters up to the record's end (its length grows when the
    // string ran on into CONTINUE records); null for a count of 0.
    XlString* readCountedString(XlRecord& record);
    // Bytes of the current body from the stream position on.
    long bodyLeft() const;
    // Position where the current body ends by the record's own length.
    long recordEnd(const XlRecord& record) const;

    SsrwOOStream* m_stream;
    XlStringParser m_strings;

private:
    bool m_skipGeneric;
    long m_bodyStart;
    long m_headerPos;
    long m_nextPos;
    long m_dataOffset;
    bool m_insideFrt;
    int16_t m_currentType;
    int16_t m_physicalType;
    uint32_t m_physicalLength;
    uint32_t m_startObject[2];
};
