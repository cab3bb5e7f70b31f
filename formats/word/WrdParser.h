#pragma once
// Decodes the structures of an open .doc compound file: the streams, the file
// information block, the complex part, bin tables, formatted disk pages, CP
// tables, section descriptors and text-box story descriptors. Every length,
// offset and count taken from the file is checked against the stream it
// points into; damaged data throws 2001.
#include "formats/common/OcParser.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/word/WrdBaseParser.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdPictureCuts.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class CsString;
class SsrwOOStgInfo;
class SsrwOOStream;
class OcMsoEnvelope;
class WrdBinTable;
class WrdCustomization;
class WrdDocumentProperties;
class WrdRoutingSlip;
class WrdUserRestrictionTable;
class WrdVariableTable;
class WrdVersionInfoTable;
class WrdWorkBookTable;
class WrdClxGrpprls;
class WrdBookmarkFirstDescriptorTable;
class WrdCPTable;
class WrdFieldDescriptor;
class WrdFieldDescriptorTable;
class WrdFileShapeAddress;
class WrdFileShapeAddressTable;
class WrdFormattedDiskPage;
class WrdObjectFactory;
class WrdPictureProperties;
class WrdPieceTable;
class WrdCHPXFKP;
class WrdCharacterProperties;
class WrdPAPXFKP;
class WrdParagraphProperties;
class WrdSectionProperties;
class WrdTableProperties;
class WrdPieceDescr;
class WrdRdrText;
class WrdSectionDescriptor;
class WrdSectionDescriptorTable;
class WrdStringTable;
class WrdStringWithDataTable;
class WrdStyle;
class WrdDocumentFileRecord;
class WrdEmbeddedTTFRecordTable;
class WrdFontFamilyName;
class WrdFontFamilyNameTable;
class WrdListFormat;
class WrdListFormatOverride;
class WrdListFormatOverrideTable;
class WrdListFormatTable;
class WrdListLevelFormat;
class WrdListLevelFormatOverride;
class WrdStyleSheet;
class WrdTextBoxStory;
class WrdTextBoxStoryTable;
class WrdAnnotationDateTimeTable;
class WrdAnnotationReferenceDescriptor;
class WrdAnnotationReferenceDescriptorTable;
class WrdFormFieldBinaryData;
class WrdNoteReferencePositionTable;
class WrdXmlElement;
class WrdXmlElementTable;
class WrdXmlSchemaTable;

class WrdParser : public WrdBaseParser, public OcParser
{
public:
    WrdParser();
    ~WrdParser() override;

    // Both return init(): 0 opened, -1 encrypted without a password, -2 wrong
    // password.
    // The 8-bit password widens each byte to one UTF-16 unit; the UTF-16 one
    // is zero-terminated. Null or empty: no password.
    int openDoc(FILE* file, const unsigned char* password);
    int openDoc(FILE* file, const unsigned short* password);
    int openInBuf(const unsigned char* buffer, uint32_t length);
    int init();
    // Releases the streams and the storage; never throws.
    void closeDoc();
    void createFactories();

    int parse(WrdFileInformationBlock& fib, SsrwOOStream* table0, SsrwOOStream* table1);
    void parse(WrdRdrText& text);
    void parse(WrdRdrText& text, uint32_t offset);
    void parse(WrdClxGrpprls& list, uint32_t& offset);
    void parse(WrdPieceTable& table);
    void parse(WrdBinTable& table, FCLCBIndexEnums entry);
    void parse(WrdFormattedDiskPage& page);
    void parse(WrdCPTable& table, FCLCBIndexEnums entry);
    void parse(WrdSectionDescriptorTable& table);
    void parse(WrdSectionDescriptor& descriptor);
    void parse(WrdTextBoxStoryTable& table, TextTypeEnums story);
    void parse(WrdTextBoxStory& descriptor);
    // The style sheet (entry 1 of the file information block) into the
    // sheet; an empty entry gives a sheet with no slots.
    void parse(WrdStyleSheet& sheet);
    // The style sheet from its stored bytes. Header sizes that do not fit
    // throw 2001 before anything is made; a description whose name, groups
    // or revision block run past its end keeps what was read so far (with a
    // warning) and reading goes on with the next one.
    void parseStyleSheet(WrdStyleSheet& sheet, const unsigned char* data, uint32_t length);
    // One stored description at data (cbStd first, which must fit available)
    // with the sheet's base size; a base size below 10 throws 2001.
    void parse(WrdStyle& style, unsigned short baseSize, const unsigned char* data, uint32_t available);
    // Applies one group (its 16-bit size first, which the caller has checked)
    // to the style; a paragraph group starts with its style index. size
    // receives the group's size + 2.
    void parseUPX(WrdStyle& style, const unsigned char* group, bool paragraph, unsigned short& size);
    // The version the style reader goes by (set by init from the file).
    void setVersion(VersionEnums version) { m_version = version; }

