/*
 * Translates between named cell styles, their built-in ids and their places in a workbook's
 * tables. One array indexed by id drives the lookups in both directions, and the prefixed names
 * are built on top of those lookups. A style record holds only indexes, so its name and format are
 * resolved through the workbook's style name and style format tables. The searches skip styles
 * without a format in the latter table, and adding a style fills both tables before the record
 * that points into them.
 */
#include "engines/spreadsheet/workbook/CellStyles.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"

#include <cstring>
#include <memory>

namespace ORX {
namespace TB_Engine {

namespace {

// The built-in cell styles by id, as the published format numbers them.
const char* const kBuiltInNames[] = {
    "Normal",         "RowLevel_",      "ColLevel_",      "Comma",          "Currency",       "Percent",
    "Comma [0]",      "Currency [0]",   "Hyperlink",      "Followed Hyperlink", "Note",     "Warning Text",
    "Emphasis 1",     "Emphasis 2",     "Emphasis 3",     "Title",          "Heading 1",      "Heading 2",
    "Heading 3",      "Heading 4",      "Input",          "Output",         "Calculation",    "Check Cell",
    "Linked Cell",    "Total",          "Good",           "Bad",            "Neutral",        "Accent1",
    "20% - Accent1",  "40% - Accent1",  "60% - Accent1",  "Accent2",        "20% - Accent2",  "40% - Accent2",
    "60% - Accent2",  "Accent3",        "20% - Accent3",  "40% - Accent3",  "60% - Accent3",  "Accent4",
    "20% - Accent4",  "40% - Accent4",  "60% - Accent4",  "Accent5",        "20% - Accent5",  "40% - Accent5",
    "60% - Accent5",  "Accent6",        "20% - Accent6",  "40% - Accent6",  "60% - Accent6",  "Explanatory Text"};

// An entry's position is its id, so an entry inserted in the middle would renumber all those after
// it.
const int kBuiltInCount = static_cast<int>(sizeof(kBuiltInNames) / sizeof(kBuiltInNames[0]));

// The length test comes first, so the loop stays inside both texts and an empty text is settled
// without touching its buffer. The cast keeps a char above 127 from turning negative before it is
// compared with a wider unit.
bool sameText(const CsString& text, const char* ascii, uint32_t length)
{
    if (text.m_ulCount != length)
        return false;
    for (uint32_t i = 0; i < length; ++i)
        if (text.m_pBuffer[i] != static_cast<unsigned char>(ascii[i]))
            return false;
    return true;
}

bool sameText(const CsString& a, const CsString& b)
{
    if (a.m_ulCount != b.m_ulCount)
        return false;
    for (uint32_t i = 0; i < a.m_ulCount; ++i)
        if (a.m_pBuffer[i] != b.m_pBuffer[i])
            return false;
    return true;
}

} // namespace

const char* BuiltInCellStyleName(int builtInId)
{
    return builtInId >= 0 && builtInId < kBuiltInCount ? kBuiltInNames[builtInId] : nullptr;
}

// Leaves level untouched when the result is -1, and sets it to 0 for a match other than the row
// and column styles.
int BuiltInCellStyleId(const CsString& name, int* level)
{
    for (int id = 0; id < kBuiltInCount; ++id)
    {
        const char* text = kBuiltInNames[id];
        const uint32_t length = static_cast<uint32_t>(std::strlen(text));
        // With "RowLevel_3" the stem is 9 units long, the name must be 10, and '3' - '1' gives
        // level 2. Digits 1 to 7 are accepted, so levels run from 0 to 6.
        if (id == 1 || id == 2)
        {
            // "RowLevel_3": the level is the digit less one.
            if (name.m_ulCount == length + 1 && name.m_pBuffer[length] >= '1' && name.m_pBuffer[length] <= '7')
            {
                // sameText compares whole strings, so the part before the digit is copied out
                // first.
                CsString stem;
                stem.append(name.m_pBuffer, length);
                if (sameText(stem, text, length))
                {
                    if (level)
                        *level = name.m_pBuffer[length] - '1';
                    return id;
                }
            }
            // Skips the plain comparison below, so a bare "RowLevel_" without its digit is no
            // built-in name.
            continue;
        }
        if (sameText(name, text, length))
        {
            if (level)
                *level = 0;
            return id;
        }
    }
    return -1;
}

namespace {
const char kBuiltInPrefix[] = "Excel Built-in ";
// Less one for the terminating zero that sizeof counts: 15 units, the trailing space included.
const uint32_t kBuiltInPrefixLength = sizeof(kBuiltInPrefix) - 1;
} // namespace

CsString PrefixedBuiltInStyleName(int builtInId)
{
    CsString name;
    // An id below 10 or past the table gives an empty name.
    if (builtInId >= 10 && BuiltInCellStyleName(builtInId))
    {
        name.append(kBuiltInPrefix);
        name.append(BuiltInCellStyleName(builtInId));
    }
    return name;
}

int BuiltInIdOfPrefixedName(const CsString& name)
{
    // The prefix alone is refused too, so at least one unit is left for the rest.
    if (name.m_ulCount <= kBuiltInPrefixLength)
        return -1;
    CsString head, rest;
    head.append(name.m_pBuffer, kBuiltInPrefixLength);
    if (!sameText(head, kBuiltInPrefix, kBuiltInPrefixLength))
        return -1;
    rest.append(name.m_pBuffer + kBuiltInPrefixLength, name.m_ulCount - kBuiltInPrefixLength);
    const int id = BuiltInCellStyleId(rest);
    // Mirrors the limit in PrefixedBuiltInStyleName: "Excel Built-in Normal" resolves to id 0 and
    // is turned down.
    return id >= 10 ? id : -1;
}

CsString CellStyleName(const CWorkbook& workbook, const TCellStyle& style)
{
    const TStyleNameTable& names = workbook.StyleNameTable();
    // The range test must precede GetL; a null or empty entry falls through to the built-in name.
    if (style.styleNameIndex >= 0 && style.styleNameIndex < names.Count() && names.GetL(style.styleNameIndex) &&
        names.GetL(style.styleNameIndex)->m_ulCount > 0)
        return *names.GetL(style.styleNameIndex);
    CsString name;
    if (const char* builtIn = BuiltInCellStyleName(style.builtInId))
    {
        name.append(builtIn);
        // The reverse of the parsing in BuiltInCellStyleId: level 2 appends '3'. The mask keeps
        // the suffix to one digit whatever the field holds.
        if (style.builtInId == 1 || style.builtInId == 2)
            name.append(static_cast<unsigned short>('1' + (style.outlineLevel & 7)));
    }
    return name;
}

bool IsFileCellStyle(const CWorkbook& workbook, int styleIndex)
{
    const TStyleTable& styles = workbook.StyleTable();
    if (!styles.IsValid(styleIndex))
        return false;
    TCellStyle style;
    styles.GetL(styleIndex, style);
    return style.formatIndex >= 0 && style.formatIndex < workbook.StyleFormatTable().Count();
}

// Compares resolved names, so a style without a name of its own is still found by its built-in
// one. Among duplicates the lowest index wins.
int FindCellStyle(const CWorkbook& workbook, const CsString& name)
{
    const TStyleTable& styles = workbook.StyleTable();
    for (int i = 0; i < styles.Count(); ++i)
    {
        if (!IsFileCellStyle(workbook, i))
            continue;
        TCellStyle style;
        styles.GetL(i, style);
        if (sameText(CellStyleName(workbook, style), name))
            return i;
    }
    return -1;
}

// The outline level plays no part: "RowLevel_1" and "RowLevel_3" share id 1, and whichever is
// stored first is returned.
int FindBuiltInCellStyle(const CWorkbook& workbook, int builtInId)
{
    const TStyleTable& styles = workbook.StyleTable();
    for (int i = 0; i < styles.Count(); ++i)
    {
        if (!IsFileCellStyle(workbook, i))
            continue;
        TCellStyle style;
        styles.GetL(i, style);
        if (style.builtInId == builtInId)
            return i;
    }
    return -1;
}

int AddCellStyleL(CWorkbook& workbook, const CsString& name, int builtInId, int outlineLevel,
                  const TCellFormat& format, int cellFormatIndex, bool hidden)
{
    // The caller's format is const, so a copy is marked as a style's.
    TCellFormat own = format;
    own.isStyle = true;
    TCellStyle style;
    style.styleNameIndex = workbook.StyleNameTable().AddL(new CsString(name));
    style.builtInStyleNumber = 0;
    style.builtInId = builtInId;
    style.outlineLevel = outlineLevel;
    // This index into the style format table is what makes IsFileCellStyle accept the new style.
    style.formatIndex = workbook.StyleFormatTable().AppendL(own);
    style.cellFormatIndex = cellFormatIndex;
    style.hidden = hidden ? 1 : 0;
    // Each style has a name entry of its own, so no equal style is there.
    return workbook.StyleTable().AppendL(style);
}

} // namespace TB_Engine
} // namespace ORX
