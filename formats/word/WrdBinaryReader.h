#pragma once
// The Word reader of .doc compound files. It owns the document parser while a
// document is open and builds at start what every read needs: the text
// access object, both bin tables and formatted disk pages, and the section
// descriptors. Every read before a successful start throws 1003; reads of
// objects this library does not read yet throw 1004.
#include "formats/common/OcBinaryReader.h"
#include "formats/word/WrdPictureCuts.h"
#include "formats/word/WrdReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class EshBinaryReader;
class SsrwOOStream;
class WrdBinTable;
class WrdDocumentFileRecord;
class WrdEmbeddedTTFRecordTable;
class WrdCHPXFKP;
class WrdFileInformationBlock;
class WrdObjectFactory;
class WrdPAPXFKP;
class WrdParser;
class WrdRdrText;
class WrdSectionDescriptorTable;

class WrdBinaryReader : public OcBinaryReader, public WrdReader
{
public:
    WrdBinaryReader();
    ~WrdBinaryReader() override;

    void mark(OcMark* mark) const override;
    void seek(const OcMark* mark) override;
    void seek(const EshContainer& container, uint32_t index) override;
    void seek(const EshRoot& root, uint32_t index) override;
    void read(EshRoot& root) override;
    void read(EshObject& object) override;
    SsrwOORootStorage* getRootStorage() override;
    EshObjectFactory* getEshObjectFactory() override;
    EshBinaryReader* getEshReader() override;

    // A null file throws 1004. The 8-bit password widens each byte; the
    // UTF-16 one is zero-terminated.
    int start(FILE* file, const unsigned char* password) override;
    virtual int start(FILE* file, const unsigned short* password);
    // A document in memory, without a password: an encrypted one throws 8006.
    virtual void start(const unsigned char* buffer, uint32_t length);
    void finish() override;
    OcMark* createMark() const override;

    void read(OcSummary& summary) override;
    void read(OcDocumentProperties& properties) override;
    void read(OcCustomProperties& properties) override;
    void read(OcSmartTags& tags) override;
    void read(OcMacros& macros) override;
    void read(OcMsoEnvelope& envelope) override;
    void read(WrdText& text) override;
    void read(WrdParagraphTextRun& run) override;
    void read(WrdCharacterTextRun& run) override;
    void read(WrdSectionTextRun& run) override;
    void read(WrdStyleSheet& styles) override;
    void read(WrdEmbeddedTrueTypeFontTable& fonts) override;
    void read(WrdEmbeddedTrueTypeFont& font) override;
    void read(WrdFontFamilyNameTable& fonts) override;
    void read(WrdDocumentProperties& properties) override;
    void read(WrdAssociatedStrings& strings) override;
    void read(WrdFrameProperties& frame) override;
    void read(WrdBookmarkTable& bookmarks) override;
    void read(WrdNoteTable& notes) override;
    void read(WrdListFormatTable& lists) override;
    void read(WrdListFormatOverrideTable& overrides) override;
    void read(WrdAnnotationTable& annotations) override;
    void read(WrdStringTypedTable& strings) override;
    void read(WrdStringWithDataTypedTable& strings) override;
    void read(WrdFieldPositionTable& fields) override;
    void read(WrdFileShapeAddressTable& shapes) override;
    void read(WrdStoryTable& stories) override;
    void read(WrdCPTableHeaders& headers) override;
    void read(WrdWorkBookTable& workbooks) override;
    void read(WrdVariableTable& variables) override;
    void read(WrdCustomization& customization) override;
    void read(WrdRoutingSlip& slip) override;
    void read(WrdUserRestrictionTable& restrictions) override;
    void read(WrdVersionInfoTable& versions) override;
    void read(WrdXmlSchemaTable& schemas) override;
    void read(WrdXmlElementTable& elements) override;
    void read(WrdPictureProperties& properties) override;
    void read(WrdPictureBinary& picture) override;
    void read(WrdPictureFilename& name) override;
    void read(WrdEshRoot& root) override;
    void read(WrdFormFieldBinaryData& data) override;

