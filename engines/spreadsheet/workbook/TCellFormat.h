#pragma once
// The values of the font table and the cell-format table.
#include <cstdint>

#include "engines/spreadsheet/workbook/TB_Color.h"

namespace ORX {
namespace TB_Engine {

class TCellFont
{
public:
    enum TUnderline
    {
        ENone = 0,
        ESingle = 1,
        EDouble = 2,
        ESingleAccounting = 5,
        EDoubleAccounting = 6
    };

    TCellFont() { Clear(); }
    void Clear();
    bool operator==(const TCellFont& other) const;

    int32_t nameIndex;
    int16_t height;
    uint16_t weight;
    TB_Color color;
    // Bits 0-2 underline, 3 italic, 4 strikeout, 5 subscript, 6 superscript,
    // 7 outline, 8 shadow.
    uint32_t styleFlags;
    int16_t family;
    int16_t charset;
};

class TCellFormat
{
public:
    enum THorAlign
    {
        EHorGeneral = 0,
        EHorLeft,
        EHorCentre,
        EHorRight,
        EHorJustify,
        EHorFill,
        EHorCentreAcross,
        EHorDistributed
    };
    enum TVerAlign
    {
        EVerBottom = 0,
        EVerCentre,
        EVerTop,
        EVerJustify,
        EVerDistributed
    };
    typedef int32_t TBorderStyles;

    TCellFormat() { Clear(); }
    // A built-in format of a new workbook.
    TCellFormat(int font, int contentFormat, int parent, bool style, bool protection);

    void Clear();
    bool operator==(const TCellFormat& other) const;
    void SetBorderColors(const TB_Color& left, const TB_Color& right, const TB_Color& bottom, const TB_Color& top,
                         const TB_Color& diagonal);
    void SetExtraRoundtrippingSettings(uint8_t rotation, int16_t parent, uint8_t indentLevel, int32_t order,
                                       bool isLocked, bool hidden, bool style, bool prefix, bool justifyLast,
                                       bool shrink, bool merge, bool protection, bool pivot);

    // The colour the cell is painted with: the pattern colour of no fill or a
    // solid fill, the background colour of a pattern. Setting it replaces a
    // kept fill.
    TB_Color GetEffectiveCellColorID() const;
    void SetEffectiveCellColorID(const TB_Color& color);
    bool IsDefaultEffectiveCellColor() const;

    int32_t fontIndex;
    int32_t contentFormatIndex;
    THorAlign horAlign;
    TVerAlign verAlign;
    TB_Color patternColor;
    TB_Color patternBackColor;
    bool wrapText;
    bool hasBorders;
    TBorderStyles leftBorderStyle;
    TBorderStyles rightBorderStyle;
    TBorderStyles bottomBorderStyle;
    TBorderStyles topBorderStyle;
    TBorderStyles diagonalBorderStyle;
    int32_t diagonalKind;
    TB_Color leftBorderColor;
    TB_Color rightBorderColor;
    TB_Color bottomBorderColor;
    TB_Color topBorderColor;
    TB_Color diagonalBorderColor;
    int32_t fillPattern;
    bool hasExtraSettings;
    uint8_t rotation;
    int16_t parentIndex;
    uint8_t indent;
    int32_t readingOrder;
    bool locked;
    bool formulaHidden;
    bool isStyle;
    bool quotePrefix;
    bool justifyLastLine;
    bool shrinkToFit;
    bool mergeCell;
    bool applyProtection;
    bool pivotButton;
    // The parts a file's cell format said it sets itself rather than takes
    // from its named style, as read (kPartsRead marks that there were any):
    // saved back so that a reader sees the same parts set. Not part of the
    // format's value: equal formats with other flags are the same look.
    enum UsedPart : uint8_t
    {
        kUsesNumberFormat = 1,
        kUsesFont = 2,
        kUsesAlignment = 4,
        kUsesBorders = 8,
        kUsesPattern = 16,
        kPartsRead = 0x80
    };
    uint8_t usedParts;
    // What a file's cell format held that the engine has no field for (a
    // named style, flags, a gradient fill), kept so that a save still writes
    // it after the modelled parts were edited: a key of the filter that read
    // the file (0: none; keys are unique in the process, so a format taken
    // into another workbook names nothing there), and whether the file's
    // own fill still stands: setting a fill in the session replaces it.
    // Both are part of the format's value.
    uint32_t keptLook;
    bool keptFill;
    // The gradient fill of the file's own fill (a key of the workbook's
    // gradient table, 0: none), which stands while keptFill does: the
    // filters of both kinds read and write it, and a paste carries it into
    // another workbook. Part of the format's value.
    uint32_t gradient;
    // The named cell style the format is based on: an index into the
    // workbook's style table (-1: none known). The file readers set it from
    // the format's parent style and the writers link the format to that
    // style again; a paste into another workbook maps it to the style of the
    // same name there. Part of the format's value.
    int32_t styleIndex;
    // The gradient that stands in place of the pattern, else 0.
    uint32_t StandingGradient() const { return keptFill ? gradient : 0; }
};

// The read policy of the cell-format table: copies of the built-in style
// formats 0 to 20 come without their own borders and extra settings.
struct TCellFormat_GetLPolicy
{
    static void Apply(int index, TCellFormat& format)
    {
        if (index >= 0 && index <= 20)
        {
            format.hasBorders = false;
            format.hasExtraSettings = false;
        }
    }
};

} // namespace TB_Engine
} // namespace ORX
