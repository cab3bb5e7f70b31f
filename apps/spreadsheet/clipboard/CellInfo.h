#pragma once
// The snapshot of one cell, or of one row's or column's own format, that
// the spreadsheet clipboard keeps: the cell's editing and displayed texts,
// its formula as token bytes, and every field of its cell format. Archived
// under the class name "CellInfo" with one key per field; the keys are part
// of the clipboard file's format.
#include "platform/store/PfCoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CellInfo : public pf::Coding
{
public:
    static const char* const kClassName; // "CellInfo"

    CellInfo() = default;
    // A snapshot of typed text: the text and nothing else.
    explicit CellInfo(const std::u16string& cellText) : text(cellText) {}

    std::string className() const override { return kClassName; }
    // Every field in declaration order: strings and bytes as objects (null
    // when absent), integers as signed 32-bit values, flags as booleans.
    void encodeWithCoder(pf::Coder& coder) const override;
    // A key missing from the archive leaves its field's default.
    void initWithCoder(pf::Coder& coder) override;

private:
    // A style's look carries no style of its own.
    void decode(pf::Coder& coder, bool withStyle);

public:

    // Registers the class for unarchiving (once).
    static void registerClass();

    // Empty strings and bytes stand for absent ones.
    std::u16string text;
    std::u16string displayableText;
    std::vector<uint8_t> formulaData;
    uint32_t tokenLength = 0;
    uint32_t totalStreamLength = 0;
    bool bold = false;
    bool italic = false;
    uint32_t underline = 0;
    bool strikeOut = false;
    bool superScript = false;
    bool subScript = false;
    std::u16string fontName;
    uint32_t fontHeight = 0;
    uint32_t fontColor = 0;
    int32_t cellColor = 0;
    uint32_t horAlign = 0;
    uint32_t verAlign = 0;
    bool wrapText = false;
    std::u16string numberFormat;
    bool altBorders = false;
    uint32_t leftBorderStyle = 0;
    uint32_t rightBorderStyle = 0;
    uint32_t topBorderStyle = 0;
    uint32_t bottomBorderStyle = 0;
    uint32_t diagBorder = 0;
    uint32_t diagBorderStyle = 0;
    uint32_t leftBorderColor = 0;
    uint32_t rightBorderColor = 0;
    uint32_t topBorderColor = 0;
    uint32_t bottomBorderColor = 0;
    uint32_t diagColor = 0;
    bool hasExtraSettings = false;
    uint32_t rot = 0;
    int32_t xfPar = 0;
    uint32_t indent = 0;
    int32_t readOrder = 0;
    bool locked = false;
    bool hidden = false;
    bool style = false;
    bool prefix123 = false;
    bool justLast = false;
    bool shrinkToFit = false;
    bool mergeCell = false;
    bool altProt = false;
    bool sxButton = false;
    // The gradient fill of the cell's format (archived only when there is
    // one, under a key that readers without it skip): its kind, angle and
    // rectangle, then its stops, as TBClipboardHandler packs them. Empty:
    // none.
    std::vector<uint8_t> gradient;
    // The named style of the cell's format (archived only when there is
    // one, under keys that readers without it skip): its name, its built-in
    // id (-1: a style of its own) and outline level, and the style's own look
    // (the look fields of a cell, archived under "style." keys), which a
    // paste into a workbook without a style of that name adds there.
    std::u16string styleName;
    int32_t styleBuiltInId = -1;
    uint32_t styleLevel = 0;
    std::shared_ptr<CellInfo> styleLook;
    // Not archived: what the cell's format kept of its file beyond these
    // fields (TCellFormat::keptLook, keptFill: a gradient fill, a named
    // style). Its key names something only in this process, so it travels
    // beside the stored clipboard that this process made.
    uint32_t keptLook = 0;
    bool keptFill = false;
};
