#pragma once
// The .ppt binary reader: opens the compound file, checks "Current User",
// builds the persist directory and keeps one record cursor over the
// "PowerPoint Document" stream and, for pictures, over "Pictures". Record
// bodies are read on demand: a container read through it holds its child
// headers only, and a child is read when the caller seeks to it.
#include "formats/common/OcBinaryReader.h"
#include "formats/powerpoint/PptReader.h"
#include "foundation/containers/ChMap.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class EshHeader;
class PptCurrentUserAtom;
class PptEshReader;
class PptParserVisitor;
class PptPersistDir;

class PptBinaryReader : public OcBinaryReader, public PptReader
{
public:
    enum SKIP_CONDITIONS
    {
        SKIP_ALWAYS = 0,
        // Skipped when the persist directory names no reference for the
        // record's offset: a copy superseded by a later save.
        SKIP_UNREFERENCED = 1,
    };

    static const unsigned short DUAL_STORAGE[];
    static const unsigned short CURRENT_USER_STREAM[];
    static const unsigned short DOCUMENT_STREAM[];
    static const unsigned short PICTURES_STREAM[];

    explicit PptBinaryReader(PptObjectFactory& factory);
    ~PptBinaryReader() override;

    void mark(OcMark* mark) const override;
    void seek(const OcMark* mark) override;
    void seek(const EshContainer& container, uint32_t index) override;
    void seek(const EshRoot& root, uint32_t index) override;
    void read(EshRoot& root) override;
    void read(EshObject& object) override;
    SsrwOORootStorage* getRootStorage() override { return m_root; }
    const unsigned short* getDualStorageName() override { return DUAL_STORAGE; }
    EshObjectFactory* getEshObjectFactory() override { return getEscherObjectFactory(); }
    EshBinaryReader* getEshReader() override;

    // Opens the file (the password is not used: an encrypted presentation
    // ends with CsException 8006). Null file: 1004; "Current User" not a
    // current-user record: 4001; another token: 8003; a broken user-edit
    // chain: 4001. After a failure the reader is finished.
    int start(FILE* file, const unsigned char* password) override;
    void read(OcSummary& summary) override;
    void read(OcCustomProperties& properties) override;
    void read(OcSmartTags& tags) override;
    // Never fails: whatever cannot be read is left out.
    void read(OcMacros& macros) override;
    void read(OcMsoEnvelope& envelope) override;
    // Releases everything start made; safe to call twice.
    void finish() override;
    OcMark* createMark() const override;
    void seek(const EshBSE& entry) override;
    void seek(uint32_t blipNumber) override;
    void read(EshBlip& blip) override;
    void seek(int32_t reference) override;
    void seek(const PptEshClientContainer& container, uint32_t index) override;
    // Puts the cursor on the record that starts at the position of the
    // document stream; CsException 1000 when no whole record is there.
    void seekPos(uint32_t position);
    uint32_t getPos();
    // The body of the last record read, from the bytes already taken (the
    // data's type) on; at most its capacity (reserved for the rest of the
    // body when it has none).
    void read(OcBinaryData& data);
    PptObjectFactory& getObjectFactory() override { return m_factory; }
    uint16_t nextType() const override;
    int32_t getLastReferenceIdInDocument() const;
    uint32_t readContainer(EshContainer& container);
    uint32_t readAtom(EshObject& object);
    void readEshObject(EshObject& object);

    using OcBinaryReader::read;
    using PptReader::read;

    // What start read: the Current User record and the persist directory
    // (null before start).
    const PptCurrentUserAtom* getCurrentUser() const { return m_currentUser; }
    const PptPersistDir* getPersistDir() const { return m_persistDir; }
    // The blip store as (offset in "Pictures", blip record type) pairs; read
    // on first use of a picture number.
    uint32_t getBlipCount();
    // The blip record type of picture number n (0xF018: an empty entry);
    // 1000 outside 1..count.
    uint16_t getBlipType(uint32_t number);
    bool hasPicturesStream() const { return m_pictures != nullptr; }
    bool isHeaderSkipped(const EshHeader& header) const;

private:
    struct Blip
    {
        uint32_t offset;
        uint16_t type;
    };

    void initSkipConditions();
    void checkStarted() const;
    void goToNextHeader(bool skipWhole);
    void skipTo(uint16_t type);
    bool atEnd() const { return isBadHeader(); }
    bool isBadHeader() const;
    bool findGoodHeader(uint32_t offset);
    void parseStore();
    uint32_t readRecord(EshObject& object);
    SsrwOOStream* currentStream() const;
    uint32_t currentSize() const;
    // Parses the header at offset of the current stream into the cursor; a
    // header that does not fit is left as the bytes say (atEnd tells).
    void parseCursor(uint32_t offset);
    void seekStream(SsrwOOStream* stream, uint64_t offset);
    void readPicturesRoot(EshRoot& root);
    // Moves a started OfficeArt reader's next record to position, leaving
    // the containers that end at or before it.
    static void moveEshReader(PptEshReader& esh, uint32_t position);

    PptObjectFactory& m_factory;
    SsrwOORootStorage* m_root;
    SsrwOOStorage* m_dual;
    SsrwOOStorage* m_documentStorage; // m_dual or m_root
    SsrwOOStream* m_document;
    SsrwOOStream* m_pictures;
    uint32_t m_documentStart;
    uint32_t m_documentSize;
    uint32_t m_picturesStart;
    uint32_t m_picturesSize;
    PptParserVisitor* m_parser;
    PptEshReader* m_documentEsh;
    PptEshReader* m_picturesEsh;
    PptPersistDir* m_persistDir;
    EshHeader* m_cursor;
    PptCurrentUserAtom* m_currentUser;
    bool m_picturesMode;
    bool m_firstRead;
    bool m_picturesStarted; // the pictures OfficeArt reader was ever started
    ChMap<uint16_t, int> m_skipConditions;
    ChVector<Blip> m_blips;
    uint16_t m_lastBlipType;
    uint32_t m_lastOffset;
    int32_t m_lastLength;
};
