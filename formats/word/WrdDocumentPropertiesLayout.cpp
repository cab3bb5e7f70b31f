/*
 * Converts the document properties record between its bytes and the members of
 * WrdDocumentProperties, and lists the simple fields by name. Most fields are rows of constant
 * tables that pair a bit position with a pointer to member; reading, storing and listing walk the
 * same tables, so a new plain member needs just one new row. Fields with a sub-record, two places
 * or a merge rule are coded by hand in the functions and must be kept in step there. Reading
 * checks the sizes, sets version defaults, then lays over them the parts the record reaches.
 * Storing changes single bits in the caller's buffer, so bits not addressed here stay as they
 * were.
 */
#include "formats/word/WrdDocumentPropertiesLayout.h"

#include "formats/word/WrdBaseParser.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <functional>
#include <cstring>

namespace {

typedef WrdDocumentProperties Dop;

// Field places are bit positions in the record: byte offset * 8 + bit, which
// suits every little-endian word of the record.
constexpr uint32_t at(uint32_t offset, uint32_t bit = 0) { return offset * 8 + bit; }

// Gathers width bits, lowest first, from bit pos of p on, passing from the top of one byte to the
// bottom of the next. With bytes 05 00 at offset 0x02, two bits from position 16 give rncFtn = 1
// and fourteen from position 18 give nFtn = 1. Going bit by bit makes alignment and the host's
// byte order irrelevant. width may be 32 at most, and p must reach the last bit.
uint32_t getBits(const unsigned char* p, uint32_t pos, uint32_t width)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i) {
        const uint32_t b = pos + i;
        value |= uint32_t((p[b >> 3] >> (b & 7)) & 1u) << i;
    }
    return value;
}

// Counterpart of getBits: writes the low width bits of value and leaves their neighbours alone.
// Higher bits of value are dropped without notice, so 5 in a two-bit field is stored as 1.
void setBits(unsigned char* p, uint32_t pos, uint32_t width, uint32_t value)
{
    for (uint32_t i = 0; i < width; ++i) {
        const uint32_t b = pos + i;
        const unsigned char mask = static_cast<unsigned char>(1u << (b & 7));
        // Zero bits are cleared, not skipped, because the buffer may already hold an earlier
        // record.
        if ((value >> i) & 1u)
            p[b >> 3] |= mask;
        else
            p[b >> 3] &= static_cast<unsigned char>(~mask);
    }
}

// One row per one-bit field. The pointer to member lets a single loop serve all flags; the name is
// what forEachDocumentPropertiesField reports.
struct FlagField
{
    uint32_t pos;
    bool Dop::*member;
    const char* name;
};

