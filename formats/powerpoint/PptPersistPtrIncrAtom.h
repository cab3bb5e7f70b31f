#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/containers/ChSet.h"
#include "foundation/containers/ChVector.h"

// One fragment of the persist directory (type 6002): stream offsets by
// persist id, and the entry words that pack runs of consecutive ids (first id
// in the low 20 bits, run length in the high 12). A read record keeps the
// file's words; a record about to be written rebuilds them from its pairs.
class PptPersistPtrIncrAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x1772 };
    enum : uint32_t { MaxPersistId = 0xFFFFF, MaxRun = 0xFFF };

    struct Reference
    {
        uint32_t m_persistId;
        uint32_t m_offset;
        bool operator==(const Reference& other) const
        {
            return m_persistId == other.m_persistId && m_offset == other.m_offset;
        }
    };
    struct ReferenceLess
    {
        bool operator()(const Reference& a, const Reference& b) const { return a.m_persistId < b.m_persistId; }
    };
    typedef ChSet<Reference, ReferenceLess> References;

    explicit PptPersistPtrIncrAtom(const EshHeader& header) : PptAtom(header), m_words(10), m_highestId(0) {}
    PptPersistPtrIncrAtom(const PptPersistPtrIncrAtom&) = delete;
    PptPersistPtrIncrAtom& operator=(const PptPersistPtrIncrAtom&) = delete;
    bool accept(EshVisitor& visitor) override;

    // Equal headers, entry words and pairs in order.
    virtual bool operator==(const PptPersistPtrIncrAtom& other) const;

    // Keeps the first offset given for a persist id; raises the highest id.
    void addReference(uint32_t persistId, uint32_t offset);
    // The entry words rebuilt from the pairs: a run ends at a gap or at 4095
    // ids; an empty set gives one word 0. A persist id above 0xFFFFF does not
    // fit an entry word: CsException 1004.
    void buildReferenceHeaderList();

    const References& getReferences() const { return m_references; }
    uint32_t getHighestId() const { return m_highestId; }

    ChVector<uint32_t> m_words;

private:
    References m_references;
    uint32_t m_highestId;
};
