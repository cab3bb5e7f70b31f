/*
 * Holds the header fields and three counted arrays, and derives from them story lengths, story
 * starts and the index of the pair that locates a structure. The arrays start empty, so the
 * setCount methods must run before values are written; reads past a count give zeros. Story
 * lengths live in the array of longs, and setting the Word version replaces all three arrays.
 */
#include "formats/word/WrdFileInformationBlock.h"

#include "foundation/base/CsException.h"

WrdFileInformationBlock::WrdFileInformationBlock()
    : lid(0), envr(0), fcMin(-1), fcMac(-1), wIdent(0xFFFF), nProduct(0xFFFF), chs(0), chsTables(0), nFib(0),
      fDot(0), fGlsy(0), fComplex(0), fHasPic(0), fEncrypted(0), fUse0Table(0), fExtChar(0), fFarEast(0), lKey(0),
      pnNext(0), cQuickSaves(0), nFibBack(0), fReadOnlyRecommended(0), fWriteReservation(0), fLoadOverride(0),
      fObfuscated(0), fMac(0), fEmptySpecial(0), fLoadOverridePage(0), fFutureSavedUndo(0), fWord97Saved(0),
      m_countOfShorts(0), m_pShorts(nullptr), m_countOfLongs(0), m_pLongs(nullptr), m_countOfFCLCBs(0),
      m_pFCLCBs(nullptr)
{
}

WrdFileInformationBlock::~WrdFileInformationBlock()
{
    delete[] m_pShorts;
    delete[] m_pLongs;
    delete[] m_pFCLCBs;
}

// Pointer and count are reset before allocating, so a throwing new leaves an empty array and the
// destructor deletes nothing twice. Old values are lost even when n is unchanged. The next two
// methods work the same way.
void WrdFileInformationBlock::setCountOfShorts(uint16_t n)
{
    delete[] m_pShorts;
    m_pShorts = nullptr;
    m_countOfShorts = 0;
    if (n)
        m_pShorts = new int16_t[n]();
    m_countOfShorts = n;
}

void WrdFileInformationBlock::setCountOfLongs(uint16_t n)
{
    delete[] m_pLongs;
    m_pLongs = nullptr;
    m_countOfLongs = 0;
    if (n)
        m_pLongs = new int32_t[n]();
    m_countOfLongs = n;
}

void WrdFileInformationBlock::setCountOfFCLCBs(uint16_t n)
{
    delete[] m_pFCLCBs;
    m_pFCLCBs = nullptr;
    m_countOfFCLCBs = 0;
    if (n)
        m_pFCLCBs = new FCLCB[n]();
    m_countOfFCLCBs = n;
}

int16_t WrdFileInformationBlock::getValueFromShortArray(uint16_t i) const
{
    return i < m_countOfShorts ? m_pShorts[i] : 0;
}

void WrdFileInformationBlock::setValueFromShortArray(uint16_t i, int16_t value)
{
    if (i >= m_countOfShorts)
        throw CsException(1005);
    m_pShorts[i] = value;
}

int32_t WrdFileInformationBlock::getValueFromLongArray(uint16_t i) const
{
    return i < m_countOfLongs ? m_pLongs[i] : 0;
}

void WrdFileInformationBlock::setValueFromLongArray(uint16_t i, int32_t value)
{
    if (i >= m_countOfLongs)
        throw CsException(1005);
    m_pLongs[i] = value;
}

WrdFileInformationBlock::FCLCB WrdFileInformationBlock::getFCLCB(uint16_t i) const
{
    return i < m_countOfFCLCBs ? m_pFCLCBs[i] : FCLCB();
}

// The reference points into the array, so the next setCountOfFCLCBs call makes it invalid.
WrdFileInformationBlock::FCLCB& WrdFileInformationBlock::getFCLCBReference(uint16_t i)
{
    if (i >= m_countOfFCLCBs)
        throw CsException(1005);
    return m_pFCLCBs[i];
}

// Story lengths are longs 3 to 10: main text is 3 + 0, header text boxes 3 + 7. The unsigned cast
// lets one test reject negative stories as well as those above 7.
int32_t WrdFileInformationBlock::getNumberOfCharInText(TextTypeEnums story) const
{
    if (static_cast<uint32_t>(story) > 7)
        return 0;
    return getValueFromLongArray(static_cast<uint16_t>(3 + story));
}

// Also throws 1005 when the array of longs is too short: story 7 needs a count of at least 11.
void WrdFileInformationBlock::setNumberOfCharInText(TextTypeEnums story, int32_t count)
{
    if (static_cast<uint32_t>(story) > 7)
        throw CsException(1005);
    setValueFromLongArray(static_cast<uint16_t>(3 + story), count);
}

int32_t WrdFileInformationBlock::getNumberOfCharInText() const
{
    // Unsigned addition wraps on overflow, where signed addition would be undefined.
    uint32_t sum = 0;
    for (int k = 0; k < 8; ++k)
        sum += static_cast<uint32_t>(getNumberOfCharInText(static_cast<TextTypeEnums>(k)));
    return static_cast<int32_t>(sum);
}