    // Lists, overrides, fonts and the document file record. Counts and sizes
    // that do not fit their entry or the table stream throw 2001.
    // The list definitions with their levels; a level area that starts with
    // ten spaces stops the level reading. Answers the position of the list
    // whose levels were being read then (the number of lists when none).
    uint32_t parseListDefinitions(WrdListFormatTable& table);
    // As above, with the damaged list and those after it removed.
    void parse(WrdListFormatTable& table);
    void parse(WrdListFormat& list);
    void parse(WrdListLevelFormat& level);
    // False (ten spaces consumed, a warning logged) when the next bytes are
    // spaces where a level should start, or nothing is left.
    bool checkForValidListLevels();
    // The overrides; with used non-null, overrides whose 1-based position it
    // rejects skip their level formats and lose their level overrides.
    void parse(WrdListFormatOverrideTable& table, bool (*used)(void*, uint32_t) = nullptr, void* context = nullptr);
    void parseListFormatOverrides(WrdListFormatOverrideTable& table, int32_t count);
    void parse(WrdListFormatOverride& entry);
    void parse(WrdListLevelFormatOverride& entry);
    // Passes over one level format by its sizes.
    void skipListLevelFormat(SsrwOOStream* stream);
    void parse(WrdDocumentFileRecord& record);
    void parse(WrdFontFamilyNameTable& table);
    // One entry that must end by end (a table stream position).
    void parse(WrdFontFamilyName& font, uint32_t end);
    void parse(WrdEmbeddedTTFRecordTable& table);

    // The 68-byte picture header at an offset of "Data"; 2001 when there is
    // no "Data" stream or the header does not lie inside it. The stream is
    // left after the header.
    void parse(WrdPictureProperties& properties, int32_t offset);
    // The size of the picture block at an offset of "Data" that the stream
    // holds whole: its declared size when that lies inside the stream; when
    // only the declared size runs past the end, the bytes a shape picture's
    // own records take (header, file name, shape container, then the blip
    // entries and blips after it) when those lie whole inside; else 0. With
    // keepCut, a shape picture whose records the stream's end cuts gives
    // the bytes its records take as cuts (if given) restates them, when the
    // cut is one cuts describes; else the bytes from the offset to the end
    // (what a save keeps) with nothing in cuts.
    uint32_t wholePictureSize(uint32_t offset, bool keepCut = false, WrdPictureCuts* cuts = nullptr);
    // One 26-byte FSPA at the table stream's position (2001 when it does not
    // fit), and the FSPAs of a story's table (the CPs are not read here).
    void parse(WrdFileShapeAddress& address);
    void parse(WrdFileShapeAddressTable& table);

    // The plain string table at an entry, appended to the table; every
    // string must lie inside the entry (2001).
    void parse(WrdStringTable& table, FCLCBIndexEnums entry);
    // The string table with data at an entry, replacing the table's content;
    // the count, the strings and their data must lie inside the entry (2001).
    void parse(WrdStringWithDataTable& table, FCLCBIndexEnums entry);
    // The FLD array of a story's field PLC, and one FLD at the table
    // stream's position.
    void parse(WrdFieldDescriptorTable& table, TextTypeEnums story);
    void parse(WrdFieldDescriptor& descriptor);
    // The BKF array of the document (text type 0) or annotation bookmarks.
    void parse(WrdBookmarkFirstDescriptorTable& table);