// fProtEnabled (0x06 bit 9) is handled apart: it also depends on the file
// information block.
const FlagField kFlags[] = {
    {at(0x00, 0), &Dop::fFacingPages, "fFacingPages"}, {at(0x00, 1), &Dop::fWidowControl, "fWidowControl"}, {at(0x00, 2), &Dop::fPMHMainDoc, "fPMHMainDoc"},
    {at(0x04, 0), &Dop::fOutlineDirtySave, "fOutlineDirtySave"}, {at(0x04, 1), &Dop::fReserved04b1, "fReserved04b1"}, {at(0x04, 8), &Dop::fOnlyMacPics, "fOnlyMacPics"},
    {at(0x04, 9), &Dop::fOnlyWinPics, "fOnlyWinPics"}, {at(0x04, 10), &Dop::fLabelDoc, "fLabelDoc"}, {at(0x04, 11), &Dop::fHyphCapitals, "fHyphCapitals"},
    {at(0x04, 12), &Dop::fAutoHyphen, "fAutoHyphen"}, {at(0x04, 13), &Dop::fFormNoFields, "fFormNoFields"}, {at(0x04, 14), &Dop::fLinkStyles, "fLinkStyles"},
    {at(0x04, 15), &Dop::fRevMarking, "fRevMarking"}, {at(0x06, 0), &Dop::fBackup, "fBackup"}, {at(0x06, 1), &Dop::fExactCWords, "fExactCWords"},
    {at(0x06, 2), &Dop::fPagHidden, "fPagHidden"}, {at(0x06, 3), &Dop::fPagResults, "fPagResults"}, {at(0x06, 4), &Dop::fLockAtn, "fLockAtn"},
    {at(0x06, 5), &Dop::fMirrorMargins, "fMirrorMargins"}, {at(0x06, 7), &Dop::fDfltTrueType, "fDfltTrueType"},
    {at(0x06, 8), &Dop::fPagSuppressTopSpacing, "fPagSuppressTopSpacing"}, {at(0x06, 10), &Dop::fDispFormFldSel, "fDispFormFldSel"},
    {at(0x06, 11), &Dop::fRMView, "fRMView"}, {at(0x06, 12), &Dop::fRMPrint, "fRMPrint"}, {at(0x06, 14), &Dop::fLockRev, "fLockRev"},
    {at(0x06, 15), &Dop::fEmbedFonts, "fEmbedFonts"}, {at(0x36, 10), &Dop::fPrintFormData, "fPrintFormData"}, {at(0x36, 11), &Dop::fSaveFormData, "fSaveFormData"},
    {at(0x36, 12), &Dop::fShadeFormData, "fShadeFormData"}, {at(0x36, 15), &Dop::fIncludeSubdocsInStats, "fIncludeSubdocsInStats"},
    {at(0x52, 14), &Dop::fRotateFontW6, "fRotateFontW6"},
    {at(0x19A, 5), &Dop::fGramAllDone, "fGramAllDone"}, {at(0x19A, 6), &Dop::fGramAllClean, "fGramAllClean"}, {at(0x19A, 7), &Dop::fSubsetFonts, "fSubsetFonts"},
    {at(0x19A, 9), &Dop::fHtmlDoc, "fHtmlDoc"}, {at(0x19A, 11), &Dop::fSnapBorder, "fSnapBorder"}, {at(0x19A, 12), &Dop::fIncludeHeader, "fIncludeHeader"},
    {at(0x19A, 13), &Dop::fIncludeFooter, "fIncludeFooter"}, {at(0x19A, 14), &Dop::fForcePageSizePag, "fForcePageSizePag"},
    {at(0x19A, 15), &Dop::fMinFontSizePag, "fMinFontSizePag"}, {at(0x1B6, 0), &Dop::fVirusPrompted, "fVirusPrompted"},
    {at(0x1B6, 1), &Dop::fVirusLoadSafe, "fVirusLoadSafe"},
    {at(0x1F8, 0), &Dop::fLADAllDone, "fLADAllDone"}, {at(0x1F8, 1), &Dop::fEnvelopeVis, "fEnvelopeVis"},
    {at(0x1F8, 2), &Dop::fMaybeTentativeListInDoc, "fMaybeTentativeListInDoc"}, {at(0x1F8, 3), &Dop::fMaybeFitText, "fMaybeFitText"},
    {at(0x1F8, 9), &Dop::fRelyOnCSS_WebOpt, "fRelyOnCSS_WebOpt"}, {at(0x1F8, 10), &Dop::fRelyOnVML_WebOpt, "fRelyOnVML_WebOpt"},
    {at(0x1F8, 11), &Dop::fAllowPNG_WebOpt, "fAllowPNG_WebOpt"}, {at(0x1FA, 0), &Dop::fOrganizeInFolder_WebOpt, "fOrganizeInFolder_WebOpt"},
    {at(0x1FA, 1), &Dop::fUseLongFileNames_WebOpt, "fUseLongFileNames_WebOpt"}, {at(0x1FA, 12), &Dop::fWebOptionsInit, "fWebOptionsInit"},
    {at(0x1FA, 13), &Dop::fMaybeFEL, "fMaybeFEL"}, {at(0x1FA, 14), &Dop::fCharLineUnits, "fCharLineUnits"}, {at(0x1FA, 15), &Dop::fReserved1FAb15, "fReserved1FAb15"},
    {at(0x21C, 16), &Dop::fNoMargPgvwSaved, "fNoMargPgvwSaved"}, {at(0x21C, 23), &Dop::fDoNotEmbedSystemFont, "fDoNotEmbedSystemFont"},
    {at(0x224, 6), &Dop::fReserved224b6, "fReserved224b6"}, {at(0x224, 7), &Dop::fReserved224b7, "fReserved224b7"},
    {at(0x225, 4), &Dop::fAcetateShowMarkup, "fAcetateShowMarkup"}, {at(0x225, 5), &Dop::fAcetateShowAtn, "fAcetateShowAtn"},
    {at(0x225, 6), &Dop::fAcetateShowInsDel, "fAcetateShowInsDel"}, {at(0x225, 7), &Dop::fAcetateShowProps, "fAcetateShowProps"},
    {at(0x22B, 0), &Dop::fFmtFilter8, "fFmtFilter8"}, {at(0x22B, 1), &Dop::fFmtFilter9, "fFmtFilter9"}, {at(0x22B, 2), &Dop::fFmtFilter10, "fFmtFilter10"},
    {at(0x22B, 4), &Dop::fFmtFilter12, "fFmtFilter12"}, {at(0x22B, 5), &Dop::fFmtFilter13, "fFmtFilter13"},
    {at(0x252, 1), &Dop::fStyleLock, "fStyleLock"}, {at(0x252, 2), &Dop::fAutoFmtOverride, "fAutoFmtOverride"}, {at(0x256, 3), &Dop::fEnforceDocProt, "fEnforceDocProt"},
    {at(0x256, 7), &Dop::fDispBkSpSaved, "fDispBkSpSaved"},
};

