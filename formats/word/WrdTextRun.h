#pragma once
// A range of one story with one set of properties; a length of 0 means there
// is no run at the CP (the end of the story).
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"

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
