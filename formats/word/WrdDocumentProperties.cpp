/*
 * Creates, defaults, copies and clones a document's settings, held as many plain fields plus six
 * sub-objects on the heap. Construction ends in the constructor that takes six pointers, which
 * fills the gaps and then calls simpleDefaults. Assignment copies the contents of the sub-objects
 * and leaves the pointers alone, so each object deletes only its own six. simpleDefaults and
 * operator= both list the plain fields by hand, so a new field has to be added to both. Version
 * defaults only add bits, so they belong after simpleDefaults.
 */
#include "formats/word/WrdDocumentProperties.h"

#include "formats/word/WrdDateTime.h"

WrdDOPTypography::WrdDOPTypography()
    : iJustification(0), iLevelOfKinsoku(0), iCustomKsu(0), fKerningPunct(false), f2on1(false),
      fReservedTypography6(false), fJapaneseUseLevel2(false)
{
}

// The default constructor runs first so that the assignment works on members that already hold
// values.
WrdDOPTypography::WrdDOPTypography(const WrdDOPTypography& other) : WrdDOPTypography() { *this = other; }

WrdDOPTypography& WrdDOPTypography::operator=(const WrdDOPTypography& other)
{
    // This test is needed for more than speed: on self-assignment the clear() calls below would
    // empty the punctuation strings before they could be appended from.
    if (this == &other)
        return *this;
    iJustification = other.iJustification;
    iLevelOfKinsoku = other.iLevelOfKinsoku;
    rgxchFPunct.clear();
    rgxchFPunct.append(other.rgxchFPunct);
    rgxchLPunct.clear();
    rgxchLPunct.append(other.rgxchLPunct);
    iCustomKsu = other.iCustomKsu;
    fKerningPunct = other.fKerningPunct;
    f2on1 = other.f2on1;
    fReservedTypography6 = other.fReservedTypography6;
    fJapaneseUseLevel2 = other.fJapaneseUseLevel2;
    return *this;
}

WrdDOPTypography::~WrdDOPTypography() {}

// fTurnItOff is the one member here that starts true; the distances and the other flag start at
// zero and false.
WrdDrawingObjectGrid::WrdDrawingObjectGrid()
    : xaGrid(0), yaGrid(0), dxaGrid(0), dyaGrid(0), dyGridDisplay(0), dxGridDisplay(0), fTurnItOff(true),
      fFollowMargins(false)
{
}

WrdDrawingObjectGrid::~WrdDrawingObjectGrid() {}

WrdAutoSummaryInfo::WrdAutoSummaryInfo()
    : iViewBy(0), lHighestLevel(0), lCurrentLevel(0), wDlgLevel(0), fValid(false), fView(false),
      fUpdateProps(false)
{
}

WrdAutoSummaryInfo::~WrdAutoSummaryInfo() {}

// Takes ownership of the objects passed in, so they must come from new and must not belong to
// another holder. A null argument is replaced by a default object, which is why the destructor,
// assignment and clone use the six pointers without testing them.
WrdDocumentProperties::WrdDocumentProperties(WrdDOPTypography* typography, WrdDrawingObjectGrid* grid,
                                             WrdAutoSummaryInfo* summary, WrdDateTime* created,
                                             WrdDateTime* revised, WrdDateTime* lastPrint)
    : m_pTypography(typography ? typography : new WrdDOPTypography()),
      m_pGrid(grid ? grid : new WrdDrawingObjectGrid()),
      m_pSummary(summary ? summary : new WrdAutoSummaryInfo()),
      m_pCreated(created ? created : new WrdDateTime()), m_pRevised(revised ? revised : new WrdDateTime()),
      m_pLastPrint(lastPrint ? lastPrint : new WrdDateTime())
{
    // Sets only the plain fields, so what the caller's sub-objects contain is kept.
    simpleDefaults();
}

WrdDocumentProperties::WrdDocumentProperties()
    : WrdDocumentProperties(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
}

WrdDocumentProperties::~WrdDocumentProperties()
{
    delete m_pTypography;
    delete m_pGrid;
    delete m_pSummary;
    delete m_pCreated;
    delete m_pRevised;
    delete m_pLastPrint;
}

