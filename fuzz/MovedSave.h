#pragma once
// What the fuzz targets of a save after an edit share: the edit the first
// three input bytes give (bit 0 of the first: columns, bit 1: a deletion;
// the first line; the count, 1 to 8), made on every sheet's features.
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"

#include <cstdint>

inline ORX::TB_Engine::SheetLineEdit EditOfBytes(const uint8_t* data)
{
    ORX::TB_Engine::SheetLineEdit edit;
    edit.rows = (data[0] & 1) == 0;
    edit.deletion = (data[0] & 2) != 0;
    edit.first = data[1];
    edit.count = 1 + (data[2] & 7);
    return edit;
}

inline void EditEverySheet(ORX::TB_Engine::CWorkbook& workbook, const ORX::TB_Engine::SheetLineEdit& edit)
{
    for (int i = 0; i < workbook.SheetCount(); ++i)
        if (ORX::TB_Engine::ISpreadSheet* sheet = workbook.Sheet(i))
            ORX::TB_Engine::ShiftSheetFeatures(*sheet, edit);
}
