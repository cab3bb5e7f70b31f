#pragma once
// Writes record objects as records. Every visit brackets its writes with
// beginWrite, which writes the id and the declared length, and endWrite,
// which patches the length when the body came out otherwise. Bodies that
// outgrow a record continue in CONTINUE records (8224 body bytes each).
#include <cstdint>

#include "formats/excel/XlDataModelVisitor.h"

class SsrwOOStream;
class XlHeader;
class XlRecord;
class XlFlagRecord;
class XlWordRecord;
class XlDoubleRecord;
class XlPageBreaks;
class XlString;

class XlWriterVisitor : public XlDataModelVisitor
{
public:
    // How a string's character count is stored before its flags.
    enum XLBiffStringHdrType
    {
        kCount16 = 1,
        kCount8 = 2,
        kNoCount = 3
    };

    static constexpr unsigned long kMaxBody = 8224;

    explicit XlWriterVisitor(SsrwOOStream* stream);
    ~XlWriterVisitor() override;

    using XlDataModelVisitor::visit;

    SsrwOOStream* setStream(SsrwOOStream* stream);
    SsrwOOStream* getStream() const { return m_stream; }

    // Writes the record's id and the low 16 bits of its declared length; a
    // type of 0 throws 15.
    void beginWrite(const XlRecord& record);
    void endWrite();
    // beginWrite, the body and endWrite in one write to the stream, for a
    // record of a short fixed body: bytes holds 4 free bytes for the header,
    // then the n bytes of the body.
    void writeWhole(const XlRecord& record, uint8_t* bytes, uint32_t n);
    // Writes a bare header; a type of 0 throws 15.
    void visit(XlHeader& header, unsigned char version);

    // limit is the absolute position where room in the current record ends.
    // When count bytes do not fit, the record is closed and a CONTINUE
    // begun; limit then moves to its end.
    void checkContinue(unsigned long count, unsigned long* limit);
    // Writes firstPart bytes into the current record (whose header the
    // caller wrote with the exact length), the rest in CONTINUE records
    // with exact lengths.
    void writeDataAndContinues(const unsigned char* data, unsigned long total, unsigned long firstPart);
    // The end of room of the current record by its declared length.
    unsigned long getRecordLimit() const;
    // An HFPICTURE header with its 14-byte prefix for dataLength bytes of
    // drawing data that follow.
    void writeHfPictureHeader(uint32_t dataLength, uint16_t flags);

    // Writes a string in the given header form. Returns the header position
    // of the last CONTINUE begun while writing, or 0.
    unsigned long writeBiffString(const XlString* s, unsigned long* limit, XLBiffStringHdrType form);
    unsigned long writeBiffString(const XlString* s, unsigned long* limit);
    // Writes characters, runs and extended block of a string whose count and
    // flags the caller wrote.
    unsigned long writeBiffString(const XlString* s, unsigned long count, unsigned char flags,
                                  unsigned long* limit);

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

    // Format tables and shared strings. The strings of an SST are written
    // after its counts by the workbook writer (writeBiffString).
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
    // A value with its strings bounded by limit; without one, 256 bytes on.
    bool visit(XlOper& value, unsigned long* limit);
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

protected:
    // Writes a header whose length is exact (no patching follows).
    void writeOwnHeader(int16_t type, unsigned long length);
    void writeFlag(XlFlagRecord& record);
    void writeWord(XlWordRecord& record);
    void writeDouble(XlDoubleRecord& record);
    void writePageBreaks(XlPageBreaks& record);
    void writeRaw(const unsigned char* p, uint32_t n);
    SsrwOOStream* m_stream;

private:
    void writeBytes(const void* data, unsigned long n);

    long m_headerPos;
    unsigned long m_declared;
    bool m_open;
};
