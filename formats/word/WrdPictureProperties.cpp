/*
 * Holds the values of a picture header and converts them to and from their 68-byte form on disk.
 * parseHeader and writeHeader use the same fixed offsets, so a change to one needs the same change
 * in the other. The four border objects are created elsewhere, owned here and kept for the life of
 * the set; copying and parsing only change their contents. CP and story are not part of the header
 * and stay out of both parsing and assignment.
 */
#include "formats/word/WrdPictureProperties.h"

#include "formats/word/WrdBaseParser.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdRecordWriter.h"
#include "foundation/base/CsException.h"

#include <cstring>

namespace {

// Reads a little-endian 16-bit value byte by byte, so neither alignment nor the machine's byte
// order matters: 34 12 gives 0x1234.
uint16_t word(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Stores only the low 16 bits of the value, low byte first; a 32-bit field therefore takes two
// calls, the second with the value shifted down by 16.
void putWord(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

} // namespace

WrdPictureProperties::WrdPictureProperties(WrdBorder* top, WrdBorder* left, WrdBorder* bottom, WrdBorder* right)
    : topBorder(top), leftBorder(left), bottomBorder(bottom), rightBorder(right)
{
    // The destructor does not run for an object whose constructor throws, so the borders that were
    // passed in are deleted here; deleting the null ones does nothing.
    if (!top || !left || !bottom || !right) {
        delete top;
        delete left;
        delete bottom;
        delete right;
        throw CsException(1004);
    }
    // The plain fields have no initialisers of their own, so this call gives them their first
    // values.
    reset();
}

WrdPictureProperties::~WrdPictureProperties()
{
    delete topBorder;
    delete leftBorder;
    delete bottomBorder;
    delete rightBorder;
}

void WrdPictureProperties::reset()
{
    cp = -1;
    textType = eMainText;
    mappingMode = 1;
    bitsPerPixel = 0;
    origin = CsPoint<short>(0, 0);
    extent = CsSize<short>(0, 0);
    goalSize = CsSize<unsigned short>(0, 0);
    dataSize = 0;
    cropLeft = cropTop = cropRight = cropBottom = 0;
    metafileHandle = 0;
    headerSize = 0;
    scaleX = scaleY = 0;
    frameEmpty = bitmap = drawHatch = error = false;
}

WrdPictureProperties& WrdPictureProperties::operator=(const WrdPictureProperties& other)
{
    if (this == &other)
        return *this;
    // The borders are copied by value through their pointers. Copying the pointers instead would
    // leave two sets deleting the same border.
    mappingMode = other.mappingMode;
    bitsPerPixel = other.bitsPerPixel;
    *topBorder = *other.topBorder;
    *leftBorder = *other.leftBorder;
    *bottomBorder = *other.bottomBorder;
    *rightBorder = *other.rightBorder;
    origin = other.origin;
    extent = other.extent;
    goalSize = other.goalSize;
    dataSize = other.dataSize;
    cropLeft = other.cropLeft;
    cropTop = other.cropTop;
    cropRight = other.cropRight;
    cropBottom = other.cropBottom;
    metafileHandle = other.metafileHandle;
    headerSize = other.headerSize;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    frameEmpty = other.frameEmpty;
    bitmap = other.bitmap;
    drawHatch = other.drawHatch;
    error = other.error;
    return *this;
}

WrdPictureProperties* WrdPictureProperties::clone() const
{
    // The constructor needs four borders of its own to take over, and its reset leaves cp and
    // story at their defaults, which the assignment below does not touch.
    WrdPictureProperties* made =
        new WrdPictureProperties(topBorder->clone(), leftBorder->clone(), bottomBorder->clone(), rightBorder->clone());
    *made = *this;
    return made;
}

const WrdBorder* WrdPictureProperties::getBorder(CsSide side) const
{
    // The cast only lets both getters share one switch; the call changes nothing, and the result
    // is const again.
    return const_cast<WrdPictureProperties*>(this)->getBorderReference(side);
}

WrdBorder* WrdPictureProperties::getBorderReference(CsSide side)
{
    switch (side) {
    case eCsSideLeft: return leftBorder;
    case eCsSideTop: return topBorder;
    case eCsSideRight: return rightBorder;
    case eCsSideBottom: return bottomBorder;
    }
    return nullptr;
}

bool WrdPictureProperties::parseHeader(const unsigned char* p, uint32_t size)
{
    if (!p || size < kHeaderSize)
        return false;
    // The 32-bit size is put together from two words, low word first, and may come out negative
    // since it is signed.
    dataSize = static_cast<int32_t>(word(p) | static_cast<uint32_t>(word(p + 2)) << 16);
    headerSize = static_cast<int16_t>(word(p + 4));
    mappingMode = static_cast<int16_t>(word(p + 6));
    extent = CsSize<short>(static_cast<short>(word(p + 8)), static_cast<short>(word(p + 10)));
    metafileHandle = static_cast<int16_t>(word(p + 12));
    // Bytes 14 to 27 of the header are passed over and not kept.
    goalSize = CsSize<unsigned short>(word(p + 28), word(p + 30));
    scaleX = word(p + 32);
    scaleY = word(p + 34);
    cropLeft = static_cast<int16_t>(word(p + 36));
    cropTop = static_cast<int16_t>(word(p + 38));
    cropRight = static_cast<int16_t>(word(p + 40));
    cropBottom = static_cast<int16_t>(word(p + 42));
    // One word carries four flags and, in its high byte, the bits per pixel: 0x1850 sets
    // frameEmpty and drawHatch and gives 0x18, so 24 bits per pixel.
    const uint16_t flags = word(p + 44);
    frameEmpty = (flags & 0x10) != 0;
    bitmap = (flags & 0x20) != 0;
    drawHatch = (flags & 0x40) != 0;
    error = (flags & 0x80) != 0;
    bitsPerPixel = flags >> 8;
    WrdBaseParser borders;
    // The borders lie in the order top, left, bottom, right, four bytes each, from offset 46 up to
    // the origin at 62.
    borders.parseBRC80(*topBorder, p + 46, 4);
    borders.parseBRC80(*leftBorder, p + 50, 4);
    borders.parseBRC80(*bottomBorder, p + 54, 4);
    borders.parseBRC80(*rightBorder, p + 58, 4);
    origin = CsPoint<short>(static_cast<short>(word(p + 62)), static_cast<short>(word(p + 64)));
    return true;
}

void WrdPictureProperties::writeHeader(unsigned char* out) const
{
    // Clearing the whole header first gives the bytes that no line below writes, 14 to 27 and 66
    // to 67, a fixed value of 0.
    std::memset(out, 0, kHeaderSize);
    const uint32_t size = static_cast<uint32_t>(dataSize);
    putWord(out, size);
    putWord(out + 2, size >> 16);
    putWord(out + 4, kHeaderSize);
    putWord(out + 6, static_cast<uint32_t>(mappingMode));
    putWord(out + 8, static_cast<uint16_t>(extent[0]));
    putWord(out + 10, static_cast<uint16_t>(extent[1]));
    putWord(out + 12, static_cast<uint16_t>(metafileHandle));
    putWord(out + 28, goalSize[0]);
    putWord(out + 30, goalSize[1]);
    putWord(out + 32, scaleX);
    putWord(out + 34, scaleY);
    putWord(out + 36, static_cast<uint16_t>(cropLeft));
    putWord(out + 38, static_cast<uint16_t>(cropTop));
    putWord(out + 40, static_cast<uint16_t>(cropRight));
    putWord(out + 42, static_cast<uint16_t>(cropBottom));
    // Only the low byte of bitsPerPixel fits above the flags; the mask drops anything higher. Bits
    // 0 to 3 come out as 0.
    const uint32_t flags = (frameEmpty ? 0x10u : 0u) | (bitmap ? 0x20u : 0u) | (drawHatch ? 0x40u : 0u) |
                           (error ? 0x80u : 0u) | (bitsPerPixel & 0xFF) << 8;
    putWord(out + 44, flags);
    char* at = reinterpret_cast<char*>(out);
    WrdRecordWriter::writeBRC80(*topBorder, at + 46, true);
    WrdRecordWriter::writeBRC80(*leftBorder, at + 50, true);
    WrdRecordWriter::writeBRC80(*bottomBorder, at + 54, true);
    WrdRecordWriter::writeBRC80(*rightBorder, at + 58, true);
    putWord(out + 62, static_cast<uint16_t>(origin[0]));
    putWord(out + 64, static_cast<uint16_t>(origin[1]));
}
