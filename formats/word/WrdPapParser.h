#pragma once
// Applies paragraph property modifiers to a paragraph property set. A
// modifier may instead name a huge list of modifiers kept in the "Data"
// stream; its offset is reported for the caller to follow.
#include "formats/word/WrdPropertyParser.h"

class WrdAutoNumberListDescriptor;
class WrdObjectFactory;
class WrdParagraphProperties;
class WrdStyle;

class WrdPapParser : public WrdPropertyParser
{
public:
    WrdPapParser() {}

    // One modifier. On entry size holds the bytes available at operand (the
    // walker's measure); on return the operand's size (computed for the tab
    // modifiers). A modifier whose operand is longer than what is available,
    // or shorter than the record it carries, changes nothing. hugeOffset is
    // -1 unless the modifier names a huge list. A modifier of another set
    // throws 2002, a null operand 1004, a shading (0xC64D) whose operand is
    // not 10 bytes 2001.
    void applySprm(WrdParagraphProperties& target, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                   unsigned short& size, int32_t& hugeOffset) const;
    // One modifier of a style's paragraph group: 0xC666 gives each table
    // part its mask names a new set of the nested modifiers; any other goes
    // to the style's set in effect, whose revision attributes are then
    // cleared. hugeOffset as above.
    void applySprm(WrdStyle& style, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                   unsigned short& size, int32_t& hugeOffset, const WrdObjectFactory* factory) const;
    // The tab modifiers 0xC615 and 0xC60D: deletions, then additions.
    void applyTabSPRM(WrdParagraphProperties& target, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                      unsigned short& size) const;
    // ANLD, 84 bytes.
    bool parseANLD80(WrdAutoNumberListDescriptor& list, const unsigned char* operand, uint32_t size) const;
    // Every paragraph modifier of a group, in order; others are skipped.
    // Returns false when the group is damaged (the walk stops there).
    // hugeOffset, when given, receives the last huge-list offset (-1 for none).
    bool applyGrpprl(WrdParagraphProperties& target, const unsigned char* group, uint32_t length,
                     int32_t* hugeOffset = nullptr) const;
};
