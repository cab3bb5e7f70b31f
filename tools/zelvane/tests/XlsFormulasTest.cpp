// zelvane xls-formulas: the formula cells of a LibreOffice workbook with a
// shared and an array formula, a workbook deciphered with its password, and
// bad input.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace xls_formulas_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

} // namespace

TEST(XlsFormulas, ListsEveryFormulaCellExpanded)
{
    // Expanded means that each cell lists its own tokens. In the shared formula the relative
    // reference moves with the row, A2 in B2 and A5 in B5, while A$1 stays. An array formula is
    // repeated unmoved, so E2 still shows A1:B2.
    HostResult r = runHost({"xls-formulas", kData + "formulas.xls"});
    ASSERT_EQ(0, r.status) << r.err;
    // B2:B5 share =A2*2+A$1; D1:E2 hold {=A1:B2*10}.
    for (const char* line : {"0\tB2\ttRef A2 tInt 2 tMul tRef A$1 tAdd\n",
                             "0\tB5\ttRef A5 tInt 2 tMul tRef A$1 tAdd\n", "0\tE2\ttArea A1:B2 tInt 10 tMul\n",
                             "0\tF1\ttArray 2,0,1,2,3 tAttr 16,0 tName 0 tAdd tRef3d 1!B3 tAdd\n",
                             "0\tF2\ttRef A2 tInt 1 tGT tAttr 2,10 tStr \"big\" tAttr 8,15 tStr \"small\" tAttr "
                             "8,3 tFuncVar 1,3\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << r.out;
    // One line for each formula cell: four in B2:B5, four in D1:E2, and F1 and F2 make ten. A line
    // too many, such as one for a plain value cell, fails here although the searches above pass.
    EXPECT_EQ(10, std::count(r.out.begin(), r.out.end(), '\n'));
}

TEST(XlsFormulas, PasswordsAndBadInput)
{
    // Without a password the message must name the option to use.
    HostResult locked = runHost({"xls-formulas", kOffice + "rc4.xls"});
    EXPECT_EQ(2, locked.status);
    EXPECT_NE(std::string::npos, locked.err.find("give --password")) << locked.err;
    HostResult open = runHost({"xls-formulas", kOffice + "rc4.xls", "--password", "Zelvane-RC4"});
    EXPECT_EQ(0, open.status) << open.err;
    // The password must not show up in the output even when it is the right one and the listing
    // succeeds.
    EXPECT_EQ(std::string::npos, (open.out + open.err).find("Zelvane-RC4"));
    HostResult wrong = runHost({"xls-formulas", kOffice + "rc4.xls", "--password", "nope"});
    EXPECT_EQ(2, wrong.status);
    EXPECT_NE(std::string::npos, wrong.err.find("wrong password")) << wrong.err;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"xls-formulas", kData + "formulas.fods"},
          std::vector<std::string>{"xls-formulas"}, std::vector<std::string>{"xls-formulas", "/no/such.xls"}})
    {
        // A file that is no .xls, a call without a file and a path that does not exist must all
        // end alike: status 2, nothing on standard output and one line of error, so the usage
        // message has to fit on one line too.
        HostResult bad = runHost(args);
        EXPECT_EQ(2, bad.status);
        EXPECT_EQ("", bad.out);
        EXPECT_EQ(1, std::count(bad.err.begin(), bad.err.end(), '\n')) << bad.err;
    }
}

}  // namespace xls_formulas_test
