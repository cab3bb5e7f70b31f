#include "formats/powerpoint/PptPersistDir.h"

#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <set>

namespace {

const uint16_t kUserEdit = 0x0FF5;
const uint16_t kPersistDirectory = 0x1772;
// The largest persist reference an entry word can hold.
const uint32_t kMaxReference = 0xFFFFF;

} // namespace

PptPersistDir::PptPersistDir(PptParserVisitor* parser)
    : m_parser(parser), m_fragments(10), m_offsets(10), m_edits(10), m_referenceCount(-1), m_documentOffset(-1),
      m_highestReference(-1)
{
}

PptPersistDir::~PptPersistDir()
{
    clear();
}

void PptPersistDir::clear()
{
    for (uint32_t i = 0; i < m_fragments.m_count; ++i)
        delete m_fragments.at(i);
    m_fragments.resize(0);
    m_offsets.resize(0);
    m_references.clear();
    m_edits.resize(0);
    m_referenceCount = -1;
    m_documentOffset = -1;
    m_highestReference = -1;
}

void PptPersistDir::getDirEntries(int32_t offset)
{
    if (!m_parser)
        throw CsException(4001);
    clear();
    SsrwOOStream* stream = m_parser->getStream();
    if (!stream)
        throw CsException(4001);
    stream->seek(0, STG_END);
    const uint32_t streamSize = stream->getPos();
    // A header that does not fit in the stream is no link at all.
    const auto headerAt = [&](int64_t at, uint16_t type, EshHeader& header) {
        if (at < 0 || static_cast<uint64_t>(at) + EshHeader::Size > streamSize)
            throw CsException(4001);
        m_parser->parse(header, static_cast<int32_t>(at));
        // A record whose body runs past the stream is no link either.
        if (header.m_recordType != type || header.m_dataLength < 0 ||
            static_cast<uint64_t>(at) + EshHeader::Size + static_cast<uint64_t>(header.m_dataLength) > streamSize)
            throw CsException(4001);
    };
    std::set<int32_t> visited;
    uint32_t documentRef = 0;
    while (offset >= 1)
    {
        if (!visited.insert(offset).second)
            throw CsException(4001);
        EshHeader header;
        headerAt(offset, kUserEdit, header);
        PptUserEditAtom edit(header);
        edit.accept(*m_parser);
        const Edit read = {static_cast<uint32_t>(offset), edit.m_previousOffset, edit.m_directoryOffset,
                           edit.m_documentRef, edit.m_persistIdSeed};
        m_edits.push_back(read);
        if (m_referenceCount < 0)
        {
            // The newest seed sizes the table: never more references than an
            // entry word holds or than the stream has room for.
            if (edit.m_persistIdSeed > kMaxReference || edit.m_persistIdSeed > streamSize / 8)
                throw CsException(4001);
            documentRef = edit.m_documentRef;
            m_referenceCount = static_cast<int32_t>(edit.m_persistIdSeed);
            m_offsets.resize(edit.m_persistIdSeed + 1);
            for (uint32_t i = 0; i < m_offsets.m_count; ++i)
                m_offsets.at(i) = -1;
        }
        EshHeader directoryHeader;
        headerAt(static_cast<int64_t>(edit.m_directoryOffset), kPersistDirectory, directoryHeader);
        std::unique_ptr<PptPersistPtrIncrAtom> fragment(new PptPersistPtrIncrAtom(directoryHeader));
        fragment->accept(*m_parser);
        m_fragments.push_back(fragment.get());
        PptPersistPtrIncrAtom* kept = fragment.release();
        const PptPersistPtrIncrAtom::References& refs = kept->getReferences();
        for (auto it = refs.begin(); it != refs.end(); ++it)
        {
            const uint32_t ref = it->m_persistId;
            if (static_cast<int32_t>(ref) > m_highestReference)
                m_highestReference = static_cast<int32_t>(ref);
            int32_t& slot = m_offsets.at(ref); // 1005 beyond the newest seed
            if (slot < 0)
            {
                slot = static_cast<int32_t>(it->m_offset);
                m_references[it->m_offset] = ref;
            }
        }
        offset = static_cast<int32_t>(edit.m_previousOffset);
    }
    m_documentOffset = getOffsetByRef(documentRef);
}

int32_t PptPersistDir::getOffsetByRef(uint32_t ref) const
{
    if (ref == 0 || m_referenceCount < 0 || ref > static_cast<uint32_t>(m_referenceCount) || ref >= m_offsets.m_count)
        return -1;
    return m_offsets.at(ref);
}

int32_t PptPersistDir::getRefByOffset(uint32_t offset) const
{
    auto it = m_references.find(offset);
    if (it == m_references.end())
        return -1;
    return static_cast<int32_t>(it->second);
}

int32_t PptPersistDir::getNextOffset(uint32_t offset) const
{
    int32_t best = -1;
    const int32_t after = static_cast<int32_t>(offset);
    for (uint32_t ref = 1; ref < m_offsets.m_count; ++ref)
    {
        const int32_t o = m_offsets.at(ref);
        if (o != -1 && o > after && (best == -1 || o < best))
            best = o;
    }
    return best;
}
