#pragma once
#include "formats/metafile/MfRecordReader.h"

class MfWmfPlayer;

// Reads a Windows metafile (with or without its placeable header) record by
// record and hands each to its player.
class MfWmfReader : public MfRecordReader
{
public:
    explicit MfWmfReader(MfWmfPlayer& player) : m_player(player) {}

protected:
    void playHeaders(ChIStream& stream, bool& end) override;
    void playRecord(ChIStream& stream, bool& end) override;
    void setFit(double width, double height) override;
    long playerRecords() const override;
    void playerDone() override;

private:
    MfWmfPlayer& m_player;
};
