#pragma once
// The document properties record (DOP): settings and statistics of the
// document as a whole, with its three owned sub-records and three dates.
// The record also keeps the bytes it was read from, so that parts this model
// does not hold go back to the file unchanged.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <vector>

class WrdDateTime;

// East Asian line breaking and justification.
class WrdDOPTypography : public WrdObject
{
public:
    WrdDOPTypography();
    WrdDOPTypography(const WrdDOPTypography& other);
    WrdDOPTypography& operator=(const WrdDOPTypography& other);
    ~WrdDOPTypography() override;
    virtual WrdDOPTypography* clone() const { return new WrdDOPTypography(*this); }

    static const uint8_t s_bMaximumNumberOfCharactersThatShouldNeverAppearAtFront = 101;
    static const uint8_t s_bMaximumNumberOfCharactersThatShouldNeverAppearAtEnd = 51;

    int32_t iJustification;
    int32_t iLevelOfKinsoku;
    CsString rgxchFPunct; // never at the start of a line
    CsString rgxchLPunct; // never at the end of a line
    uint16_t iCustomKsu;
    bool fKerningPunct;
    bool f2on1;
    bool fReservedTypography6;
    bool fJapaneseUseLevel2;
};

// The grid drawing objects snap to.
class WrdDrawingObjectGrid : public WrdObject
{
public:
    WrdDrawingObjectGrid();
    WrdDrawingObjectGrid(const WrdDrawingObjectGrid& other) = default;
    WrdDrawingObjectGrid& operator=(const WrdDrawingObjectGrid& other) = default;
    ~WrdDrawingObjectGrid() override;
    virtual WrdDrawingObjectGrid* clone() const { return new WrdDrawingObjectGrid(*this); }

    int16_t xaGrid;
    int16_t yaGrid;
    int16_t dxaGrid;
    int16_t dyaGrid;
    int16_t dyGridDisplay;
    int16_t dxGridDisplay;
    bool fTurnItOff;
    bool fFollowMargins;
};

// Settings of the automatic summary.
class WrdAutoSummaryInfo : public WrdObject
{
public:
    WrdAutoSummaryInfo();
    WrdAutoSummaryInfo(const WrdAutoSummaryInfo& other) = default;
    WrdAutoSummaryInfo& operator=(const WrdAutoSummaryInfo& other) = default;
    ~WrdAutoSummaryInfo() override;
    virtual WrdAutoSummaryInfo* clone() const { return new WrdAutoSummaryInfo(*this); }

    int32_t iViewBy;
    int32_t lHighestLevel;
    int32_t lCurrentLevel;
    uint16_t wDlgLevel;
    bool fValid;
    bool fView;
    bool fUpdateProps;
};

class WrdDocumentProperties : public WrdObject
{
public:
    // Bits of the first compatibility word (copts80).
    enum Copts80Bits
    {
        eNoTabForInd = 0, eNoSpaceRaiseLower, eSuppressSpBfAfterPgBrk, eWrapTrailSpaces, eMapPrintTextColor,
        eNoColumnBalance, eConvMailMergeEsc, eSuppressTopSpacing, eOrigWordTableRules, eTransparentMetafiles,
        eShowBreaksInFrames, eSwapBordersFacingPgs, eLeaveBackslashAlone, eExpShRtn, eDntULTrlSpc,
        eDntBlnSbDbWid, eSuppressTopSpacingMac5, eTruncDxaExpand, ePrintBodyBeforeHdr, eNoExtLeading,
        eDontMakeSpaceForUL, eMWSmallCaps, e2ptExtLeadingOnly, eTruncFontHeight, eSubOnSize,
        eLineWrapLikeWord6, eWW6BorderRules, eExactOnTop, eExtraAfter, eWPSpace, eWPJust, ePrintMet
    };
    // Bits of the second compatibility word (0-15; 16 and 17 are the two
    // 16-bit members fUseWord2002TableStyleRules and fGrowAutoFit).
    enum Copts2Bits
    {
        eSpLayoutLikeWW8 = 0, eFtnLayoutLikeWW8, eDontUseHTMLParagraphAutoSpacing, eDontAdjustLineHeightInTable,
        eForgetLastTabAlign, eUseAutospaceForFullWidthAlpha, eAlignTablesRowByRow, eLayoutRawTableWidth,
        eLayoutTableRowsApart, eUseWord97LineBreakingRules, eDontBreakWrappedTables, eDontSnapToGridInCell,
        eDontAllowFieldEndSelect, eApplyBreakingRules, eDontWrapTextWithPunct, eDontUseAsianBreakRules
    };

    // Takes ownership of the six sub-objects (any may be null: a new one is
    // made) and applies simpleDefaults.
    WrdDocumentProperties(WrdDOPTypography* typography, WrdDrawingObjectGrid* grid, WrdAutoSummaryInfo* summary,
                          WrdDateTime* created, WrdDateTime* revised, WrdDateTime* lastPrint);
    WrdDocumentProperties();
    ~WrdDocumentProperties() override;
    // Copies every field and the sub-objects' contents, the stored bytes too.
    WrdDocumentProperties& operator=(const WrdDocumentProperties& other);
    virtual WrdDocumentProperties* clone() const;