    // Reads a modifier group of the given size from the stream's position
    // (at most the bytes there) and applies each modifier to the set of its
    // kind; null sets skip their kind. With styleReset (piece lists) 0x4600
    // resets the stylable paragraph properties, 0x460B with 0 the list
    // properties and 0x4A30 the character target first.
    void parseGrpprl(SsrwOOStream* stream, uint32_t size, bool styleReset, WrdCharacterProperties* base,
                     WrdParagraphProperties* paragraph, WrdCharacterProperties* character,
                     WrdParagraphProperties* paragraphRevision, WrdCharacterProperties* characterRevision,
                     WrdTableProperties* table, WrdTableProperties* tableRevision, WrdSectionProperties* section,
                     WrdSectionProperties* sectionRevision, WrdPictureProperties* picture);
    // The paragraph list at an offset of "Data"; nothing without "Data", 2001
    // when the list does not lie inside it.
    void applyHugePapx(int32_t offset, WrdParagraphProperties& paragraph, WrdParagraphProperties* paragraphRevision,
                       WrdTableProperties* table, WrdTableProperties* tableRevision);
    // The exceptions of the page run holding the FC; for characters length
    // receives the bytes from the FC to the run's end (0 outside every run).
    void applyExceptionsForFC(WrdCHPXFKP& page, uint32_t fc, WrdCharacterProperties& character,
                              WrdCharacterProperties& characterRevision, uint32_t& length);
    void applyExceptionsForFC(WrdPAPXFKP& page, uint32_t fc, WrdParagraphProperties& paragraph,
                              WrdParagraphProperties& paragraphRevision, WrdTableProperties& table,
                              WrdTableProperties& tableRevision);
    // A piece's single modifier (Prm0) or modifier list (Prm1).
    void applyComplexExceptions(const WrdPieceDescr& piece, WrdCharacterProperties* base,
                                WrdCharacterProperties& character, WrdCharacterProperties& characterRevision);
    void applyComplexExceptions(const WrdPieceDescr& piece, WrdParagraphProperties& paragraph,
                                WrdParagraphProperties& paragraphRevision, WrdTableProperties& table,
                                WrdTableProperties& tableRevision);
    void applyComplexExceptions(const WrdPieceDescr& piece, WrdSectionProperties& section,
                                WrdSectionProperties& sectionRevision);
    void applyComplexExceptions(const WrdPieceDescr& piece, WrdPictureProperties& picture);
    // The section holding a CP: its SEPX modifiers (and print data) into the
    // two sets; length receives the characters from the CP to the section's
    // end (0 when no section holds it). A SEPX or print data that does not
    // lie inside "WordDocument" throws 2001.
    void applyExceptionsForCP(const WrdSectionDescriptorTable& sections, uint32_t cp, WrdSectionProperties& section,
                              WrdSectionProperties& sectionRevision, uint32_t& length);
    // The run of a page holding the FC: the bytes to its end, and the page's
    // stream view at its list (false when in no run or without a list).
    bool seekToExceptionForFC(WrdFormattedDiskPage* page, uint32_t fc, uint32_t& length);
    bool areFCsInSameRun(WrdFormattedDiskPage* page, uint32_t a, uint32_t b);
    // A document CP to a story and a story CP; with moveEnd a CP equal to a
    // story's end moves into the next story. 1005 past the last story.
    void convertToRelativeCP(uint32_t& cp, TextTypeEnums& story, bool moveEnd) const;
    void parseString(SsrwOOStream* stream, uint32_t count, CsString& out);

