#pragma once
// Writes the overridden properties of a paragraph property set as a group of
// paragraph modifiers, in a fixed order. Measure with write false (the
// destination may then be null), then write.
#include <cstdint>

class WrdParagraphProperties;
class WrdStyle;

class WrdPapSprmWriter
{
public:
    // A style's paragraph modifiers: its set in effect, and for a table
    // style one sprmPCnf per table part with a paragraph set.
    static uint16_t writeSPRMs(const WrdStyle& style, char* at, bool write);
    // How tab changes are written: as a paragraph's or a style's (0xC60D, or
    // 0xC615 where a deleted position has a tolerance), or as a list level's
    // (always 0xC615: the form a level holds, and the only one LibreOffice
    // takes a level's tab stop from).
    enum TabForm { eParagraphTabs, eListLevelTabs };
    // Returns the size of the whole group.
    static uint16_t writeSPRMs(const WrdParagraphProperties& properties, char* at, bool write,
                               TabForm tabs = eParagraphTabs);
    // The tab modifier alone; a null destination with write throws 1004.
    static uint16_t writeTabSprm(const WrdParagraphProperties& properties, char* at, bool write,
                                 TabForm tabs = eParagraphTabs);
};
