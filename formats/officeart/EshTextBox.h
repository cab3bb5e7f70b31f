/*
 * Gives typed access to the text box properties held in the property table of the base class. The
 * defaults are static and read no table, so a caller applies them itself when a property is not
 * set.
 */
#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// The text box of a shape: insets (EMU), wrapping, anchoring, flow and
// whether the shape grows to fit its text.
class EshTextBox : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 15 };
    enum : PID
    {
        InsetLeftId = 0x081,        // dxTextLeft
        InsetTopId = 0x082,         // dyTextTop
        InsetRightId = 0x083,       // dxTextRight
        InsetBottomId = 0x084,      // dyTextBottom
        WrapStyleId = 0x085,        // WrapText
        AnchorId = 0x087,           // anchorText
        FlowId = 0x088,             // txflTextFlow
        RotateId = 0x089,           // cdirFont
        // Works out to 0x0BE, counted back from 0x0BF, the id of the group's word of booleans.
        FitShapeToTextId = 0x0BF - 1, // fFitShapeToText
    };

    EshTextBox(uint16_t kind, EshOpt* table) : EshPropertyGroup(kind, table) {}
    EshTextBox(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}

    // 914400 EMU make an inch, so the side insets default to 0.1 inch (91440) and the top and
    // bottom ones to half of that (45720).
    ESH_IS(InsetLeft) ESH_GET_LONG(InsetLeft) ESH_SET_LONG(InsetLeft)
    static int32_t getDefaultInsetLeft() { return 91440; }
    ESH_IS(InsetTop) ESH_GET_LONG(InsetTop) ESH_SET_LONG(InsetTop)
    static int32_t getDefaultInsetTop() { return 45720; }
    ESH_IS(InsetRight) ESH_GET_LONG(InsetRight) ESH_SET_LONG(InsetRight)
    static int32_t getDefaultInsetRight() { return 91440; }
    ESH_IS(InsetBottom) ESH_GET_LONG(InsetBottom) ESH_SET_LONG(InsetBottom)
    static int32_t getDefaultInsetBottom() { return 45720; }
    // No default is offered for the wrap style, so a caller must decide what an absent one means.
    ESH_IS(WrapStyle) ESH_GET_LONG(WrapStyle) ESH_SET_LONG(WrapStyle) ESH_UNSET(WrapStyle)
    ESH_IS(Anchor) ESH_GET_LONG(Anchor) ESH_SET_LONG(Anchor) ESH_UNSET(Anchor)
    static int32_t getDefaultAnchor() { return 0; }
    ESH_IS(Flow) ESH_GET_LONG(Flow) ESH_SET_LONG(Flow)
    static int32_t getDefaultFlow() { return 0; }
    // Like the wrap style, this one comes without a default.
    ESH_IS(Rotate) ESH_GET_LONG(Rotate) ESH_SET_LONG(Rotate) ESH_UNSET(Rotate)
    ESH_IS(FitShapeToText) ESH_GET_BOOL(FitShapeToText) ESH_SET_BOOL(FitShapeToText) ESH_UNSET(FitShapeToText)
    static bool getDefaultFitShapeToText() { return false; }
};
