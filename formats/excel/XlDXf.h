#pragma once
// A differential format: the six option bytes that say which attribute
// groups change, and one part for each group present (number format, font,
// alignment, borders, pattern, protection).
#include <cstdint>

#include "formats/excel/XlRecord.h"

class XlString;

class XlDXfUserFmt
{
public:
    explicit XlDXfUserFmt(bool user) : userFormat(user ? 1 : 0), formatId(-1), formatText(nullptr) {}
    virtual ~XlDXfUserFmt();

    void setFmtString(XlString* s);
    // With the user flag and a text: the text's stream size plus 2; else 2.
    unsigned short getPersistLength() const;

    uint8_t userFormat;
    int16_t formatId;
    XlString* formatText;

private:
    XlDXfUserFmt(const XlDXfUserFmt&) = delete;
    XlDXfUserFmt& operator=(const XlDXfUserFmt&) = delete;
};

class XlDXfFont
{
public:
    XlDXfFont();
    virtual ~XlDXfFont();

    void setName(XlString* s);

    static constexpr unsigned kSize = 118;
    static constexpr unsigned kNameField = 64;

    XlString* name;
    uint32_t height;
    uint32_t style; // bits 0, 1, 2, 4, 5, 7
    int16_t weight;
    uint32_t escapement;
    uint32_t underline;
    uint8_t family;
    uint8_t charset;
    uint8_t extra;
    // colour, reserved, style/escapement/underline/weight not changed,
    // reserved, first character, character count
    uint32_t values[9];
    int16_t fontIndex;

private:
    XlDXfFont(const XlDXfFont&) = delete;
    XlDXfFont& operator=(const XlDXfFont&) = delete;
};

class XlDXfAlign
{
public:
    XlDXfAlign() : horizontal(0), vertical(2), indent(0), rotation(0), wrap(0), shrinkToFit(0), relativeIndent(0) {}
    virtual ~XlDXfAlign() {}

    uint32_t horizontal;
    uint32_t vertical;
    int16_t indent;
    int16_t rotation;
    uint8_t wrap;
    uint8_t shrinkToFit;
    uint32_t relativeIndent;
};

class XlDXfBorders
{
public:
    XlDXfBorders() : left(0), right(0), top(0), bottom(0), leftColour(0), rightColour(0), bottomColour(0), topColour(0) {}
    virtual ~XlDXfBorders() {}

    uint32_t left, right, top, bottom;
    int16_t leftColour, rightColour, bottomColour, topColour;
};

class XlDXfPattern
{
public:
    XlDXfPattern() : pattern(0), foreground(0), background(0) {}
    virtual ~XlDXfPattern() {}

    uint32_t pattern;
    int16_t foreground;
    int16_t background;
};

class XlDXfProtect
{
public:
    XlDXfProtect() : locked(0), hidden(0) {}
    virtual ~XlDXfProtect() {}

    uint8_t locked;
    uint8_t hidden;
};

class XlDXf
{
public:
    XlDXf() : header{}, numberFormat(nullptr), font(nullptr), alignment(nullptr), borders(nullptr), pattern(nullptr), protection(nullptr) {}
    virtual ~XlDXf();

    // Each takes the part and sets its bit in the fourth header byte.
    void setFmtChanges(XlDXfUserFmt* p);
    void setFontChanges(XlDXfFont* p);
    void setAlignChanges(XlDXfAlign* p);
    void setBorderChanges(XlDXfBorders* p);
    void setPatternChanges(XlDXfPattern* p);
    void setProtectChanges(XlDXfProtect* p);

    // Bits of the fourth header byte for each part.
    enum
    {
        kNumberFormatBit = 0x02,
        kFontBit = 0x04,
        kAlignmentBit = 0x08,
        kBordersBit = 0x10,
        kPatternBit = 0x20,
        kProtectionBit = 0x40
    };

    unsigned char header[6];
    XlDXfUserFmt* numberFormat;
    XlDXfFont* font;
    XlDXfAlign* alignment;
    XlDXfBorders* borders;
    XlDXfPattern* pattern;
    XlDXfProtect* protection;

private:
    XlDXf(const XlDXf&) = delete;
    XlDXf& operator=(const XlDXf&) = delete;
};