// Like FlagField, for a number of width bits kept in a member of type T. A field narrower than T
// is zero-extended: iFolioPages has 16 bits in an int32_t, so FFFF reads as 65535. A field as wide
// as a signed T gets its top bit as the sign.
template <class T> struct NumberField
{
    uint32_t pos;
    uint32_t width;
    T Dop::*member;
    const char* name;
};

// nfcFtnRef, nfcEdnRef and adt are int32_t too but have no row: the first two lie in two places of
// the record, and adt is sign-extended from 16 bits.
const NumberField<int32_t> kInt32[] = {
    {at(0x00, 5), 2, &Dop::fpc, "fpc"}, {at(0x02, 0), 2, &Dop::rncFtn, "rncFtn"}, {at(0x34, 0), 2, &Dop::rncEdn, "rncEdn"},
    {at(0x36, 0), 2, &Dop::epc, "epc"}, {at(0x52, 0), 3, &Dop::wvkoSaved, "wvkoSaved"}, {at(0x52, 12), 2, &Dop::zkSaved, "zkSaved"},
    {at(0x52, 15), 1, &Dop::iGutterPos, "iGutterPos"}, {at(0x22), 32, &Dop::tmEdited, "tmEdited"}, {at(0x26), 32, &Dop::cWords, "cWords"},
    {at(0x2A), 32, &Dop::cCh, "cCh"}, {at(0x30), 32, &Dop::cParas, "cParas"}, {at(0x38), 32, &Dop::cLines, "cLines"},
    {at(0x3C), 32, &Dop::cWordsWithSubdocs, "cWordsWithSubdocs"}, {at(0x40), 32, &Dop::cChWithSubdocs, "cChWithSubdocs"},
    {at(0x46), 32, &Dop::cParasWithSubdocs, "cParasWithSubdocs"}, {at(0x4A), 32, &Dop::cLinesWithSubdocs, "cLinesWithSubdocs"},
    {at(0x4E), 32, &Dop::lKeyProtDoc, "lKeyProtDoc"}, {at(0x19A, 1), 4, &Dop::lvl, "lvl"}, {at(0x1AA), 32, &Dop::cChWS, "cChWS"},
    {at(0x1AE), 32, &Dop::cChWSWithSubdocs, "cChWSWithSubdocs"}, {at(0x1B2), 32, &Dop::grfDocEvents, "grfDocEvents"}, {at(0x1E0), 32, &Dop::cDBC, "cDBC"},
    {at(0x1E4), 32, &Dop::cDBCWithSubdocs, "cDBCWithSubdocs"}, {at(0x22A), 8, &Dop::grfFmtFilterLow, "grfFmtFilterLow"},
    {at(0x22C), 16, &Dop::iFolioPages, "iFolioPages"}, {at(0x256, 4), 3, &Dop::iDocProtCur, "iDocProtCur"},
};

// Rows may share a word as long as their bits do not overlap. The word at 0x52 is spread over
// three tables: wvkoSaved in bits 0-2, pctWwdSaved in 3-11, zkSaved in 12-13, fRotateFontW6 in 14
// and iGutterPos in 15.
const NumberField<uint16_t> kUInt16[] = {
    {at(0x02, 2), 14, &Dop::nFtn, "nFtn"}, {at(0x34, 2), 14, &Dop::nEdn, "nEdn"}, {at(0x0A), 16, &Dop::dxaTab, "dxaTab"},
    {at(0x0E), 16, &Dop::dxaHotZ, "dxaHotZ"}, {at(0x10), 16, &Dop::cConsecHypLim, "cConsecHypLim"}, {at(0x52, 3), 9, &Dop::pctWwdSaved, "pctWwdSaved"},
    {at(0x1F6), 16, &Dop::istdClickParaType, "istdClickParaType"}, {at(0x1FA, 2), 10, &Dop::iPixelsPerInch_WebOpt, "iPixelsPerInch_WebOpt"},
    {at(0x21C), 16, &Dop::verCompatPre10, "verCompatPre10"},
};

