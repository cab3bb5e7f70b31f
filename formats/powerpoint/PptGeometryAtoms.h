#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptColor.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

// Small atoms that each carry one geometric value. Most serve as typed
// members of larger records but are complete records of their own. Their
// assignment is PptAtom's (header and persist id), then every field; member
// atoms are assigned member by member.

// A drawing guide of the slide view (type 1019).
class PptGuideAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03FB };

    PptGuideAtom() : PptAtom(RecordType, 0), m_kind(0), m_position(0) {}
    explicit PptGuideAtom(const EshHeader& header) : PptAtom(header), m_kind(0), m_position(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_kind; // horizontal or vertical
    int32_t m_position;
};

// A point (type 3034).
class PptGPointAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0BDA };

    PptGPointAtom() : PptAtom(RecordType, 0), m_point(0, 0) {}
    explicit PptGPointAtom(const EshHeader& header) : PptAtom(header), m_point(0, 0) {}
    bool accept(EshVisitor& visitor) override;

    CsPoint<int32_t> m_point;
};

// A line between two points (type 10004). The points are records of their
// own, built new also when the line is built from a header.
class PptGLineAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x2714 };

    PptGLineAtom() : PptAtom(RecordType, 0) {}
    explicit PptGLineAtom(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    PptGPointAtom m_first;
    PptGPointAtom m_second;
};

// A rectangle: left, top, right, bottom (type 3025).
class PptGRectAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0BD1 };

    PptGRectAtom() : PptAtom(RecordType, 0) {}
    explicit PptGRectAtom(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    CsRect<int32_t> m_rect;
};

// A ratio (type 3031).
class PptGRatioAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0BD7 };

    PptGRatioAtom() : PptAtom(RecordType, 0), m_numerator(0), m_denominator(0) {}
    explicit PptGRatioAtom(const EshHeader& header) : PptAtom(header), m_numerator(0), m_denominator(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_numerator;
    int32_t m_denominator;
};

// A pair of scale ratios (type 10001). The ratios are records of their own,
// built new also when the scaling is built from a header.
class PptGScalingAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x2711 };

    PptGScalingAtom() : PptAtom(RecordType, 0) {}
    explicit PptGScalingAtom(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    PptGRatioAtom m_x;
    PptGRatioAtom m_y;
};

// A colour (type 10002): black, index 255 when new.
class PptGRColorAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x2712 };

    PptGRColorAtom() : PptAtom(RecordType, 0) {}
    explicit PptGRColorAtom(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    PptColor m_colour;
};
