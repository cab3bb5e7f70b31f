#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

class CsString;

// The picture-bullet and automatic-numbering part of a paragraph's format.
class PptBulletStyle : public ChAutoPointable
{
public:
    // Mask bits.
    enum : uint16_t { PictureDefined = 0x80, SchemeDefined = 0x100, NumberedDefined = 0x200 };
    // In the high character mask word (m_further[1]): a run id word of the
    // later format follows the character masks.
    enum : uint16_t { CharExtension = 0x10 };
    enum : uint32_t { FurtherCount = 6 };

    PptBulletStyle();
    PptBulletStyle(const PptBulletStyle& other) : ChAutoPointable(), m_extensionRead(false) { *this = other; }
    // Every field but the extension-read flag.
    virtual PptBulletStyle& operator=(const PptBulletStyle& other);

    // Overlays src: the picture index, numbered flag, and scheme with start
    // number where src's mask defines them, always the first further value;
    // the mask becomes the union of both.
    void merge(const PptBulletStyle& src);

    // A picture bullet: names a picture and is not numbered (numbering
    // left undefined counts as off).
    bool isGraphical() const;
    // For a picture bullet, the stock character drawn in its place; the
    // argument is left alone otherwise.
    void getGraphicalBulletString(uint16_t& character) const;
    // The number text of the paragraph at this 0-based position of a
    // numbered list (empty when the style is not numbered or index < 0).
    void getListBulletString(int16_t index, CsString& out) const;

    uint16_t m_lowMask;
    uint16_t m_mask;
    int16_t m_pictureIndex;
    uint16_t m_numberedFlag;
    int32_t m_scheme;
    int16_t m_startNumber;
    bool m_extensionRead;
    uint16_t m_further[FurtherCount];
};