// These rows are all 16 bits wide, so the reader's cast to int16_t brings negative values back.
const NumberField<int16_t> kInt16[] = {
    {at(0x20), 16, &Dop::nRevision, "nRevision"}, {at(0x2E), 16, &Dop::cPg, "cPg"}, {at(0x44), 16, &Dop::cPgWithSubdocs, "cPgWithSubdocs"},
    {at(0x1F0), 16, &Dop::hpsZoomFontPag, "hpsZoomFontPag"}, {at(0x1F2), 16, &Dop::dywDispPag, "dywDispPag"},
};

// The parts of the record: [begin, end) in bytes.
enum Part
{
    eFirstWords,
    eBaseRest,
    ePart97,
    ePart2000,
    ePart2002,
    ePart2003,
    // Sizes the reader's array of parts, which is indexed by the values above, so it has to stay
    // last.
    ePartCount
};

// Judges a field by the byte it starts in. That is enough while no table row crosses a border
// between parts: dywDispPag fills 0x1F2 and 0x1F3 and ends just before the border at 0x1F4. A row
// across a border could be read past the end of a record that stops there.
Part partOf(uint32_t pos)
{
    const uint32_t offset = pos / 8;
    // The first eight bytes are a part of their own because the reader takes them from the older
    // layouts as well.
    if (offset < 0x08)
        return eFirstWords;
    if (offset < 0x58)
        return eBaseRest;
    if (offset < 0x1F4)
        return ePart97;
    if (offset < 0x220)
        return ePart2000;
    if (offset < 0x252)
        return ePart2002;
    return ePart2003;
}

// The result is unsigned; callers that need a sign cast it to int16_t.
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The block takes 310 bytes: a flags word, two counts, and room for 101 and 51 two-byte
// characters. It thus ends at 0x190, where the grid starts.
const uint32_t kTypography = 0x5A;
// Ten bytes, up to the flags word at 0x19A.
const uint32_t kGrid = 0x190;
// Twelve bytes, up to cChWS at 0x1AA.
const uint32_t kAutoSummary = 0x19E;

// p points at the block, not at the record, and 310 bytes must be readable there.
void readTypography(WrdDOPTypography& t, const unsigned char* p)
{
    // Flags of 0x0085, for example, give fKerningPunct true, iJustification 2 and iCustomKsu 1,
    // with the rest zero.
    const uint16_t flags = le16(p);
    t.fKerningPunct = flags & 1;
    t.iJustification = (flags >> 1) & 3;
    t.iLevelOfKinsoku = (flags >> 3) & 3;
    t.f2on1 = (flags >> 5) & 1;
    t.fReservedTypography6 = (flags >> 6) & 1;
    t.iCustomKsu = (flags >> 7) & 7;
    t.fJapaneseUseLevel2 = (flags >> 10) & 1;
    // The counts are signed and may lie: clamp them to their fields, which
    // always sit at their fixed places.
    const int first = std::min<int>(std::max<int>(static_cast<int16_t>(le16(p + 2)), 0), 101);
    // A stored count of FFFF becomes -1 and then 0; a count of 200 becomes 51. With both counts
    // clamped, the loops below read no further than byte 309 of the block.
    const int last = std::min<int>(std::max<int>(static_cast<int16_t>(le16(p + 4)), 0), 51);
    // The loops append, so characters from before have to go first.
    t.rgxchFPunct.clear();
    for (int i = 0; i < first; ++i)
        t.rgxchFPunct.append(le16(p + 6 + 2 * i));
    t.rgxchLPunct.clear();
    for (int i = 0; i < last; ++i)
        t.rgxchLPunct.append(le16(p + 208 + 2 * i));
}

