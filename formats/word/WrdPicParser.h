#pragma once
// Applies picture property modifiers (the picture group of a piece's or a
// run's modifier list) to a picture property set.
#include "formats/word/WrdPropertyParser.h"

class WrdPictureProperties;

class WrdPicParser : public WrdPropertyParser
{
public:
    WrdPicParser() {}

    // One modifier. On entry size holds the bytes available at operand; on
    // return the operand's size. Borders (the 4-byte and 8-byte forms), scale
    // and crop are applied; any other opcode, and an operand longer than what
    // is available, changes nothing. The 2-byte border opcodes 0x4C02-0x4C05
    // are only stepped over. A modifier of another set throws 2002, a null
    // operand 1004.
    void applySprm(WrdPictureProperties& target, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                   unsigned short& size) const;
};
