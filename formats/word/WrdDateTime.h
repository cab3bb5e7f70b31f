#pragma once
// A date and time as Word stores it (DTTM); all zero means no date.
#include "formats/word/WrdObject.h"

#include <cstdint>

class WrdDateTime : public WrdObject
{
public:
    WrdDateTime() { reset(); }
    WrdDateTime(const WrdDateTime& other) = default;
    WrdDateTime& operator=(const WrdDateTime& other) = default;
    bool operator==(const WrdDateTime& other) const;
    bool operator!=(const WrdDateTime& other) const { return !(*this == other); }
    virtual WrdDateTime* clone() const { return new WrdDateTime(*this); }
    virtual void reset();

    int32_t weekday;
    uint16_t minutes;
    uint16_t hours;
    uint16_t dayOfMonth;
    uint16_t month;
    uint16_t year;
};
