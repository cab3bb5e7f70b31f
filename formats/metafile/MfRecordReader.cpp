#include "formats/metafile/MfRecordReader.h"

#include "formats/metafile/MfRecordBytes.h"
#include "foundation/base/CsException.h"

MfRecordReader::MfRecordReader() : m_recordsPlayed(0), m_callback(nullptr), m_interval(100), m_abort(false) {}

void MfRecordReader::RegisterProgressCallback(ProgressCallback callback, long interval)
{
    m_callback = callback;
    m_interval = interval;
}

double MfRecordReader::Progress()
{
    const long total = playerRecords();
    if (total <= 0)
        return -1.0;
    return double(m_recordsPlayed) / double(total);
}

void MfRecordReader::Play(ChIStream& stream, bool fit, double width, double height)
{
    m_abort = false;
    m_recordsPlayed = 0;
    bool end = false;
    if (fit)
        setFit(width, height);
    playHeaders(stream, end);
    m_recordsPlayed = 1;
    bool malformed = false;
    while (!m_abort && !end)
    {
        try
        {
            playRecord(stream, end);
        }
        catch (const MfShortRecord&)
        {
            // Skipped by its size: its parameters were read only within it.
        }
        catch (const MfUnwalkableRecord&)
        {
            // No size to go on by: what follows cannot be found.
            malformed = true;
            break;
        }
        catch (const CsException& e)
        {
            // A record that cannot be played is skipped and the picture goes
            // on; only the end of the data ends it.
            if (e.m_code != 9007 && e.m_code != 9001)
                throw CsException(e.m_code);
            malformed = true;
        }
        if (m_callback && m_interval > 0 && m_recordsPlayed % m_interval == 0 && !m_callback(Progress()))
            m_abort = true;
        ++m_recordsPlayed;
    }
    playerDone();
    if (malformed)
        throw CsException(9007);
}
