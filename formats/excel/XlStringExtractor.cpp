#include "formats/excel/XlStringExtractor.h"

#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

namespace {

// Restores the stream position (and drops the deciphering mark) on leaving.
struct PositionKeeper
{
    explicit PositionKeeper(SsrwOOStream& s) : stream(s), position(s.getPos()) {}
    ~PositionKeeper()
    {
        try
        {
            stream.MarkEncrypted(0, 0, 0);
            stream.seek(static_cast<int32_t>(position), STG_START);
        }
        catch (...)
        {
        }
    }
    SsrwOOStream& stream;
    uint32_t position;
};

} // namespace

XlStringExtractor::XlStringExtractor()
    : m_stream(nullptr), m_unique(0), m_total(0), m_header(0), m_end(0), m_bucketSize(0), m_useBuckets(false),
      m_walked(false), m_walkedCount(0), m_nextIndex(-1), m_nextPos(-1)
{
}

XlStringExtractor::~XlStringExtractor() {}

void XlStringExtractor::reset()
{
    m_stream = nullptr;
    m_unique = m_total = 0;
    m_header = m_end = 0;
    m_parts.clear();
    m_bucketSize = 0;
    m_useBuckets = false;
    m_buckets.clear();
    m_walked = false;
    m_walkedCount = 0;
    m_partIndex.clear();
    m_partFirst.clear();
    m_nextIndex = m_nextPos = -1;
}

void XlStringExtractor::setStringExtractor(SsrwOOStream* stream, XlSst& sst, XlExtSst& ext)
{
    reset();
    m_stream = stream;
    m_total = static_cast<int32_t>(sst.totalCount);
    m_unique = static_cast<int32_t>(sst.uniqueCount);
    m_header = sst.firstPosition;
    m_end = sst.endPosition;
    long bytes = 0;
    for (uint32_t i = 0; i + 1 < sst.parts.m_count; i += 2)
    {
        m_parts.push_back(sst.parts[i]);
        m_parts.push_back(sst.parts[i + 1]);
        bytes += sst.parts[i + 1] - sst.parts[i];
    }
    if (m_parts.empty())
    {
        m_unique = 0;
        throw CsException(3002);
    }
    // The declared count is a hint only: every string takes at least 3
    // bytes, so a count past that (or one read as negative) says nothing,
    // and the strings the parts hold are counted when first needed.
    if (m_unique < 0 || m_unique > bytes / 3)
        m_unique = static_cast<int32_t>(bytes / 3);
    if (!ext.bucketCount)
        return;
    if (ext.bucketSize == 0)
    {
        // Unusable from now on: no count, no lookup.
        m_unique = 0;
        m_parts.clear();
        m_stream = nullptr;
        throw CsException(3002);
    }
    m_bucketSize = ext.bucketSize;
    // Positions stored from another origin are shifted onto the first part.
    const long shift = m_parts[0] - static_cast<long>(ext.buckets[0].position);
    long previous = -1;
    bool usable = true;
    for (uint16_t i = 0; i < ext.bucketCount; ++i)
    {
        const long p = static_cast<long>(ext.buckets[i].position) + shift;
        long boundary = -1;
        try
        {
            boundary = tableChunkBoundary(p);
        }
        catch (const CsException&)
        {
            boundary = -1;
        }
        if (boundary < 0 || p <= previous)
        {
            usable = false;
            break;
        }
        previous = p;
        m_buckets.push_back(Bucket{p, {}});
    }
    m_useBuckets = usable && static_cast<long>(m_buckets.size()) * m_bucketSize >= m_unique;
    if (!m_useBuckets)
        m_buckets.clear();
}

long XlStringExtractor::tableChunkBoundary(long position) const
{
    if (m_parts.empty() || position < m_parts.front() || position >= m_parts.back())
        throw CsException(1005);
    for (size_t i = 0; i < m_parts.size(); i += 2)
    {
        if (position < m_parts[i])
            return -1;
        if (position < m_parts[i + 1])
            return m_parts[i + 1];
    }
    throw CsException(1005);
}

void XlStringExtractor::mark(long pos, long partEnd)
{
    long end = m_end;
    if (pos > m_end)
    {
        // The least value not below the part's end congruent to the
        // recorded end modulo 16.
        const long r = ((m_end % 16) + 16) % 16;
        end = partEnd + (((r - partEnd % 16) % 16) + 16) % 16;
    }
    m_stream->MarkEncrypted(static_cast<int32_t>(m_header), static_cast<int32_t>(end),
                            static_cast<int32_t>(pos - m_header - 4));
}

