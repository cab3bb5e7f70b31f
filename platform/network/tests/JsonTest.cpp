/*
 * Checks the JSON reader and writer against fixed texts, against inputs they must refuse and
 * against Python's json module. Written text goes through a temporary file to a Python process and
 * also back through Json::parse, so a mistake shared by reader and writer would still show. The
 * nesting limit is probed on both sides, at 64 and 65 levels.
 */
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/network/PfJson.h"

#include <cstdio>
#include <limits>
#include <gtest/gtest.h>

namespace json_test {

using pf::Json;
using pf::Value;

std::string pythonReads(const std::string& text)
{
    // json.loads of our text, written back sorted and ASCII-escaped.
    std::string path = zvtest::tempPattern("zv-json-");
    // mkstemp writes the final name into the string itself, so path names the real file from here
    // on.
    const int fd = mkstemp(&path[0]);
    EXPECT_GE(fd, 0);
    FILE* f = fdopen(fd, "wb");
    fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the buffered bytes, which must happen before Python opens the file; it also
    // closes fd.
    fclose(f);
    const std::string command = std::string(ZV_PYTHON) +
                                " -c 'import json,sys; print(json.dumps(json.loads(open(sys.argv[1],"
                                "encoding=\"utf-8\").read()), sort_keys=True))' " +
                                path;
    // If Python refuses the text, nothing reaches its standard output and the caller's comparison
    // fails.
    std::string out;
    if (FILE* p = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    unlink(path.c_str());
    return out;
}

TEST(PfJson, ReadsEveryKind)
{
    const Value v = Json::parse(R"( {"a": [1, -2, 2.5, true, false, null, "x\u00e9\ud83d\ude00"],
        "big": 9223372036854775807, "neg": -9223372036854775808, "e": 1e3, "a": 7} )");
    ASSERT_EQ(Value::Kind::Dictionary, v.kind());
    EXPECT_EQ(7, v[u"a"].toInt()); // the last of two equal keys wins
    // Both ends of the int64_t range must stay exact; a detour through double would round
    // 9223372036854775807 up to 2^63.
    EXPECT_EQ(INT64_MAX, v[u"big"].toInt());
    EXPECT_EQ(INT64_MIN, v[u"neg"].toInt());
    // The exponent makes this a Real, although 1000 is a whole number.
    EXPECT_EQ(Value::Kind::Real, v[u"e"].kind());
    EXPECT_EQ(1000.0, v[u"e"].toReal());
    const Value list = Json::parse(R"([1, -2, 2.5, true, null, "x\u00e9\ud83d\ude00"])");
    ASSERT_EQ(6u, list.array().size());
    EXPECT_EQ(Value::Kind::Integer, list.array()[0].kind());
    EXPECT_EQ(Value::Kind::Real, list.array()[2].kind());
    EXPECT_EQ(Value::Kind::Bool, list.array()[3].kind());
    EXPECT_TRUE(list.array()[4].isNull());
    // The surrogate pair joins into one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    EXPECT_EQ(std::u16string(u"x\u00e9\U0001F600"), list.array()[5].string());
}

TEST(PfJson, RefusesWhatIsNotJson)
{
    const std::string deep(100000, '[');
    const struct
    {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "not JSON"},
        {"{\"a\":1", "not JSON"},
        {"[1] [2]", "not JSON"},
        {"{'a':1}", "not JSON"},
        {"\"\xff\"", "not JSON"},
        {"\"\\ud800\"", "not JSON"},
        {"18446744073709551616", "beyond"},
        {"1e400", "beyond"},
        {deep, "nesting"},
        {std::string(65, '[') + std::string(65, ']'), "nesting"},
    };
    for (const auto& c : cases)
    {
        std::string why;
        try
        {
            Json::parse(c.text, &why);
            ADD_FAILURE() << c.text.substr(0, 40) << " was read";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
            EXPECT_NE(std::string::npos, why.find(c.why)) << c.text.substr(0, 40) << ": " << why;
        }
    }
    // 64 levels are read.
    EXPECT_NO_THROW(Json::parse(std::string(64, '[') + std::string(64, ']')));
    std::string why;
    // Blanks alone are not JSON either, so the exact message below shows that the length is what
    // was refused.
    const std::string huge(Json::kMaxBytes + 1, ' ');
    EXPECT_THROW(Json::parse(huge, &why), CsException);
    EXPECT_EQ("a text longer than 16 MiB", why);
}

TEST(PfJson, WritesCompactTextThatPythonReadsBack)
{
    Value::Dictionary inner{{u"q\"uote", Value(u"line\nbreak\t\\ \u00e9 \U0001F600 \u0001")}, {u"n", Value()}};
    Value::Dictionary d{{u"b", Value(true)},        {u"i", Value(int64_t(-42))},
                        {u"r", Value(0.1)},         {u"s", Value(u"text")},
                        {u"a", Value(Value::Array{Value(1), Value(Value::Dictionary(inner))})}};
    const std::string text = Json::write(Value(d));
    EXPECT_EQ(std::string::npos, text.find(": ")) << text;
    // Python sorts the keys, so the order in which the writer emits members does not matter; the
    // final newline comes from print.
    EXPECT_EQ(R"({"a": [1, {"n": null, "q\"uote": "line\nbreak\t\\ \u00e9 \ud83d\ude00 \u0001"}], "b": true, )"
              R"("i": -42, "r": 0.1, "s": "text"})" "\n",
              pythonReads(text));
    // And our reader reads it back the same.
    EXPECT_EQ(Value(d), Json::parse(text));
    // Raw bytes and infinity have no JSON form, so the writer must throw.
    EXPECT_THROW(Json::write(Value::data({1, 2})), CsException);
    EXPECT_THROW(Json::write(Value(std::numeric_limits<double>::infinity())), CsException);
}

} // namespace json_test