void storeTypography(const WrdDOPTypography& t, unsigned char* p)
{
    // Bits 11-15 of the flags word are not modelled and stay as stored; the
    // characters past each count are zeros.
    std::memset(p + 2, 0, 308);
    // The masks keep a value that is too large from spilling into the next field: an
    // iJustification of 5 is stored as 1.
    const uint16_t flags = static_cast<uint16_t>((t.fKerningPunct ? 1 : 0) | (t.iJustification & 3) << 1 |
                                                 (t.iLevelOfKinsoku & 3) << 3 | (t.f2on1 ? 1 : 0) << 5 |
                                                 (t.fReservedTypography6 ? 1 : 0) << 6 | (t.iCustomKsu & 7) << 7 |
                                                 (t.fJapaneseUseLevel2 ? 1 : 0) << 10);
    setBits(p, 0, 11, flags);
    // A longer string loses its tail, since a 102nd character would land at offset 208, the first
    // place of rgxchLPunct. The count is cut before it is written, so it agrees with the
    // characters stored.
    const uint32_t first = std::min<uint32_t>(t.rgxchFPunct.m_ulCount, 101);
    const uint32_t last = std::min<uint32_t>(t.rgxchLPunct.m_ulCount, 51);
    setBits(p, at(2), 16, first);
    setBits(p, at(4), 16, last);
    for (uint32_t i = 0; i < first; ++i)
        setBits(p, at(6 + 2 * i), 16, t.rgxchFPunct.m_pBuffer[i]);
    for (uint32_t i = 0; i < last; ++i)
        setBits(p, at(208 + 2 * i), 16, t.rgxchLPunct.m_pBuffer[i]);
}

void readGrid(WrdDrawingObjectGrid& g, const unsigned char* p)
{
    g.xaGrid = static_cast<int16_t>(le16(p));
    g.yaGrid = static_cast<int16_t>(le16(p + 2));
    g.dxaGrid = static_cast<int16_t>(le16(p + 4));
    g.dyaGrid = static_cast<int16_t>(le16(p + 6));
    // One word holds two seven-bit distances, each with a flag above it. 0x8203 gives
    // dyGridDisplay 3, fTurnItOff false, dxGridDisplay 2 and fFollowMargins true.
    const uint16_t w = le16(p + 8);
    g.dyGridDisplay = w & 0x7F;
    g.fTurnItOff = (w >> 7) & 1;
    g.dxGridDisplay = (w >> 8) & 0x7F;
    g.fFollowMargins = (w >> 15) & 1;
}

void storeGrid(const WrdDrawingObjectGrid& g, unsigned char* p)
{
    setBits(p, 0, 16, static_cast<uint16_t>(g.xaGrid));
    setBits(p, at(2), 16, static_cast<uint16_t>(g.yaGrid));
    setBits(p, at(4), 16, static_cast<uint16_t>(g.dxaGrid));
    setBits(p, at(6), 16, static_cast<uint16_t>(g.dyaGrid));
    // The distances are cut to seven bits, 0 to 127, so that they cannot reach the flag bits at 7
    // and 15.
    setBits(p, at(8), 16,
            static_cast<uint16_t>((g.dyGridDisplay & 0x7F) | (g.fTurnItOff ? 1 : 0) << 7 |
                                  (g.dxGridDisplay & 0x7F) << 8 | (g.fFollowMargins ? 1 : 0) << 15));
}

void readAutoSummary(WrdAutoSummaryInfo& s, const unsigned char* p)
{
    const uint16_t w = le16(p);
    s.fValid = w & 1;
    s.fView = (w >> 1) & 1;
    s.iViewBy = (w >> 2) & 3;
    s.fUpdateProps = (w >> 4) & 1;
    s.wDlgLevel = le16(p + 2);
    s.lHighestLevel = static_cast<int32_t>(getBits(p, at(4), 32));
    s.lCurrentLevel = static_cast<int32_t>(getBits(p, at(8), 32));
}

void storeAutoSummary(const WrdAutoSummaryInfo& s, unsigned char* p)
{
    // Five bits are written, so bits 5-15 of this word stay as the buffer has them.
    setBits(p, 0, 5,
            static_cast<uint32_t>((s.fValid ? 1 : 0) | (s.fView ? 1 : 0) << 1 | (s.iViewBy & 3) << 2 |
                                  (s.fUpdateProps ? 1 : 0) << 4));
    setBits(p, at(2), 16, s.wDlgLevel);
    setBits(p, at(4), 32, static_cast<uint32_t>(s.lHighestLevel));
    setBits(p, at(8), 32, static_cast<uint32_t>(s.lCurrentLevel));
}

} // namespace