long XlStringExtractor::parseAt(long pos, XlString* out)
{
    long boundary = tableChunkBoundary(pos);
    if (boundary < 0)
    {
        pos += 4; // over the CONTINUE header
        boundary = tableChunkBoundary(pos);
    }
    m_stream->seek(static_cast<int32_t>(pos), STG_START);
    mark(pos, boundary);
    if (out)
        m_parser.parse(*m_stream, boundary, *out);
    else
        m_parser.parseSize(*m_stream, boundary);
    return static_cast<long>(m_stream->getPos());
}

void XlStringExtractor::setStringLocation(long bucket, long index)
{
    Bucket& b = m_buckets.at(static_cast<size_t>(bucket));
    if (b.table.empty())
    {
        b.table.assign(static_cast<size_t>(m_bucketSize), -1);
        b.table[0] = b.position;
    }
    for (long j = 1; j <= index; ++j)
        if (b.table[static_cast<size_t>(j)] < 0)
            b.table[static_cast<size_t>(j)] = parseAt(b.table[static_cast<size_t>(j - 1)], nullptr);
}

void XlStringExtractor::walkParts()
{
    m_partIndex.assign(m_parts.size() / 2, -1);
    m_partFirst.assign(m_parts.size() / 2, -1);
    long pos = m_parts[0];
    long index = 0;
    // Every string the parts hold, whatever the declared count; a string
    // that cannot be measured ends the table there.
    while (true)
    {
        long boundary;
        try
        {
            boundary = tableChunkBoundary(pos);
            if (boundary < 0)
            {
                pos += 4;
                boundary = tableChunkBoundary(pos);
            }
        }
        catch (const CsException&)
        {
            break; // the parts end before the count does
        }
        size_t part = 0;
        while (m_parts[2 * part + 1] != boundary)
            ++part;
        if (m_partIndex[part] < 0)
        {
            m_partIndex[part] = index;
            m_partFirst[part] = pos;
        }
        try
        {
            pos = parseAt(pos, nullptr);
        }
        catch (const CsException&)
        {
            if (m_partIndex[part] == index)
                m_partIndex[part] = m_partFirst[part] = -1;
            break;
        }
        ++index;
    }
    m_walkedCount = index;
    m_walked = true;
}

long XlStringExtractor::getUniqueCount()
{
    if (!m_stream || m_parts.empty())
        return 0;
    if (!m_walked)
    {
        PositionKeeper keep(*m_stream);
        walkParts();
    }
    return m_walkedCount;
}

void XlStringExtractor::getString(long index, XlString& out)
{
    if (index < 0 || !m_stream)
        throw CsException(1005);
    PositionKeeper keep(*m_stream);
    // The buckets cover the declared count; strings past it are found by
    // walking the parts.
    if (m_useBuckets && index < m_unique)
    {
        const long b = index / m_bucketSize;
        const long k = index % m_bucketSize;
        setStringLocation(b, k);
        Bucket& bucket = m_buckets[static_cast<size_t>(b)];
        const long after = parseAt(bucket.table[static_cast<size_t>(k)], &out);
        if (k + 1 < m_bucketSize && bucket.table[static_cast<size_t>(k + 1)] < 0)
            bucket.table[static_cast<size_t>(k + 1)] = after;
        out.setIndex(index);
        return;
    }
    if (index == m_nextIndex)
    {
        m_nextPos = parseAt(m_nextPos, &out);
        m_nextIndex = index + 1;
        out.setIndex(index);
        return;
    }
    if (!m_walked)
        walkParts();
    if (index >= m_walkedCount)
        throw CsException(1005);
    size_t part = m_partIndex.size();
    for (size_t p = 0; p < m_partIndex.size(); ++p)
        if (m_partIndex[p] >= 0 && m_partIndex[p] <= index)
            part = p;
    if (part == m_partIndex.size())
        throw CsException(1005);
    long pos = m_partFirst[part];
    for (long i = m_partIndex[part]; i < index; ++i)
        pos = parseAt(pos, nullptr);
    m_nextIndex = -1;
    m_nextPos = parseAt(pos, &out);
    m_nextIndex = index + 1;
    out.setIndex(index);
}
