#include "formats/metafile/MfEmfReader.h"
#include "formats/metafile/MfRecordBytes.h"

#include "formats/metafile/MfEmfPlayer.h"
#include "foundation/base/ChIStream.h"

using namespace mfbytes;

namespace {


// What the header record's handler reads: a shorter header is padded with
// zeros up to this size, never up to the size it declares.
constexpr long kHeaderFields = 88;

} // namespace

void MfEmfReader::setFit(double width, double height)
{
    m_player.m_fit = true;
    m_player.m_targetWidth = width;
    m_player.m_targetHeight = height;
}

long MfEmfReader::playerRecords() const
{
    return m_player.Records();
}

void MfEmfReader::playerDone()
{
    m_player.Done();
}

void MfEmfReader::playHeaders(ChIStream& stream, bool& end)
{
    clearBuffer();
    bool eof = false;
    appendBuffer(stream, 8, eof);
    if (held() < 8)
    {
        end = true;
        return;
    }
    const uint32_t size = u32(data() + 4);
    if (size >= 0x80000000u)
    {
        // Declares 2 GiB or more: not played, and the play ends.
        end = true;
        return;
    }
    if (size > 8)
        appendBuffer(stream, long(size) - 8, eof);
    if (eof)
    {
        // Missing bytes read as zeros, as far as the header's fields go.
        const long padded = size < uint32_t(kHeaderFields) ? long(size) : kHeaderFields;
        if (held() < padded)
        {
            reserveBuffer(padded);
            m_held = padded;
        }
    }
    const unsigned long played = eof ? static_cast<unsigned long>(held()) : size;
    m_player.Play(played, data(), end);
    if (held() < 68)
        return;
    const uint64_t d = 2ull * u32(data() + 60);
    const uint64_t o = u32(data() + 64);
    if (d == 0 || o == 0)
        return;
    if (o + d <= played)
    {
        m_player.Play(static_cast<unsigned long>(d), data() + o, end);
        return;
    }
    // The description lies beyond the header record.
    if (o > played)
        skipBytes(stream, o - played, eof);
    clearBuffer();
    const long maxDescription = 0x7FFFFFF0L;
    appendBuffer(stream, d < uint64_t(maxDescription) ? long(d) : maxDescription, eof);
    if (held() > 0)
        m_player.Play(static_cast<unsigned long>(held()), data(), end);
}

void MfEmfReader::playRecord(ChIStream& stream, bool& end)
{
    clearBuffer();
    bool eof = false;
    appendBuffer(stream, 8, eof);
    if (held() < 8)
    {
        end = true;
        return;
    }
    const uint32_t size = u32(data() + 4);
    if (size <= 7)
        return;
    appendBuffer(stream, long(size) - 8, eof);
    if (held() < long(size))
    {
        end = true;
        return;
    }
    m_player.Play(size, data(), end);
}
