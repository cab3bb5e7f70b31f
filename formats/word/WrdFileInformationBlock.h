#pragma once
// The file information block at the start of the "WordDocument" stream: the
// header, the arrays of 16- and 32-bit values and the (offset, length) pairs
// that locate every other structure of the document.
#include <cstdint>

// The stories, in the order they follow one another in the CP space.
enum TextTypeEnums : int32_t
{
    eMainText = 0,
    eFootnoteText = 1,
    eHeaderText = 2,
    eMacroText = 3,
    eAnnotationText = 4,
    eEndnoteText = 5,
    eTextBoxText = 6,
    eHeaderTextBoxText = 7,
};

enum NoteTypeEnums : int32_t
{
    eFootnote = 0,
    eEndnote = 1,
};

enum VersionEnums : int32_t
{
    eVersionUnknown = -1,
    eWord97 = 8,
    eWord2000 = 9,
    eWord2002 = 10,
    eWord2003 = 11,
};

// Index of a pair in the pair array; only the entries this library uses are
// named, the others are passed as numbers.
enum FCLCBIndexEnums : int32_t
{
    eStshfOrig = 0,
    eStshf = 1,
    ePlcffndRef = 2,
    ePlcffndTxt = 3,
    ePlcfandRef = 4,
    ePlcfandTxt = 5,
    ePlcfSed = 6,
    ePlcfHdd = 11,
    ePlcfBteChpx = 12,
    ePlcfBtePapx = 13,
    eSttbfFfn = 15,
    ePlcfFldMom = 16,
    ePlcfFldHdr = 17,
    ePlcfFldFtn = 18,
    ePlcfFldAtn = 19,
    eSttbfBkmk = 21,
    ePlcfBkf = 22,
    ePlcfBkl = 23,
    eCmds = 24,
    eDop = 31,
    eSttbfAssoc = 32,
    eClx = 33,
    eGrpXstAtnOwners = 36,
    eSttbfAtnBkmk = 37,
    ePlcSpaMom = 40,
    ePlcSpaHdr = 41,
    ePlcfAtnBkf = 42,
    ePlcfAtnBkl = 43,
    ePlcfendRef = 46,
    ePlcfendTxt = 47,
    ePlcfFldEdn = 48,
    eDggInfo = 50,
    eSttbfRMark = 51,
    ePlcfWkb = 54,
    ePlcftxbxTxt = 56,
    ePlcfFldTxbx = 57,
    ePlcfHdrtxbxTxt = 58,
    ePlcffldHdrTxbx = 59,
    eStwUser = 60,
    eSttbTtmbd = 61,
    eRouteSlip = 70,
    eSttbFnm = 72,
    ePlfLst = 73,
    ePlfLfo = 74,
    ePlcfTxbxBkd = 75,
    ePlcfTxbxHdrBkd = 76,
    eSttbListNames = 91,
    eSttbfUssr = 92,
    eMsoEnvelope = 97,
    eRgDofr = 99,
    eAtrdExtra = 112,
    eHplxsdr = 136,
    eSttbfBkmkSdt = 137,
    ePlcfBkfSdt = 138,
    ePlcfBklSdt = 139,
    eSttbfBkmkProt = 141,
    ePlcfBkfProt = 142,
    ePlcfBklProt = 143,
    eSttbProtUser = 144,
};

class WrdFileInformationBlock
{
public:
    struct FCLCB
    {
        int32_t fc = 0;
        uint32_t lcb = 0;
    };

    WrdFileInformationBlock();
    ~WrdFileInformationBlock();
    WrdFileInformationBlock(const WrdFileInformationBlock&) = delete;
    WrdFileInformationBlock& operator=(const WrdFileInformationBlock&) = delete;

    // Each replaces its array by a zero-filled one of n elements.
    void setCountOfShorts(uint16_t n);
    void setCountOfLongs(uint16_t n);
    void setCountOfFCLCBs(uint16_t n);
    uint16_t getCountOfShorts() const { return m_countOfShorts; }
    uint16_t getCountOfLongs() const { return m_countOfLongs; }
    uint16_t getCountOfFCLCBs() const { return m_countOfFCLCBs; }

    // Reads past a count answer 0; writes past it throw 1005.
    int16_t getValueFromShortArray(uint16_t i) const;
    void setValueFromShortArray(uint16_t i, int16_t value);
    int32_t getValueFromLongArray(uint16_t i) const;
    void setValueFromLongArray(uint16_t i, int32_t value);

    // A pair past the count reads as absent (0, 0).
    FCLCB getFCLCB(uint16_t i) const;
    FCLCB getFCLCB(FCLCBIndexEnums i) const { return getFCLCB(static_cast<uint16_t>(i)); }
    // The modifiable pair; 1005 past the count.
    FCLCB& getFCLCBReference(uint16_t i);
    FCLCB& getFCLCBReference(FCLCBIndexEnums i) { return getFCLCBReference(static_cast<uint16_t>(i)); }

    int32_t getNumberOfCharInText(TextTypeEnums story) const;
    void setNumberOfCharInText(TextTypeEnums story, int32_t count);
    // The sum over the eight stories.
    int32_t getNumberOfCharInText() const;
    // The CP at which a story starts in the document's CP space.
    int32_t getCPOffsetOfText(TextTypeEnums story) const;
    // True when a story other than the main text has characters: the CP space
    // then ends with one more paragraph mark.
    bool isExtraParagraphMarkRequired() const;

    static int32_t getNoteReferencePositionFCLCBIndex(NoteTypeEnums type);
    static int32_t getNoteTextFCLCBIndex(NoteTypeEnums type);
    static int32_t getFieldPositionFCLCBIndex(TextTypeEnums story);
    static int32_t getFileShapeAddressFCLCBIndex(TextTypeEnums story);
    static int32_t getTextBoxStoryFCLCBIndex(TextTypeEnums story);

    int32_t getOffsetToStartOfAllText() const;
    // Gives every absent pair the end of the last non-empty pair before it.
    void updateFCLCBEntries();
    bool isBiDiLanguage() const;
    // Version 11 fills the header of a new document; others change nothing.
    void setWordVersion(VersionEnums version);

    int32_t lid;
    int32_t envr;
    int32_t fcMin;
    int32_t fcMac;
    uint16_t wIdent;
    uint16_t nProduct;
    uint16_t chs;
    uint16_t chsTables;
    uint16_t nFib;
    uint8_t fDot : 1;
    uint8_t fGlsy : 1;
    uint8_t fComplex : 1;
    uint8_t fHasPic : 1;
    uint8_t fEncrypted : 1;
    uint8_t fUse0Table : 1;
    uint8_t fExtChar : 1;
    uint8_t fFarEast : 1;
    int32_t lKey;
    int16_t pnNext;
    uint16_t cQuickSaves;
    uint16_t nFibBack;
    uint8_t fReadOnlyRecommended : 1;
    uint8_t fWriteReservation : 1;
    uint8_t fLoadOverride : 1;
    uint8_t fObfuscated : 1;
    uint8_t fMac : 1;
    uint8_t fEmptySpecial : 1;
    uint8_t fLoadOverridePage : 1;
    uint8_t fFutureSavedUndo : 1;
    uint8_t fWord97Saved : 1;

private:
    uint16_t m_countOfShorts;
    int16_t* m_pShorts;
    uint16_t m_countOfLongs;
    int32_t* m_pLongs;
    uint16_t m_countOfFCLCBs;
    FCLCB* m_pFCLCBs;
};
