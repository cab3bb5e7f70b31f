#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiObject.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsString.h"

// A logical font as GDI describes it. Every driver's font derives from it and
// clones itself; the measures here are estimates from the size alone.
class MfGdiFont : public MfGdiObject
{
public:
    enum OUT_PRECISION : int32_t
    {
        OUT_DEFAULT_PRECIS = 0,
        OUT_STRING_PRECIS = 1,
        OUT_CHARACTER_PRECIS = 2,
        OUT_STROKE_PRECIS = 3,
        OUT_TT_PRECIS = 4,
        OUT_DEVICE_PRECIS = 5,
        OUT_RASTER_PRECIS = 6,
        OUT_TT_ONLY_PRECIS = 7,
        OUT_OUTLINE_PRECIS = 8,
        OUT_SCREEN_OUTLINE_PRECIS = 9,
        OUT_PS_ONLY_PRECIS = 10,
    };
    enum QUALITY : int32_t
    {
        DEFAULT_QUALITY = 0,
        DRAFT_QUALITY = 1,
        PROOF_QUALITY = 2,
        NONANTIALIASED_QUALITY = 3,
        ANTIALIASED_QUALITY = 4,
    };
    enum PITCH : int32_t
    {
        DEFAULT_PITCH = 0,
        FIXED_PITCH = 1,
        VARIABLE_PITCH = 2,
    };
    enum FAMILY : int32_t
    {
        FF_DONTCARE = 0x00,
        FF_ROMAN = 0x10,
        FF_SWISS = 0x20,
        FF_MODERN = 0x30,
        FF_SCRIPT = 0x40,
        FF_DECORATIVE = 0x50,
    };
    enum STOCK_FONT : int32_t
    {
        OEM_FIXED_FONT = 10,
        ANSI_FIXED_FONT = 11,
        ANSI_VAR_FONT = 12,
        SYSTEM_FONT = 13,
        DEVICE_DEFAULT_FONT = 14,
        SYSTEM_FIXED_FONT = 16,
        DEFAULT_GUI_FONT = 17,
    };
    // Options bit of TextExtent: the advances come as (dx, dy) pairs.
    enum : int32_t
    {
        ETO_PDY = 0x2000,
    };

    MfGdiFont();
    MfGdiFont(const MfGdiFont&) = default;
    MfGdiFont& operator=(const MfGdiFont&) = default;

    void init(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight, bool italic,
              bool underline, bool strikeOut, CharSetEnums charSet, OUT_PRECISION outPrecision,
              unsigned char clipPrecision, QUALITY quality, PITCH pitch, FAMILY family, const CsString& faceName,
              const CsString& fullName, const CsString& style, uint32_t version, uint32_t styleSize, uint32_t match,
              uint32_t reserved, uint32_t vendorId, uint32_t culture);
    // The stock font of the number; any number without an entry gives the
    // default GUI font.
    void init(STOCK_FONT stock);

    void SelectInto(MfGdiDeviceContext& dc) const override;

    // Every field equal, strings by content.
    virtual bool operator==(const MfGdiFont& other) const;
    virtual bool operator!=(const MfGdiFont& other) const { return !(*this == other); }
    // The box the text covers, measured from the size: an advance of 0 or a
    // missing one counts the estimated character width.
    virtual CsRect<double> TextExtent(const CsString& text, int32_t options, const ChVector<int32_t>& advances) const;
    virtual int32_t GetAscent() const;
    virtual int32_t GetDescent() const;
    virtual MfGdiFont* clone() const = 0;

    // Degrees.
    double Escapement() const { return m_escapement / 10.0; }

    int32_t m_height;
    int32_t m_width;
    int32_t m_escapement;
    int32_t m_orientation;
    int32_t m_weight;
    bool m_italic;
    bool m_underline;
    bool m_strikeOut;
    CharSetEnums m_charSet;
    OUT_PRECISION m_outPrecision;
    unsigned char m_clipPrecision;
    QUALITY m_quality;
    PITCH m_pitch;
    FAMILY m_family;
    CsString m_faceName;
    CsString m_fullName;
    CsString m_style;
    uint32_t m_version;
    uint32_t m_styleSize;
    uint32_t m_match;
    uint32_t m_reserved;
    uint32_t m_vendorId;
    uint32_t m_culture;
};