    // The character run's properties and length, without linking its data.
    virtual void readTextRunCHP(WrdCharacterTextRun& run);
    // The run at run.cp: its length, and its properties when asked. Without
    // them, exceptions (when given) receives the run's modifier list in its
    // formatting page (null when the run has none; size bytes long).
    void readCharacterRun(WrdCharacterTextRun& run, bool withProperties, const unsigned char** exceptions = nullptr,
                          uint32_t* size = nullptr);
    // Measures the run at run.cp without its properties; false when they
    // must be read (a possible picture character, a piece's own modifiers).
    bool passCharacterRun(WrdCharacterTextRun& run);
    // Measures the run at run.cp without its properties when they cannot
    // make it a special character (its modifier list holds no special-
    // character or picture-location modifier, and no piece modifier applies
    // to it): such a run links no picture, OLE1 or form-field data. False,
    // with the run to be read in full, otherwise.
    bool passPlainCharacterRun(WrdCharacterTextRun& run);
    // The style index of the paragraph holding the story's CP (its revision
    // set's when that sets one).
    uint16_t paragraphStyleAt(int32_t story, uint32_t cp);
    // The document CP of the end of the paragraph that starts at cp, looking
    // no further than last.
    virtual uint32_t findNextParagraphEndCP(uint32_t cp, uint32_t last);
    // The paragraph page covering the FC (loaded when it is not), or -1.
    virtual int32_t loadFKPPAPX(uint32_t fc);
    // Reads every character run of every story once, which fills the
    // location maps.
    virtual void renewCharacterRuns();
    // Story CP to "Data" offset of the picture and OLE1 characters, and of
    // the form-field data characters, of a story (0-7).
    const std::map<uint32_t, uint32_t>& getPictureLocations(int story) const { return m_pictureLocations[story & 7]; }
    const std::map<uint32_t, uint32_t>& getFormFieldLocations(int story) const
    {
        return m_formFieldLocations[story & 7];
    }

    // The two halves of read(EshRoot&): the next record of the current
    // picture's data, or of the document drawing.
    void readPicture(EshRoot& root);
    void readOfficeDrawing(EshRoot& root);
    // The document file record read at start; 1003 when none is open.
    const WrdDocumentFileRecord& getDocumentFileRecord() const;
    WrdParser& getParser() const;

    WrdObjectFactory* getObjectFactory() const;
    // The file information block of the open document; 1003 when none is open.
    const WrdFileInformationBlock& getFib() const;
    bool isStarted() const { return m_started; }

private:
    WrdBinaryReader(const WrdBinaryReader&) = delete;
    WrdBinaryReader& operator=(const WrdBinaryReader&) = delete;

    void init();
    void release();
    void needStarted() const;
    // For reads whose objects this library does not read yet.
    [[noreturn]] void notYetRead() const;
    // The character at a document CP, read from "WordDocument"; whether its
    // piece holds no paragraph ends.
    uint16_t characterAt(uint32_t documentCP, bool* noParagraphEnd = nullptr);
    // The characters held from documentCP on (at least one, all of one
    // piece), read first when documentCP lies outside them.
    const uint16_t* charactersFrom(uint32_t documentCP, uint32_t& available);
    // The first paragraph mark in [cp, last], or last + 1; with
    // markingPiecesOnly, marks of pieces that end no paragraph are passed.
    uint32_t findParagraphMark(uint32_t cp, uint32_t last, bool markingPiecesOnly);
    // Fills the characters read ahead from the piece holding documentCP.
    void readCharactersAt(uint32_t documentCP);
    // The copy of "Data" the shape and blips of a picture whose records the
    // end cuts are read from (see m_pictureCuts).
    SsrwOOStream* cutPictureData();

    WrdParser* m_pParser;
    EshBinaryReader* m_pEshReader;
    WrdRdrText* m_pText;
    WrdBinTable* m_pParagraphBins;
    WrdPAPXFKP* m_pParagraphPage;
    int32_t m_paragraphPageLoaded;
    WrdBinTable* m_pCharacterBins;
    WrdCHPXFKP* m_pCharacterPage;
    int32_t m_characterPageLoaded;
    int32_t m_currentContentKind;
    WrdSectionDescriptorTable* m_pSections;
    // The style sheet read at start, for fast-saved documents only.
    WrdStyleSheet* m_pStyleSheet;
    WrdEmbeddedTTFRecordTable* m_pEmbeddedRecords;
    WrdDocumentFileRecord* m_pDocumentFileRecord;
    // The font whose bytes are being delivered: its bytes in all and where
    // its next chunk starts in "WordDocument".
    uint32_t m_embeddedFontBytes;
    uint32_t m_embeddedFontNext;
    int32_t m_pictureOffset;
    int32_t m_pictureDataStart;
    int32_t m_pictureDataLeft;
    int32_t m_officeArtSource;
    // Where the OfficeArt record last started on "Data" (picture) or on the
    // table stream (document drawing) ends: the next part starts there.
    uint32_t m_picturePartEnd;
    uint32_t m_drawingPartEnd;
    // Where the end of "Data" cuts the records of the picture being read
    // (nothing: none). Its shape and blips are then read from a copy of
    // "Data" whose records there declare what the stream holds of them, so
    // that what it holds is drawn.
    WrdPictureCuts m_pictureCuts;
    std::vector<unsigned char> m_cutBytes;
    void* m_cutBuffer = nullptr;
    std::unique_ptr<SsrwOOStream> m_cutStream;
    bool m_started;
    // Characters of one piece read ahead from m_charsFirstCP (paragraph
    // searches ask for every character of the text in turn).
    std::vector<uint16_t> m_chars;
    uint32_t m_charsFirstCP;
    bool m_charsNoParagraphEnd;
    std::map<uint32_t, uint32_t> m_pictureLocations[8];
    std::map<uint32_t, uint32_t> m_formFieldLocations[8];
};
