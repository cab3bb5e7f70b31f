/*
 * Checks the grapheme and word break predicates over all 16-bit units, from four sides. One table
 * pairs each predicate with a name, and the tests reach the predicates through it, by name or by
 * position. The first two tests sweep the whole range for counts, bounds and overlaps, and the
 * third pins single units near the edges of the tables. The last runs a script through a pipe and
 * compares its answer for each unit with the predicate's. The tests share only that constant
 * table, so they can run in any order.
 */
#include "foundation/engine/GraphemeBreakProperty.h"
#include "foundation/engine/WordBreakProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace break_property_test {

using ORX::TextUtils::GraphemeBreakProperty;
using ORX::TextUtils::WordBreakProperty;

namespace {

typedef bool (*Predicate)(uint16_t);

struct NamedPredicate
{
    const char* name;
    Predicate predicate;
};

// The order matters: TablesAreDisjointAndSkipSurrogates takes indexes 0 to 8 as grapheme values
// and 9 to 15 as word values, with Whitespace last at 16. The names matter too, as they are the
// keys looked up in the script's output. A new row also changes the 17 expected there.
const NamedPredicate kPredicates[] = {
    {"CR", &GraphemeBreakProperty::IsCR},
    {"LF", &GraphemeBreakProperty::IsLF},
    {"Control", &GraphemeBreakProperty::IsControl},
    {"Extend", &GraphemeBreakProperty::IsExtend},
    {"L", &GraphemeBreakProperty::IsL},
    {"V", &GraphemeBreakProperty::IsV},
    {"T", &GraphemeBreakProperty::IsT},
    {"LV", &GraphemeBreakProperty::IsLV},
    {"LVT", &GraphemeBreakProperty::IsLVT},
    {"ALetter", &WordBreakProperty::IsALetter},
    {"Katakana", &WordBreakProperty::IsKatakana},
    {"MidLetter", &WordBreakProperty::IsMidLetter},
    {"MidNum", &WordBreakProperty::IsMidNum},
    {"Numeric", &WordBreakProperty::IsNumeric},
    {"ExtendNumLet", &WordBreakProperty::IsExtendNumLet},
    {"Format", &WordBreakProperty::IsFormat},
    {"Whitespace", &WordBreakProperty::IsWhitespace},
};

// Compares the text of the names, in table order. An unknown name gives a null pointer, so a
// caller must test the result or pass a name known to be in the table.
Predicate Find(const std::string& name)
{
    for (const NamedPredicate& p : kPredicates)
        if (name == p.name)
            return p.predicate;
    return nullptr;
}

} // namespace

// Size, first and last entry of every table, counted over all 65,536 units.
TEST(BreakProperty, TableSizesAndBounds)
{
    struct Expected
    {
        const char* name;
        int size;
        unsigned first, last;
    };
    // The size catches holes that the bounds miss: L spans 96 units but has 91 members. The Hangul
    // rows check each other: LV comes every 28 units, (0xD788 - 0xAC00) / 28 + 1 = 399, and 27 LVT
    // follow each one, 399 * 27 = 10773.
    const Expected expected[] = {
        {"CR", 1, 0x000D, 0x000D},         {"LF", 1, 0x000A, 0x000A},
        {"Control", 96, 0x0000, 0xFFFB},   {"Extend", 577, 0x0300, 0xFE0F},
        {"L", 91, 0x1100, 0x115F},         {"V", 67, 0x1160, 0x11A2},
        {"T", 82, 0x11A8, 0x11F9},         {"LV", 399, 0xAC00, 0xD788},
        {"LVT", 10773, 0xAC01, 0xD7A3},    {"ALetter", 18578, 0x0041, 0xFFDC},
        {"Katakana", 176, 0x3031, 0xFF9F}, {"MidLetter", 6, 0x0027, 0x2027},
        {"MidNum", 10, 0x002C, 0xFE14},    {"Numeric", 202, 0x0030, 0x19D9},
        {"ExtendNumLet", 10, 0x005F, 0xFF3F}, {"Format", 31, 0x00AD, 0xFFFB},
        {"Whitespace", 26, 0x0009, 0x3000},
    };
    for (const Expected& e : expected) {
        Predicate p = Find(e.name);
        ASSERT_NE(p, nullptr) << e.name;
        int size = 0;
        // Starts one above the largest unit, so the first member found replaces it; a table with
        // no members would leave 0x10000 and fail.
        unsigned first = 0x10000, last = 0;
        // The counter is wider than 16 bits on purpose: a uint16_t would wrap from 0xFFFF to 0 and
        // the loop would never end.
        for (unsigned u = 0; u <= 0xFFFF; ++u) {
            if (p(static_cast<uint16_t>(u))) {
                ++size;
                first = std::min(first, u);
                last = u;
            }
        }
        EXPECT_EQ(size, e.size) << e.name;
        EXPECT_EQ(first, e.first) << e.name;
        EXPECT_EQ(last, e.last) << e.name;
    }
}

