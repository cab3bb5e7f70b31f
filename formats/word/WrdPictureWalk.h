#pragma once
// Reads everything a document holds of pictures and drawings through the
// Word reader, and describes it one line per item: each picture of every
// story (header values, file name, shape, blip), the document drawing part
// by part (every record read, the drawing group's blips loaded), and the
// shape anchors of the main and header stories. The one entry that the host,
// the tests and the fuzz target share.
#include <cstdint>
#include <string>
#include <vector>

class WrdBinaryReader;

struct WrdPicturesReport
{
    std::string text;
    // The picture bytes of every blip read, pictures first, then those of
    // the drawing group.
    std::vector<std::string> blips;
};

// The CPs of a story's picture characters (OLE1 objects left out) among
// those the reader has linked to "Data" so far, in order.
std::vector<uint32_t> WrdPictureCPs(WrdBinaryReader& reader, int story);

// The reader must be started. Errors are thrown as CsException.
void WrdReadPicturesAndDrawings(WrdBinaryReader& reader, WrdPicturesReport& report);
