/*
 * Checks the fixed tables that turn names into numbers and back. Each table is an OcEnumDictionary
 * over rows of name and value, sorted by name, and one name may have several rows. stringToValue
 * gives the first value of a name, or 0 when there is none; valueToString gives a name or a null
 * pointer. The tests only read the tables, and the last one compares the encodings with the
 * foundation's enumeration and dictionary.
 */
#include "formats/storage/OcEnumUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "foundation/base/ChCharSet.h"

namespace oc_enum_utility_test {

namespace {

// Holds a reference, so the test looks at the tables themselves and not at copies.
struct Named
{
    const char* name;
    const OcEnumDictionary& dictionary;
    uint16_t count;
};

const Named kDictionaries[] = {
    {"encodings", OcEnumUtility::s_characterEncodingEnumMapper, 53},
    {"character sets", OcEnumUtility::s_characterSetEnumMapper, 22},
    {"orientations", OcEnumUtility::s_pageOrientationEnumMapper, 2},
    {"countries", OcEnumUtility::s_countryCodeEnumMapper, 103},
    {"languages", OcEnumUtility::s_languageIDEnumMapper, 275},
    {"variant types", OcEnumUtility::s_variantTypeEnumMapper, 32},
    {"elements", OcEnumUtility::s_elements, 10},
    {"attributes", OcEnumUtility::s_attributes, 32},
};

} // namespace

TEST(OcEnumUtility, TablesHaveTheirSizesAndAreSortedByName)
{
    for (const Named& d : kDictionaries)
    {
        EXPECT_EQ(d.dictionary.getCount(), d.count) << d.name;
        EXPECT_EQ(d.dictionary.getNoValue(), 0);
        const _CsDictEntry* rows = d.dictionary.getTable();
        // Equal neighbours are allowed, since a name with several values takes several rows. The
        // order is that of strcmp: cp10000MacintoshRoman belongs before cp100Symbol because the
        // character 0 sorts before S.
        for (uint16_t i = 1; i < d.dictionary.getCount(); ++i)
            EXPECT_LE(std::strcmp(rows[i - 1].name, rows[i].name), 0) << d.name << " row " << i;
    }
}

TEST(OcEnumUtility, LookUpNamesAndValues)
{
    struct Case
    {
        const OcEnumDictionary& dictionary;
        const char* name;
        int32_t value;
    };
    // Names have to match the table letter by letter: Columbia gives 57, while Colombia gives 0.
    // cp864Arabic and cp864MSDOSNordic share their first five characters, so a lookup has to
    // compare whole names.
    const Case cases[] = {
        {OcEnumUtility::s_characterEncodingEnumMapper, "cp864MSDOSNordic", 865},
        {OcEnumUtility::s_characterEncodingEnumMapper, "cp864Arabic", 864},
        {OcEnumUtility::s_characterEncodingEnumMapper, "cp10000MacintoshRoman", 10000},
        {OcEnumUtility::s_characterEncodingEnumMapper, "cp100Symbol", 100},
        {OcEnumUtility::s_characterSetEnumMapper, "preWindowsDOS", 254},
        {OcEnumUtility::s_pageOrientationEnumMapper, "landscape", 2},
        {OcEnumUtility::s_countryCodeEnumMapper, "Columbia", 57},
        {OcEnumUtility::s_countryCodeEnumMapper, "El Salavador", 503},
        {OcEnumUtility::s_countryCodeEnumMapper, "Latin America except Brazil", 3},
        {OcEnumUtility::s_countryCodeEnumMapper, "Venezuala", 58},
        {OcEnumUtility::s_languageIDEnumMapper, "frenchHiati", 15372},
        {OcEnumUtility::s_languageIDEnumMapper, "bulgarian", 1026}, // first of three rows
        {OcEnumUtility::s_languageIDEnumMapper, "unknown", 65535},
        {OcEnumUtility::s_languageIDEnumMapper, "oriya", 1096},
        {OcEnumUtility::s_variantTypeEnumMapper, "clsid", 72},
        {OcEnumUtility::s_elements, "second-string", 8005},
        {OcEnumUtility::s_attributes, "fourth-i4", 8031},
        {OcEnumUtility::s_countryCodeEnumMapper, "Colombia", 0}, // not found
        {OcEnumUtility::s_attributes, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.dictionary.stringToValue(c.name), c.value) << c.name;
    // A null name is answered like an unknown one, with the 0 that getNoValue reports.
    EXPECT_EQ(OcEnumUtility::s_elements.stringToValue(nullptr), 0);

    EXPECT_STREQ(OcEnumUtility::s_characterEncodingEnumMapper.valueToString(865), "cp864MSDOSNordic");
    // The value 2 stands in the last of the three bulgarian rows, so the search by value has to
    // look beyond the first row of a name.
    EXPECT_STREQ(OcEnumUtility::s_languageIDEnumMapper.valueToString(2), "bulgarian");
    EXPECT_EQ(OcEnumUtility::s_elements.valueToString(7999), nullptr);
}

TEST(OcEnumUtility, AKeyWithSeveralValuesHasOneRowEachInOrder)
{
    const OcEnumDictionary& languages = OcEnumUtility::s_languageIDEnumMapper;
    const _CsDictEntry* rows = languages.getTable();
    std::vector<int32_t> bulgarian;
    for (uint16_t i = 0; i < languages.getCount(); ++i)
        if (std::strcmp(rows[i].name, "bulgarian") == 0)
            bulgarian.push_back(rows[i].value);
    // The values come in table order, not in order of size, and the first is the one stringToValue
    // returns, so the order of these rows matters.
    EXPECT_EQ(bulgarian, (std::vector<int32_t>{1026, 5122, 2}));
}

TEST(OcEnumUtility, EncodingNamesAgreeWithTheFoundationEnumeration)
{
    const struct
    {
        const char* name;
        CharacterEncodingEnums value;
    } names[] = {
        {"none", CharacterEncoding_none}, {"utf16", CharacterEncoding_utf16},
        {"compressedUTF16", CharacterEncoding_compressedUTF16}, {"cp1252Ansi", CharacterEncoding_cp1252Ansi},
        {"cp864MSDOSNordic", CharacterEncoding_cp864MSDOSNordic}, {"cp1361Johab", CharacterEncoding_cp1361Johab},
        {"cp10081MacintoshTurkish", CharacterEncoding_cp10081MacintoshTurkish},
    };
    for (const auto& n : names)
        EXPECT_EQ(OcEnumUtility::s_characterEncodingEnumMapper.stringToValue(n.name), n.value) << n.name;

    // The foundation dictionary over the same table answers alike.
    std::unique_ptr<CsDictionary> dictionary(OcEnumUtility::s_characterEncodingEnumMapper.createDictionary());
    // The caller owns the dictionary that createDictionary returns, so the unique_ptr deletes it
    // when the test ends.
    EXPECT_EQ(dictionary->stringToValue("cp950Big5"), 950);
    EXPECT_STREQ(dictionary->valueToString(437), "cp437MSDOS_US");
}

}  // namespace oc_enum_utility_test
