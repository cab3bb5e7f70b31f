// The enumerations of the DrawingML binding: reading and writing their texts.
#include "openxml/drawingml/DmlTypes.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace dml_types_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

// Checks the tables that tie the enumerated attribute values to their texts, in both directions.
// Find looks a table up by its type name, and Read folds a refused text into a negative number, so
// that good and bad texts can stand in one list of cases. Writing is tested through the converter
// templates, with values that have no text ending in a CsException. The last test walks all
// registered tables and sends each value through its text and back.
ORX::zvstring Z(const char* ascii)
{
    return ORX::zvstring(ascii, ascii + std::strlen(ascii));
}

const EnumTable* Find(const char* name)
{
    for (unsigned int i = 0; i < EnumTableCount; ++i)
        if (std::strcmp(EnumTables[i].name, name) == 0)
            return EnumTables[i].table;
    return nullptr;
}

// The value of a text, or -1 when reading throws CsException 1.
int32_t Read(const char* type, const char* text)
{
    const EnumTable* table = Find(type);
    // A type name that EnumTables lacks gives -2, which no case expects, so a misspelt name in the
    // list fails instead of passing as a refused text.
    if (!table)
        return -2;
    try
    {
        return EnumValueFromText(*table, Z(text));
    }
    catch (CsException& e)
    {
        return e.m_code == 1 ? -1 : -3;
    }
}

} // namespace

TEST(DmlTypes, ReadingTexts)
{
    struct Case { const char* type; const char* text; int32_t value; } cases[] = {
        {"ST_SchemeColorVal", "phClr", 12},
        {"ST_SchemeColorVal", "lt2", 16},
        {"ST_SchemeColorVal", "overflow", -1},  // a text of another type
        {"ST_OnOffStyleType", "l", -1},
        {"ST_OnOffStyleType", "def", 2},
        {"ST_ShapeType", "Rect", -1},
        {"ST_ShapeType", "rect", 4},
        {"ST_ShapeType", "chartPlus", 186},
        {"ST_ShapeType", " rect", -1},
        {"ST_ShapeType", "", -1},
        {"ST_LineEndWidth", "med", 1},
        {"ST_LineEndLength", "med", 1},
        {"ST_PresetColorVal", "aliceBlue", 0},
        {"ST_PresetColorVal", "yellowGreen", 140},
        {"ST_PresetColorVal", "yellowGree", -1},
        {"ST_SystemColorVal", "3dDkShadow", 21},
        {"ST_TextFontAlignType", "auto", 0},
        {"ST_DgmBuildStep", "bg", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, Read(c.type, c.text)) << c.type << " " << c.text;
    EXPECT_EQ(45u, EnumTableCount);
}

TEST(DmlTypes, WritingValues)
{
    EXPECT_EQ(Z("none"), DescriptorConverter<ST_BlipCompression::Values>::convertToDescriptor(ST_BlipCompression::none));
    // Value 4 is passed as a bare number with the string table given explicitly; it must find the
    // same text as ST_BlipCompression::none, the last one, as value 5 below has none.
    EXPECT_EQ(Z("none"), STTypeDescriptorConverterHelper<ST_BlipCompression::Values>::convertToDescriptor(
                             ST_BlipCompression::Strings, static_cast<ST_BlipCompression::Values>(4)));
    try
    {
        DescriptorConverter<ST_BlipCompression::Values>::convertToDescriptor(static_cast<ST_BlipCompression::Values>(5));
        ADD_FAILURE() << "value 5 has no text";
    }
    catch (CsException& e)
    {
        EXPECT_EQ(1, e.m_code);
    }
    EXPECT_EQ(ST_PresetLineDashVal::sysDashDotDot,
              DescriptorConverter<ST_PresetLineDashVal::Values>::convertFromDescriptor(Z("sysDashDotDot")));
    // The enumerator has a leading underscore because a C++ name cannot begin with a digit; the
    // text has none.
    EXPECT_EQ(ST_SystemColorVal::_3dLight, DescriptorConverter<ST_SystemColorVal::Values>::convertFromDescriptor(Z("3dLight")));
    EXPECT_EQ(ST_TextFontAlignType::auto_, 0);
}

TEST(DmlTypes, EveryTextReadsAndWritesBack)
{
    unsigned int texts = 0;
    for (unsigned int i = 0; i < EnumTableCount; ++i)
    {
        const EnumTable& table = *EnumTables[i].table;
        // A null entry ends each table, and a value is the index of its text, so v serves both as
        // loop counter and as expected value.
        for (int32_t v = 0; table.texts[v]; ++v, ++texts)
        {
            const ORX::zvstring text = EnumTextFromValue(table.texts, v);
            EXPECT_EQ(v, EnumValueFromText(table, text)) << EnumTables[i].name << " " << v;
            EXPECT_EQ(v, EnumValueFromText(table.texts, text));
        }
    }
    // The value counts of the 45 types added up.
    EXPECT_EQ(832u, texts);
}

}  // namespace dml_types_test
