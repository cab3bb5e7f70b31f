#pragma once
// The common base of the property sets, the decoded form of one property
// modifier (sprm) opcode, and the Word 97 colour indices.
#include "foundation/base/ChAutoPointable.h"

#include <cstdint>

class CsColour;

enum Word97ColorEnums : int32_t
{
    eWord97Auto = 0,
    eWord97Black = 1,
    eWord97Blue = 2,
    eWord97Cyan = 3,
    eWord97Green = 4,
    eWord97Magenta = 5,
    eWord97Red = 6,
    eWord97Yellow = 7,
    eWord97White = 8,
    eWord97DarkBlue = 9,
    eWord97DarkCyan = 10,
    eWord97DarkGreen = 11,
    eWord97DarkMagenta = 12,
    eWord97DarkRed = 13,
    eWord97DarkYellow = 14,
    eWord97DarkGray = 15,
    eWord97LightGray = 16,
    eWord97Undefined = 255,
};

class WrdProperty
{
public:
    // The property set a modifier belongs to (the opcode's sgc).
    enum SPRMTypeEnums : int32_t
    {
        eParagraphSPRM = 1,
        eCharacterSPRM = 2,
        ePictureSPRM = 3,
        eSectionSPRM = 4,
        eTableSPRM = 5,
    };

    // One decoded opcode.
    class SPRM : public ChAutoPointable
    {
    public:
        SPRM() : sgc(static_cast<SPRMTypeEnums>(0)), spra(0), opcode(0), ispmd(0), fSpec(false), operandLength(0) {}
        ~SPRM() override;
        SPRMTypeEnums sgc;
        int32_t spra;
        uint16_t opcode;
        uint16_t ispmd;
        bool fSpec;
        uint8_t operandLength;
    };

    WrdProperty() {}
    virtual void reset() = 0;
    virtual ~WrdProperty();

    // Index 0 is opaque black; indices outside 0-16 are white with alpha 0.
    static void convertWord97ColorEnumToColor(Word97ColorEnums index, CsColour& colour);
    // The index of 1-16 nearest the colour (by the distance of red, green and
    // blue); automatic for a colour without opacity.
    static Word97ColorEnums nearestWord97Color(const CsColour& colour);
    // The operand size by the opcode's size class; a length byte of 255 gives 0xFFFF.
    static uint32_t getSizeOfSPRMParameter(const SPRM& sprm);
};
