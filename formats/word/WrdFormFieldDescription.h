#pragma once
// The description of a legacy form field (a text box, a check box or a
// drop-down list) as a form-field data block in "Data" holds it after its
// picture-like header: its kind, state and settings, its name, help and
// status texts, macros and, for a drop-down list, its entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class WrdFormFieldDescription
{
public:
    enum Kind
    {
        eText = 0,
        eCheckBox = 1,
        eDropDown = 2,
    };
    // The result a check box or drop-down list takes from its default.
    static const uint16_t kResultDefault = 25;
    // The size of the header before the description in a data block.
    static const uint16_t kHeaderSize = 68;

    int kind = eText;
    // The current state: a check box 0 unchecked, 1 checked; a list the
    // selected entry; kResultDefault for the default.
    uint16_t result = 0;
    bool ownHelp = false;
    bool ownStatus = false;
    // The field takes no input.
    bool locked = false;
    // The check box has a size of its own (halfPoints).
    bool exactSize = false;
    // A text box's kind of text: 0 regular, 1 number, 2 date, 3 current
    // date, 4 current time, 5 calculation.
    uint16_t textKind = 0;
    bool calculateOnExit = false;
    // A text box's longest text (0 no limit); a check box's size.
    uint16_t maxLength = 0;
    uint16_t halfPoints = 0;
    std::u16string name;
    // A text box's default text; a check box's default state or a list's
    // default entry.
    std::u16string defaultText;
    uint16_t defaultValue = 0;
    std::u16string format;
    std::u16string helpText;
    std::u16string statusText;
    std::u16string entryMacro;
    std::u16string exitMacro;
    std::vector<std::u16string> entries;

    // Reads a whole data block (header included); false, leaving this
    // object in an unspecified state, when the block is not a form field's
    // description or its texts run past the block.
    bool read(const unsigned char* block, size_t length);
    // The data block (header included) holding this description.
    std::vector<unsigned char> write() const;
};
