#pragma once
// Applies character property modifiers to a character property set. A style
// companion, when given, holds the absolute values of the run's style: some
// modifiers update it so that it can resolve toggles and serve the majority
// modifier.
#include "formats/word/WrdPropertyParser.h"

class WrdCharacterProperties;
class WrdObjectFactory;
class WrdStyle;

class WrdChpParser : public WrdPropertyParser
{
public:
    WrdChpParser() {}

    // One modifier. On entry size holds the bytes available at operand (the
    // walker's measure); on return the operand's size. A modifier whose
    // operand is longer than what is available changes nothing. A modifier
    // of another set throws 2002, a null operand 1004.
    void applySprm(WrdCharacterProperties& target, WrdCharacterProperties* companion,
                   const WrdProperty::SPRM& sprm, const unsigned char* operand, unsigned short& size) const;
    // One modifier of a style's character group. 0xCA85 gives each table
    // part its mask names a new set (made by the factory, or plainly when it
    // is null) holding the nested modifiers; any other modifier goes to the
    // style's set in effect, whose revision attributes are then cleared.
    void applySprm(WrdStyle& style, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                   unsigned short& size, const WrdObjectFactory* factory) const;
    // The majority modifier: the operand is itself a group of modifiers.
    void applyCMajoritySPRM(WrdCharacterProperties& target, WrdCharacterProperties* companion,
                            const unsigned char* operand, unsigned short size) const;
    // Every character modifier of a group, in order; others are skipped.
    // Returns false when the group is damaged (the walk stops there).
    bool applyGrpprl(WrdCharacterProperties& target, WrdCharacterProperties* companion, const unsigned char* group,
                     uint32_t length) const;
};
