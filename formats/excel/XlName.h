#pragma once
// Defined names: the NAME record and the workbook's table of them. Formulas
// refer to a name by its 1-based position in the table; a name is either
// user-defined (its text is stored) or one of 14 built-in names (stored as a
// one-byte index).
#include <cstdint>

#include "formats/excel/XlRecord.h"

class OcText;
class XlString;

class XlName : public XlRecord
{
public:
    // Names are only read: there is no default constructor.
    explicit XlName(XlHeader& header);
    ~XlName() override;

    bool accept(XlDataModelVisitor& visitor) override;

    void setName(XlString* s);
    void setCustomMenu(XlString* s);
    void setDescription(XlString* s);
    void setHelpTopic(XlString* s);
    void setStatusText(XlString* s);
    // Owns the formula bytes (the expression and the data that follows it).
    void setFormula(unsigned char* bytes, short length);

    // 14 + the formula length (when the expression length is not 0) + 2 for
    // a built-in name or the name's stream size - 2, + each present text's
    // stream size - 2; truncated to 16 bits.
    unsigned short getPersistLength() const;

    XlString* name;
    XlString* customMenu;
    XlString* description;
    XlString* helpTopic;
    XlString* statusText;
    unsigned char* formula;
    int16_t formulaLength;
    int16_t expressionLength;
    int16_t reserved;
    int16_t sheetIndex;
    uint8_t shortcutKey;
    uint8_t functionGroup;
    uint8_t hidden;
    uint8_t function;
    uint8_t macro;
    uint8_t procedure;
    uint8_t calculateOnLoad;
    uint8_t builtIn;
    uint8_t binaryData;
    int32_t builtInIndex;
};

class XlNameTable : public XlCollection
{
public:
    static constexpr unsigned kBuiltInNameCount = 14;

    XlNameTable();
    ~XlNameTable() override;

    // Each getter takes a 1-based name index; 0 or past the end throws 1005.
    // The text of the name; built-in names are answered in code page 1252.
    // 1003 for a built-in index of 14 or more and for a user-defined name
    // without text.
    OcText* getName(unsigned long n) const;
    const unsigned char* getDefinition(unsigned long n) const;
    short getDefinitionLength(unsigned long n) const;
    const unsigned char* getFollowingData(unsigned long n) const;
    short getFollowingDataLength(unsigned long n) const;
    uint32_t size() const { return records.count(); }

    // The built-in name of an index below 14, else null.
    static const char* builtInName(unsigned index);

private:
    XlName* nameAt(unsigned long n) const;

    // Built-in texts, made when first asked for.
    mutable OcText* m_builtIn[kBuiltInNameCount];
};