int32_t WrdFileInformationBlock::getCPOffsetOfText(TextTypeEnums story) const
{
    uint32_t sum = 0;
    // Adds the lengths of the stories before this one. With 100 main text and 20 footnote
    // characters, header text starts at 120.
    for (int k = 0; k < story && k < 8; ++k)
        sum += static_cast<uint32_t>(getNumberOfCharInText(static_cast<TextTypeEnums>(k)));
    return static_cast<int32_t>(sum);
}

bool WrdFileInformationBlock::isExtraParagraphMarkRequired() const
{
    // Starts at 1 because main text alone needs no extra mark.
    for (int k = 1; k < 8; ++k)
        if (getNumberOfCharInText(static_cast<TextTypeEnums>(k)) != 0)
            return true;
    return false;
}

// A value other than eEndnote is treated as a footnote.
int32_t WrdFileInformationBlock::getNoteReferencePositionFCLCBIndex(NoteTypeEnums type)
{
    return type == eEndnote ? ePlcfendRef : ePlcffndRef;
}

int32_t WrdFileInformationBlock::getNoteTextFCLCBIndex(NoteTypeEnums type)
{
    switch (type) {
    case eFootnote:
        return ePlcffndTxt;
    case eEndnote:
        return ePlcfendTxt;
    default:
        return ePlcffndRef;
    }
}

// Macro text has no case of its own and gets the main text's index through the default, as does an
// unknown story.
int32_t WrdFileInformationBlock::getFieldPositionFCLCBIndex(TextTypeEnums story)
{
    switch (story) {
    case eFootnoteText:
        return ePlcfFldFtn;
    case eHeaderText:
        return ePlcfFldHdr;
    case eAnnotationText:
        return ePlcfFldAtn;
    case eEndnoteText:
        return ePlcfFldEdn;
    case eTextBoxText:
        return ePlcfFldTxbx;
    case eHeaderTextBoxText:
        return ePlcffldHdrTxbx;
    default:
        return ePlcfFldMom;
    }
}

// Stories other than eHeaderText, header text boxes included, get the main document's entry.
int32_t WrdFileInformationBlock::getFileShapeAddressFCLCBIndex(TextTypeEnums story)
{
    return story == eHeaderText ? ePlcSpaHdr : ePlcSpaMom;
}

int32_t WrdFileInformationBlock::getTextBoxStoryFCLCBIndex(TextTypeEnums story)
{
    return story == eHeaderTextBoxText ? ePlcfHdrtxbxTxt : ePlcftxbxTxt;
}

// Below product 0x4000 fcMin is used as it is, otherwise 512 is added: right after
// setWordVersion(eWord2003) the result is 0x600 + 0x200 = 0x800.
int32_t WrdFileInformationBlock::getOffsetToStartOfAllText() const
{
    return nProduct < 0x4000 ? fcMin : static_cast<int32_t>(static_cast<uint32_t>(fcMin) + 512u);
}

// Only pairs with both values 0 change; an empty pair that has an offset keeps it and does not
// move end. (0, 0), (100, 20), (0, 0) become (0, 0), (100, 20), (120, 0), as the first has no pair
// before it.
void WrdFileInformationBlock::updateFCLCBEntries()
{
    int32_t end = 0;
    for (uint16_t i = 0; i < m_countOfFCLCBs; ++i) {
        FCLCB& p = m_pFCLCBs[i];
        if (p.fc == 0 && p.lcb == 0)
            p.fc = end;
        else if (p.lcb != 0)
            end = static_cast<int32_t>(static_cast<uint32_t>(p.fc) + p.lcb);
    }
}

// Accepts the bare Arabic (1) and Hebrew (13) ids, Hebrew 0x040D, and the 16 Arabic locales
// 0x0401, 0x0801 up to 0x4001, which share language 1 in their low 10 bits.
bool WrdFileInformationBlock::isBiDiLanguage() const
{
    if (lid == 1 || lid == 13 || lid == 0x040D)
        return true;
    for (int32_t k = 0; k < 16; ++k)
        if (lid == 0x0401 + k * 0x400)
            return true;
    return false;
}

void WrdFileInformationBlock::setWordVersion(VersionEnums version)
{
    if (version != eWord2003)
        return;
    wIdent = 0xA5EC;
    nFib = 193;
    nProduct = 0x6071;
    lid = 0x0409;
    envr = 0;
    lKey = 0;
    pnNext = 0;
    cQuickSaves = 0;
    nFibBack = 193;
    chs = 0;
    chsTables = 0;
    fcMin = 0x600;
    fcMac = 0x600;
    fDot = fGlsy = fComplex = fHasPic = fEncrypted = fUse0Table = fFarEast = 0;
    fExtChar = 1;
    fReadOnlyRecommended = fWriteReservation = fLoadOverride = fObfuscated = 0;
    fMac = fEmptySpecial = fLoadOverridePage = fFutureSavedUndo = 0;
    fWord97Saved = 0;
    // These calls discard earlier values, so story lengths and pairs must be set after this
    // method. 22 longs leave room for the story lengths at 3 to 10.
    setCountOfShorts(14);
    setCountOfLongs(22);
    // 164 pairs: the count that nFibNew 0x010C declares (FibRgFcLcb2003).
    setCountOfFCLCBs(164);
}
