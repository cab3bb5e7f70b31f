#pragma once
#include <cstdint>

// Where the end of "Data" cuts a shape picture's records, and the lengths a
// reader and a save state there so that each record holds what the stream
// has of it (0: nothing restated).
struct WrdPictureCuts
{
    // A shape container the end cuts, whose own records (those before the
    // first blip entry or blip it runs over) lie whole inside: it is
    // restated to end where they end, and the records after them are the
    // picture's blip entries and blips again.
    uint32_t shape = 0;
    uint32_t shapeLength = 0;
    // A blip entry or blip the end cuts, after the shape container:
    // restated to the bytes the stream holds of it.
    uint32_t blip = 0;
    uint32_t blipLength = 0;

    bool any() const { return shape != 0 || blip != 0; }
};
