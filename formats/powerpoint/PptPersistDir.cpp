#include "formats/powerpoint/PptPersistDir.h"

#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>

namespace {

const uint16_t kUserEdit = 0x0FF5;
const uint16_t kPersistDirectoryType = 0x1772;
// The body of a user edit without the optional encryption reference.
const uint32_t kUserEditSize = 28;
// The largest persist reference an entry word can hold.
const uint32_t kMaxReference = 0xFFFFF;

} // namespace

const char PptPersistDir::kRepairedNotice[] =
    "repaired: the chain of user edits is damaged; read from the user edits found in the document stream";

PptPersistDir::PptPersistDir(PptParserVisitor* parser)
    : m_parser(parser), m_fragments(10), m_offsets(10), m_edits(10), m_referenceCount(-1), m_documentOffset(-1),
      m_highestReference(-1), m_documentRef(0), m_previous(0), m_repaired(false)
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
    m_documentRef = 0;
    m_previous = 0;
    m_repaired = false;
}

bool PptPersistDir::readEdit(int64_t offset, uint32_t streamSize, bool tolerant)
{
    // A header that does not fit in the stream, or whose body runs past it,
    // is no link at all.
    const auto headerAt = [&](int64_t at, uint16_t type, EshHeader& header) {
        if (at < 0 || static_cast<uint64_t>(at) + EshHeader::Size > streamSize)
            return false;
        m_parser->parse(header, static_cast<int32_t>(at));
        return header.m_recordType == type && header.m_dataLength >= 0 &&
               static_cast<uint64_t>(at) + EshHeader::Size + static_cast<uint64_t>(header.m_dataLength) <= streamSize;
    };
    EshHeader header;
    if (!headerAt(offset, kUserEdit, header))
        return false;
    PptUserEditAtom edit(header);
    edit.accept(*m_parser);
    const bool newest = m_referenceCount < 0;
    // The newest seed sizes the table: never more references than an entry
    // word holds or than the stream has room for.
    if (newest && (edit.m_persistIdSeed > kMaxReference || edit.m_persistIdSeed > streamSize / 8))
        return false;
    EshHeader directoryHeader;
    if (!headerAt(static_cast<int64_t>(edit.m_directoryOffset), kPersistDirectoryType, directoryHeader))
        return false;
    std::unique_ptr<PptPersistPtrIncrAtom> fragment(new PptPersistPtrIncrAtom(directoryHeader));
    fragment->accept(*m_parser);

    const Edit read = {static_cast<uint32_t>(offset), edit.m_previousOffset, edit.m_directoryOffset, edit.m_documentRef,
                       edit.m_persistIdSeed};
    m_edits.push_back(read);
    if (newest)
    {
        m_documentRef = edit.m_documentRef;
        m_referenceCount = static_cast<int32_t>(edit.m_persistIdSeed);
        m_offsets.resize(edit.m_persistIdSeed + 1);
        for (uint32_t i = 0; i < m_offsets.m_count; ++i)
            m_offsets.at(i) = -1;
    }
    m_fragments.push_back(fragment.get());
    PptPersistPtrIncrAtom* kept = fragment.release();
    const PptPersistPtrIncrAtom::References& refs = kept->getReferences();
    for (auto it = refs.begin(); it != refs.end(); ++it)
    {
        const uint32_t ref = it->m_persistId;
        // A fragment found by the repair may name references the newest
        // edit does not count: they are left out.
        if (tolerant && ref >= m_offsets.m_count)
            continue;
        if (static_cast<int32_t>(ref) > m_highestReference)
            m_highestReference = static_cast<int32_t>(ref);
        int32_t& slot = m_offsets.at(ref); // 1005 beyond the newest seed
        if (slot < 0)
        {
            slot = static_cast<int32_t>(it->m_offset);
            m_references[it->m_offset] = ref;
        }
    }
    m_previous = static_cast<int32_t>(edit.m_previousOffset);
    return true;
}

std::vector<uint32_t> PptPersistDir::findUserEdits(uint32_t streamSize)
{
    // Record headers of user edits (version 0, instance 0, a body of at
    // least the 28 bytes every edit has), read block by block with the
    // overlap of one header so that none is missed at a block's end.
    std::vector<uint32_t> found;
    SsrwOOStream* stream = m_parser->getStream();
    const uint32_t kBlock = 1 << 16;
    std::vector<unsigned char> block(kBlock + EshHeader::Size);
    for (uint32_t at = 0; at + EshHeader::Size <= streamSize; at += kBlock)
    {
        uint32_t n = std::min<uint32_t>(kBlock + EshHeader::Size - 1, streamSize - at);
        stream->seek(static_cast<int32_t>(at), STG_START);
        stream->read(block.data(), &n);
        for (uint32_t i = 0; i + EshHeader::Size <= n && i < kBlock; ++i)
        {
            const unsigned char* p = block.data() + i;
            if (p[0] != 0 || p[1] != 0 || p[2] != (kUserEdit & 0xFF) || p[3] != (kUserEdit >> 8))
                continue;
            const uint32_t length = p[4] | p[5] << 8 | p[6] << 16 | uint32_t(p[7]) << 24;
            if (length >= kUserEditSize && length <= kUserEditSize + 8)
                found.push_back(at + i);
        }
    }
    return found;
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
    std::set<int64_t> visited;
    bool broken = false;
    while (offset >= 1)
    {
        if (!visited.insert(offset).second || !readEdit(offset, streamSize, false))
        {
            broken = true;
            break;
        }
        offset = m_previous;
    }
    if (broken)
    {
        // A damaged link (a record that is no user edit or directory, an
        // edit met twice): the older edits found in the stream give what
        // the chain no longer reaches, newest (last written) first, each
        // filling only the references still without an offset.
        const std::vector<uint32_t> found = findUserEdits(streamSize);
        int64_t below = INT64_MAX;
        for (uint32_t i = 0; i < m_edits.m_count; ++i)
            below = std::min<int64_t>(below, m_edits.at(i).offset);
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            if (*it < below && visited.insert(*it).second)
                readEdit(*it, streamSize, true);
        if (m_edits.m_count == 0)
            throw CsException(4001);
        m_repaired = true;
    }
    m_documentOffset = getOffsetByRef(m_documentRef);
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
