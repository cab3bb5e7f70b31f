#pragma once
#include "formats/metafile/MfBufferReader.h"
#include "formats/metafile/MfIReader.h"

// The reading loop both metafile readers share: headers, then records until
// the end or an abort; records that cannot be played (9007, 9001) are skipped
// and reported only after the picture was completed.
class MfRecordReader : public MfIReader, public MfBufferReader
{
public:
    MfRecordReader();

    void Play(ChIStream& stream, bool fit, double width, double height) override;
    double Progress() override;
    void Abort() override { m_abort = true; }
    void RegisterProgressCallback(ProgressCallback callback, long interval) override;

    long RecordsPlayed() const { return m_recordsPlayed; }

protected:
    // The format's steps and what the loop needs of its player.
    virtual void playHeaders(ChIStream& stream, bool& end) = 0;
    virtual void playRecord(ChIStream& stream, bool& end) = 0;
    virtual void setFit(double width, double height) = 0;
    virtual long playerRecords() const = 0;
    virtual void playerDone() = 0;

private:
    long m_recordsPlayed;
    ProgressCallback m_callback;
    long m_interval;
    bool m_abort;
};
