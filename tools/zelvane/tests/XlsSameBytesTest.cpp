// What xls-save and xls-roundtrip write and what xls-records --rewrite and
// xls-open print, for every committed workbook fixture, against the SHA-256
// recorded in tests/data/xls_output_digests.txt: a faster reader or writer
// keeps every byte.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/Sha256.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace xls_same_bytes_test {

namespace {

// Runs one command per table row and compares the SHA-256 of what it produced with the row's third
// field. The bytes come from the output file for the two saving verbs and from standard output for
// the others. Rows share one temporary directory and one output path, so they run one after
// another.
std::string digestOf(const std::string& bytes)
{
    zelvane::Sha256 sha;
    sha.update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return sha.hexDigest();
}

} // namespace

TEST(XlsSameBytes, OutputsKeepTheirRecordedDigests)
{
    std::ifstream table(ZV_SOURCE_DIR "/tools/zelvane/tests/data/xls_output_digests.txt");
    ASSERT_TRUE(table.good());
    const std::string dir = zvtest::makeTempDir("zv-xls-samebytes");
    std::string line;
    int checked = 0;
    while (std::getline(table, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string fixture, verb, expected;
        // A row with fewer than three fields ends the whole test, not just that row.
        ASSERT_TRUE(static_cast<bool>(fields >> fixture >> verb >> expected)) << line;
        SCOPED_TRACE(fixture + " " + verb);
        const std::string in = std::string(ZV_SOURCE_DIR) + "/" + fixture;
        // The name is the same for every row, so the file is removed before each run; otherwise an
        // earlier row's output could be read as this one's.
        const std::string out = dir + "/out.xls";
        ::unlink(out.c_str());
        HostResult r;
        std::string produced;
        if (verb == "xls-save" || verb == "xls-roundtrip")
        {
            r = runHost({verb, in, out});
            if (r.status == 0)
                produced = zvtest::readFile(out);
        }
        else if (verb == "xls-records")
        {
            r = runHost({verb, in, "--rewrite"});
            produced = r.out;
        }
        else
        {
            ASSERT_EQ("xls-open", verb);
            r = runHost({verb, in});
            produced = r.out;
        }
        // The word "fails" in place of a digest accepts any non-zero status and compares no bytes.
        if (expected == "fails")
            EXPECT_NE(0, r.status);
        else
        {
            ASSERT_EQ(0, r.status) << r.err;
            EXPECT_EQ(expected, digestOf(produced));
        }
        ++checked;
    }
    // A table holding only blank lines and # lines would otherwise pass without running anything.
    EXPECT_GT(checked, 0);
}

}  // namespace xls_same_bytes_test
