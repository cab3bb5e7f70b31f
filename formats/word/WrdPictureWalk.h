#pragma once
// Reads everything a document holds of pictures and drawings through the
// Word reader, and describes it one line per item: each picture of every
// story (header values, file name, shape, blip), the document drawing part
// by part (every record read, the drawing group's blips loaded), and the
// shape anchors of the main and header stories. The one entry that the host,
// the tests and the fuzz target share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EshObject;
class EshRoot;
class WrdBinaryReader;
class WrdBinaryWriter;

struct WrdPicturesReport
{
    std::string text;
    // The picture bytes of every blip read, pictures first, then those of
    // the drawing group.
    std::vector<std::string> blips;
};

// Reads every record of the drawing part whose header the root received
// (read(EshRoot&)), in document order, descending into containers: each
// object is made by the reader's OfficeArt factory, read and handed to
// onObject (a container before its children). Containers nest at most 128
// deep (else 7013).
void WrdReadDrawingObjects(WrdBinaryReader& reader, EshRoot& root, const std::function<void(EshObject&)>& onObject);

// The CPs of a story's picture characters (OLE1 objects left out) among
// those the reader has linked to "Data" so far, in order.
std::vector<uint32_t> WrdPictureCPs(WrdBinaryReader& reader, int story);

// The reader must be started. Errors are thrown as CsException.
void WrdReadPicturesAndDrawings(WrdBinaryReader& reader, WrdPicturesReport& report);

// Copies every picture of every story, in document CP order, from the
// reader to the writer (the pictures' order): pictures stored as OfficeArt
// as a header, the file name of mapping mode 102, the shape and the blip
// store entry (whose delay offset is the sum of the data sizes of the
// pictures before it); other pictures as the header and their bytes. The
// character runs must be read once before (renewCharacterRuns). With
// mainTextOnly, the pictures of the other stories are left out, and so is
// a picture whose data the source does not hold whole.
void WrdCopyPictures(WrdBinaryReader& reader, WrdBinaryWriter& writer, bool mainTextOnly = false);
// Copies the one picture of story's character sourceCP as the picture of
// the character cp of the file written (offset: the data sizes of the
// pictures written before it). Returns the picture's data size.
int32_t WrdCopyPicture(WrdBinaryReader& reader, WrdBinaryWriter& writer, int story, uint32_t sourceCP, uint32_t cp,
                       int64_t offset);
// The colour (0xRRGGBB) the main text's drawing fills its background shape
// with (the shape flagged as the background among the drawing's own
// shapes, filled with a colour of its own); -1 where it has none, gives it
// no colour, or fills it with a gradient, a picture or a colour of a
// scheme, or the drawing cannot be read.
int32_t WrdPageBackground(WrdBinaryReader& reader);
// Copies the document drawing part by part (the drawing's order).
void WrdCopyDrawing(WrdBinaryReader& reader, WrdBinaryWriter& writer);
// Copies the shape anchors of the main and header stories.
void WrdCopyShapeAnchors(WrdBinaryReader& reader, WrdBinaryWriter& writer);