// Fills dop from the length bytes at rec. Throws CsException 2001, with dop still unchanged, if
// rec is null or shorter than 8 bytes or if the length does not fit nFib and version. Table fields
// in parts that are not read keep the value dop came with, apart from the substitutes set near the
// end.
void readDocumentPropertiesRecord(WrdDocumentProperties& dop, const unsigned char* rec, uint32_t length,
                                  uint16_t nFib, VersionEnums version, bool farEast, bool readOnlyRecommended,
                                  bool writeReservation)
{
    // The size check comes before anything changes.
    if (nFib <= 192) {
        // The size goes with nFib: 84 bytes up to 102, 88 for 103 to 105, and 500 for 106 to 192.
        // For eWord2002 and eWord2003 another length passes, and the length tests further down
        // then decide what is read.
        const uint32_t expected = nFib <= 102 ? 84 : nFib <= 105 ? 88 : 500;
        if (length != expected && version != eWord2002 && version != eWord2003)
            throw CsException(2001);
    } else if (version == eWord2000 && length != 544 && length != 600 && length != 610) {
        throw CsException(2001);
    }
    // The first words and the protection bit in byte 7 are read without any further length test,
    // so eight bytes are the minimum for every version.
    if (length < 8 || !rec)
        throw CsException(2001);

    // Has to come before the option words are merged: two options follow the file both ways, and
    // defaults applied later could set again what the file cleared.
    dop.setDefaultBasedOnVersion(version, farEast);

    bool read[ePartCount] = {};
    read[eFirstWords] = true;
    read[eBaseRest] = nFib >= 106 && length >= 0x58;
    // Older layouts differ after the first words: their later parts are not
    // taken for the Word 97 ones.
    read[ePart97] = read[eBaseRest] && length >= 0x1F4;
    // A part needs the one before it, so the parts read form an unbroken run from the start. With
    // nFib 106 or higher, 500 bytes reach ePart97, 544 reach ePart2000 and 610 reach ePart2003.
    read[ePart2000] = read[ePart97] && length >= 0x220;
    read[ePart2002] = read[ePart2000] && length >= 0x252;
    // partOf leaves the last part open-ended, but its highest field is fDispBkSpSaved in byte
    // 0x256, so 0x257 bytes are enough.
    read[ePart2003] = read[ePart2002] && length >= 0x257;

    for (const FlagField& f : kFlags)
        if (read[partOf(f.pos)])
            dop.*f.member = getBits(rec, f.pos, 1) != 0;
    for (const NumberField<int32_t>& f : kInt32)
        if (read[partOf(f.pos)]) {
            const uint32_t v = getBits(rec, f.pos, f.width);
            dop.*f.member = static_cast<int32_t>(v);
        }
    for (const NumberField<uint16_t>& f : kUInt16)
        if (read[partOf(f.pos)])
            dop.*f.member = static_cast<uint16_t>(getBits(rec, f.pos, f.width));
    for (const NumberField<int16_t>& f : kInt16)
        if (read[partOf(f.pos)])
            dop.*f.member = static_cast<int16_t>(getBits(rec, f.pos, f.width));

    // Kept apart from the member, because the bit as read is needed again for storedProtBit.
    const bool recordProt = getBits(rec, at(0x06, 9), 1) != 0;

    // The old option word replaces options 0-11 only for unknown versions.
    if (nFib > 102 && length >= 10 && version == eVersionUnknown)
        dop.copts80 = (dop.copts80 & ~0xFFFu) | (getBits(rec, at(0x08), 16) & 0xFFFu);

    WrdBaseParser dates;
    if (read[eBaseRest]) {
        dates.parseBuffer(dop.dttmCreated(), rec + 0x14, 4);
        dates.parseBuffer(dop.dttmRevised(), rec + 0x18, 4);
        dates.parseBuffer(dop.dttmLastPrint(), rec + 0x1C, 4);
        // Four bits hold just the low end of the format: 22 appears here as 6. If the Word 97 part
        // is read, the whole values replace these below, so that block has to come later.
        dop.nfcFtnRef = static_cast<int32_t>(getBits(rec, at(0x36, 2), 4));
        dop.nfcEdnRef = static_cast<int32_t>(getBits(rec, at(0x36, 6), 4));
        // Merged after options 0-11 were replaced from the old word; the other way round, that
        // replacement would wipe those bits again.
        if (version == eWord97 || version == eVersionUnknown)
            dop.copts80 |= getBits(rec, at(0x54), 32);
    }
    if (read[ePart97]) {
        // Goes through int16_t so that FFFF becomes -1 and not 65535.
        dop.adt = static_cast<int16_t>(le16(rec + 0x58));
        readTypography(dop.typography(), rec + kTypography);
        readGrid(dop.drawingGrid(), rec + kGrid);
        readAutoSummary(dop.autoSummary(), rec + kAutoSummary);
        dop.nfcFtnRef = static_cast<int16_t>(le16(rec + 0x1EC));
        dop.nfcEdnRef = static_cast<int16_t>(le16(rec + 0x1EE));
    }
    if (read[ePart2000]) {
        const uint32_t first = getBits(rec, at(0x1FC), 32);
        const uint32_t second = getBits(rec, at(0x200), 32);
        // Set bits set; option 12 of the first and option 3 of the second
        // follow the file both ways.
        dop.copts80 |= first;
        dop.setCopts80(WrdDocumentProperties::eLeaveBackslashAlone, (first >> 12) & 1);
        // Bits 16 and 17 of this word have members of their own, so they are kept out of copts2.
        dop.copts2 |= second & 0xFFFFu;
        dop.setCopts2(WrdDocumentProperties::eDontAdjustLineHeightInTable, (second >> 3) & 1);
        // A clear bit leaves the member as it was; the same goes for fGrowAutoFit and for
        // fStyleLockEnforced below.
        if ((second >> 16) & 1)
            dop.fUseWord2002TableStyleRules = 1;
        if ((second >> 17) & 1)
            dop.fGrowAutoFit = 1;
        dop.screenSize_WebOpt = static_cast<uint8_t>(getBits(rec, at(0x1F8, 12), 4));
    }
    if (read[ePart2003] && getBits(rec, at(0x252, 5), 1))
        dop.fStyleLockEnforced = 1;

    // A record of up to 544 bytes ends before these flags, so they get substitutes. This follows
    // the table loops because fAcetateShowMarkup copies the fRMView just read.
    if (length <= 544) {
        dop.fAcetateShowMarkup = dop.fRMView;
        dop.fAcetateShowAtn = dop.fAcetateShowInsDel = dop.fAcetateShowProps = true;
        dop.fFmtFilter8 = dop.fFmtFilter9 = dop.fFmtFilter10 = dop.fFmtFilter12 = true;
    }

    dop.fReadOnlyRecommended = readOnlyRecommended;
    dop.fWriteReservation = writeReservation;
    // Either source turns protection on. With the record bit clear and a write reservation,
    // fProtEnabled and derivedProtEnabled become true while storedProtBit stays false, which lets
    // the writer tell an untouched flag from a changed one.
    dop.fProtEnabled = recordProt || writeReservation;
    dop.storedProtBit = recordProt;
    dop.derivedProtEnabled = dop.fProtEnabled;
    // A copy of the whole record, including bytes past the last part known here.
    dop.storedBytes.assign(rec, rec + length);
}

