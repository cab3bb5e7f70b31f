// The enumerations of the SpreadsheetML main namespace: every value text
// converts to its position and back, whole and case-sensitive, and a value
// without a text is refused.
#include "openxml/spreadsheetml/SmlTypes.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_enumeration_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;

namespace {

// Turns a refusal into -1 so that good and bad texts can share one table of cases. Positions start
// at 0, so -1 cannot be mistaken for a value. The exception's code is checked here, once for all
// callers.
int32_t ValueOf(const EnumTable& table, const wchar_t* text)
{
    try
    {
        return EnumValueFromText(table, ORX::zvstring(text));
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1, e.m_code);
        return -1;
    }
}

} // namespace

TEST(SmlEnumerations, EveryTextToItsValueAndBack)
{
    // Runs over the table of all enumerations, so one added to EnumTables is covered without a
    // change here.
    for (unsigned int e = 0; e < EnumTableCount; ++e)
    {
        const NamedEnumTable& named = EnumTables[e];
        SCOPED_TRACE(named.name);
        const wchar_t* const* texts = named.table->texts;
        int32_t n = 0;
        // The list of texts ends with a null pointer. After the loop n is the number of texts,
        // which is also the first position without one.
        for (; texts[n]; ++n)
        {
            // A text that occurred twice in one table would fail here, since it cannot convert to
            // both positions.
            EXPECT_EQ(n, EnumValueFromText(*named.table, ORX::zvstring(texts[n])));
            EXPECT_EQ(ORX::zvstring(texts[n]), EnumTextFromValue(texts, n));
        }
        // Without this check an empty table would pass, as the loop above would have compared
        // nothing. A failing ASSERT leaves the test, so the tables after it are not examined.
        ASSERT_GT(n, 1);
        // For three texts these are 3, 4 and -1. Position 3 holds the closing null and 4 lies
        // beyond it. The converter gets no count, so it has to find the end itself and may not
        // index straight into the array.
        for (int32_t bad : {n, n + 1, -1})
        {
            try
            {
                EnumTextFromValue(texts, bad);
                // Reached only when no exception was thrown; it records the failure and lets the
                // remaining values run.
                ADD_FAILURE() << "value " << bad << " has a text";
            }
            catch (const CsException& ex)
            {
                EXPECT_EQ(1, ex.m_code);
            }
        }
    }
}

TEST(SmlEnumerations, TextsMatchWholeAndExactly)
{
    // The value is the text's position in its own table, and -1 stands for a refusal. A difference
    // in case, a blank at either end, an empty text or a mere beginning such as "sol" must all be
    // refused.
    struct Case { const EnumTable& table; const wchar_t* text; int32_t value; } cases[] = {
        {ST_PatternType::Table, L"solid", 1},
        {ST_PatternType::Table, L"Solid", -1},
        {ST_PatternType::Table, L" solid", -1},
        {ST_PatternType::Table, L"solid ", -1},
        {ST_PatternType::Table, L"", -1},
        {ST_PatternType::Table, L"sol", -1},
        // "none" is a different value in each enumeration.
        {ST_BorderStyle::Table, L"none", 0},
        {ST_FontScheme::Table, L"none", 0},
        {ST_SmartTagShow::Table, L"none", 1},
        {ST_Objects::Table, L"none", 2},
        {ST_SortMethod::Table, L"none", 2},
        {ST_UnderlineValues::Table, L"none", 4},
        {ST_DynamicFilterType::Table, L"null", 0},
        {ST_PhoneticType::Table, L"Hiragana", 2},
        {ST_PhoneticType::Table, L"hiragana", -1},
        {ST_DataValidationImeMode::Table, L"hiragana", 4},
        {ST_DvAspect::Table, L"DVASPECT_ICON", 1},
        {ST_OleUpdate::Table, L"OLEUPDATE_ONCALL", 1},
        {ST_PrintError::Table, L"NA", 3},
        {ST_RefMode::Table, L"A1", 0},
        {ST_RefMode::Table, L"R1C1", 1},
        {ST_IconSetType::Table, L"3Arrows", 0},
        {ST_IconSetType::Table, L"5Quarters", 16},
        {ST_TargetScreenSize::Table, L"544x376", 0},
        {ST_TargetScreenSize::Table, L"1920x1200", 10},
        {ST_CellType::Table, L"b", 0},
        {ST_CellType::Table, L"s", 3},
        {ST_CellType::Table, L"inlineStr", 5},
        {ST_CalendarType::Table, L"saka", 13},
        {ST_PivotAreaType::Table, L"topEnd", 7},
        {ST_TableStyleType::Table, L"firstHeaderCell", 9},
        {ST_TableStyleType::Table, L"headerrow", -1},
    };
    for (const Case& c : cases)
    {
        // Narrows the text one character at a time for the failure message. That is enough because
        // the texts in the table are plain ASCII.
        const std::string text(c.text, c.text + std::char_traits<wchar_t>::length(c.text));
        EXPECT_EQ(c.value, ValueOf(c.table, c.text)) << "\"" << text << "\"";
    }
}

TEST(SmlEnumerations, ConvertersOfTheValueTypes)
{
    // The enumeration's type alone selects the table, so callers of this converter pass no table.
    typedef DescriptorConverter<ST_CalcMode::Values> CalcMode;
    EXPECT_EQ(ORX::zvstring(L"autoNoTable"), CalcMode::convertToDescriptor(ST_CalcMode::autoNoTable));
    EXPECT_EQ(ST_CalcMode::manual, CalcMode::convertFromDescriptor(ORX::zvstring(L"manual")));
    try
    {
        // The three values take positions 0 to 2, so 3 is the first without a text. The cast is
        // needed to get such a number past the type check.
        CalcMode::convertToDescriptor(static_cast<ST_CalcMode::Values>(3));
        ADD_FAILURE() << "value 3 of a three-value enumeration has a text";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1, e.m_code);
    }
    // Same texts, separate enumerations with tables of their own.
    EXPECT_NE(ST_Visibility::Strings, ST_SheetState::Strings);
    // The same text goes to two converters, and each must answer in its own enumeration's type.
    EXPECT_EQ(ST_SheetState::veryHidden,
              DescriptorConverter<ST_SheetState::Values>::convertFromDescriptor(ORX::zvstring(L"veryHidden")));
    EXPECT_EQ(ST_Visibility::veryHidden,
              DescriptorConverter<ST_Visibility::Values>::convertFromDescriptor(ORX::zvstring(L"veryHidden")));
}

}  // namespace sml_enumeration_test
