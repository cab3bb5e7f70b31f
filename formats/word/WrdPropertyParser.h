#pragma once
// The base of the property-set parsers: decoding opcodes, operand sizes, the
// track-change modifiers, and the one walker of modifier groups.
#include "formats/word/WrdBaseParser.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdProperty.h"

#include <cstdint>

// Receives each modifier of a group, its operand and the operand's size
// (the bytes the walk steps over after the header).
class WrdSprmVisitor
{
public:
    virtual ~WrdSprmVisitor();
    virtual void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) = 0;
};

class WrdPropertyParser : public WrdBaseParser
{
public:
    WrdPropertyParser() : wordVersion(eVersionUnknown) {}

    // From an opcode value: operandLength 0.
    static void parseSPRM(uint16_t opcode, WrdProperty::SPRM& sprm);
    // From the opcode at the address; the header is 3 bytes for size class 6
    // (the length byte follows), else 2.
    static void parseSPRM(const unsigned char* at, uint16_t& headerLength, WrdProperty::SPRM& sprm);
    static bool isSPRMRelatedToTrackChanges(const WrdProperty::SPRM& sprm, const unsigned char* operand);

    // The bytes of a modifier's operand after its header: the size class,
    // except for the tab opcodes 0xC615 and 0xC60D (computed from their
    // counts) and the table definitions 0xD608 and 0xD606 (a 16-bit size
    // whose low byte is the length byte). available is what the group holds
    // after the header; 0xFFFFFFFF when the operand cannot be measured inside it.
    static uint32_t operandSize(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t available);

    // Walks the group: each modifier whose header and operand lie inside it
    // goes to the visitor. Returns true when the whole group was walked, false
    // when a modifier would run past its end (the walk stops there). A last
    // single zero byte is padding.
    static bool walkGrpprl(const unsigned char* group, uint32_t length, WrdSprmVisitor& visitor);

    VersionEnums wordVersion;
};