// Lays all modelled fields over out, whatever the version. There is no length to check: out must
// have at least 0x257 bytes, already filled with the stored record or with a starting content,
// since bits not addressed here are left alone.
void storeDocumentPropertiesRecord(const WrdDocumentProperties& dop, unsigned char* out)
{
    for (const FlagField& f : kFlags)
        setBits(out, f.pos, 1, dop.*f.member ? 1 : 0);
    for (const NumberField<int32_t>& f : kInt32)
        setBits(out, f.pos, f.width, static_cast<uint32_t>(dop.*f.member));
    for (const NumberField<uint16_t>& f : kUInt16)
        setBits(out, f.pos, f.width, dop.*f.member);
    for (const NumberField<int16_t>& f : kInt16)
        setBits(out, f.pos, f.width, static_cast<uint16_t>(dop.*f.member));

    // The protection bit goes back as the record had it while the flag still
    // says what the reader derived from the record and the write reservation.
    const bool prot = dop.fProtEnabled == dop.derivedProtEnabled && !dop.storedBytes.empty() ? dop.storedProtBit
                                                                                             : dop.fProtEnabled;
    // Say the record bit was clear and a write reservation made fProtEnabled true. Left alone, the
    // flag still equals the derived value and 0 is written; set to false, it differs and is itself
    // written. For a record made here, storedBytes is empty and the flag decides.
    setBits(out, at(0x06, 9), 1, prot ? 1 : 0);

    WrdRecordWriter::writeBuffer(dop.dttmCreated(), reinterpret_cast<char*>(out + 0x14), true);
    WrdRecordWriter::writeBuffer(dop.dttmRevised(), reinterpret_cast<char*>(out + 0x18), true);
    WrdRecordWriter::writeBuffer(dop.dttmLastPrint(), reinterpret_cast<char*>(out + 0x1C), true);
    // The note reference formats twice: their low bits and their whole values.
    setBits(out, at(0x36, 2), 4, static_cast<uint32_t>(dop.nfcFtnRef));
    // A format of 22 goes out as 6 here and as 22 at 0x1EE. Both places are written because a
    // reader that does not get to the Word 97 part has just the four bits.
    setBits(out, at(0x36, 6), 4, static_cast<uint32_t>(dop.nfcEdnRef));
    setBits(out, at(0x1EC), 16, static_cast<uint16_t>(dop.nfcFtnRef));
    setBits(out, at(0x1EE), 16, static_cast<uint16_t>(dop.nfcEdnRef));
    // The reader takes this copy for eWord97 and unknown versions, and the one at 0x1FC when the
    // Word 2000 part is present, so both must carry the same options.
    setBits(out, at(0x54), 32, dop.copts80);
    setBits(out, at(0x1FC), 32, dop.copts80);
    setBits(out, at(0x200), 16, dop.copts2 & 0xFFFFu);
    // Bits 16 and 17 belong to the same 32-bit word as copts2 above; bits 18-31 keep what the
    // buffer had.
    setBits(out, at(0x200, 16), 1, dop.fUseWord2002TableStyleRules ? 1 : 0);
    setBits(out, at(0x200, 17), 1, dop.fGrowAutoFit ? 1 : 0);
    setBits(out, at(0x58), 16, static_cast<uint16_t>(dop.adt));
    storeTypography(dop.typography(), out + kTypography);
    storeGrid(dop.drawingGrid(), out + kGrid);
    storeAutoSummary(dop.autoSummary(), out + kAutoSummary);
    setBits(out, at(0x1F8, 12), 4, dop.screenSize_WebOpt);
    // This bit sits between fFmtFilter10 and fFmtFilter12 and has no member; it is written as 1
    // for every record.
    setBits(out, at(0x22B, 3), 1, 1);
    // The member is a number, and just the value 1 counts as enforced; any other is stored as 0.
    setBits(out, at(0x252, 5), 1, dop.fStyleLockEnforced == 1 ? 1 : 0);
    // Bit 6 is set when fStyleLock is on without fEnforceDocProt. Otherwise it is cleared for a
    // record made here, while for one read from a file it stays as the buffer has it.
    if (dop.fStyleLock && !dop.fEnforceDocProt)
        setBits(out, at(0x252, 6), 1, 1);
    else if (dop.storedBytes.empty())
        setBits(out, at(0x252, 6), 1, 0);
}

