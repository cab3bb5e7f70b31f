/*
 * Splits 16-bit opcodes into their fields and steps through a group of modifiers. walkGrpprl
 * decodes a header, has operandSize measure the operand, and calls the visitor only if it fits.
 * The visitor is called in group order, so it has already received the earlier modifiers when the
 * walk returns false.
 */
#include "formats/word/WrdPropertyParser.h"

WrdSprmVisitor::~WrdSprmVisitor() {}

void WrdPropertyParser::parseSPRM(uint16_t opcode, WrdProperty::SPRM& sprm)
{
    // For example, 0xD608 splits into ispmd 8, fSpec set, sgc 5 (table) and spra 6.
    sprm.opcode = opcode;
    sprm.ispmd = opcode & 0x01FF;
    sprm.fSpec = (opcode >> 9) & 1;
    sprm.sgc = static_cast<WrdProperty::SPRMTypeEnums>((opcode >> 10) & 7);
    sprm.spra = (opcode >> 13) & 7;
    sprm.operandLength = 0;
}

void WrdPropertyParser::parseSPRM(const unsigned char* at, uint16_t& headerLength, WrdProperty::SPRM& sprm)
{
    // The opcode is little-endian. The caller must make sure that two bytes can be read, and a
    // third for size class 6.
    parseSPRM(static_cast<uint16_t>(at[0] | at[1] << 8), sprm);
    headerLength = 2;
    if (sprm.spra == 6) {
        sprm.operandLength = at[2];
        headerLength = 3;
    }
}

bool WrdPropertyParser::isSPRMRelatedToTrackChanges(const WrdProperty::SPRM& sprm, const unsigned char* operand)
{
    switch (sprm.opcode) {
    case 0x2A83: case 0x3239: case 0xC63F: case 0xC66F: case 0xCA57: case 0xCA89: case 0xD227: case 0xD243:
    case 0xD667:
        return true;
    // This opcode counts only when its first operand byte is not zero; without an operand the
    // answer is false.
    case 0xCA62:
        return operand && operand[0] != 0;
    default:
        return false;
    }
}

uint32_t WrdPropertyParser::operandSize(const WrdProperty::SPRM& sprm, const unsigned char* operand,
                                        uint32_t available)
{
    // Larger than any available count walkGrpprl passes, so its size check rejects the modifier.
    const uint32_t kUnmeasured = 0xFFFFFFFFu;
    switch (sprm.opcode) {
    case 0xC615:
    case 0xC60D: {
        // Deleted count, its entries (position and tolerance, or position),
        // added count, its entries (position and descriptor).
        const uint32_t perDeleted = sprm.opcode == 0xC615 ? 4u : 2u;
        if (available < 1)
            return kUnmeasured;
        const uint32_t deleted = operand[0];
        const uint32_t addedAt = 1 + perDeleted * deleted;
        if (available <= addedAt)
            return kUnmeasured;
        // For example, 0xC615 with one deleted and two added entries takes 2 + 4 + 6 = 12 bytes.
        // The length byte plays no part.
        return 2 + perDeleted * deleted + 3u * operand[addedAt];
    }
    case 0xD608:
    case 0xD606:
        if (available < 1)
            return kUnmeasured;
        // The operand's first byte is the high byte: length byte 0x34 followed by 0x01 gives
        // 0x134, or 308 bytes, that first byte included.
        return static_cast<uint32_t>(sprm.operandLength) | static_cast<uint32_t>(operand[0]) << 8;
    default:
        return WrdProperty::getSizeOfSPRMParameter(sprm);
    }
}

bool WrdPropertyParser::walkGrpprl(const unsigned char* group, uint32_t length, WrdSprmVisitor& visitor)
{
    uint32_t position = 0;
    while (position < length) {
        // A lone last byte is padding (writers even out odd lists with it).
        if (length - position < 2)
            return length - position == 1 && group[position] == 0;
        WrdProperty::SPRM sprm;
        parseSPRM(static_cast<uint16_t>(group[position] | group[position + 1] << 8), sprm);
        uint16_t header = 2;
        // The opcode is decoded alone first, so the length byte is read only once it is known to
        // lie inside the group.
        if (sprm.spra == 6) {
            if (length - position < 3)
                return false;
            parseSPRM(group + position, header, sprm);
        }
        const uint32_t available = length - position - header;
        const unsigned char* operand = group + position + header;
        const uint32_t size = operandSize(sprm, operand, available);
        // Comparing with what is left, instead of adding to position, cannot wrap even for
        // 0xFFFFFFFF.
        if (size > available)
            return false;
        visitor.visitSprm(sprm, operand, size);
        position += header + size;
    }
    return true;
}
