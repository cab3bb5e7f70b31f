#pragma once
// Applies table property modifiers (those of a table row, carried with the
// row-end paragraph's properties) to a table property set.
#include "formats/word/WrdPropertyParser.h"

class WrdBorder;
class WrdObjectFactory;
class WrdStyle;
class WrdTableAutoformatLookSpecifier;
class WrdTableCellDescriptor;
class WrdTableProperties;

class WrdTapParser : public WrdPropertyParser
{
public:
    WrdTapParser() {}

    // One modifier. On entry size holds the bytes available at operand (the
    // walker's measure); on return the operand's size (for the table
    // definitions 0xD608 and 0xD606 their 16-bit count). An operand longer
    // than what is available, or shorter than the record it carries, changes
    // nothing. A modifier of another set throws 2002, a null operand 1004; a
    // cell index past the row where cells are only examined (0x7628) or an
    // insertion past the row (0x7621) throws 1005.
    void applySprm(WrdTableProperties& target, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                   unsigned short& size) const;
    // One modifier of a style's table group: 0xD66A gives each table part
    // its mask names a new set of the nested modifiers; any other goes to
    // the style's own table set.
    void applySprm(WrdStyle& style, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                   unsigned short& size, const WrdObjectFactory* factory) const;
    // Every table modifier of a group, in order; others are skipped.
    // Returns false when the group is damaged (the walk stops there).
    bool applyGrpprl(WrdTableProperties& target, const unsigned char* group, uint32_t length) const;

    // A cell range [first, lim) at operand + offset; the offset moves past it.
    static void parseFirstAndLimitIndices(unsigned char& first, unsigned char& lim, const unsigned char* operand,
                                          unsigned short& offset);
    // TLP, 4 bytes.
    void parseTableAutoformatLookSpecifier(WrdTableAutoformatLookSpecifier& look,
                                           const unsigned char* operand) const;
    // TC80, 20 bytes; the width unit, fit-text and no-wrap bits only after Word 97.
    void parsePartOfTableCellDescriptor(WrdTableCellDescriptor& cell, const unsigned char* operand) const;
    // A cell spacing or padding operand (6 bytes) of the given modifier.
    void parseSpacingAndPadding(uint16_t opcode, WrdTableProperties& target, const unsigned char* operand,
                                unsigned short& offset) const;
    // Assigns the border to the sides the flags name: bit 3 right, 2 bottom,
    // 1 left, 0 top, 4 diagonal down, 5 diagonal up.
    static void setBorderBasedOnFlags(unsigned char flags, const WrdBorder& border, WrdTableCellDescriptor& cell);
};
