// zelvane doc-fib: equal to the independent walker (formats/word/tests/
// doc_walk.py) on LibreOffice documents, "encrypted" for a protected one,
// and one line with exit status 2 for every damaged variant made by
// make_damaged_docs.py.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace doc_fib_test {

namespace {

// The macro has to be a string literal, since it is joined to the literal beside it. Both
// constants end in a slash, so file names are appended directly.
const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

TEST(DocFib, EqualsTheWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {kWordTests + "data/text.doc", kWordTests + "data/stories.doc",
                                    std::string(ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.doc")}) {
        const HostResult host = runHost({"doc-fib", path});
        ASSERT_EQ(host.status, 0) << host.err;
        const HostResult walker = runProgram(ZV_PYTHON, {kWordTests + "doc_walk.py", path});
        ASSERT_EQ(walker.status, 0) << walker.err;
        // The two outputs are compared whole, so a change in line order or spacing fails as well
        // as a changed value. A mismatch still lets the remaining files run, while a failed status
        // above ends the test.
        EXPECT_EQ(host.out, walker.out) << path;
    }
}

TEST(DocFib, EncryptedDocumentStopsAfterTheHeader)
{
    const HostResult host = runHost({"doc-fib", kOffice + "rc4.doc"});
    ASSERT_EQ(host.status, 0) << host.err;
    const size_t first = host.out.find('\n');
    ASSERT_NE(first, std::string::npos);
    // Seven is the length of the label with its space; the value after it is left open.
    EXPECT_EQ(host.out.compare(0, 7, "wIdent "), 0);
    EXPECT_EQ(host.out.substr(first + 1), "encrypted\n");
}

TEST(DocFib, DamagedDocumentsGiveOneLine)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docfib");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_damaged_docs.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name, message;
        int code;
        in >> name >> code;
        // What is left of the line after the name and the code is the message, which may contain
        // spaces. It still starts with the separating blank, which the next line strips.
        std::getline(in, message);
        message.erase(0, message.find_first_not_of(' '));
        const std::string path = dir + "/" + name + ".doc";
        const HostResult host = runHost({"doc-fib", path});
        EXPECT_EQ(host.status, 2) << name;
        EXPECT_EQ(host.out, "") << name;
        EXPECT_EQ(host.err, "zelvane: " + path + ": " + message + "\n") << name;
        ++cases;
    }
    // The count keeps the test from passing when the manifest is empty or cannot be opened, as the
    // loop would then check nothing. It has to change along with the number of variants the script
    // writes.
    EXPECT_EQ(cases, 11);
    zvtest::runCommand({"rm", "-rf", dir});

    // The directory is already removed here, so this path names a file that does not exist.
    const HostResult missing = runHost({"doc-fib", dir + "/none.doc"});
    EXPECT_EQ(missing.status, 2);
    const HostResult notWord = runHost({"doc-fib", kOffice + "rc4.xls"});
    EXPECT_EQ(notWord.status, 2);
    EXPECT_EQ(notWord.err, "zelvane: " + kOffice + "rc4.xls: not a Word 97-2003 document\n");
}

} // namespace

}  // namespace doc_fib_test
