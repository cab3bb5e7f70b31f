// zelvane cfb-copy over files of independent writers (make_cfb.py and the
// LibreOffice-made .doc, .xls and .ppt under formats/storage/tests/data),
// checked with cfb-list, python3-olefile, gsf and, where installed,
// LibreOffice converting copy and original alike.
#include "formats/storage/StructuredStorage.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace cfb_copy_test {

namespace {

const std::string kStorageTests = ZV_SOURCE_DIR "/formats/storage/tests/";
const char* const kOffice[] = {"tiny.doc", "tiny.xls", "tiny.ppt"};

// The process id keeps parallel test processes apart. Removing first clears what an earlier
// process with the same id may have left, so a test that counts entries starts from an empty
// folder.
std::string makeDir(const char* tag)
{
    std::string d = std::string(::testing::TempDir()) + "zv-cfbcopy-" + tag + "-" + std::to_string(getpid());
    runProgram("/bin/rm", {"-rf", d});
    runProgram("/bin/mkdir", {"-p", d});
    return d;
}

// Sorting makes two listings comparable when they hold the same lines in different orders;
// duplicates are kept, so a repeated entry still shows as a difference.
std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Counts hidden files too, leaving out only the two dot entries. A folder that cannot be opened
// gives 0, so a caller should expect a number above 0 to notice that.
int entriesIn(const std::string& dir)
{
    DIR* d = opendir(dir.c_str());
    int n = 0;
    while (dirent* e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            ++n;
    if (d)
        closedir(d);
    return n;
}

// Undoes the \xHH escapes of cfb-list names.
std::string unescape(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i)
    {
        // The bound on i + 3 makes sure both hex digits are there; a shorter tail is copied as it
        // stands. For \x05Sum the digits 05 become one byte with value 5, i moves from 0 to 3, and
        // the loop's own step goes on at S.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x')
        {
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
        }
        else
            out += name[i];
    }
    return out;
}

// Pages of a PDF: "/Type /Page" objects (not "/Pages"), with or without the space.
int pdfPages(const std::string& pdf)
{
    int pages = 0;
    // The character after the key tells a page from the page tree: "/Type /Page/Parent" counts,
    // "/Type /Pages" does not. A key at the very end of the data is not counted. The two spellings
    // cannot match at the same place, so no page counts twice.
    for (const std::string key : {"/Type/Page", "/Type /Page"})
        for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1))
            if (at + key.size() < pdf.size() && pdf[at + key.size()] != 's')
                ++pages;
    return pages;
}

// What make_cfb.py left in dir: names of readable files, and names of damaged ones, each with the
// error code that ssrwErrorText turns into the expected message.
struct Fixtures
{
    std::string dir;
    std::vector<std::string> wellFormed;
    std::vector<std::pair<std::string, int>> malformed;
};

// The script runs on the first call only; later calls in the same process get the same files.
// Tests must therefore treat the folder as read-only and write their copies elsewhere.
const Fixtures& fixtures()
{
    static const Fixtures f = [] {
        Fixtures out;
        out.dir = makeDir("fixtures");
        HostResult r = runProgram(ZV_PYTHON, {kStorageTests + "make_cfb.py", out.dir});
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream manifest(zvtest::readFile(out.dir + "/manifest.txt"));
        std::string word, file;
        // The first word of a manifest line decides what it is. The getline at the end of the loop
        // drops the rest of the line, so that words further along are never taken for a keyword;
        // it reuses word only as a place to put them.
        while (manifest >> word)
        {
            if (word == "fixture" && manifest >> file)
                out.wellFormed.push_back(file);
            else if (word == "malformed")
            {
                int code = 0;
                manifest >> file >> code;
                out.malformed.emplace_back(file, code);
            }
            std::getline(manifest, word);
        }
        return out;
    }();
    // The comma expression registers the handler once and yields true for the static. Registration
    // comes after f is built, and exit work runs in reverse order, so f.dir still exists when the
    // handler uses it.
    static const bool cleanup = (std::atexit([] { runProgram("/bin/rm", {"-rf", f.dir}); }), true);
    (void)cleanup;
    return f;
}

// Copies `in` to `out` and checks that both list the same entries and bytes
// (in any order: the copy's sibling trees are built anew).
void copyAndCompare(const std::string& in, const std::string& out)
{
    HostResult copy = runHost({"cfb-copy", in, out});
    // A fatal failure leaves only this helper; the calling loop goes on to the next file.
    ASSERT_EQ(copy.status, 0) << in << ": " << copy.err;
    HostResult a = runHost({"cfb-list", in});
    HostResult b = runHost({"cfb-list", out});
    EXPECT_EQ(b.status, 0) << b.err;
    // Without this, two empty listings would compare as equal.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(sortedLines(b.out), sortedLines(a.out)) << in;
    // cfb-list could share a mistake with cfb-copy, so the copy is also read by olefile and held
    // against the listing of the original.
    HostResult ole = runProgram(ZV_PYTHON, {kStorageTests + "olefile_list.py", out});
    EXPECT_EQ(ole.status, 0) << ole.err;
    EXPECT_EQ(sortedLines(ole.out), sortedLines(a.out)) << in;
}

