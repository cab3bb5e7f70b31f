#include "foundation/engine/NumberText.h"
#include "foundation/engine/WhiteSpace.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace number_text_test {

using ORX::zvstring;

namespace {

zvstring z(const std::string& ascii)
{
    return zvstring(ascii.begin(), ascii.end());
}

std::string ascii(const zvstring& s)
{
    return std::string(s.begin(), s.end());
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;)
    {
        std::string::size_type tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// "0031.0032" -> the units 0x31 0x32; an empty field is the empty text.
zvstring unitsFromHex(const std::string& field)
{
    zvstring s;
    std::istringstream in(field);
    std::string unit;
    while (std::getline(in, unit, '.'))
        s.push_back(static_cast<unsigned short>(std::stoul(unit, nullptr, 16)));
    return s;
}

double doubleFromHex(const std::string& field)
{
    return std::strtod(field.c_str(), nullptr); // hexadecimal floats and inf
}

std::vector<std::vector<std::string>> loadTable(const char* name)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR "/foundation/engine/tests/data/") + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            rows.push_back(splitTabs(line));
    return rows;
}

} // namespace

TEST(ZvString, Constructors)
{
    EXPECT_EQ(zvstring(static_cast<const wchar_t*>(nullptr)), zvstring());
    const wchar_t wide[] = {L'a', static_cast<wchar_t>(0x1F600), L'b', 0};
    EXPECT_EQ(zvstring(wide), (zvstring{'a', 0xF600, 'b'}));
    ORX::zv_init_string literal(L"xml");
    const zvstring& asBase = literal;
    EXPECT_EQ(asBase, z("xml"));
    const unsigned short units[] = {'a', 0, 'b'};
    EXPECT_EQ(zvstring(units, 3).size(), 3u); // zero units are kept
    EXPECT_EQ(zvstring(3, 'q'), z("qqq"));
}

TEST(NumberText, MatchesPythonTable)
{
    std::vector<std::vector<std::string>> rows = loadTable("number_table.txt");
    ASSERT_GT(rows.size(), 200u);
    for (const std::vector<std::string>& r : rows)
    {
        const std::string& kind = r[0];
        SCOPED_TRACE(kind + " " + r[1]);
        if (kind.compare(0, 7, "append_") == 0)
        {
            zvstring s = z("<");
            if (kind == "append_int")
                ORX::AppendNumber(s, static_cast<int32_t>(std::stoll(r[1])));
            else if (kind == "append_dec")
                ORX::AppendNumber(s, static_cast<uint32_t>(std::stoull(r[1])), ORX::Base10);
            else if (kind == "append_hex")
                ORX::AppendNumber(s, static_cast<uint32_t>(std::stoull(r[1])), ORX::Base16);
            else if (kind == "append_hexw")
                ORX::AppendNumber(s, static_cast<uint32_t>(std::stoull(r[1])), static_cast<uint32_t>(std::stoul(r[2])), ORX::Base16);
            else if (kind == "append_double")
                ORX::AppendNumber(s, doubleFromHex(r[1]));
            else
                ADD_FAILURE() << "unknown row";
            EXPECT_EQ(ascii(s), "<" + r.back()); // appended after what was there
            continue;
        }
        ASSERT_EQ(r.size(), 5u);
        zvstring text = unitsFromHex(r[1]);
        bool ok = r[2] == "true";
        uint32_t expectedPos = static_cast<uint32_t>(std::stoul(r[4]));
        uint32_t pos = 99;
        if (kind == "parse_int")
        {
            int32_t v = 12345;
            EXPECT_EQ(ORX::ParseNumber(text, v, pos), ok);
            EXPECT_EQ(v, ok ? static_cast<int32_t>(std::stoll(r[3])) : 12345);
        }
        else if (kind == "parse_uint10" || kind == "parse_uint16")
        {
            uint32_t v = 12345;
            EXPECT_EQ(ORX::ParseNumber(text, v, pos, kind == "parse_uint16" ? ORX::Base16 : ORX::Base10), ok);
            EXPECT_EQ(v, ok ? static_cast<uint32_t>(std::stoull(r[3])) : 12345u);
        }
        else if (kind == "parse_double")
        {
            double v = 0;
            EXPECT_EQ(ORX::ParseNumber(text, v, pos), ok);
            if (ok)
            {
                double expected = doubleFromHex(r[3]);
                EXPECT_EQ(v, expected);
                EXPECT_EQ(std::signbit(v), std::signbit(expected));
            }
        }
        else
            ADD_FAILURE() << "unknown row";
        EXPECT_EQ(pos, expectedPos);
    }
}

TEST(NumberText, WorkedValues)
{
    struct Parse { const char* text; bool ok; double value; uint32_t pos; } doubles[] = {
        {"1.5e3", true, 1500, 5}, {"1,5", true, 1, 1}, {"abc", false, 0, 0},
        {"1e99999", true, HUGE_VAL, 7}, {"-1e99999", true, -HUGE_VAL, 8}, {"1e-99999", true, 0, 8}};
    for (const Parse& c : doubles)
    {
        double v = -7;
        uint32_t pos = 99;
        EXPECT_EQ(ORX::ParseNumber(z(c.text), v, pos), c.ok) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    int32_t i = 0;
    uint32_t pos = 0;
    EXPECT_TRUE(ORX::ParseNumber(z("12abc"), i, pos));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(pos, 2u);

    zvstring s;
    ORX::AppendNumber(s, 255u, ORX::Base16);
    ORX::AppendNumber(s, 5u, 0u, ORX::Base16);
    ORX::AppendNumber(s, 255u, 7u, ORX::Base10); // width unused in decimal
    ORX::AppendNumber(s, -3);
    ORX::AppendNumber(s, 0.5);
    EXPECT_EQ(ascii(s), "00FF5255-30.500000");
}

TEST(NumberText, DecimalPointIgnoresTheProcessLocale)
{
    // A locale with "," as decimal separator, when the machine has one.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* n : names)
        if (std::setlocale(LC_NUMERIC, n))
        {
            switched = true;
            break;
        }
    zvstring s;
    ORX::AppendNumber(s, 2.5);
    double v = 0;
    uint32_t pos = 0;
    bool ok = ORX::ParseNumber(z("2.5"), v, pos);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(ascii(s), "2.500000");
    EXPECT_TRUE(ok);
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(pos, 3u);
    if (!switched)
        GTEST_LOG_(INFO) << "no comma locale installed; checked in the C locale only";
}

TEST(WhiteSpace, MatchesPythonTableForAllUnits)
{
    std::vector<bool> expected(0x10000, false);
    size_t count = 0;
    for (const std::vector<std::string>& r : loadTable("space_table.txt"))
    {
        expected[std::stoul(r[0], nullptr, 16)] = true;
        ++count;
    }
    ASSERT_GT(count, 20u);
    for (unsigned c = 0; c < 0x10000; ++c)
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        ASSERT_EQ(ORX::IsSpace(static_cast<unsigned short>(c)), expected[c]) << std::hex << c;
    }
    EXPECT_TRUE(ORX::IsSpace(0x3000));
    EXPECT_FALSE(ORX::IsSpace(0x200D));
    EXPECT_FALSE(ORX::IsSpace('a'));
}

}  // namespace number_text_test
