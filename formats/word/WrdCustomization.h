#pragma once
// The customizations a document carries for the word processor's interface:
// keyboard shortcuts, macro names, new toolbars and changes to existing ones.
// The record is kept twice: its bytes as read, which is what is written back,
// and a parsed view of the parts understood, which only informs.
#include "formats/storage/OcBinaryData.h"
#include "formats/word/WrdObject.h"
#include "formats/word/WrdOffsetPairList.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <memory>
#include <vector>

class WrdKeyboardShortcut : public WrdObject
{
public:
    WrdKeyboardShortcut() {}
    ~WrdKeyboardShortcut() override;
    virtual WrdKeyboardShortcut* clone() const { return new WrdKeyboardShortcut(*this); }

    uint8_t keyCode = 0;
    bool fShift = false;
    bool fCtrl = false;
    bool fAlt = false;
    bool fKind3 = false;
    int32_t param = 0;
};

// One toolbar control.
class WrdCommandDescription : public WrdObject
{
public:
    WrdCommandDescription() {}
    WrdCommandDescription(const WrdCommandDescription& other) = default;
    WrdCommandDescription& operator=(const WrdCommandDescription& other) = default;
    ~WrdCommandDescription() override;
    virtual WrdCommandDescription* clone() const { return new WrdCommandDescription(*this); }

    bool fPopup = false;
    uint16_t tcid = 0;
    int32_t cid = 0;
    int32_t popupValue = 0;
    CsString firstText, popupSecondText, flag2FirstText, flag2SecondText, flag4Text;
    uint16_t extraValue = 0;
    CsString extraText;
};

class WrdMenuCustomizationOperation : public WrdObject
{
public:
    WrdMenuCustomizationOperation() {}
    WrdMenuCustomizationOperation(const WrdMenuCustomizationOperation& other) = default;
    ~WrdMenuCustomizationOperation() override;
    virtual WrdMenuCustomizationOperation* clone() const { return new WrdMenuCustomizationOperation(*this); }

    uint8_t flagsByte = 0;
    uint8_t indexByte = 0;
    int32_t cidNext = 0;
    int32_t cid = 0;
    bool fHasControl = false;
    WrdCommandDescription control;
};

// Changes to an existing toolbar.
class WrdCustomizedMenu : public WrdObject
{
public:
    WrdCustomizedMenu() {}
    ~WrdCustomizedMenu() override;
    virtual WrdCustomizedMenu* clone() const;
    void clear() { operations.clear(); }

    int32_t tbid = 0;
    std::vector<std::unique_ptr<WrdMenuCustomizationOperation>> operations;
};

// A toolbar the document adds.
class WrdNewMenu : public WrdObject
{
public:
    WrdNewMenu() {}
    ~WrdNewMenu() override;
    virtual WrdNewMenu* clone() const;
    void clear() { controls.clear(); }

    CsString name;
    CsString secondName;
    std::vector<std::unique_ptr<WrdCommandDescription>> controls;
};

class WrdCustomization : public WrdObject
{
public:
    WrdCustomization() {}
    ~WrdCustomization() override;
    // A copy of the raw bytes, the offset pairs and the parsed view.
    virtual WrdCustomization* clone() const;
    void clear();

    OcBinaryData rawBytes;
    // Places inside the raw bytes whose 32-bit value is a position of the
    // table stream; relative to the record's start after reading.
    WrdOffsetPairList offsetPairs;
    std::vector<std::unique_ptr<WrdKeyboardShortcut>> keyboardShortcuts;
    std::vector<std::unique_ptr<WrdNewMenu>> newMenus;
    std::vector<std::unique_ptr<WrdCustomizedMenu>> customizedMenus;
    std::vector<CsString> macroNames;
    std::vector<CsString> upcaseMacroNames;
};
