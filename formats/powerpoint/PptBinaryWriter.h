#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "formats/common/OcBinaryWriter.h"
#include "formats/powerpoint/PptWriter.h"

class PptBinaryWriterVisitor;
class PptEshBinaryWriter;
class PptPersistPtrIncrAtom;
class SsrwOOStream;

// Writes a new .ppt compound file: the "PowerPoint Document" stream record by
// record as the caller hands the records over, its persist directory built
// from the persist ids the records carry, the user edit and "Current User";
// the records of the second top-level root go to "Pictures", and the blip
// store entries are patched with the offsets of their pictures. The file
// always holds one user edit.
class PptBinaryWriter : public OcBinaryWriter, public PptWriter
{
public:
    // The record order states besides a record type.
    enum : int32_t { NoState = -1, Payload = 0x10000, Summary = 0x10001, Root = 0x10002 };

    PptBinaryWriter();
    // Releases what is left without finishing (never throws): a writer
    // destroyed before finish leaves its target incomplete.
    ~PptBinaryWriter() override;

    // A new compound file on the file (finishing an earlier one first).
    void start(FILE* file) override;
    // Ends every stream and completes the compound file; write failures
    // throw and the target is then not a complete file.
    void finish() override;
    SsrwOORootStorage* getRootStorage() override;

    // Opens a PowerPoint container record expecting its child headers.
    void beginContainer(EshObject& object);
    void closeFinishedContainers();
    void endContainer() override;
    void endAtom() override;
    // A root counts its children on a level of its own; the second one at
    // the top level ends the document stream and starts "Pictures".
    void write(EshRoot& root) override;
    // A record: before the first root, 4012.
    void write(EshObject& object) override;
    // Payload bytes into the atom written last; it stays open for more until
    // the next record.
    void write(OcBinaryData& data) override;
    void write(const OcSummary& summary) override;
    void write(const OcDocumentProperties& properties) override;
    void write(const OcCustomProperties& properties) override;
    void write(const OcSmartTags& tags) override;
    void write(const OcMacros& macros) override;
    void write(const OcMsoEnvelope& envelope) override;
    void copySummaryStreams(SsrwOORootStorage& from);
    // Every stream and storage of the source but the three .ppt streams.
    void copyUninteresting(OcBinaryReader& source);
    uint32_t getPos();

    // The position of the user edit and of the persist directory written by
    // the document stream's end (0 before).
    uint32_t getUserEditOffset() const { return m_userEditOffset; }
    uint32_t getDirectoryOffset() const { return m_directoryOffset; }

private:
    PptBinaryWriter(const PptBinaryWriter&) = delete;
    PptBinaryWriter& operator=(const PptBinaryWriter&) = delete;

    void ensureSemanticObjectOrderMaintained(int32_t next);
    void startStream(const unsigned short* name);
    void finishStreams();
    void finishDocumentStream();
    uint32_t writePersistPtrIncrAtom();
    uint32_t writeUserEditAtom(uint32_t directory);
    void writeCurrentUserStream(uint32_t userEdit);
    void writeContainer(EshObject& object);
    void writeAtom(EshObject& object);
    void addToPersistPtrIncrAtom(EshObject& object);
    void cacheBlipOffset(EshObject& entry);
    void updateBlipOffset(EshObject& blip);
    void releaseStreams();

    SsrwOORootStorage* m_root;
    FILE* m_file;
    int32_t m_state;
    SsrwOOStream* m_document;
    SsrwOOStream* m_pictures;
    SsrwOOStream* m_current;
    bool m_inDocument;
    uint32_t m_roots;
    PptBinaryWriterVisitor* m_body;
    PptEshBinaryWriter* m_esh;
    PptPersistPtrIncrAtom* m_directory;
    // The persist id of the document container written, 0 before.
    int32_t m_documentId;
    uint32_t m_userEditOffset;
    uint32_t m_directoryOffset;
    // Blip store entries by their 16-byte identifier: the document-stream
    // position of the entry's header.
    std::map<std::string, uint32_t> m_blipOffsets;
};