    // Notes and annotations. Counts come from the entries' lengths, which
    // must lie inside the table stream; more than 65,535 entries throw 2001.
    // The reference PLC of a note type (endnotes for 1, footnotes otherwise).
    void parse(WrdNoteReferencePositionTable& table, NoteTypeEnums type);
    // The author descriptors of the annotation reference PLC.
    void parse(WrdAnnotationReferenceDescriptorTable& table);
    // One 30-byte descriptor at the table stream's position; initials longer
    // than the 9 characters the field holds give their first 9.
    void parse(WrdAnnotationReferenceDescriptor& descriptor);
    // The date-times of the extra annotation records; a file information block
    // of 111 pairs or fewer leaves the table as it was.
    void parse(WrdAnnotationDateTimeTable& table);

    // The "Data" block at a location: nothing at or past the end of "Data" (or
    // without it); 2001 when the block runs past it or a hyperlink's parts run
    // past the block, leaving the object as it was.
    void parse(WrdFormFieldBinaryData& data, int32_t location);

    // The custom XML schema list (more than 136 pairs) and the element table
    // (at least 140 pairs). Counts that cannot fit their entry, and position
    // tables that do not match the definitions, throw 2001; a display type
    // other than 1 and 2 throws 1004.
    void parse(WrdXmlSchemaTable& table);
    void parse(WrdXmlElementTable& table);
    void parseDefinitions(WrdXmlElementTable& table);
    void parseStartPositions(WrdXmlElementTable& table);
    void parseEndPositions(WrdXmlElementTable& table);
    // ---- Document-level records ----
    // The bytes of a table-stream entry: false (bytes empty) when the entry
    // is absent, 2001 when it does not lie inside the table stream.
    bool readTableEntry(FCLCBIndexEnums entry, std::vector<unsigned char>& bytes);
    // The document properties (entry 31) with the file's nFib, version and
    // flags; an absent record leaves the object as it is.
    void parse(WrdDocumentProperties& properties);
    void parse(WrdCustomization& customization);
    void parse(WrdRoutingSlip& slip);
    // The protection ranges from entries 141, 142 and 143.
    void parse(WrdUserRestrictionTable& restrictions);
    void parse(WrdVariableTable& variables);
    void parse(WrdVersionInfoTable& versions);
    void parse(WrdWorkBookTable& workbooks);
    void parse(OcMsoEnvelope& envelope);

    // The same records from their stored bytes. Counts and strings that do
    // not fit the record throw 2001, except in the customization, whose
    // parsed view stops with a warning (its bytes are kept whole);
    // recordPosition is where the customization lies in the table stream.
    static void parseCustomization(WrdCustomization& customization, const unsigned char* data, uint32_t length,
                                   uint32_t recordPosition);
    static void parseRoutingSlip(WrdRoutingSlip& slip, const unsigned char* data, uint32_t length);
    static void parseUserRestrictions(WrdUserRestrictionTable& restrictions, const unsigned char* map,
                                      uint32_t mapLength, const unsigned char* starts, uint32_t startsLength,
                                      const unsigned char* ends, uint32_t endsLength);
    static void parseVariables(WrdVariableTable& variables, const unsigned char* data, uint32_t length);
    static void parseVersions(WrdVersionInfoTable& versions, const unsigned char* data, uint32_t length);
    static void parseWorkBooks(WrdWorkBookTable& workbooks, const unsigned char* data, uint32_t length);

    // The password routines of protected documents.
    // The XOR verifier (low word) and XOR key (high word) of the first 15
    // characters, each taken as one byte.
    int32_t hashPassword() const;
    uint16_t seedPassword() const;
    // The 16-byte XOR array into the key area.
    void baseXorKey();
    // Checks the password against the RC4 encryption header at the start of
    // the stream: 0 right (key material in the key area), non-zero wrong;
    // 8006 for an unsupported header, 2001 for a damaged one.
    int baseRc4Key(SsrwOOStream* stream, unsigned int* variant);

    // Positions the "WordDocument" stream at a formatted disk page: 2001 when
    // the page does not lie inside the stream.
    void seekToPage(uint32_t page);

