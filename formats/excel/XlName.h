#pragma once
// Defined names: the NAME record and the table that answers a 1-based name
// index with its text (built-in names included), formula and the data that
// follows the formula.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"

class XlString;

// NAME (0x0018); read from files only.
class XlName : public XlRecord
{
public:
    explicit XlName(XlHeader& h);
    ~XlName() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setName(XlString* s);
    void setCustomMenu(XlString* s);
    void setDescription(XlString* s);
    void setHelpTopic(XlString* s);
    void setStatusText(XlString* s);
    // Owns bytes (array new): the expression and the data after it.
    void setFormula(unsigned char* bytes, short n);
    unsigned short getPersistLength() const;

    XlString* name;
    XlString* customMenu;
    XlString* description;
    XlString* helpTopic;
    XlString* statusText;
    unsigned char* formula;
    int16_t formulaLength;
    int16_t cce;
    int16_t reserved;
    int16_t sheet;
    uint8_t shortcut;
    uint8_t functionGroup;
    uint8_t hidden;
    uint8_t function;
    uint8_t macro;
    uint8_t procedure;
    uint8_t calcOnLoad;
    uint8_t builtIn;
    uint8_t binaryData;
    int32_t builtInIndex;
};

class XlNameTable : public XlCollection
{
public:
    XlNameTable() {}
    ~XlNameTable() override {}

    // Each takes a 1-based name index: 0 or past the names throws 1005.
    // A built-in index past 13 (logged) or a name without text throws 1003.
    const OcText* getName(unsigned long n) const;
    const unsigned char* getDefinition(unsigned long n) const;
    int16_t getDefinitionLength(unsigned long n) const;
    const unsigned char* getFollowingData(unsigned long n) const;
    int16_t getFollowingDataLength(unsigned long n) const;

    static const char* builtInName(long index);

private:
    const XlName& nameAt(unsigned long n) const;

    mutable OcText m_builtIn[14];
};