// Calls visit with a name and a value for each table row and for the numbers and flags handled by
// hand, widened to int64_t with their sign. The option words, the dates, the three sub-records and
// the stored bytes are not passed on. visit must hold a callable, as calling an empty
// std::function throws.
void forEachDocumentPropertiesField(const WrdDocumentProperties& dop,
                                    const std::function<void(const char*, int64_t)>& visit)
{
    for (const FlagField& f : kFlags)
        visit(f.name, dop.*f.member ? 1 : 0);
    // These three are not in kFlags, because they depend wholly or partly on the file information
    // block.
    visit("fProtEnabled", dop.fProtEnabled ? 1 : 0);
    visit("fReadOnlyRecommended", dop.fReadOnlyRecommended ? 1 : 0);
    visit("fWriteReservation", dop.fWriteReservation ? 1 : 0);
    for (const NumberField<int32_t>& f : kInt32)
        visit(f.name, dop.*f.member);
    for (const NumberField<uint16_t>& f : kUInt16)
        visit(f.name, dop.*f.member);
    for (const NumberField<int16_t>& f : kInt16)
        visit(f.name, dop.*f.member);
    // From here on come the members that have no table row; another one handled by hand has to be
    // added here to be listed.
    visit("nfcFtnRef", dop.nfcFtnRef);
    visit("nfcEdnRef", dop.nfcEdnRef);
    visit("adt", dop.adt);
    visit("screenSize_WebOpt", dop.screenSize_WebOpt);
    visit("fUseWord2002TableStyleRules", dop.fUseWord2002TableStyleRules);
    visit("fGrowAutoFit", dop.fGrowAutoFit);
    visit("fStyleLockEnforced", dop.fStyleLockEnforced);
}
