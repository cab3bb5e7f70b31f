#pragma once
// Word's built-in styles: the identifier (sti) a style name stands for, the
// type each built-in style has, and the slot the first few hold in every
// style sheet (Normal and the nine headings at 0-9, Default Paragraph Font
// at 10, Table Normal at 11, No List at 12).
#include <cstdint>

class WrdBuiltInStyles
{
public:
    // The identifier Word writes for a style of a user's own.
    static constexpr uint16_t kUserStyle = 0x0FFE;
    // The identifiers below this one have a fixed English name.
    static constexpr uint16_t kNamedStyles = 156;

    // The built-in identifier of an English style name, compared as Word
    // compares style names (ASCII letters without regard to case); -1 for
    // any other name.
    static int32_t identifierOfName(const uint16_t* name, uint32_t length);
    // The style type (1 paragraph, 2 character, 3 table, 4 numbering) of a
    // built-in identifier below kNamedStyles; 0 for any other.
    static uint32_t typeOf(int32_t identifier);
    // The slot the built-in style holds in every sheet; -1 for the others,
    // which take any slot.
    static int32_t slotOf(int32_t identifier);
};
