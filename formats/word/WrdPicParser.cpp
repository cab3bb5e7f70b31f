/*
 * Decodes the operand of one picture property modifier into the picture property set, leaving the
 * border forms to inherited parse methods and reading scale and crop itself.
 */
#include "formats/word/WrdPicParser.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdPictureProperties.h"
#include "foundation/base/CsException.h"

void WrdPicParser::applySprm(WrdPictureProperties& target, const WrdProperty::SPRM& sprm,
                             const unsigned char* operand, unsigned short& size) const
{
    if (sprm.sgc != WrdProperty::ePictureSPRM)
        throw CsException(2002);
    if (!operand)
        throw CsException(1004);
    // size is both input and output, so the available count is saved before it is overwritten
    // below.
    const uint32_t available = size;
    const uint32_t needed = WrdProperty::getSizeOfSPRMParameter(sprm);
    size = static_cast<unsigned short>(needed);
    // The operand's size has already been reported, so a caller learns how far to step even when a
    // short operand is not applied.
    if (needed > available)
        return;
    switch (sprm.opcode) {
    case 0x6C02:
        parseBRC80(*target.topBorder, operand, needed);
        break;
    case 0x6C03:
        parseBRC80(*target.leftBorder, operand, needed);
        break;
    case 0x6C04:
        parseBRC80(*target.bottomBorder, operand, needed);
        break;
    case 0x6C05:
        parseBRC80(*target.rightBorder, operand, needed);
        break;
    case 0xCE01:
        if (needed < 12)
            return;
        // Six 16-bit values fill the twelve bytes. The scales stay unsigned, while the crops are
        // signed, so 0xFFFF becomes a crop of -1.
        target.scaleX = le16(operand);
        target.scaleY = le16(operand + 2);
        target.cropLeft = static_cast<int16_t>(le16(operand + 4));
        target.cropTop = static_cast<int16_t>(le16(operand + 6));
        target.cropRight = static_cast<int16_t>(le16(operand + 8));
        target.cropBottom = static_cast<int16_t>(le16(operand + 10));
        break;
    case 0xCE08:
        parseBuffer(*target.topBorder, operand, needed);
        break;
    case 0xCE09:
        parseBuffer(*target.leftBorder, operand, needed);
        break;
    case 0xCE0A:
        parseBuffer(*target.bottomBorder, operand, needed);
        break;
    case 0xCE0B:
        parseBuffer(*target.rightBorder, operand, needed);
        break;
    default:
        // 0x4C02-0x4C05 carry a 2-byte operand that the 4-byte older border
        // form cannot be read from; they and unknown opcodes are skipped.
        break;
    }
}
