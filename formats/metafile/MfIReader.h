#pragma once

class ChIStream;

// A metafile reader: pulls records from a stream and hands each to its
// player.
class MfIReader
{
public:
    typedef bool (*ProgressCallback)(double progress);

    virtual ~MfIReader() {}
    // Plays the whole metafile from the stream's position; with fit the
    // picture is mapped onto width x height device units.
    virtual void Play(ChIStream& stream, bool fit, double width, double height) = 0;
    // The fraction of records played, -1.0 when the total is unknown.
    virtual double Progress() = 0;
    // Stops a running Play after the record in hand.
    virtual void Abort() = 0;
    // Called every interval records with Progress(); false aborts. A null
    // callback or an interval of 0 or less disables it.
    virtual void RegisterProgressCallback(ProgressCallback callback, long interval) = 0;
};