// Also serves to reset an object in use, but the six sub-objects then keep their contents: the
// typography, grid, summary and dates are not touched here.
void WrdDocumentProperties::simpleDefaults()
{
    nEdn = 1;
    fpc = 1;
    rncFtn = rncEdn = 0;
    epc = 3;
    nfcFtnRef = 0;
    nfcEdnRef = 2;
    wvkoSaved = 4;
    zkSaved = adt = iGutterPos = 0;
    lvl = 9;
    iFolioPages = 0;
    grfFmtFilterLow = 1;
    iDocProtCur = 3;
    grfDocEvents = lKeyProtDoc = 0;
    hpsZoomFontPag = dywDispPag = 0;
    pctWwdSaved = 100;
    istdClickParaType = verCompatPre10 = 0;
    iPixelsPerInch_WebOpt = 96;
    // Both distances are in twips, 1440 to the inch: 720 is half an inch and 360 a quarter.
    dxaTab = 720;
    dxaHotZ = 360;
    cConsecHypLim = 0;
    nFtn = 1;
    // The compatibility bits start clear; setDefaultBasedOnVersion can then turn on those of a
    // version.
    copts80 = copts2 = 0;
    fUseWord2002TableStyleRules = fGrowAutoFit = fStyleLockEnforced = 0;
    tmEdited = cWords = cCh = cParas = cLines = cWordsWithSubdocs = cChWithSubdocs = cParasWithSubdocs =
        cLinesWithSubdocs = cChWS = cChWSWithSubdocs = cDBC = cDBCWithSubdocs = 0;
    nRevision = cPg = cPgWithSubdocs = 0;
    screenSize_WebOpt = 0;

    fFacingPages = fPMHMainDoc = fOutlineDirtySave = fReserved04b1 = fOnlyMacPics = fOnlyWinPics = fLabelDoc =
        fAutoHyphen = fFormNoFields = fLinkStyles = fRevMarking = fBackup = fExactCWords = fPagHidden = fLockAtn =
            fMirrorMargins = fPagSuppressTopSpacing = fProtEnabled = fDispFormFldSel = fLockRev = fEmbedFonts =
                fPrintFormData = fSaveFormData = fShadeFormData = fIncludeSubdocsInStats = fRotateFontW6 = false;
    fGramAllDone = fGramAllClean = fSubsetFonts = fHtmlDoc = fSnapBorder = fIncludeHeader = fIncludeFooter =
        fForcePageSizePag = fMinFontSizePag = fVirusPrompted = fVirusLoadSafe = false;
    fLADAllDone = fEnvelopeVis = fMaybeTentativeListInDoc = fMaybeFitText = fRelyOnVML_WebOpt = fAllowPNG_WebOpt =
        fMaybeFEL = fCharLineUnits = fReserved1FAb15 = fNoMargPgvwSaved = fDoNotEmbedSystemFont = false;
    fReserved224b6 = fReserved224b7 = fAcetateShowMarkup = fAcetateShowAtn = fAcetateShowInsDel =
        fAcetateShowProps = fFmtFilter8 = fFmtFilter9 = fFmtFilter10 = fFmtFilter12 = false;
    fStyleLock = fAutoFmtOverride = fEnforceDocProt = fDispBkSpSaved = false;
    fReadOnlyRecommended = fWriteReservation = false;

    // These flags start on, unlike those in the false lists above. A new flag has to join one list
    // or the other.
    fWidowControl = fHyphCapitals = fPagResults = fDfltTrueType = fRMView = fRMPrint = fRelyOnCSS_WebOpt =
        fOrganizeInFolder_WebOpt = fUseLongFileNames_WebOpt = fWebOptionsInit = fFmtFilter13 = true;

    // What was kept from a stored record goes as well, so that it does not linger beside settings
    // that no longer match it.
    storedBytes.clear();
    storedProtBit = false;
    derivedProtEnabled = false;
}

// Changes one bit and leaves the others: bit 12 switched on adds 0x1000. Numbers outside 0 to 31
// are ignored, since shifting a 32-bit value by them would be undefined.
void WrdDocumentProperties::setCopts80(int bit, bool on)
{
    if (bit < 0 || bit > 31)
        return;
    if (on)
        copts80 |= 1u << bit;
    else
        copts80 &= ~(1u << bit);
}

// Works like setCopts80 but accepts only bits 0 to 15; bit 16, for example, changes nothing.
void WrdDocumentProperties::setCopts2(int bit, bool on)
{
    if (bit < 0 || bit > 15)
        return;
    if (on)
        copts2 |= 1u << bit;
    else
        copts2 &= ~(1u << bit);
}

