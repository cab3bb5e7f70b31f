#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptGeometryAtoms.h"

// What a slide is: its layout, its master and notes, and which parts of the
// master it follows (type 1007).
class PptSlideAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03EF };
    enum : uint32_t { PlaceholderCount = 8 };

    PptSlideAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptSlideAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    int32_t m_geometry;
    int32_t m_placeholders[PlaceholderCount]; // byte values
    int32_t m_masterId;
    uint32_t m_notesId;
    bool m_followMasterObjects;
    bool m_followMasterScheme;
    bool m_followMasterBackground;

private:
    void clearFields();
};

// A slide's rectangle with five flags (type 1005).
class PptSlideBaseAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03ED };
    enum : uint32_t { FlagCount = 5 };

    PptSlideBaseAtom() : PptAtom(RecordType, 0) { clearFlags(); }
    explicit PptSlideBaseAtom(const EshHeader& header) : PptAtom(header) { clearFlags(); }
    bool accept(EshVisitor& visitor) override;

    PptGRectAtom m_rect;
    bool m_flags[FlagCount];

private:
    void clearFlags();
};

// A notes page: the slide it belongs to (type 1009).
class PptNotesAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03F1 };

    PptNotesAtom() : PptAtom(RecordType, 0), m_slideId(0) {}
    explicit PptNotesAtom(const EshHeader& header) : PptAtom(header), m_slideId(0) {}
    bool accept(EshVisitor& visitor) override;

    // Bit 31 of the slide id marks the notes master.
    bool isMaster() const { return (m_slideId & 0x80000000u) != 0; }

    uint32_t m_slideId;
};

// One slide of a slide list: its container's persist id, its text count and
// its slide id (type 1011).
class PptSlidePersistAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03F3 };

    PptSlidePersistAtom() : PptAtom(RecordType, 0), m_persistId(0), m_textCount(0), m_slideId(0), m_collapse(false) {}
    explicit PptSlidePersistAtom(const EshHeader& header)
        : PptAtom(header), m_persistId(0), m_textCount(0), m_slideId(0), m_collapse(false)
    {
    }
    bool accept(EshVisitor& visitor) override;

    uint32_t m_persistId;
    int32_t m_textCount;
    int32_t m_slideId;
    bool m_collapse;
    // The flag bits other than the collapse bit (such as the one telling a
    // slide holds more than its outline text), written back as read.
    uint32_t m_otherFlags = 0;
};

// A slide layout with the ids of its placeholders (type 1015).
class PptSSlideLayoutAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03F7 };
    enum : uint32_t { PlaceholderCount = 8 };

    PptSSlideLayoutAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptSSlideLayoutAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    int32_t m_layout;
    int32_t m_placeholders[PlaceholderCount]; // byte values

private:
    void clearFields();
};

// Where a placeholder sits, its kind and size (type 3011). Assignment copies
// the fields before the header and persist id.
class PptOEPlaceholderAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0BC3 };

    PptOEPlaceholderAtom() : PptAtom(RecordType, 0), m_position(0), m_type(0), m_size(0) {}
    explicit PptOEPlaceholderAtom(const EshHeader& header) : PptAtom(header), m_position(0), m_type(0), m_size(0) {}
    bool accept(EshVisitor& visitor) override;
    PptOEPlaceholderAtom& operator=(const PptOEPlaceholderAtom& other);

    int32_t m_position;
    uint8_t m_type;
    uint16_t m_size;
};

// A shape atom holding one byte value (type 3035).
class PptOEShapeAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0BDB };

    PptOEShapeAtom() : PptAtom(RecordType, 0), m_value(0) {}
    explicit PptOEShapeAtom(const EshHeader& header) : PptAtom(header), m_value(0) {}
    bool accept(EshVisitor& visitor) override;

    uint8_t m_value;
};
