#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptTypes.h"
#include "foundation/base/CsString.h"


// The text of a text block as UTF-16 code units (type 4000).
class PptTextCharsAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA0 };

    PptTextCharsAtom() : PptAtom(RecordType, 0) {}
    explicit PptTextCharsAtom(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    CsString m_text;
};

// The text of a text block as 8-bit characters (type 4008), in an owned
// zero-terminated array (null when empty). The array's byte count is kept
// beside it, so that a body length that says more is never read past.
class PptTextBytesAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA8 };

    PptTextBytesAtom() : PptAtom(RecordType, 0), m_text(nullptr), m_size(0) {}
    explicit PptTextBytesAtom(const EshHeader& header) : PptAtom(header), m_text(nullptr), m_size(0) {}
    PptTextBytesAtom(const PptTextBytesAtom&) = delete;
    ~PptTextBytesAtom() override;
    bool accept(EshVisitor& visitor) override;
    // The header (so the body length) and a zero-terminated array of body
    // length + 1 bytes: the source's bytes as far as it has them, zeros after.
    // A body length of 0 leaves the array null.
    virtual PptTextBytesAtom& operator=(const PptTextBytesAtom& other);

    const char* getText() const { return m_text; }
    // Takes over a zero-terminated array (new[]) holding size characters
    // before its terminator; the previous array is deleted.
    void takeText(char* text, uint32_t size);
    // The same for a zero-terminated array whose length is its strlen.
    void takeText(char* text);
    uint32_t getTextSize() const { return m_size; }

private:
    char* m_text;
    uint32_t m_size;
};

// The kind of the text block that follows (type 3999).
class PptTextHeaderAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0F9F };

    PptTextHeaderAtom() : PptAtom(RecordType, 0), m_textType(-1) {}
    explicit PptTextHeaderAtom(const EshHeader& header) : PptAtom(header), m_textType(-1) {}
    bool accept(EshVisitor& visitor) override;

    // Notes, centre body, centre title, half body and quarter body take their
    // style from another type.
    static bool isDerivedType(PptTextType type);
    // That other type; CsException 1004 for a type that has none.
    static PptTextType getBaseType(PptTextType type);

    int32_t m_textType; // a PptTextType, -1 while unknown
};

// A bookmark over a range of the text (type 4007).
class PptTextBookmarkAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA7 };

    PptTextBookmarkAtom() : PptAtom(RecordType, 0), m_begin(0), m_end(0), m_bookmarkId(0) {}
    explicit PptTextBookmarkAtom(const EshHeader& header) : PptAtom(header), m_begin(0), m_end(0), m_bookmarkId(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_begin;
    int32_t m_end;
    int32_t m_bookmarkId;
};

// The characters an interactive action covers (type 4063).
class PptTxInteracInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FDF };

    PptTxInteracInfoAtom() : PptAtom(RecordType, 0), m_begin(0), m_end(0) {}
    explicit PptTxInteracInfoAtom(const EshHeader& header) : PptAtom(header), m_begin(0), m_end(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_begin;
    int32_t m_end;
};

// A shape's reference to a text of the slide's outline text list (type 3998).
class PptOutlineTextRefAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0F9E };

    PptOutlineTextRefAtom() : PptAtom(RecordType, 0), m_index(0) {}
    explicit PptOutlineTextRefAtom(const EshHeader& header) : PptAtom(header), m_index(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_index;
};

// A slide-number field's character position (type 4056).
class PptSlideNumberMCAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FD8 };

    PptSlideNumberMCAtom() : PptAtom(RecordType, 0), m_position(0) {}
    explicit PptSlideNumberMCAtom(const EshHeader& header) : PptAtom(header), m_position(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_position;
};

// A date-and-time field with its own format text (type 4117).
class PptRTFDateTimeMCAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x1015 };
    enum : uint32_t { FormatLength = 64 };

    PptRTFDateTimeMCAtom() : PptAtom(RecordType, 0) { reset(); }
    explicit PptRTFDateTimeMCAtom(const EshHeader& header) : PptAtom(header) { reset(); }
    bool accept(EshVisitor& visitor) override;

    // Position 0 and the format text all zeros.
    void reset();

    uint32_t m_position;
    uint16_t m_format[FormatLength];
};
