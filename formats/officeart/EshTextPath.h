#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// The text of a WordArt shape and how it is set. Strings stay owned by the
// table; a missing one reads as null.
class EshTextPath : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 14 };
    enum : PID
    {
        StringId = 0x0C0,        // gtextUNICODE
        AlignId = 0x0C2,         // gtextAlign
        SizeId = 0x0C3,          // gtextSize
        FontId = 0x0C5,          // gtextFont
        BoldId = 0x0FF - 5,      // gtextFBold
        ItalicId = 0x0FF - 4,    // gtextFItalic
        UnderlineId = 0x0FF - 3, // gtextFUnderline
    };

    EshTextPath(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
    ~EshTextPath() override;

    CsString* getString() const { return EshPropertyGroup::getString(StringId); }
    // The table owns the text and frees what was stored before.
    void takeString(CsString* text) { EshPropertyGroup::takeString(StringId, text); }
    ESH_IS(Align) ESH_GET_LONG(Align)
    static int32_t getDefaultAlign() { return 1; }
    // Points in 16.16.
    ESH_IS(Size) ESH_GET_LONG(Size)
    static int32_t getDefaultSize() { return 0x240000; }
    ESH_IS(Font) CsString* getFont() const { return EshPropertyGroup::getString(FontId); }
    static CsString* getDefaultFont() { return nullptr; }
    ESH_IS(Bold) ESH_GET_BOOL(Bold)
    static bool getDefaultBold() { return false; }
    ESH_IS(Italic) ESH_GET_BOOL(Italic)
    static bool getDefaultItalic() { return false; }
    ESH_IS(Underline) ESH_GET_BOOL(Underline)
    static bool getDefaultUnderline() { return false; }
};
