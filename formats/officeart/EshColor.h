#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

// Kinds of colour reference; the value is the kind an EshColor holds.
enum EshColorTypeEnums : uint32_t
{
    EshColorType_rgb = 0x00,
    EshColorType_paletteIndex = 0x01,
    EshColorType_paletteRGB = 0x02, // treated as RGB; never produced by decoding
    EshColorType_systemRGB = 0x04,  // treated as RGB; never produced by decoding
    EshColorType_schemeIndex = 0x08,
    EshColorType_noModification = 0x20,
    EshColorType_property = 0x21,
    EshColorType_system = 0x22,
    EshColorType_none = 0xFF,
};

// How an adjusted colour is modified by its parameter.
enum EshColorAdjustTypeEnums : uint8_t
{
    EshColorAdjust_none = 0,
    EshColorAdjust_darken = 1,
    EshColorAdjust_lighten = 2,
    EshColorAdjust_add = 3,
    EshColorAdjust_subtract = 4,
    EshColorAdjust_reverseSubtract = 5,
    EshColorAdjust_blackWhiteThreshold = 6,
};

// Colours of other properties of the same shape.
enum EshColorPropertyEnums : uint8_t
{
    EshColorProperty_fillColor = 0xF0,
    EshColorProperty_lineOrFillColor = 0xF1, // line colour when the line is on, else fill colour
    EshColorProperty_lineColor = 0xF2,
    EshColorProperty_shadowColor = 0xF3,
    EshColorProperty_fillBackColor = 0xF5,
    EshColorProperty_lineBackColor = 0xF6,
    EshColorProperty_fillOrLineColor = 0xF7, // fill colour when the fill is on, else line colour
};

// The system colours, numbered as the Windows system colour indices.
enum EshSystemColorIndexEnums : uint8_t
{
    EshSystemColor_scrollBar = 0,
    EshSystemColor_background = 1,
    EshSystemColor_activeCaption = 2,
    EshSystemColor_inactiveCaption = 3,
    EshSystemColor_menu = 4,
    EshSystemColor_window = 5,
    EshSystemColor_windowFrame = 6,
    EshSystemColor_menuText = 7,
    EshSystemColor_windowText = 8,
    EshSystemColor_captionText = 9,
    EshSystemColor_activeBorder = 10,
    EshSystemColor_inactiveBorder = 11,
    EshSystemColor_appWorkspace = 12,
    EshSystemColor_highlight = 13,
    EshSystemColor_highlightText = 14,
    EshSystemColor_buttonFace = 15,
    EshSystemColor_buttonShadow = 16,
    EshSystemColor_grayText = 17,
    EshSystemColor_buttonText = 18,
    EshSystemColor_inactiveCaptionText = 19,
    EshSystemColor_buttonHighlight = 20,
    EshSystemColor_darkShadow3D = 21,
    EshSystemColor_light3D = 22,
    EshSystemColor_infoText = 23,
    EshSystemColor_infoBackground = 24,
};

// An OfficeArt colour reference: a kind and three data bytes whose meaning
// depends on the kind (RGB bytes, a 16-bit palette or scheme index, or an
// adjusted colour: index, parameter and flags). In a record it is one 32-bit
// word (encodeColor, decodeColor).
class EshColor : public ChAutoPointable
{
public:
    struct RGB
    {
        unsigned char red;
        unsigned char green;
        unsigned char blue;

        static void create(unsigned char red, unsigned char green, unsigned char blue, RGB& out);
        bool operator==(const RGB& other) const;
    };

    // flags: bits 0-3 adjustment type, bit 4 invert, bit 5 invert by 128,
    // bit 6 grey; bit 7 is kept as it was.
    struct AdjustedColor
    {
        unsigned char index;
        unsigned char param;
        unsigned char flags;

        static void create(unsigned char index, EshColorAdjustTypeEnums type, unsigned char param, bool invert,
                           bool invert128, bool gray, AdjustedColor& out);
        bool operator==(const AdjustedColor& other) const;
    };

    struct Data
    {
        uint32_t kind;
        union
        {
            RGB rgb;
            uint16_t index;
            AdjustedColor adjusted;
        };
    };

    // A colour of kind none.
    EshColor();
    explicit EshColor(const Data& data);
    EshColor(const EshColor& other);
    EshColor& operator=(const EshColor& other);
    bool operator==(const EshColor& other) const;
    bool operator!=(const EshColor& other) const { return !(*this == other); }

    static void none(EshColor& out);
    static void noModification(EshColor& out);
    static void paletteIndex(uint16_t index, EshColor& out);
    static void schemeIndex(uint16_t index, EshColor& out);
    static void systemIndex(EshSystemColorIndexEnums index, EshColor& out,
                            EshColorAdjustTypeEnums type = EshColorAdjust_none, unsigned char param = 0,
                            bool invert = false, bool invert128 = false, bool gray = false);
    static void property(EshColorPropertyEnums index, EshColor& out,
                         EshColorAdjustTypeEnums type = EshColorAdjust_none, unsigned char param = 0,
                         bool invert = false, bool invert128 = false, bool gray = false);
    // The type argument is not stored: the colour is of kind RGB.
    static void rgb(unsigned char red, unsigned char green, unsigned char blue, EshColor& out,
                    EshColorTypeEnums type = EshColorType_rgb);
    static void white(EshColor& out);
    static void black(EshColor& out);

    uint32_t getKind() const { return m_data.kind; }
    const Data& getData() const { return m_data; }
    unsigned char getRed() const { return m_data.rgb.red; }
    unsigned char getGreen() const { return m_data.rgb.green; }
    unsigned char getBlue() const { return m_data.rgb.blue; }
    uint16_t getPaletteIndex() const { return m_data.index; }
    uint16_t getSchemeIndex() const { return m_data.index; }
    unsigned char getSystemIndex() const { return m_data.adjusted.index; }
    unsigned char getProperty() const { return m_data.adjusted.index; }
    EshColorAdjustTypeEnums getAdjustmentType() const
    {
        return static_cast<EshColorAdjustTypeEnums>(m_data.adjusted.flags & 0x0Fu);
    }
    unsigned char getAdjustmentParam() const { return m_data.adjusted.param; }
    bool isInvert() const { return (m_data.adjusted.flags & 0x10u) != 0; }
    bool isInvert128() const { return (m_data.adjusted.flags & 0x20u) != 0; }
    bool isGray() const { return (m_data.adjusted.flags & 0x40u) != 0; }

    // The 32-bit colour reference a record stores for a colour.
    static uint32_t encodeColor(const EshColor& color);
    // The colour a 32-bit colour reference stands for; none when the word
    // names no colour this model knows.
    static EshColor decodeColor(uint32_t value);

private:
    static void adjusted(uint32_t kind, unsigned char index, EshColor& out, EshColorAdjustTypeEnums type,
                         unsigned char param, bool invert, bool invert128, bool gray);

    Data m_data;
};

static_assert(sizeof(EshColor::Data) == 8, "a colour's data is stored as 8 bytes in a property table");
