#pragma once
#include <cstdint>
#include <functional>

#include "formats/officeart/EshHeader.h"

class EshBinaryReader;
class EshObjectFactory;
class SsrwOOStream;

// One record of a drawing as the listing reports it.
struct EshListedRecord
{
    uint32_t depth = 0;   // 0 for the top-level record
    EshHeader header;     // the record's header as stored
    uint16_t kind = 0;    // the drawing object the reader makes of it (4, 5, 6, 7, 12), else 0
    bool hasShape = false; // a shape container: shape type and id follow
    int16_t shapeType = 0;
    uint32_t shapeId = 0;
};

typedef std::function<void(const EshListedRecord&)> EshListingCallback;

// Walks the OfficeArt record tree that starts at the stream's position with
// EshBinaryReader, in stream order: every child the reader lists is read
// into an object made by the factory (drawing objects included), containers
// are descended into, and the records inside shape containers and property
// tables that the reader turns into drawing objects are listed from their
// headers, with the same length checks. Regroup items (0xF118) are not
// listed, as the reader never lists them; a version-15 record of type
// 0x36B3 is not entered. Records nest at most 128 deep. Errors are thrown
// as CsException (7009, 7013, 1004, ...).
void EshListDrawing(SsrwOOStream& stream, EshObjectFactory& factory, const EshListingCallback& onRecord);
// The same with a reader of a format library, started on its stream (and
// given the factory).
void EshListDrawing(EshBinaryReader& reader, EshObjectFactory& factory, const EshListingCallback& onRecord);

// The same over a byte block holding one record tree, with a factory that
// keeps unlisted atoms; returns 0, or the code of the CsException that ended
// the walk. The entry of the fuzz target.
int32_t EshListDrawingBytes(const unsigned char* data, uint32_t size, const EshListingCallback& onRecord);
