/*
 * Deep-copies and clears the customization record. The parsed items are held by unique_ptr, so a
 * clone walks each list and asks every element for its own copy, down to the single toolbar
 * controls. The offset pairs are copied along with the raw bytes because they are places inside
 * them.
 */
#include "formats/word/WrdCustomization.h"

WrdKeyboardShortcut::~WrdKeyboardShortcut() {}
WrdCommandDescription::~WrdCommandDescription() {}
WrdMenuCustomizationOperation::~WrdMenuCustomizationOperation() {}
WrdCustomizedMenu::~WrdCustomizedMenu() {}
WrdNewMenu::~WrdNewMenu() {}
WrdCustomization::~WrdCustomization() {}

WrdCustomizedMenu* WrdCustomizedMenu::clone() const
{
    WrdCustomizedMenu* copy = new WrdCustomizedMenu();
    copy->tbid = tbid;
    for (const auto& op : operations)
        copy->operations.emplace_back(op->clone());
    return copy;
}

WrdNewMenu* WrdNewMenu::clone() const
{
    WrdNewMenu* copy = new WrdNewMenu();
    copy->name = name;
    copy->secondName = secondName;
    for (const auto& control : controls)
        copy->controls.emplace_back(control->clone());
    return copy;
}

// Bytes and parsed view are emptied together, since a view left behind would describe bytes that
// are gone.
void WrdCustomization::clear()
{
    rawBytes.removeBuffer();
    offsetPairs.resize(0);
    keyboardShortcuts.clear();
    newMenus.clear();
    customizedMenus.clear();
    macroNames.clear();
    upcaseMacroNames.clear();
}

WrdCustomization* WrdCustomization::clone() const
{
    WrdCustomization* copy = new WrdCustomization();
    // With no bytes to copy, the new record's buffer simply stays empty.
    if (rawBytes.m_length && rawBytes.m_pBuffer)
        copy->rawBytes.copyBuffer(rawBytes.m_pBuffer, rawBytes.m_length);
    copy->offsetPairs = offsetPairs;
    for (const auto& k : keyboardShortcuts)
        copy->keyboardShortcuts.emplace_back(k->clone());
    for (const auto& m : newMenus)
        copy->newMenus.emplace_back(m->clone());
    for (const auto& m : customizedMenus)
        copy->customizedMenus.emplace_back(m->clone());
    copy->macroNames = macroNames;
    copy->upcaseMacroNames = upcaseMacroNames;
    return copy;
}
