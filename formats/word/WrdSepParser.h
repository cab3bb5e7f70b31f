#pragma once
// Applies section property modifiers to a section property set.
#include "formats/word/WrdPropertyParser.h"

class WrdSectionProperties;

class WrdSepParser : public WrdPropertyParser
{
public:
    WrdSepParser() {}

    // One modifier. On entry size holds the bytes available at operand (the
    // walker's measure); on return the operand's size. An operand longer
    // than what is available, or shorter than the record it carries,
    // changes nothing. A modifier of another set throws 2002, a null operand 1004.
    void applySprm(WrdSectionProperties& target, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                   unsigned short& size) const;
    // Every section modifier of a group, in order; others are skipped.
    // Returns false when the group is damaged (the walk stops there).
    bool applyGrpprl(WrdSectionProperties& target, const unsigned char* group, uint32_t length) const;
};
