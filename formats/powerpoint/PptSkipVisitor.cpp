/*
 * Moves a stream past record bytes that are not modelled, by reading them away or by writing
 * zeros, depending on the mode fixed at construction. Every skip ends in skipKnownBytes; the other
 * skip methods first work out a count or note a warning. Offsets and remaining lengths come from
 * the stream's position, so the record passed in must be the one the stream stands in.
 */
#include "formats/powerpoint/PptSkipVisitor.h"

#include "formats/officeart/EshRecord.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

namespace {

const uint32_t kChunk = 4096;

} // namespace

bool PptSkipVisitor::PptWarningLess::operator()(const PptSkipWarning& a, const PptSkipWarning& b) const
{
    // Two warnings are equal only when type, offset and count all agree, which is what lets the
    // tree keep a repeated stretch once.
    if (a.m_recordType != b.m_recordType)
        return a.m_recordType < b.m_recordType;
    if (a.m_offset != b.m_offset)
        return a.m_offset < b.m_offset;
    return a.m_count < b.m_count;
}

PptSkipVisitor::PptSkipVisitor(SsrwOOStream* stream, bool readMode, bool warningsOn)
    : m_stream(stream), m_readMode(readMode), m_warningsOn(warningsOn), m_warningCount(0), m_ranges(10)
{
}

void PptSkipVisitor::beginRead(const EshRecord&)
{
    m_ranges.resize(0);
}

uint32_t PptSkipVisitor::bodyOffset(const EshRecord& record) const
{
    // The position must be at or past the body's start, or the unsigned result wraps. For a record
    // at 100, position 112 gives 4.
    return m_stream->getPos() - record.getOffset() - 8u;
}

uint32_t PptSkipVisitor::bytesToEnd(const EshRecord& record) const
{
    // Signed 64-bit values let a position past the end come out negative. With offset 100 and
    // length 20 the end is 128: position 112 leaves 16 bytes, and position 130 gives -2, so 0.
    const int64_t end = static_cast<int64_t>(record.getOffset()) + 8 + record.getDataLength();
    const int64_t left = end - static_cast<int64_t>(m_stream->getPos());
    if (left <= 0)
        return 0;
    return left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
}

void PptSkipVisitor::skipKnownBytes(const EshRecord& record, uint32_t n)
{
    if (n == 0)
        return;
    static const unsigned char zeros[kChunk] = {};
    if (m_readMode)
    {
        // Recorded before the reads below, because they move the position the offset is taken
        // from.
        m_ranges.push_back(CsRange{bodyOffset(record), n});
        // Stepped over through a small scratch buffer, so a count the stream
        // cannot supply ends with the stream's own error and never sizes an
        // allocation.
        unsigned char scratch[kChunk];
        while (n > 0)
        {
            // A count of 10000 goes in steps of 4096, 4096 and 1808.
            const uint32_t want = n < kChunk ? n : kChunk;
            uint32_t got = want;
            m_stream->read(scratch, &got);
            if (got != want)
                throw CsException(15);
            n -= want;
        }
        return;
    }
    while (n > 0)
    {
        const uint32_t want = n < kChunk ? n : kChunk;
        uint32_t put = want;
        m_stream->write(zeros, &put);
        if (put != want)
            throw CsException(15);
        n -= want;
    }
}

void PptSkipVisitor::skipUnknownBytes(const EshRecord& record, uint32_t n)
{
    if (m_warningsOn && n != 0 && record.getVersion() != 15)
    {
        // The warning is made before the skip, while the position still marks where the stretch
        // begins.
        const PptSkipWarning warning(record.getRecordType(), bodyOffset(record), n);
        // The count rises only when the insert reports a new entry.
        if (m_warnings.insert_internal(warning, m_warnings.root, nullptr))
            ++m_warningCount;
    }
    skipKnownBytes(record, n);
}

void PptSkipVisitor::skipKnownToEnd(const EshRecord& record)
{
    skipKnownBytes(record, bytesToEnd(record));
}

void PptSkipVisitor::skipUnknownToEnd(const EshRecord& record)
{
    skipUnknownBytes(record, bytesToEnd(record));
}

bool PptSkipVisitor::hasWarning(uint16_t recordType, uint32_t offset, uint32_t count) const
{
    return m_warnings.find_internal(PptSkipWarning(recordType, offset, count), m_warnings.root) != nullptr;
}
