/*
 * Holds the decoded fields of these records between reading and writing. Strings and byte blocks
 * are raw pointers owned by their record, so they must come from new or new[] and must not be
 * shared between records. Copying is deleted because two copies would free the same memory. A
 * visitor reaches the fields through accept, and since they are public, assigning an owned pointer
 * directly bypasses the release that its setter does.
 */
#pragma once
// Records kept only to be written back: the routing slip (DOCROUTE and its
// RECIPNAME records), query-table settings (Qsi) and parameters (PARAMQRY),
// and the menu changes of old workbooks (ADDMENU, DELMENU).
#include <cstdint>

#include "formats/excel/XlRecord.h"

class XlString;

// The texts are held in one array indexed by Text, and the named setters are shorthands for
// setText. The originator address is a plain byte block with a length of its own, as it need not
// end in a zero.
class XlDocRoute : public XlRecord
{
public:
    explicit XlDocRoute(XlHeader& header);
    ~XlDocRoute() override;
    bool accept(XlDataModelVisitor& visitor) override;

    enum Text
    {
        // These values index both texts and textLength, so a new entry goes before kTextCount,
        // which sizes the two arrays.
        kSubject,
        kMessage,
        kRoutingId,
        kCustomMessage,
        kBookTitle,
        kOriginatorName,
        kTextCount
    };
    void setText(Text which, XlString* s);
    void setSubject(XlString* s) { setText(kSubject, s); }
    void setMessage(XlString* s) { setText(kMessage, s); }
    void setRoutingID(XlString* s) { setText(kRoutingId, s); }
    void setCustomMessage(XlString* s) { setText(kCustomMessage, s); }
    void setBookTitle(XlString* s) { setText(kBookTitle, s); }
    void setOriginatorName(XlString* s) { setText(kOriginatorName, s); }
    void setOriginatorAddress(unsigned char* p, unsigned long n);
    // Joins the flags into the option word, where any non-zero flag counts as set.
    uint16_t getOptions() const;
    void setOptions(uint16_t w);

    int16_t recipientCount;
    int16_t currentRecipient;
    int32_t deliveryKind;
    uint8_t flags[5]; // bits 0, 1, 2, 3, 7
    // Kept apart from the strings: setting a text does not update its length here.
    uint16_t textLength[kTextCount];
    uint32_t addressLength;
    XlString* texts[kTextCount];
    unsigned char* address;

private:
    XlDocRoute(const XlDocRoute&) = delete;
    XlDocRoute& operator=(const XlDocRoute&) = delete;
};

// One recipient, with a name and an address block that are set independently, so either may be
// null while the other is present.
class XlRecipName : public XlRecord
{
public:
    explicit XlRecipName(XlHeader& header) : XlRecord(header), addressLength(0), name(nullptr), address(nullptr) {}
    ~XlRecipName() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setRecipientName(XlString* s);
    // Takes over p, which must come from new[], and stores n as its length, or 0 if p is null.
    void setRecipientAddress(unsigned char* p, unsigned long n);

    uint32_t addressLength;
    XlString* name;
    unsigned char* address;

private:
    XlRecipName(const XlRecipName&) = delete;
    XlRecipName& operator=(const XlRecipName&) = delete;
};

// DOCROUTE and its RECIPNAME records.
class XlRouting : public XlCollection
{
};

// The option word is held as six flags, while the two autoformat words are kept whole.
class XlQsi : public XlRecord
{
public:
    explicit XlQsi(XlHeader& header) : XlRecord(header), flags{}, autoFormat(0), autoFormatOptions(0), name(nullptr) {}
    ~XlQsi() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setName(XlString* s);
    uint16_t getOptions() const;
    // Overwrites all six flags, so a flag set earlier does not survive unless its bit is in w.
    void setOptions(uint16_t w);

    uint8_t flags[6]; // bits 0, 1, 2, 7, 8, 10
    int16_t autoFormat;
    int16_t autoFormatOptions;
    XlString* name;

private:
    XlQsi(const XlQsi&) = delete;
    XlQsi& operator=(const XlQsi&) = delete;
};

// The fixed fields are held decoded, and the variable rest of the parameter is an owned block of
// rgbLength bytes.
class XlParamQry : public XlRecord
{
public:
    explicit XlParamQry(XlHeader& header)
        : XlRecord(header), dataType(0), kind(0), flag2(0), flag3(0), value(0), rgbLength(0), rgb(nullptr)
    {
    }
    ~XlParamQry() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // The block is taken over, not copied. Passing null releases the old block and resets the
    // length.
    void setRgb(unsigned char* p, uint32_t n);

    int16_t dataType;
    // Two bits wide, so only the values 0 to 3 fit.
    uint8_t kind; // bits 0-1
    uint8_t flag2;
    uint8_t flag3;
    int16_t value;
    uint32_t rgbLength;
    unsigned char* rgb;

private:
    XlParamQry(const XlParamQry&) = delete;
    XlParamQry& operator=(const XlParamQry&) = delete;
};

// Its five strings start as null and are released by the destructor. A slot that was never set
// stays null, so code that reads strings has to allow for that.
class XlAddMenu : public XlRecord
{
public:
    explicit XlAddMenu(XlHeader& header) : XlRecord(header), value1(0), value2(0), value3(0), flag(0), strings{} {}
    ~XlAddMenu() override;
    bool accept(XlDataModelVisitor& visitor) override;

    enum Text
    {
        // Indexes strings, and kTextCount gives the array its size.
        kMenuItem,
        kMenuItemBefore,
        kMacro,
        kStatus,
        kHelp,
        kTextCount
    };
    void setText(Text which, XlString* s);
    void setMenuItem(XlString* s) { setText(kMenuItem, s); }
    void setMenuItemBefore(XlString* s) { setText(kMenuItemBefore, s); }
    void setMacro(XlString* s) { setText(kMacro, s); }
    void setStatus(XlString* s) { setText(kStatus, s); }
    void setHelp(XlString* s) { setText(kHelp, s); }

    int16_t value1;
    int16_t value2;
    uint8_t value3;
    uint8_t flag;
    XlString* strings[kTextCount];

private:
    XlAddMenu(const XlAddMenu&) = delete;
    XlAddMenu& operator=(const XlAddMenu&) = delete;
};

// Shaped like the record for adding a menu item, but with a single string.
class XlDelMenu : public XlRecord
{
public:
    explicit XlDelMenu(XlHeader& header) : XlRecord(header), value1(0), value2(0), flag1(0), flag2(0), menuItem(nullptr) {}
    ~XlDelMenu() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // Takes ownership like the other setters, and the destructor deletes the string.
    void setMenuItem(XlString* s);

    int16_t value1;
    uint8_t value2;
    uint8_t flag1;
    uint8_t flag2;
    XlString* menuItem; // neither read nor written

private:
    XlDelMenu(const XlDelMenu&) = delete;
    XlDelMenu& operator=(const XlDelMenu&) = delete;
};
