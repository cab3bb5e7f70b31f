#pragma once
#include <cstdint>

// The kinds of text of a text block (a text header's type; the record
// instance of a master bullet style atom).
enum PptTextType : int32_t
{
    PptTextType_title = 0,
    PptTextType_body = 1,
    PptTextType_notes = 2,
    PptTextType_other = 4,
    PptTextType_centerBody = 5,
    PptTextType_centerTitle = 6,
    PptTextType_halfBody = 7,
    PptTextType_quarterBody = 8
};

// Placeholder kinds; only the four master header and footer kinds are named
// here, any other value is a kind too.
enum PptPlaceholder : int32_t
{
    PptPlaceholder_none = 0,
    PptPlaceholder_masterDate = 7,
    PptPlaceholder_masterSlideNumber = 8,
    PptPlaceholder_masterFooter = 9,
    PptPlaceholder_masterHeader = 10
};
