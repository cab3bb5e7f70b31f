#include "formats/common/OcSaveTimes.h"

#include "formats/common/OcSummary.h"
#include "foundation/base/ByteOrder.h"

namespace {

const uint32_t kCreated = 12;
const uint32_t kLastSaved = 13;
const uint16_t kFileTime = 64;  // VT_FILETIME
const uint32_t kSetHeader = 24; // byte order, version, system, class id
const uint32_t kSetEntry = 20;  // format id and offset of one section

uint32_t at32(const std::vector<unsigned char>& b, size_t i)
{
    return CsLeReadUnsignedLong(b.data() + i);
}

void put32(std::vector<unsigned char>& b, size_t i, uint32_t v)
{
    CsLeWriteUnsignedLong(v, b.data() + i);
}

void putTime(std::vector<unsigned char>& b, size_t i, const tagChWinTime& t)
{
    put32(b, i, t.dwLowDateTime);
    put32(b, i + 4, t.dwHighDateTime);
}

bool isZero(const tagChWinTime& t)
{
    return t.dwLowDateTime == 0 && t.dwHighDateTime == 0;
}

} // namespace

tagChWinTime OcSaveTimeNow()
{
    tagChWinTime now = {0, 0};
    ChWindowsTimeFromTime_t(ChGetTime(nullptr), &now);
    return now;
}

void OcStampSaveTimes(OcSummary& summary, const tagChWinTime& now)
{
    if (isZero(summary.m_created))
        summary.m_created = now;
    summary.m_lastSaved = now;
}

bool OcStampSaveTimes(std::vector<unsigned char>& b, const tagChWinTime& now)
{
    // The header: byte order 0xFFFE, the sections' count, then the first
    // section's format id and offset.
    const size_t size = b.size();
    if (size < kSetHeader + 4 + kSetEntry || b[0] != 0xFE || b[1] != 0xFF)
        return false;
    const uint32_t sections = at32(b, kSetHeader);
    if (sections == 0 || sections > 2 || kSetHeader + 4 + uint64_t(sections) * kSetEntry > size)
        return false;
    const size_t firstEntry = kSetHeader + 4;
    const uint32_t start = at32(b, firstEntry + 16);
    if (start < kSetHeader + 4 + sections * kSetEntry || uint64_t(start) + 8 > size)
        return false;
    const uint32_t length = at32(b, start);
    const uint32_t count = at32(b, start + 4);
    if (length < 8 || length % 4 != 0 || uint64_t(start) + length > size || count > (length - 8) / 8)
        return false;
    // Only a section after the first, inside the stream, can be moved.
    for (uint32_t k = 1; k < sections; ++k)
    {
        const uint32_t other = at32(b, firstEntry + k * kSetEntry + 16);
        if (other < uint64_t(start) + length || other >= size)
            return false;
    }
    // Every value behind the pair table and inside the section (the values
    // move as a whole when pairs are added); the two times where the set
    // has them as file times, a time of another type left alone.
    const uint64_t table = 8 + uint64_t(count) * 8;
    bool found[2] = {false, false};
    size_t value[2] = {0, 0}; // where each time's file time is, 0 for none
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t pair = start + 8 + size_t(i) * 8;
        const uint32_t id = at32(b, pair);
        const uint32_t offset = at32(b, pair + 4);
        if (offset < table || offset >= length)
            return false;
        if (id != kCreated && id != kLastSaved)
            continue;
        // A time's type and value inside the section, else the set is
        // not one to change.
        if (uint64_t(offset) + 12 > length)
            return false;
        found[id - kCreated] = true;
        if ((at32(b, start + offset) & 0xFFFF) == kFileTime)
            value[id - kCreated] = start + offset;
    }
    // Two times sharing bytes cannot both be written.
    if (value[0] && value[1] && value[0] != value[1] && value[0] < value[1] + 12 && value[1] < value[0] + 12)
        return false;
    const uint32_t missing = (found[0] ? 0 : 1) + (found[1] ? 0 : 1);
    const uint32_t grow = missing * 8 + missing * 12;
    if (uint64_t(length) + grow > 0xFFFFFFFFu)
        return false;
    for (int k = 0; k < 2; ++k)
    {
        if (!value[k])
            continue;
        const tagChWinTime was = {at32(b, value[k] + 4), at32(b, value[k] + 8)};
        if (k == 1 || isZero(was))
            putTime(b, value[k] + 4, now);
    }
    if (missing == 0)
        return true;

    // Added: one more pair each after the pair table (the values behind it
    // move by as much), and their values at the section's end.
    std::vector<unsigned char> out(b.begin(), b.begin() + start + 8 + size_t(count) * 8);
    const uint32_t shift = missing * 8;
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t pair = start + 8 + size_t(i) * 8;
        put32(out, pair + 4, at32(b, pair + 4) + shift);
    }
    uint32_t end = length + shift; // where the new values go, in the section
    for (uint32_t id = kCreated; id <= kLastSaved; ++id)
    {
        if (found[id - kCreated])
            continue;
        out.resize(out.size() + 8);
        put32(out, out.size() - 8, id);
        put32(out, out.size() - 4, end);
        end += 12;
    }
    out.insert(out.end(), b.begin() + start + 8 + size_t(count) * 8, b.begin() + start + length);
    for (uint32_t id = kCreated; id <= kLastSaved; ++id)
    {
        if (found[id - kCreated])
            continue;
        out.resize(out.size() + 12);
        put32(out, out.size() - 12, kFileTime);
        putTime(out, out.size() - 8, now);
    }
    put32(out, start, length + grow);
    put32(out, start + 4, count + missing);
    // What follows the section (a second section) moves along.
    out.insert(out.end(), b.begin() + start + length, b.end());
    for (uint32_t k = 1; k < sections; ++k)
        put32(out, firstEntry + k * kSetEntry + 16, at32(b, firstEntry + k * kSetEntry + 16) + grow);
    b.swap(out);
    return true;
}
