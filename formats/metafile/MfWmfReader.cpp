#include "formats/metafile/MfWmfReader.h"
#include "formats/metafile/MfRecordBytes.h"

#include "formats/metafile/MfWmfPlayer.h"
#include "foundation/base/ChIStream.h"
#include "foundation/base/CsException.h"

using namespace mfbytes;

void MfWmfReader::setFit(double width, double height)
{
    m_player.m_fit = true;
    m_player.m_targetWidth = width;
    m_player.m_targetHeight = height;
}

long MfWmfReader::playerRecords() const
{
    return m_player.Records();
}

void MfWmfReader::playerDone()
{
    m_player.Done();
}

void MfWmfReader::playHeaders(ChIStream& stream, bool& end)
{
    // A short stream is noticed by the first record step; the headers read
    // zeros for what is missing.
    clearBuffer();
    bool eof = false;
    appendBuffer(stream, 4, eof);
    reserveBuffer(22);
    if (held() == 4 && u32(data()) == 0x9AC6CDD7u)
    {
        appendBuffer(stream, 18, eof);
        m_player.Play(22, data(), end);
        clearBuffer();
        appendBuffer(stream, 18, eof);
    }
    else
        appendBuffer(stream, 14, eof);
    m_player.Play(18, data(), end);
}

void MfWmfReader::playRecord(ChIStream& stream, bool& end)
{
    clearBuffer();
    bool eof = false;
    appendBuffer(stream, 4, eof);
    if (held() < 4)
    {
        end = true;
        return;
    }
    const uint64_t words = u32(data());
    if (words == 0)
    {
        end = true;
        return;
    }
    if (words <= 2)
        throw MfUnwalkableRecord();
    // Read in steps: only bytes that arrive are held.
    const uint64_t size = 2 * words;
    appendBuffer(stream, long(size) - 4, eof);
    if (uint64_t(held()) < size)
    {
        end = true;
        return;
    }
    try
    {
        m_player.Play(static_cast<unsigned long>(size), data(), end);
    }
    catch (const MfShortRecord&)
    {
        throw;
    }
    catch (const CsException& e)
    {
        // A record of sound size with a parameter that is not (a negative
        // count, an object index past the table, a style out of range) is
        // skipped by its size and the picture goes on, as GDI plays it.
        if (e.m_code != 9007)
            throw;
        throw MfShortRecord();
    }
}