// A unit has at most one grapheme value and one word value; White_Space
// overlaps Control in exactly six units; surrogates have no value at all.
TEST(BreakProperty, TablesAreDisjointAndSkipSurrogates)
{
    int whitespaceControl = 0;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const uint16_t unit = static_cast<uint16_t>(u);
        int grapheme = 0, word = 0;
        for (size_t i = 0; i < 9; ++i)
            grapheme += kPredicates[i].predicate(unit);
        // Stops before index 16, since Whitespace may share units with the other tables and is
        // counted separately below.
        for (size_t i = 9; i < 16; ++i)
            word += kPredicates[i].predicate(unit);
        EXPECT_LE(grapheme, 1) << std::hex << u;
        EXPECT_LE(word, 1) << std::hex << u;
        if (WordBreakProperty::IsWhitespace(unit) && GraphemeBreakProperty::IsControl(unit))
            ++whitespaceControl;
        if (u >= 0xD800 && u <= 0xDFFF) {
            for (const NamedPredicate& p : kPredicates)
                EXPECT_FALSE(p.predicate(unit)) << p.name << " " << std::hex << u;
        }
    }
    EXPECT_EQ(whitespaceControl, 6);
}

TEST(BreakProperty, NamedUnits)
{
    struct Case
    {
        const char* name;
        uint16_t unit;
        bool result;
    };
    // Most cases sit beside an edge or in a gap. 0xAC00 and 0xAC1C are 28 apart, so both are LV,
    // while 0xAC01 between them is LVT.
    const Case cases[] = {
        {"CR", 0x000D, true},        {"LF", 0x000A, true},
        {"Control", 0x000D, false},  {"Control", 0x000A, false},
        {"Control", 0x000B, true},   {"Control", 0x0085, true},
        {"Extend", 0x0301, true},    {"Extend", 0x200D, true},
        {"Extend", 0x0903, false},   {"Extend", 0xFE20, false},
        {"LV", 0xAC00, true},        {"LV", 0xAC1C, true},
        {"LV", 0xAC01, false},       {"LVT", 0xAC01, true},
        {"LVT", 0xAC00, false},      {"L", 0x115A, false},
        {"L", 0xA960, false},        {"ALetter", 'A', true},
        {"ALetter", 0x00AA, true},   {"ALetter", 0x3005, true},
        {"ALetter", 0xAC00, true},   {"ALetter", 0x05F3, true},
        {"ALetter", 0x07CA, false},  {"ALetter", 0x2C60, false},
        {"ALetter", 0x4E00, false},  {"MidLetter", 0x0027, true},
        {"MidLetter", 0x002E, false}, {"MidNum", 0x002E, true},
        {"Numeric", 0x07C0, false},  {"Whitespace", 0x180E, true},
        {"Whitespace", 0x200B, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.name)(c.unit), c.result) << c.name << " " << std::hex << c.unit;
}

// Membership of every unit against a script that reads the data files on its
// own. Extend differs only at U+FE20..U+FE23, which the table leaves out.
TEST(BreakProperty, AgreesWithDataFilesReadByPython)
{
    const std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR +
                                "/foundation/engine/tests/break_membership.py " + ZV_SOURCE_DIR +
                                "/foundation/engine/data";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[65536];
    size_t n;
    // Reads to the end before pclose: 17 rows of 65,536 characters are more than a pipe usually
    // holds, so the script could not finish writing otherwise.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);

    std::map<std::string, std::string> rows;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // The last line may come without a newline.
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        const size_t blank = line.find(' ');
        if (blank != std::string::npos)
            rows[line.substr(0, blank)] = line.substr(blank + 1);
        start = end + 1;
    }
    ASSERT_EQ(rows.size(), 17u);

    for (const NamedPredicate& p : kPredicates) {
        // A name missing from the output gives an empty string here, which the size check then
        // reports.
        const std::string& expected = rows[p.name];
        ASSERT_EQ(expected.size(), 0x10000u) << p.name;
        int differences = 0;
        for (unsigned u = 0; u <= 0xFFFF; ++u) {
            const bool ours = p.predicate(static_cast<uint16_t>(u));
            const bool theirs = expected[u] == '1';
            if (ours == theirs)
                continue;
            // Excuses one direction only: the script has the unit and the table does not.
            const bool leftOut = std::string(p.name) == "Extend" && u >= 0xFE20 && u <= 0xFE23 && theirs;
            EXPECT_TRUE(leftOut) << p.name << " U+" << std::hex << u;
            ++differences;
        }
        // The check above merely permits these differences; the count requires all four, so a
        // table that gained one of the units fails here.
        if (std::string(p.name) == "Extend") {
            EXPECT_EQ(differences, 4);
        }
    }
}

}  // namespace break_property_test
