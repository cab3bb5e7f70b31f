/*
 * Gathers persist id and offset pairs in a set ordered by id, then packs them into entry words on
 * request. Adding a pair leaves the words as they were, so buildReferenceHeaderList has to run
 * after the last addition.
 */
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/CsException.h"

PPT_RECORD_ACCEPT(PptPersistPtrIncrAtom)

bool PptPersistPtrIncrAtom::operator==(const PptPersistPtrIncrAtom& other) const
{
    return getHeader() == other.getHeader() && m_words == other.m_words && m_references == other.m_references;
}

void PptPersistPtrIncrAtom::addReference(uint32_t persistId, uint32_t offset)
{
    m_references.insert(Reference{persistId, offset});
    if (persistId > m_highestId)
        m_highestId = persistId;
}

void PptPersistPtrIncrAtom::buildReferenceHeaderList()
{
    // Ids are checked before the old words are dropped, so a throw leaves them intact.
    for (const Reference& r : m_references)
        if (r.m_persistId > MaxPersistId)
            throw CsException(1004);
    m_words.resize(0);
    uint32_t word = 0;
    uint32_t previous = 0;
    for (const Reference& r : m_references)
    {
        // A run of 0 means no word is open yet. Ids 3, 4, 7 give 0x00200003, then 0x00100007.
        const uint32_t run = word >> 20;
        if (run != 0 && r.m_persistId == previous + 1 && run < MaxRun)
        {
            word += 0x100000;
            previous = r.m_persistId;
            continue;
        }
        if (run != 0)
            m_words.push_back(word);
        word = (r.m_persistId & MaxPersistId) | 0x100000;
        previous = r.m_persistId;
    }
    m_words.push_back(word);
}