    void simpleDefaults();
    // Sets (never clears) the compatibility options documents of a version
    // have by default; farEast holds back the East Asian ones.
    void setDefaultBasedOnVersion(VersionEnums version, bool farEast);

    bool getCopts80(int bit) const { return (copts80 >> bit) & 1u; }
    void setCopts80(int bit, bool on);
    bool getCopts2(int bit) const { return (copts2 >> bit) & 1u; }
    void setCopts2(int bit, bool on);

    WrdDOPTypography& typography() const { return *m_pTypography; }
    WrdDrawingObjectGrid& drawingGrid() const { return *m_pGrid; }
    WrdAutoSummaryInfo& autoSummary() const { return *m_pSummary; }
    WrdDateTime& dttmCreated() const { return *m_pCreated; }
    WrdDateTime& dttmRevised() const { return *m_pRevised; }
    WrdDateTime& dttmLastPrint() const { return *m_pLastPrint; }

    uint16_t nEdn;
    int32_t fpc, rncFtn, rncEdn, epc, nfcFtnRef, nfcEdnRef, wvkoSaved, zkSaved, adt, iGutterPos, lvl, iFolioPages,
        grfFmtFilterLow, iDocProtCur, grfDocEvents, lKeyProtDoc;
    int16_t hpsZoomFontPag, dywDispPag;
    uint16_t pctWwdSaved, istdClickParaType, verCompatPre10, iPixelsPerInch_WebOpt, dxaTab, dxaHotZ,
        cConsecHypLim, nFtn;
    uint32_t copts80; // bit k = option k
    uint32_t copts2;  // bits 0-15 of the second option word
    uint16_t fUseWord2002TableStyleRules;
    uint16_t fGrowAutoFit;
    uint16_t fStyleLockEnforced;
    int32_t tmEdited, cWords, cCh, cParas, cLines, cWordsWithSubdocs, cChWithSubdocs, cParasWithSubdocs,
        cLinesWithSubdocs, cChWS, cChWSWithSubdocs, cDBC, cDBCWithSubdocs;
    int16_t nRevision, cPg, cPgWithSubdocs;
    uint8_t screenSize_WebOpt;

    // Base part.
    bool fFacingPages, fWidowControl, fPMHMainDoc, fOutlineDirtySave, fReserved04b1, fOnlyMacPics, fOnlyWinPics,
        fLabelDoc, fHyphCapitals, fAutoHyphen, fFormNoFields, fLinkStyles, fRevMarking, fBackup, fExactCWords,
        fPagHidden, fPagResults, fLockAtn, fMirrorMargins, fDfltTrueType, fPagSuppressTopSpacing, fProtEnabled,
        fDispFormFldSel, fRMView, fRMPrint, fLockRev, fEmbedFonts, fPrintFormData, fSaveFormData, fShadeFormData,
        fIncludeSubdocsInStats, fRotateFontW6;
    // Word 97 part.
    bool fGramAllDone, fGramAllClean, fSubsetFonts, fHtmlDoc, fSnapBorder, fIncludeHeader, fIncludeFooter,
        fForcePageSizePag, fMinFontSizePag, fVirusPrompted, fVirusLoadSafe;
    // Word 2000 part.
    bool fLADAllDone, fEnvelopeVis, fMaybeTentativeListInDoc, fMaybeFitText, fRelyOnCSS_WebOpt, fRelyOnVML_WebOpt,
        fAllowPNG_WebOpt, fOrganizeInFolder_WebOpt, fUseLongFileNames_WebOpt, fWebOptionsInit, fMaybeFEL,
        fCharLineUnits, fReserved1FAb15, fNoMargPgvwSaved, fDoNotEmbedSystemFont;
    // Word 2002 part.
    bool fReserved224b6, fReserved224b7, fAcetateShowMarkup, fAcetateShowAtn, fAcetateShowInsDel,
        fAcetateShowProps, fFmtFilter8, fFmtFilter9, fFmtFilter10, fFmtFilter12, fFmtFilter13;
    // Word 2003 part; fDispBkSpSaved: the pages show the main drawing's
    // background shape.
    bool fStyleLock, fAutoFmtOverride, fEnforceDocProt, fDispBkSpSaved;
    // From the file information block, not the record.
    bool fReadOnlyRecommended;
    bool fWriteReservation;

    // The record as read (empty for a record made here). The writer lays
    // the modelled fields over these bytes; a record longer than the one it
    // writes keeps its further bytes.
    std::vector<unsigned char> storedBytes;
    // The record's own protection bit as read, and the fProtEnabled the
    // reader derived from it and the write reservation: while fProtEnabled
    // still equals the derived value the record bit is written back as read.
    bool storedProtBit;
    bool derivedProtEnabled;

private:
    WrdDocumentProperties(const WrdDocumentProperties&) = delete;
    WrdDOPTypography* m_pTypography;
    WrdDrawingObjectGrid* m_pGrid;
    WrdAutoSummaryInfo* m_pSummary;
    WrdDateTime* m_pCreated;
    WrdDateTime* m_pRevised;
    WrdDateTime* m_pLastPrint;
};
