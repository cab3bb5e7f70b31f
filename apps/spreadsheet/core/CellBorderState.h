#pragma once
// The border panel's state: one entry for the lines inside the selection
// and one for each outer side, each with the flag the panel sets when the
// user changed that entry.
#include "apps/spreadsheet/core/CellBorder.h"

struct CellBorderState
{
    enum Entry
    {
        kInner = 0,
        kTop,
        kBottom,
        kLeft,
        kRight,
        kCount
    };

    CellBorderState()
    {
        for (bool& flag : changed)
            flag = false;
    }

    CellBorder borders[kCount];
    bool changed[kCount];
};
