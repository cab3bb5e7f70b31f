#pragma once
#include <cstdint>
#include <memory>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsColour.h"

// A tab stop of a paragraph format.
class MfGdiTabStop
{
public:
    enum Kind : uint8_t
    {
        TAB_LEFT = 0,
        TAB_RIGHT = 1,
        TAB_CENTRE = 2,
    };

    MfGdiTabStop() : m_kind(TAB_LEFT), m_reserved(0), m_position(0) {}
    MfGdiTabStop(uint8_t kind, int16_t position) : m_kind(kind), m_reserved(0), m_position(position) {}
    virtual ~MfGdiTabStop() {}
    MfGdiTabStop(const MfGdiTabStop&) = default;
    MfGdiTabStop& operator=(const MfGdiTabStop&) = default;
    bool operator==(const MfGdiTabStop& o) const
    {
        return m_kind == o.m_kind && m_reserved == o.m_reserved && m_position == o.m_position;
    }

    uint8_t m_kind;
    uint8_t m_reserved;
    int16_t m_position;
};

class MfGdiRasterBitmap;

// The character a bullet shows; 0 until a driver's InitBullet fills it.
class MfGdiBullet
{
public:
    MfGdiBullet() : m_character(0) {}
    uint16_t m_character;
};

// A number of characters sharing one character format.
class MfGdiCharacterRun : public ChAutoPointable
{
public:
    enum StyleFlags : uint16_t
    {
        STYLE_BOLD = 0x2,
        STYLE_ITALIC = 0x8,
        STYLE_SHADOW = 0x10,
        STYLE_STRIKE = 0x20,
        STYLE_UNDERLINE = 0x40,
        STYLE_SUBSCRIPT = 0x80,
        STYLE_SUPERSCRIPT = 0x100,
    };

    class CHARACTER_FORMAT
    {
    public:
        CHARACTER_FORMAT();
        CHARACTER_FORMAT(const CHARACTER_FORMAT&) = default;
        CHARACTER_FORMAT& operator=(const CHARACTER_FORMAT&) = default;
        virtual ~CHARACTER_FORMAT() {}

        uint16_t m_styleFlags;
        // Eighths of a point from the presentation engine, logical units from
        // the metafile players.
        uint32_t m_size;
        uint32_t m_reserved1;
        CsColour m_textColour;
        uint8_t m_charSet;
        uint8_t m_pitchAndFamily;
        CsString m_faceName;
        uint16_t m_weight;
        uint16_t m_reserved2;
        CsColour m_backgroundColour;
        CsColour m_secondColour;
        // An underline in its own colour rather than the text's, and a
        // heavy one twice as thick.
        bool m_underlineColourSet = false;
        CsColour m_underlineColour{0u};
        bool m_heavyUnderline = false;
        // A picture bullet: the run is laid out as its characters but drawn
        // as this picture, as high as the run's size, on the baseline (or
        // centred on its line as a character bullet is).
        std::shared_ptr<const MfGdiRasterBitmap> m_picture;
    };

    MfGdiCharacterRun(uint32_t count, const CHARACTER_FORMAT& format) : m_count(count), m_format(format) {}
    ~MfGdiCharacterRun() override {}

    virtual void SetCharacterFormat(const CHARACTER_FORMAT& format) { m_format = format; }
    virtual MfGdiCharacterRun* clone() const = 0;

    uint32_t m_count;
    CHARACTER_FORMAT m_format;
};

// A number of characters sharing one paragraph format.
class MfGdiParagraphRun : public ChAutoPointable
{
public:
    enum enVerticalAlignment : int32_t
    {
        VA_TOP = 0,
        VA_MIDDLE = 1,
        VA_BOTTOM = 2,
    };
    enum Alignment : int32_t
    {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_CENTRE = 4,
        ALIGN_JUSTIFY = 5,
    };
    enum LineSpacingRule : int32_t
    {
        SPACING_SINGLE = 0,
        SPACING_ONE_AND_HALF = 1,
        SPACING_DOUBLE_VALUE = 2,
        SPACING_VALUE = 3,
        // Slide text: a line is 1.2 times the largest font size on it
        // (whatever the fonts' own ascent and descent), scaled by the value
        // in percent; what the scaling adds or takes goes above the text,
        // the first line's too.
        SPACING_PERCENT_OF_SIZE = 4,
        // Slide text: every line is the value high (device units), the text
        // sitting on its bottom less the font's descent.
        SPACING_EXACT = 5,
    };

    class PARAGRAPH_FORMAT : public ChAutoPointable
    {
    public:
        PARAGRAPH_FORMAT();
        PARAGRAPH_FORMAT(const PARAGRAPH_FORMAT&) = default;
        PARAGRAPH_FORMAT& operator=(const PARAGRAPH_FORMAT&) = default;

        uint16_t m_flags;
        // Bit 0: the paragraph starts with a bullet. Bit 1: the bullet is a
        // character (no number), centred on its first line's text as
        // LibreOffice places such bullets; without it the bullet sits on
        // the baseline.
        uint16_t m_bulletFlags;
        int32_t m_rightIndent;
        int32_t m_leftIndent;
        // Added to the left indent on the first line.
        int32_t m_firstLineOffset;
        int32_t m_alignment;
        ChVector<MfGdiTabStop> m_tabStops;
        int32_t m_spaceBefore;
        int32_t m_spaceAfter;
        int32_t m_lineSpacingValue;
        int32_t m_lineSpacingRule;
        CsColour m_colour;
        uint16_t m_reserved1;
        uint16_t m_reserved2;
        uint32_t m_reserved3;
        uint16_t m_reserved4;
        int32_t m_defaultTabWidth;
        uint8_t m_flagByte;
    };

    MfGdiParagraphRun(uint32_t count, const PARAGRAPH_FORMAT& format) : m_count(count), m_format(format) {}

    virtual uint32_t GetCharacterCount() const { return m_count; }
    virtual const PARAGRAPH_FORMAT& GetParagraphFormat() const { return m_format; }
    virtual void SetParagraphFormat(const PARAGRAPH_FORMAT& format) { m_format = format; }
    ~MfGdiParagraphRun() override {}
    virtual MfGdiParagraphRun* clone() const = 0;

    uint32_t m_count;
    PARAGRAPH_FORMAT m_format;
};