TEST(CfbCopy, CopiesEveryEntryOfIndependentlyWrittenFiles)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string out = makeDir("copies");
    // Guards the loop below: with an empty or badly read manifest it would check nothing and still
    // pass.
    ASSERT_GE(fixtures().wellFormed.size(), 5u);
    for (const std::string& file : fixtures().wellFormed)
        copyAndCompare(fixtures().dir + "/" + file, out + "/" + file);
    for (const char* file : kOffice)
        copyAndCompare(kStorageTests + "data/" + file, out + "/" + file);
    // Copying over an existing file replaces it.
    copyAndCompare(kStorageTests + "data/tiny.xls", out + "/tiny.doc");

    // A stream named by --replace (control characters as they are) gets the
    // file's bytes; the others stay.
    std::ofstream(out + "/summary.bin") << "twelve bytes";
    const std::string replaced = out + "/replaced.xls";
    // The argument holds the raw control byte 5, whereas the listing below shows the same name
    // with the four characters \x05. The temporary stream that wrote summary.bin has closed by
    // now, so its 12 bytes are on disk.
    HostResult copy = runHost({"cfb-copy", kStorageTests + "data/tiny.xls", replaced, "--replace",
                               "\x05SummaryInformation", out + "/summary.bin"});
    ASSERT_EQ(copy.status, 0) << copy.err;
    const std::string listing = runHost({"cfb-list", replaced}).out;
    EXPECT_NE(listing.find("stream\t12\t"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\t\\x05SummaryInformation\n"), std::string::npos) << listing;
    // The new stream is recognised by its size of 12; the one of 1786 bytes stands for the streams
    // that were not named and must survive.
    EXPECT_NE(listing.find("stream\t1786\t"), std::string::npos) << listing;
    runProgram("/bin/rm", {"-rf", out});
}

// Each damaged file is copied to a destination that does not exist and to one that does. The first
// must not appear and the second must keep its text, which shows that a failing copy does not
// touch the destination.
TEST(CfbCopy, BadInputEndsWithItsCodeAndLeavesOutAlone)
{
    const std::string out = makeDir("bad");
    const std::string fresh = out + "/fresh.cfb";
    const std::string kept = out + "/kept.cfb";
    std::ofstream(kept) << "old contents";
    ASSERT_GE(fixtures().malformed.size(), 20u);
    for (const auto& [file, code] : fixtures().malformed)
    {
        const std::string in = fixtures().dir + "/" + file;
        // The text comes from the library for the code in the manifest, so a reworded message
        // needs no change here, but a file that fails with another code does.
        const std::string message = "zelvane: " + in + ": " + ssrwErrorText(code) + "\n";
        for (const std::string& dest : {fresh, kept})
        {
            HostResult r = runHost({"cfb-copy", in, dest});
            EXPECT_EQ(r.status, 2) << file;
            EXPECT_EQ(r.err, message) << file;
        }
        EXPECT_FALSE(exists(fresh)) << file;
        EXPECT_EQ(zvtest::readFile(kept), "old contents") << file;
    }
    const std::string main = fixtures().dir + "/main.cfb";
    struct Case { std::vector<std::string> args; std::string message; };
    // Messages here leave out the leading "zelvane: " and the newline, which the loop adds. They
    // name the path at fault: the input, the destination or the replacement file. The last case
    // also shows that a stream name given without a slash is reported with one.
    const Case cases[] = {
        {{"cfb-copy", out + "/none.cfb", kept}, out + "/none.cfb: cannot open"},
        {{"cfb-copy", ZV_SOURCE_DIR "/README.md", kept}, ZV_SOURCE_DIR "/README.md: not a compound file"},
        {{"cfb-copy", main, out + "/missing/x.cfb"}, out + "/missing/x.cfb: cannot write: No such file or directory"},
        {{"cfb-copy", main, out}, out + ": a folder, not a regular file: not replaced"},
        {{"cfb-copy", main}, "usage: zelvane cfb-copy IN OUT [--replace STREAM FILE]..."},
        {{"cfb-copy", main, kept, "--replace", "/Workbook"}, "usage: zelvane cfb-copy IN OUT [--replace STREAM FILE]..."},
        {{"cfb-copy", main, kept, "--replace", "/Workbook", out + "/none.bin"}, out + "/none.bin: cannot open"},
        // A stream name that is not in the file (once copied as it was).
        {{"cfb-copy", main, kept, "--replace", "NoSuchStream", ZV_SOURCE_DIR "/README.md"},
         main + ": no stream /NoSuchStream to replace"},
    };
    for (const Case& c : cases)
    {
        HostResult r = runHost(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "zelvane: " + c.message + "\n");
    }
    EXPECT_EQ(zvtest::readFile(kept), "old contents");
    // The single entry is kept.cfb. A count of 2 or more would mean that fresh.cfb or some
    // temporary file was left by one of the runs above.
    EXPECT_EQ(entriesIn(out), 1); // nothing left beside the destinations
    runProgram("/bin/rm", {"-rf", out});
}

TEST(CfbOffice, ListingsAgreeWithOlefileAndGsf)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    for (const char* file : kOffice)
    {
        const std::string path = kStorageTests + "data/" + file;
        HostResult ours = runHost({"cfb-list", path});
        ASSERT_EQ(ours.status, 0) << ours.err;
        // Small streams in the mini stream and regular ones alike.
        EXPECT_NE(ours.out.find("stream\t20\t"), std::string::npos) << ours.out;
        HostResult ole = runProgram(ZV_PYTHON, {kStorageTests + "olefile_list.py", path});
        EXPECT_EQ(ole.status, 0) << ole.err;
        EXPECT_EQ(sortedLines(ole.out), sortedLines(ours.out)) << file;
        {
            // gsf prints "f SIZE NAME" with names unescaped; compare sizes by name.
            std::map<std::string, std::string> sizes;
            // Brings cfb-list into the form gsf can be compared with: plain names as keys, and
            // size 0 for storages, as the gsf side below gives directories. The name is read to
            // the end of the line, after the hash has been passed over.
            for (const std::string& line : sortedLines(ours.out))
            {
                std::istringstream fields(line);
                std::string kind, size, hash, name;
                std::getline(fields, kind, '\t');
                std::getline(fields, size, '\t');
                std::getline(fields, hash, '\t');
                std::getline(fields, name);
                sizes[unescape(name)] = kind == "storage" ? "0" : size;
            }
            HostResult gsf = runProgram("/usr/bin/gsf", {"list", path});
            std::map<std::string, std::string> listed;
            std::istringstream lines(gsf.out);
            std::string line;
            // The first line of gsf's output is dropped unparsed; entries are read from the second
            // on.
            std::getline(lines, line);
            while (std::getline(lines, line))
            {
                // "f", spaces, the size, one space, the name.
                const size_t digits = line.find_first_not_of(' ', 1);
                // For "f      20 Name" digits is 7 and name is 9, so the size is the two
                // characters "20" and the name starts at 10. Only the first space after the size
                // splits, which keeps names with spaces whole. A line without these parts gives
                // npos and is skipped, as is the root entry.
                const size_t name = digits == std::string::npos ? digits : line.find(' ', digits);
                if (name == std::string::npos || line.compare(name + 1, std::string::npos, "*root*") == 0)
                    continue;
                listed[line.substr(name + 1)] = line[0] == 'd' ? "0" : line.substr(digits, name - digits);
            }
            // Comparing whole maps fails on an entry that either side lacks as well as on a
            // differing size.
            EXPECT_EQ(listed, sizes) << file;
        }
    }
}

