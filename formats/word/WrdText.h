#pragma once
// A range of one story's characters: OcText's position is the range's first
// CP within the story, its length the number of characters.
#include "formats/storage/OcText.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"

enum ControlCharacterEnums : int32_t
{
    eNoControlCharacter = 0,
    eCellMark = 7,
    eTab = 9,
    eLineBreak = 11,
    ePageBreak = 12,
    eParagraphMark = 13,
    eColumnBreak = 14,
    eNonBreakingHyphen = 30,
    eOptionalHyphen = 31,
    eHyphenMinus = 45,
    eNoBreakSpace = 160,
};

class WrdText : public WrdObject
{
public:
    WrdText();
    WrdText(TextTypeEnums story, uint32_t startCP, uint32_t length);
    WrdText& operator=(const WrdText& other);
    virtual WrdText* clone() const;

    // The CP of the first control character among count characters from cp,
    // or 0xFFFFFFFF (and eNoControlCharacter) when there is none. Reading past
    // the buffer throws 1004.
    uint32_t getFirstControlCharPos(uint32_t cp, uint32_t count, ControlCharacterEnums& found) const;

    OcText text;
    TextTypeEnums textType;

private:
    WrdText(const WrdText&) = delete;
};
