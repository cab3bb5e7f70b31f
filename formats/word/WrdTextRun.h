#pragma once
// A range of one story with one set of properties; a length of 0 means there
// is no run at the CP (the end of the story).
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"

class WrdCharacterProperties;
class WrdParagraphProperties;
class WrdSectionProperties;
class WrdTableProperties;

class WrdTextRun : public WrdObject
{
public:
    WrdTextRun(TextTypeEnums story, uint32_t cp) : textType(story), cp(cp), length(0) {}
    WrdTextRun(const WrdTextRun& other) = default;
    WrdTextRun& operator=(const WrdTextRun& other) = default;
    virtual WrdTextRun* clone() const { return new WrdTextRun(*this); }

    TextTypeEnums textType;
    uint32_t cp;
    uint32_t length;
};

// A run of one character formatting: the run's properties and those that a
// property revision gives it.
class WrdCharacterTextRun : public WrdTextRun
{
public:
    WrdCharacterTextRun(TextTypeEnums story, uint32_t cp, WrdCharacterProperties* properties,
                        WrdCharacterProperties* revisionProperties, bool owns);
    ~WrdCharacterTextRun() override;
    // Copies story, CP and length, and the values of both property sets.
    WrdCharacterTextRun& operator=(const WrdCharacterTextRun& other);
    WrdCharacterTextRun* clone() const override;

    bool isSpecialCharacter() const;
    bool isPicture() const;
    bool isFormFieldData() const;

    WrdCharacterProperties* characterProperties;
    WrdCharacterProperties* characterRevisionProperties;
    bool ownsProperties;

private:
    WrdCharacterTextRun(const WrdCharacterTextRun&) = delete;
};

// A run of one paragraph formatting: the paragraph's properties and those
// that a property revision gives it, and the same for the table row the
// paragraph ends (its table modifiers).
class WrdParagraphTextRun : public WrdTextRun
{
public:
    WrdParagraphTextRun(TextTypeEnums story, uint32_t cp, WrdParagraphProperties* properties,
                        WrdParagraphProperties* revisionProperties, WrdTableProperties* table,
                        WrdTableProperties* tableRevision, bool owns);
    ~WrdParagraphTextRun() override;
    // Copies story, CP and length, and the values of the four property sets.
    WrdParagraphTextRun& operator=(const WrdParagraphTextRun& other);
    WrdParagraphTextRun* clone() const override;

    WrdParagraphProperties* paragraphProperties;
    WrdParagraphProperties* paragraphRevisionProperties;
    WrdTableProperties* tableProperties;
    WrdTableProperties* tableRevisionProperties;
    bool ownsProperties;

private:
    WrdParagraphTextRun(const WrdParagraphTextRun&) = delete;
};

// A section: its properties and those a property revision gives it; the
// run always owns both.
class WrdSectionTextRun : public WrdTextRun
{
public:
    WrdSectionTextRun(TextTypeEnums story, uint32_t cp, WrdSectionProperties* properties,
                      WrdSectionProperties* revisionProperties);
    ~WrdSectionTextRun() override;
    // Copies story, CP and length, and the values of both property sets.
    WrdSectionTextRun& operator=(const WrdSectionTextRun& other);
    WrdSectionTextRun* clone() const override;

    WrdSectionProperties* sectionProperties;
    WrdSectionProperties* sectionRevisionProperties;

private:
    WrdSectionTextRun(const WrdSectionTextRun&) = delete;
};