// Adds a version's default compatibility bits to those already set. Nothing is cleared, so calls
// for two versions add up, and a clean start needs simpleDefaults first. One group goes into
// copts2 in every handled case, the other into copts80 only when farEast is false.
void WrdDocumentProperties::setDefaultBasedOnVersion(VersionEnums version, bool farEast)
{
    uint32_t always = 0;
    uint32_t western = 0;
    switch (version) {
    case eWord97:
        // The parts add up to 0xDFDF, which is the low 16 bits without 5 and 13. The western group
        // is 0x10F000.
        always = 0x1Fu | 0x1FC0u | (1u << 14) | (1u << 15); // 0-4, 6-12, 14, 15
        western = (1u << 12) | (1u << 13) | (1u << 14) | (1u << 15) | (1u << 20);
        break;
    case eWord2000:
        // Bits 3, 10, 11, 12, 14 and 15 make 0xDC08.
        always = (1u << 3) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 14) | (1u << 15);
        western = 1u << 12;
        break;
    case eWord2002:
    case eWord2003:
    // An unknown version gets the same defaults as the two newest ones named here, 0x0008 and
    // 0x1000.
    case eVersionUnknown:
        always = 1u << 3;
        western = 1u << 12;
        break;
    // A value not listed above leaves both fields as they were.
    default:
        return;
    }
    copts2 |= always;
    if (!farEast)
        copts80 |= western;
}

