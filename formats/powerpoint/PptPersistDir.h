#pragma once
#include <cstdint>
#include <vector>

#include "foundation/containers/ChMap.h"
#include "foundation/containers/ChVector.h"

class PptParserVisitor;
class PptPersistPtrIncrAtom;

// The persist directory of a .ppt document stream: the chain of user edits,
// newest first, and the offsets they give the persist references. The newest
// fragment that names a reference decides its offset; an older offset for the
// same reference is superseded and has no reference of its own.
class PptPersistDir
{
public:
    // One user edit of the chain, as read.
    struct Edit
    {
        uint32_t offset;
        uint32_t previous;
        uint32_t directory;
        uint32_t documentRef;
        uint32_t seed;
    };

    explicit PptPersistDir(PptParserVisitor* parser);
    ~PptPersistDir();
    PptPersistDir(const PptPersistDir&) = delete;
    PptPersistDir& operator=(const PptPersistDir&) = delete;

    // Walks the chain from the user edit at offset (the Current User
    // record's). A link that leads to no user edit, a directory offset that
    // leads to no directory fragment, either record running past the stream,
    // an edit met twice or a newest seed the stream cannot hold (above
    // 0xFFFFF or above the stream's size / 8) breaks the chain: the walk
    // then goes on with the user edits found in the stream below the oldest
    // edit read (all of them when none was), newest first, and the
    // directory counts as repaired. CsException 4001 when no edit at all
    // can be read. A reference above the newest seed in the chain: 1005 (a
    // found edit's such references are left out). The parser's stream is
    // the document stream.
    void getDirEntries(int32_t offset);
    // Whether getDirEntries had to repair a broken chain; kRepairedNotice
    // says so to a user.
    bool wasRepaired() const { return m_repaired; }
    static const char kRepairedNotice[];

    // -1 for reference 0, one above the reference count, or one without an
    // offset.
    int32_t getOffsetByRef(uint32_t ref) const;
    // The reference whose current offset is exactly this one, or -1.
    int32_t getRefByOffset(uint32_t offset) const;
    // The smallest current offset above this one (as signed numbers), or -1.
    int32_t getNextOffset(uint32_t offset) const;

    int32_t getDocumentOffset() const { return m_documentOffset; }
    // The newest edit's persist id seed; -1 before getDirEntries.
    int32_t getReferenceCount() const { return m_referenceCount; }
    int32_t getHighestReference() const { return m_highestReference; }
    // The edits read, newest first.
    const ChVector<Edit>& getEdits() const { return m_edits; }
    // Their directory fragments, in the same order.
    const ChVector<PptPersistPtrIncrAtom*>& getFragments() const { return m_fragments; }

private:
    void clear();
    // Reads the user edit at offset and its directory fragment into the
    // tables; false when either is not there (nothing is kept then).
    bool readEdit(int64_t offset, uint32_t streamSize, bool tolerant);
    // The offsets of the record headers in the stream that look like user
    // edits, in increasing order.
    std::vector<uint32_t> findUserEdits(uint32_t streamSize);

    PptParserVisitor* m_parser;
    ChVector<PptPersistPtrIncrAtom*> m_fragments; // newest first, owned
    ChVector<int32_t> m_offsets;                  // by persist reference
    ChMap<uint32_t, uint32_t> m_references;       // current offset -> reference
    ChVector<Edit> m_edits;
    int32_t m_referenceCount;
    int32_t m_documentOffset;
    int32_t m_highestReference;
    uint32_t m_documentRef; // the newest edit's
    int32_t m_previous;     // the previous-edit offset of the edit read last
    bool m_repaired;
};