    const WrdFileInformationBlock& getFib() const { return m_fib; }
    WrdFileInformationBlock& getFib() { return m_fib; }
    VersionEnums getVersion() const { return m_version; }
    SsrwOOStream* getWordDocumentStream() const { return m_pWordDocument; }
    SsrwOOStream* getTableStream() const { return m_pTable; }
    SsrwOOStream* getDataStream() const { return m_pData; }
    uint32_t getWordDocumentSize() const { return m_wordDocumentSize; }
    uint32_t getTableSize() const { return m_tableSize; }
    SsrwOORootStorage& getRootStorage() { return m_root; }
    WrdObjectFactory* getObjectFactory() const { return m_pFactory; }
    const WrdClxGrpprls* getClxGrpprls() const { return m_pClxGrpprls; }
    int getEncryption() const { return m_encryption; }
    bool isOpen() const { return m_root.isOpen(); }

    // The version an nProduct value stands for, or -1.
    static VersionEnums versionFromProduct(uint16_t nProduct, VersionEnums previous);

private:
    WrdParser(const WrdParser&) = delete;

    // The sets a modifier group is applied to; null skips a kind.
    struct PropertyTargets
    {
        WrdCharacterProperties* characterBase = nullptr;
        WrdParagraphProperties* paragraph = nullptr;
        WrdCharacterProperties* character = nullptr;
        WrdParagraphProperties* paragraphRevision = nullptr;
        WrdCharacterProperties* characterRevision = nullptr;
        WrdTableProperties* table = nullptr;
        WrdTableProperties* tableRevision = nullptr;
        WrdSectionProperties* section = nullptr;
        WrdSectionProperties* sectionRevision = nullptr;
        WrdPictureProperties* picture = nullptr;
    };
    class GroupWalker;
    friend class GroupWalker;
    void parseGrpprl(SsrwOOStream* stream, uint32_t size, bool styleReset, bool insideHuge,
                     const PropertyTargets& sets);
    void walkGroup(const unsigned char* group, uint32_t length, bool styleReset, bool insideHuge,
                   const PropertyTargets& sets);
    void applyPiece(const WrdPieceDescr& piece, const PropertyTargets& sets);
    WrdParser& operator=(const WrdParser&) = delete;

    // The pair of an entry when it is present: 2001 when it does not lie
    // inside the table stream; false when absent.
    bool tableEntry(FCLCBIndexEnums entry, uint32_t& fc, uint32_t& lcb) const;
    static uint32_t streamSize(SsrwOOStream* stream);
    // Checks the password and prepares the keys of an encrypted document:
    // 0 when the streams can be read, -1 or -2 otherwise.
    int keyFromPassword(WrdFileInformationBlock& fib, SsrwOOStream* table0, SsrwOOStream* table1);
    void releaseStreams();

    void setPassword(const unsigned short* units);
    void wipePassword();
    // The password as one byte a character, as the XOR routines take it.
    uint32_t xorBytes(unsigned char* out16) const;

    // The caller's password, copied (at most 256 units) and wiped after init.
    unsigned short* m_pPassword;
    uint32_t m_passwordLength;
    int m_encryption;
    unsigned char m_key[20];
    uint32_t m_rc4Variant;
    uint32_t m_rc4KeyBits;
    int m_entryCount;
    SsrwOOStgInfo* m_pEntries;
    FILE* m_pFile;
    SsrwOORootStorage m_root;
    SsrwOOStream* m_pWordDocument;
    SsrwOOStream* m_pData;
    SsrwOOStream* m_pTable;
    VersionEnums m_version;
    WrdFileInformationBlock m_fib;
    WrdClxGrpprls* m_pClxGrpprls;
    WrdObjectFactory* m_pFactory;
    unsigned char* m_pGrpprlBuffer;
    const unsigned char* m_pImage;
    uint32_t m_imageLength;
    uint32_t m_wordDocumentSize;
    uint32_t m_tableSize;
    uint32_t m_clxEnd; // the end of the complex part while it is read
};