// The fields are copied one by one, and clone relies on this too, so a field left out would
// silently keep its old value in every copy. The pointers must not be copied: two objects would
// then delete the same six sub-objects.
WrdDocumentProperties& WrdDocumentProperties::operator=(const WrdDocumentProperties& o)
{
    if (this == &o)
        return *this;
    // Everything but the six owned sub-objects, whose contents follow.
    WrdDOPTypography* typography = m_pTypography;
    WrdDrawingObjectGrid* grid = m_pGrid;
    WrdAutoSummaryInfo* summary = m_pSummary;
    WrdDateTime* created = m_pCreated;
    WrdDateTime* revised = m_pRevised;
    WrdDateTime* lastPrint = m_pLastPrint;

    nEdn = o.nEdn;
    fpc = o.fpc; rncFtn = o.rncFtn; rncEdn = o.rncEdn; epc = o.epc; nfcFtnRef = o.nfcFtnRef;
    nfcEdnRef = o.nfcEdnRef; wvkoSaved = o.wvkoSaved; zkSaved = o.zkSaved; adt = o.adt; iGutterPos = o.iGutterPos;
    lvl = o.lvl; iFolioPages = o.iFolioPages; grfFmtFilterLow = o.grfFmtFilterLow; iDocProtCur = o.iDocProtCur;
    grfDocEvents = o.grfDocEvents; lKeyProtDoc = o.lKeyProtDoc;
    hpsZoomFontPag = o.hpsZoomFontPag; dywDispPag = o.dywDispPag;
    pctWwdSaved = o.pctWwdSaved; istdClickParaType = o.istdClickParaType; verCompatPre10 = o.verCompatPre10;
    iPixelsPerInch_WebOpt = o.iPixelsPerInch_WebOpt; dxaTab = o.dxaTab; dxaHotZ = o.dxaHotZ;
    cConsecHypLim = o.cConsecHypLim; nFtn = o.nFtn;
    copts80 = o.copts80; copts2 = o.copts2;
    fUseWord2002TableStyleRules = o.fUseWord2002TableStyleRules; fGrowAutoFit = o.fGrowAutoFit;
    fStyleLockEnforced = o.fStyleLockEnforced;
    tmEdited = o.tmEdited; cWords = o.cWords; cCh = o.cCh; cParas = o.cParas; cLines = o.cLines;
    cWordsWithSubdocs = o.cWordsWithSubdocs; cChWithSubdocs = o.cChWithSubdocs;
    cParasWithSubdocs = o.cParasWithSubdocs; cLinesWithSubdocs = o.cLinesWithSubdocs; cChWS = o.cChWS;
    cChWSWithSubdocs = o.cChWSWithSubdocs; cDBC = o.cDBC; cDBCWithSubdocs = o.cDBCWithSubdocs;
    nRevision = o.nRevision; cPg = o.cPg; cPgWithSubdocs = o.cPgWithSubdocs;
    screenSize_WebOpt = o.screenSize_WebOpt;

    fFacingPages = o.fFacingPages; fWidowControl = o.fWidowControl; fPMHMainDoc = o.fPMHMainDoc;
    fOutlineDirtySave = o.fOutlineDirtySave; fReserved04b1 = o.fReserved04b1; fOnlyMacPics = o.fOnlyMacPics;
    fOnlyWinPics = o.fOnlyWinPics; fLabelDoc = o.fLabelDoc; fHyphCapitals = o.fHyphCapitals;
    fAutoHyphen = o.fAutoHyphen; fFormNoFields = o.fFormNoFields; fLinkStyles = o.fLinkStyles;
    fRevMarking = o.fRevMarking; fBackup = o.fBackup; fExactCWords = o.fExactCWords; fPagHidden = o.fPagHidden;
    fPagResults = o.fPagResults; fLockAtn = o.fLockAtn; fMirrorMargins = o.fMirrorMargins;
    fDfltTrueType = o.fDfltTrueType; fPagSuppressTopSpacing = o.fPagSuppressTopSpacing;
    fProtEnabled = o.fProtEnabled; fDispFormFldSel = o.fDispFormFldSel; fRMView = o.fRMView;
    fRMPrint = o.fRMPrint; fLockRev = o.fLockRev; fEmbedFonts = o.fEmbedFonts; fPrintFormData = o.fPrintFormData;
    fSaveFormData = o.fSaveFormData; fShadeFormData = o.fShadeFormData;
    fIncludeSubdocsInStats = o.fIncludeSubdocsInStats; fRotateFontW6 = o.fRotateFontW6;
    fGramAllDone = o.fGramAllDone; fGramAllClean = o.fGramAllClean; fSubsetFonts = o.fSubsetFonts;
    fHtmlDoc = o.fHtmlDoc; fSnapBorder = o.fSnapBorder; fIncludeHeader = o.fIncludeHeader;
    fIncludeFooter = o.fIncludeFooter; fForcePageSizePag = o.fForcePageSizePag;
    fMinFontSizePag = o.fMinFontSizePag; fVirusPrompted = o.fVirusPrompted; fVirusLoadSafe = o.fVirusLoadSafe;
    fLADAllDone = o.fLADAllDone; fEnvelopeVis = o.fEnvelopeVis;
    fMaybeTentativeListInDoc = o.fMaybeTentativeListInDoc; fMaybeFitText = o.fMaybeFitText;
    fRelyOnCSS_WebOpt = o.fRelyOnCSS_WebOpt; fRelyOnVML_WebOpt = o.fRelyOnVML_WebOpt;
    fAllowPNG_WebOpt = o.fAllowPNG_WebOpt; fOrganizeInFolder_WebOpt = o.fOrganizeInFolder_WebOpt;
    fUseLongFileNames_WebOpt = o.fUseLongFileNames_WebOpt; fWebOptionsInit = o.fWebOptionsInit;
    fMaybeFEL = o.fMaybeFEL; fCharLineUnits = o.fCharLineUnits; fReserved1FAb15 = o.fReserved1FAb15;
    fNoMargPgvwSaved = o.fNoMargPgvwSaved; fDoNotEmbedSystemFont = o.fDoNotEmbedSystemFont;
    fReserved224b6 = o.fReserved224b6; fReserved224b7 = o.fReserved224b7;
    fAcetateShowMarkup = o.fAcetateShowMarkup; fAcetateShowAtn = o.fAcetateShowAtn;
    fAcetateShowInsDel = o.fAcetateShowInsDel; fAcetateShowProps = o.fAcetateShowProps;
    fFmtFilter8 = o.fFmtFilter8; fFmtFilter9 = o.fFmtFilter9; fFmtFilter10 = o.fFmtFilter10;
    fFmtFilter12 = o.fFmtFilter12; fFmtFilter13 = o.fFmtFilter13;
    fStyleLock = o.fStyleLock; fAutoFmtOverride = o.fAutoFmtOverride; fEnforceDocProt = o.fEnforceDocProt;
    fDispBkSpSaved = o.fDispBkSpSaved;
    fReadOnlyRecommended = o.fReadOnlyRecommended; fWriteReservation = o.fWriteReservation;
    // The stored bytes and the two protection values travel together, so the copy stays in the
    // same state towards its stored record as the source.
    storedBytes = o.storedBytes;
    storedProtBit = o.storedProtBit;
    derivedProtEnabled = o.derivedProtEnabled;

    *typography = *o.m_pTypography;
    *grid = *o.m_pGrid;
    *summary = *o.m_pSummary;
    *created = *o.m_pCreated;
    *revised = *o.m_pRevised;
    *lastPrint = *o.m_pLastPrint;
    // The six sub-objects now hold the source's contents while still being this object's own, so
    // later changes to either side do not show in the other.
    return *this;
}

// Returns a new object that the caller owns.
WrdDocumentProperties* WrdDocumentProperties::clone() const
{
    // The constructor takes over the six fresh clones but gives the plain fields their defaults,
    // so the assignment that follows is needed to bring over the real values. It also assigns the
    // sub-objects once more, which changes nothing as they are already equal.
    WrdDocumentProperties* copy =
        new WrdDocumentProperties(m_pTypography->clone(), m_pGrid->clone(), m_pSummary->clone(),
                                  m_pCreated->clone(), m_pRevised->clone(), m_pLastPrint->clone());
    *copy = *this;
    return copy;
}
