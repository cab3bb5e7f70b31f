// zelvane xls-cells over workbooks made by LibreOffice, xlwt and ssconvert,
// plain and encrypted, checked against xlrd's listing; and over malformed
// workbooks, which end with one line.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace xls_cells_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kTests = ZV_SOURCE_DIR "/formats/excel/tests/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

// The listing without the formulas' token bytes, which xlrd does not give.
std::string withoutTokens(const std::string& listing)
{
    // Cuts from the last " =" of a line only when nothing but lowercase hex digits follows it, so
    // " =1e03" goes while " =total" stays, because "t" is no hex digit. Searching from the end
    // keeps an earlier " =" in the line from being taken for the formula mark.
    std::istringstream in(listing);
    std::string line, out;
    while (std::getline(in, line))
    {
        const size_t formula = line.rfind(" =");
        if (formula != std::string::npos && line.find_first_not_of("0123456789abcdef", formula + 2) == std::string::npos)
            line.erase(formula);
        // getline drops the line break, so it is put back here; the result is compared byte for
        // byte with xlrd's output.
        out += line + "\n";
    }
    return out;
}

} // namespace

TEST(XlsCellsVerb, ListsAsXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    // xlrd does not read encrypted workbooks, so the Python side needs this to have something to
    // compare with.
    ZV_REQUIRE_TOOL("python3-msoffcrypto-tool");
    struct Case
    {
        std::string file;
        const char* password; // null: none
        std::string xlrdFile;  // what xlrd reads (decrypted by msoffcrypto-tool when a password is given)
        // Null when xlrdFile needs no deciphering. The XOR case has a password for our side only,
        // as xlrd reads the plain workbook it was made from.
        const char* xlrdPassword;
    } cases[] = {
        {kData + "book97.xls", nullptr, kData + "book97.xls", nullptr},
        {kData + "xlwt.xls", nullptr, kData + "xlwt.xls", nullptr},
        {kData + "gnumeric.xls", nullptr, kData + "gnumeric.xls", nullptr},
        {kData + "names97.xls", nullptr, kData + "names97.xls", nullptr},
        {kOffice + "rc4.xls", "Zelvane-RC4", kOffice + "rc4.xls", "Zelvane-RC4"},
        {kOffice + "rc4-unicode.xls", "Zelvane-\xC3\xA4\xE2\x82\xAC", kOffice + "rc4-unicode.xls",
         "Zelvane-\xC3\xA4\xE2\x82\xAC"},
        {kOffice + "cryptoapi-40.xls", "Zelvane-CryptoAPI", kOffice + "cryptoapi-40.xls", "Zelvane-CryptoAPI"},
        {kOffice + "cryptoapi-128.xls", "Zelvane-CryptoAPI", kOffice + "cryptoapi-128.xls", "Zelvane-CryptoAPI"},
        // Made by make_xor_workbook.py from tiny.xls.
        {kData + "xor.xls", "Zelvane-XOR", ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.xls", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = {"xls-cells", c.file};
        if (c.password)
            args.insert(args.end(), {"--password", c.password});
        const HostResult ours = runHost(args);
        ASSERT_EQ(0, ours.status) << ours.err;
        // The script gets the password as a bare third argument and only when there is one,
        // whereas our verb takes it after --password.
        std::vector<std::string> script = {kTests + "xls_cells_xlrd.py", "cells", c.xlrdFile};
        if (c.xlrdPassword)
            script.push_back(c.xlrdPassword);
        const HostResult xlrd = runProgram(ZV_PYTHON, script);
        ASSERT_EQ(0, xlrd.status) << xlrd.err;
        // Only our side is stripped, so any other difference in cells, order or line ends fails.
        EXPECT_EQ(xlrd.out, withoutTokens(ours.out));
        // An encrypted workbook must also be refused, with status 2 and the exact message, both
        // without a password and with a wrong one.
        if (c.password)
        {
            const HostResult none = runHost({"xls-cells", c.file});
            EXPECT_EQ(2, none.status);
            EXPECT_EQ("zelvane: " + c.file + ": password needed\n", none.err);
            // The wrong password contains the right one as its beginning. The search below
            // therefore also catches a message that echoes whatever password was given, not just
            // one that prints the right one.
            const std::string wrong = std::string(c.password) + "!";
            const HostResult refused = runHost({"xls-cells", c.file, "--password", wrong});
            EXPECT_EQ(2, refused.status);
            EXPECT_EQ("zelvane: " + c.file + ": wrong password\n", refused.err);
            EXPECT_EQ(std::string::npos, (refused.out + refused.err).find(c.password)) << "never printed";
        }
    }
    // Formulas carry their token bytes: =A1+B1 style cells of book97.
    const HostResult book = runHost({"xls-cells", kData + "book97.xls"});
    // Looks at the raw listing, since the comparison above removes the token bytes and would pass
    // just as well if they were missing.
    EXPECT_NE(std::string::npos, book.out.find(" =")) << book.out;
}

TEST(XlsCellsVerb, MalformedWorkbooksEndWithOneLine)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = zvtest::makeTempDir("zv-xlscells");
    // The script fills dir with the workbooks and a manifest holding a file name and an expected
    // code for each, separated by whitespace.
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_malformed_workbooks.py", dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string name;
    int code = 0;
    int count = 0;
    // The loop ends at the first entry that does not parse as a name and a number, which looks the
    // same as the end of the file. The count after the loop tells the two apart.
    while (manifest >> name >> code)
    {
        SCOPED_TRACE(name);
        ++count;
        // Each workbook gets a password, so one that asks for it cannot end early with "password
        // needed" in place of the code the manifest expects.
        const HostResult r = runHost({"xls-cells", dir + "/" + name, "--password", "x"});
        // Code 0 marks a workbook that must still be listed; the checks of the error line do not
        // apply to it.
        if (code == 0)
        {
            EXPECT_EQ(0, r.status) << r.err;
            continue;
        }
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        // Two codes are reported in words and the rest by number, so a manifest code of 3002 would
        // be looked for as "(error 3002)".
        const std::string expected = code == 8006   ? "unsupported encryption"
                                     : code == 8004 ? "no workbook stream"
                                                    : "(error " + std::to_string(code) + ")";
        EXPECT_NE(std::string::npos, r.err.find(expected)) << r.err;
    }
    // Guards against a short or empty manifest, with which the loop would check little or nothing
    // and still pass.
    EXPECT_EQ(7, count);
}

}  // namespace xls_cells_test
