// One call of each built-in function at its smallest argument count, saved
// by LibreOffice as .xls (data/calls.xls, made from data/calls.fods by
// data/make_calls.py and data/convert_calls.py): the function token the
// engine writes for the same text agrees with LibreOffice's, and LibreOffice's
// bytes decode and evaluate on every function that has a body.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/functions/ArgInfo.h"
#include "engines/spreadsheet/functions/BuiltInFunctionExtImpl.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/testsupport/TestFunctions.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/tests/TestTools.h"

namespace built_in_calls_test {

using namespace ORX::TB_Engine;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/functions/tests/data/";
const char* const kWalker = "engines/spreadsheet/functions/tests/last_function.py";

struct Call
{
    int row;
    int code;
    std::string text;
};

std::vector<Call> readCalls()
{
    std::vector<Call> calls;
    std::ifstream in(kData + "calls.tsv");
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        Call c;
        fields >> c.row >> c.code;
        fields.ignore(1);
        std::getline(fields, c.text);
        calls.push_back(c);
    }
    return calls;
}

// The walker's line: row, column, kind, code, token bytes in hex.
struct Found
{
    int row = -1;
    std::string kind;
    std::string code;
    std::vector<unsigned char> bytes;
};

Found parseFound(const std::string& line)
{
    std::istringstream fields(line);
    Found f;
    int column = 0;
    std::string hex;
    fields >> f.row >> column >> f.kind >> f.code >> hex;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        f.bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return f;
}

std::string hexOf(const std::vector<unsigned char>& bytes)
{
    std::string out;
    char two[3];
    for (unsigned char b : bytes)
    {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// The block of values the calls read, in A1:B2.
void fillBlock(zvformula::Book& book)
{
    book.set(0, 0, 0, TCellData::Number(1));
    book.set(0, 0, 1, TCellData::Number(2));
    book.set(0, 1, 0, TCellData::Number(3));
    book.set(0, 1, 1, TCellData::Number(4));
}

} // namespace

TEST(BuiltInCalls, FunctionTokensAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::vector<Call> calls = readCalls();
    ASSERT_EQ(120u, calls.size());
    std::vector<std::string> lo;
    {
        const std::string dir = zvtest::makeTempDir("zvcalls");
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) + "/" + kWalker,
                                         kData + "calls.xls"},
                                        dir + "/walk.txt"));
        std::ifstream in(dir + "/walk.txt");
        std::string line;
        while (std::getline(in, line))
            lo.push_back(line);
    }
    ASSERT_EQ(calls.size(), lo.size());

    // The engine's bytes for each text, walked by the same walker.
    zvformula::Book book({"Calls"});
    std::vector<std::string> engineHex;
    size_t count = 0;
    const BuiltInFunctionRow* table = BuiltInFunctionTable(count);
    std::map<int, int> descriptorOf;
    for (size_t i = 0; i < count; ++i)
        descriptorOf[table[i].code] = table[i].descriptor;
    for (const Call& c : calls)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(c.text), book.sheet(0));
        engineHex.push_back(hexOf(f.TokenBytes()));
    }
    const std::vector<std::string> engine =
        zvsheet::runPythonOnLines("engines/spreadsheet/functions/tests/last_function_of_bytes.py", engineHex);
    ASSERT_EQ(calls.size(), engine.size());

    // LibreOffice's own encodings of four calls.
    const std::map<int, std::string> ownEncodings = {
        {4, "attrsum 4"},     // SUM of one argument: tAttrSum 19 10 00 00
        {34, "bool 1"},       // TRUE(): tBool 1
        {35, "bool 0"},       // FALSE(): tBool 0
        {261, "funcvar 255"}, // ERROR.TYPE: an add-in call
    };
    ArgInfoListRegistry lists;
    for (size_t i = 0; i < calls.size(); ++i)
    {
        const Call& c = calls[i];
        const Found theirs = parseFound(lo[i]);
        ASSERT_EQ(c.row, theirs.row);
        std::istringstream mine(engine[i]);
        std::string kind, code;
        mine >> kind >> code;
        const ArgInfoList* list = lists.find(static_cast<ArgInfoList::ArgDescriptor>(descriptorOf.at(c.code)));
        ASSERT_NE(nullptr, list) << c.text;
        EXPECT_EQ(list->getMinArgs() == list->getMaxArgs() ? "func" : "funcvar", kind) << c.text;
        EXPECT_EQ(std::to_string(c.code), code) << c.text;
        const auto own = ownEncodings.find(c.code);
        EXPECT_EQ(own != ownEncodings.end() ? own->second : kind + " " + code, theirs.kind + " " + theirs.code)
            << c.text;
    }
}

// Every function with a body evaluates LibreOffice's bytes of its call: no
// token or function of them is unknown to the engine.
TEST(BuiltInCalls, LibreOfficeBytesEvaluate)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvcalls");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) + "/" + kWalker, kData + "calls.xls"},
                                    dir + "/walk.txt"));
    std::ifstream in(dir + "/walk.txt");
    std::vector<Found> found;
    std::string line;
    while (std::getline(in, line))
        found.push_back(parseFound(line));
    const std::vector<Call> calls = readCalls();
    ASSERT_EQ(calls.size(), found.size());

    zvsheet::BareRegistryScope bare;
    zvformula::Book book({"Calls"});
    fillBlock(book);
    size_t count = 0;
    const BuiltInFunctionRow* table = BuiltInFunctionTable(count);
    std::map<int, bool> hasBody;
    for (size_t i = 0; i < count; ++i)
        hasBody[table[i].code] = table[i].body != nullptr;
    for (size_t i = 0; i < calls.size(); ++i)
    {
        if (!hasBody.at(calls[i].code))
            continue;
        Formula f(found[i].bytes, {});
        TCellRef at(found[i].row, 2);
        TCellData value;
        f.Evaluate(book.sheet(0), at, value);
        EXPECT_FALSE(value.type == TCellData::EError && value.GetErrorKind() == TCellData::EName) << calls[i].text;
        EXPECT_FALSE(value.IsEmpty()) << calls[i].text;
    }
}

}  // namespace built_in_calls_test
