#pragma once
#include "formats/metafile/MfRecordReader.h"

class MfEmfPlayer;

// Reads an enhanced metafile record by record and hands each to its player.
class MfEmfReader : public MfRecordReader
{
public:
    explicit MfEmfReader(MfEmfPlayer& player) : m_player(player) {}

protected:
    void playHeaders(ChIStream& stream, bool& end) override;
    void playRecord(ChIStream& stream, bool& end) override;
    void setFit(double width, double height) override;
    long playerRecords() const override;
    void playerDone() override;

private:
    MfEmfPlayer& m_player;
};