// What LibreOffice makes of a file: the text of a .doc, the CSV of a .xls,
// the page count of a .ppt's PDF.
std::string converted(const std::string& dir, const std::string& name)
{
    // The extension picks the target: tiny.xls becomes csv, tiny.doc txt, and anything else pdf.
    const std::string ext = name.substr(name.rfind('.') + 1);
    const std::string to = ext == "doc" ? "txt" : ext == "xls" ? "csv" : "pdf";
    // The output folder sits beside the input, so the original and the copy, which share a file
    // name, do not overwrite each other's result.
    const std::string outDir = dir + "/" + name + ".out";
    const std::string out = zvtest::convertWithLibreOffice(dir + "/" + name, to, outDir);
    EXPECT_FALSE(out.empty()) << "see " << outDir << "/soffice.log";
    const std::string result = zvtest::readFile(out);
    if (to != "pdf")
        return result;
    // Two PDFs of the same slides can differ in bytes such as dates and identifiers, so only the
    // page count is compared.
    return "pages " + std::to_string(pdfPages(result));
}

TEST(CfbOffice, LibreOfficeReadsTheCopiesLikeTheOriginals)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = makeDir("office");
    for (const char* file : kOffice)
    {
        runProgram("/bin/mkdir", {"-p", dir + "/original", dir + "/copy"});
        // The original is copied to a folder of its own so that both conversions start from the
        // same file name and write nothing into the source tree.
        runProgram("/bin/cp", {kStorageTests + "data/" + file, dir + "/original/"});
        HostResult copy = runHost({"cfb-copy", kStorageTests + "data/" + file, dir + "/copy/" + file});
        ASSERT_EQ(copy.status, 0) << copy.err;
        const std::string a = converted(dir + "/original", file);
        const std::string b = converted(dir + "/copy", file);
        EXPECT_FALSE(a.empty()) << file;
        // The check for an empty string cannot catch a PDF in which no page was found, since that
        // yields "pages 0"; two such results would otherwise match.
        EXPECT_NE(a, "pages 0") << file;
        EXPECT_EQ(b, a) << file;
    }
    runProgram("/bin/rm", {"-rf", dir});
}

} // namespace

}  // namespace cfb_copy_test
