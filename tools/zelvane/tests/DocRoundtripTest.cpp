// zelvane doc-roundtrip: the copy keeps the text and the runs of every
// fixture, follows the writer's layout rules (checked by the independent
// walker) and is a fixed point; its style sheet, fonts and lists match the
// source field by field; LibreOffice reads the same text from every copy;
// bad input and failed writes leave OUT alone.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace doc_roundtrip_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kWalker = ZV_SOURCE_DIR "/formats/word/tests/doc_walk.py";
const std::string kTablesWalker = ZV_SOURCE_DIR "/formats/word/tests/tables_walk.py";

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void spit(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Every .doc under a tests/data folder of the source tree (the build tree
// and hidden folders left out), as paths relative to the tree, sorted.
std::vector<std::string> docFixtures()
{
    namespace fs = std::filesystem;
    const fs::path root = fs::weakly_canonical(ZV_SOURCE_DIR);
    const fs::path build = fs::weakly_canonical(ZV_BINARY_DIR);
    std::vector<std::string> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_directory(ec)) {
            const std::string name = path.filename().string();
            if (name.empty() || name[0] == '.' || path == build || (it.depth() == 0 && name == "build"))
                it.disable_recursion_pending();
            continue;
        }
        const std::string relative = path.lexically_relative(root).generic_string();
        if (path.extension() == ".doc" && it->is_regular_file(ec) &&
            relative.find("tests/data/") != std::string::npos)
            found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The listing with the numbers of data offsets replaced by '#'.
std::string withoutDataOffsets(const std::string& listing)
{
    std::string out;
    size_t i = 0;
    while (i < listing.size()) {
        out += listing[i];
        const bool after = listing[i] == '@' || (listing[i] == '=' && (out.rfind("OffsetTo") != std::string::npos ||
                                                                      out.rfind("ObjectIDForOLE2") != std::string::npos));
        size_t word = out.find_last_of(" \n", out.size() - 1);
        const std::string name = out.substr(word == std::string::npos ? 0 : word + 1);
        ++i;
        if (after && (name.compare(0, 8, "OffsetTo") == 0 || name == "ObjectIDForOLE2=" || name.back() == '@')) {
            while (i < listing.size() && listing[i] >= '0' && listing[i] <= '9')
                ++i;
            out += '#';
        }
    }
    return out;
}

} // namespace

TEST(DocRoundtripVerb, KeepsTextAndRunsOfEveryFixture)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip");
    for (const char* name : {"text", "stories", "chars", "paras", "tables", "sections", "marks", "pictures"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        for (const char* verb : {"doc-text", "doc-props", "doc-marks"}) {
            const HostResult a = runHost({verb, in});
            const HostResult b = runHost({verb, out});
            ASSERT_EQ(0, a.status) << a.err;
            ASSERT_EQ(0, b.status) << b.err;
            // Data blocks move to where the copy put them.
            EXPECT_EQ(withoutDataOffsets(a.out), withoutDataOffsets(b.out)) << verb;
        }
        const HostResult walked = runProgram(ZV_PYTHON, {kWalker, "--check", out});
        EXPECT_EQ(0, walked.status) << walked.err;
        EXPECT_EQ("ok\n", walked.out);
        // Copying the copy changes nothing.
        const std::string again = dir + "/" + name + ".again.doc";
        ASSERT_EQ(0, runHost({"doc-roundtrip", out, again}).status);
        EXPECT_TRUE(zvtest::readFile(out) == zvtest::readFile(again));
    }
}

// The parts the reader does not read come over from IN: the summary streams
// and the data blocks (pictures, form fields) the runs point at; a protected
// IN is saved in the clear.
TEST(DocRoundtripVerb, CarriesOverWhatIsNotRead)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-carry");
    static const char check[] =
        "import olefile, struct, sys\n"
        "a = olefile.OleFileIO(sys.argv[1]); b = olefile.OleFileIO(sys.argv[2])\n"
        "for s in ('\\x05SummaryInformation', '\\x05DocumentSummaryInformation'):\n"
        "    assert a.openstream(s).read() == b.openstream(s).read(), s\n"
        "main = [int(k) for k in sys.argv[3:]]\n"
        "if a.exists('Data'):\n"
        "    x = a.openstream('Data').read(); y = b.openstream('Data').read(); i = 0\n"
        "    while i + 4 <= len(x):\n"
        "        n = struct.unpack('<I', x[i:i + 4])[0]\n"
        "        if n < 4 or i + n > len(x): break\n"
        "        assert i in main or x[i:i + n] in y, i\n"
        "        i += (n + 1) & ~1\n"
        "print('ok')\n";
    for (const char* name : {"marks", "pictures"}) {
        SCOPED_TRACE(name);
        const std::string out = dir + "/" + name + ".doc";
        ASSERT_EQ(0, runHost({"doc-roundtrip", kData + name + ".doc", out}).status);
        // Pictures of the main text are written by the caller, not copied.
        std::vector<std::string> args = {"-c", check, kData + name + ".doc", out};
        std::istringstream listing(runHost({"doc-pictures", kData + name + ".doc"}).out);
        for (std::string line; std::getline(listing, line);) {
            const size_t at = line.find(" offset ");
            if (line.compare(0, 13, "picture main ") == 0 && at != std::string::npos)
                args.push_back(line.substr(at + 8, line.find(' ', at + 8) - at - 8));
        }
        const HostResult r = runProgram(ZV_PYTHON, args);
        EXPECT_EQ("ok\n", r.out) << r.err;
    }
    const std::string rc4 = ZV_SOURCE_DIR "/formats/storage/tests/data/office/rc4.doc";
    const std::string clear = dir + "/rc4.doc";
    ASSERT_EQ(0, runHost({"doc-roundtrip", rc4, clear, "--password", "Zelvane-RC4"}).status);
    const HostResult a = runHost({"doc-text", rc4, "--password", "Zelvane-RC4"});
    const HostResult b = runHost({"doc-text", clear});
    ASSERT_EQ(0, b.status) << b.err;
    EXPECT_EQ(a.out, b.out);
}

TEST(DocRoundtripVerb, BadInputAndFailedWritesLeaveOutAlone)
{
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-bad");
    const std::string out = dir + "/kept.doc";
    spit(out, "old contents");
    const std::string whole = zvtest::readFile(kData + "text.doc");
    spit(dir + "/cut.doc", whole.substr(0, 3000));
    spit(dir + "/plain.doc", "not a document at all");
    // A form-field data block whose size runs far past the "Data" stream is
    // left out of the copy, with one line naming it, and the copy is made.
    // A picture data block (of a footnote) whose size and shape container do
    // likewise, its container's own records and the blip entry after them
    // whole, is kept as the intact source's, its size and container's length
    // stating those records (it was kept with the bytes to the end, the
    // header's picture among them, and before that left out with the line).
    // (A picture whose records lie whole inside is kept, however far its
    // size runs.)
    static const char grow[] = "import olefile, struct, shutil, sys\n"
                               "shutil.copy(sys.argv[1], sys.argv[2]); at = int(sys.argv[3])\n"
                               "o = olefile.OleFileIO(sys.argv[2], write_mode=True)\n"
                               "d = bytearray(o.openstream('Data').read())\n"
                               "d[at:at + 4] = struct.pack('<I', 0x7FFFFFF0)\n"
                               "o.write_stream('Data', bytes(d)); o.close()\n";
    std::vector<std::string> bad = {dir + "/cut.doc", dir + "/plain.doc", dir + "/missing.doc",
                                    ZV_SOURCE_DIR "/formats/storage/tests/data/office/rc4.doc"};
    std::string listing = "cut.doc\nkept.doc\nplain.doc\n";
    if (zvtest::haveTool("python3-olefile") || zvtest::underCi()) {
        ASSERT_EQ(0, runProgram(ZV_PYTHON, {"-c", grow, kData + "marks.doc", dir + "/block.doc", "0"}).status);
        ASSERT_EQ(0,
                  runProgram(ZV_PYTHON, {"-c", grow, kData + "pictures.doc", dir + "/grown.doc", "648"}).status);
        // The shape container's length, after the 68-byte header and the
        // record's first 4 bytes.
        ASSERT_EQ(0, runProgram(ZV_PYTHON, {"-c", grow, dir + "/grown.doc", dir + "/picture.doc", "720"}).status);
        const struct
        {
            const char* name;
            const char* what;
        } leftOut[] = {{"block", "a form field's data in the main text"}, {"picture", nullptr}};
        for (const auto& c : leftOut) {
            const std::string saved = dir + "/saved-" + c.name + ".doc";
            const HostResult r = runHost({"doc-roundtrip", dir + "/" + c.name + ".doc", saved});
            EXPECT_EQ(0, r.status) << r.err;
            if (!c.what) {
                EXPECT_EQ("", r.err);
                const std::string intact = dir + "/saved-intact.doc";
                ASSERT_EQ(0, runHost({"doc-roundtrip", kData + "pictures.doc", intact}).status);
                const HostResult same = runProgram(
                        ZV_PYTHON, {"-c",
                                    "import sys, olefile\n"
                                    "a, b = olefile.OleFileIO(sys.argv[1]), olefile.OleFileIO(sys.argv[2])\n"
                                    "names = sorted('/'.join(n) for n in a.listdir())\n"
                                    "print([n for n in names if a.openstream(n).read() != b.openstream(n).read()])\n",
                                    intact, saved});
                EXPECT_EQ("[]\n", same.out) << same.err;
                continue;
            }
            EXPECT_EQ("zelvane: " + saved + ": left out of the save: " + c.what +
                          " (the source's data stream does not hold its block whole)\n",
                      r.err);
        }
        listing = "block.doc\ncut.doc\ngrown.doc\nkept.doc\npicture.doc\nplain.doc\nsaved-block.doc\n"
                  "saved-intact.doc\nsaved-picture.doc\n";
    }
    for (const std::string& in : bad) {
        SCOPED_TRACE(in);
        const HostResult r = runHost({"doc-roundtrip", in, out});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_EQ("old contents", zvtest::readFile(out));
    }
    EXPECT_EQ(2, runHost({"doc-roundtrip", kData + "text.doc"}).status);

    // A folder that cannot take the file: the write fails beside OUT, which
    // keeps its bytes, and nothing is left behind.
    const std::string limited = std::string("trap '' XFSZ; ulimit -f 8; exec ") + hostProgram() + " doc-roundtrip " +
                                kData + "text.doc " + out;
    const HostResult full = runProgram("/bin/bash", {"-c", limited});
    EXPECT_EQ(2, full.status) << full.err;
    EXPECT_NE(std::string::npos, full.err.find("cannot write")) << full.err;
    EXPECT_EQ("old contents", zvtest::readFile(out));
    if (::geteuid() != 0) {
        const std::string locked = dir + "/locked";
        ASSERT_EQ(0, ::mkdir(locked.c_str(), 0555));
        const HostResult r = runHost({"doc-roundtrip", kData + "text.doc", locked + "/out.doc"});
        EXPECT_EQ(2, r.status);
        EXPECT_FALSE(exists(locked + "/out.doc"));
    }
    const HostResult listed = runProgram("/bin/ls", {"-A", dir});
    EXPECT_EQ(listing, listed.out);
}

// Styles, lists, fonts and marks come through the copy of every fixture but
// the one with pictures: the listings of OUT equal those of IN, but for the
// style sheet's base size, which the writer always gives as 18.
TEST(DocRoundtripVerb, KeepsStylesListsFontsAndMarks)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-lists");
    for (const char* name : {"text", "stories", "chars", "paras", "tables", "sections", "styles", "lists", "marks"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        for (const char* verb : {"doc-lists", "doc-styles", "doc-props", "doc-marks"}) {
            HostResult a = runHost({verb, in});
            HostResult b = runHost({verb, out});
            ASSERT_EQ(0, a.status) << a.err;
            ASSERT_EQ(0, b.status) << b.err;
            if (std::string(verb) == "doc-styles") {
                for (std::string* text : {&a.out, &b.out}) {
                    const size_t at = text->find(" base=");
                    ASSERT_NE(at, std::string::npos);
                    text->erase(at, text->find(' ', at + 1) - at);
                }
            }
            EXPECT_EQ(a.out, b.out) << verb;
        }
        // The style sheet, fonts, lists, overrides and file records field by
        // field, against the source's bytes (the walker lists what the writer
        // regenerates).
        const HostResult walked = runProgram(ZV_PYTHON, {kTablesWalker, in, out});
        EXPECT_EQ(0, walked.status) << walked.err;
        EXPECT_EQ("ok\n", walked.out);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// LibreOffice opens the copy of every committed .doc fixture that
// doc-roundtrip accepts and reads the same text from it as from the source;
// the copy's style sheet, fonts and lists match the source's. One
// LibreOffice process converts them all.
TEST(DocRoundtripVerb, LibreOfficeReadsTheSameTextFromEveryCopy)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-lo");
    std::vector<std::string> args = {"--convert-to", "txt:Text", "--outdir", dir + "/txt"};
    std::vector<std::string> copied;
    for (const std::string& fixture : docFixtures()) {
        std::string name = fixture.substr(0, fixture.size() - 4);
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string in = dir + "/" + name + ".in.doc";
        const std::string out = dir + "/" + name + ".out.doc";
        const std::string source = std::string(ZV_SOURCE_DIR "/") + fixture;
        const HostResult r = runHost({"doc-roundtrip", source, out});
        // Refused (a password needed, no table stream): one line, exit 2.
        if (r.status != 0) {
            EXPECT_EQ(2, r.status) << fixture << ": " << r.err;
            EXPECT_FALSE(exists(out)) << fixture;
            continue;
        }
        const HostResult walked = runProgram(ZV_PYTHON, {kTablesWalker, source, out});
        EXPECT_EQ("ok\n", walked.out) << fixture << "\n" << walked.err;
        spit(in, zvtest::readFile(source));
        args.push_back(in);
        args.push_back(out);
        copied.push_back(name);
    }
    for (const char* core : {"formats_word_tests_data_text", "formats_word_tests_data_lists",
                             "formats_word_tests_data_styles", "formats_word_tests_data_tables"})
        ASSERT_NE(std::find(copied.begin(), copied.end(), core), copied.end()) << core;
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir, 900)) << zvtest::readFile(dir + "/soffice.log");
    for (const std::string& name : copied) {
        SCOPED_TRACE(name);
        const std::string in = dir + "/txt/" + name + ".in.txt";
        const std::string out = dir + "/txt/" + name + ".out.txt";
        ASSERT_TRUE(exists(in)) << zvtest::readFile(dir + "/soffice.log");
        EXPECT_TRUE(exists(out)) << "LibreOffice did not open the copy\n" << zvtest::readFile(dir + "/soffice.log");
        EXPECT_EQ(zvtest::readFile(in), zvtest::readFile(out));
    }
    zvtest::runCommand({"rm", "-rf", dir});
}


// A listing with the numbers after each of the words replaced by '#'.
std::string masked(std::string text, const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            size_t end = at + word.size();
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            text.replace(at + word.size(), end - at - word.size(), "#");
        }
    }
    return text;
}

// The documents of the unmodified open-and-save checks: every fixture of
// the Word reader and the protected documents with their passwords. The
// XOR-obfuscated one is made from marks.doc by the test that needs it.
struct SaveCase
{
    const char* name;
    std::string path;
    std::string password;
};

std::vector<SaveCase> saveCases()
{
    const std::string office = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";
    std::vector<SaveCase> cases;
    for (const char* name :
         {"text", "stories", "chars", "paras", "tables", "sections", "styles", "lists", "marks", "pictures", "docinfo"})
        cases.push_back({name, kData + name + ".doc", ""});
    cases.push_back({"rc4", office + "rc4.doc", "Zelvane-RC4"});
    cases.push_back({"cryptoapi40", office + "cryptoapi-40.doc", "Zelvane-CryptoAPI"});
    cases.push_back({"cryptoapi128", office + "cryptoapi-128.doc", "Zelvane-CryptoAPI"});
    cases.push_back({"lo_rc4", kData + "lo-rc4.doc", "\xC3\xA4\xE2\x82\xAC-Zelvane"});
    cases.push_back({"xor", "", "Zelvane-XOR"});
    return cases;
}

// Saves one case unmodified: IN becomes a plain copy of the source (decrypted
// when protected: the walker and LibreOffice compare with it), OUT the copy
// doc-roundtrip writes.
void saveUnmodified(const SaveCase& c, const std::string& dir, const std::string& in, const std::string& out)
{
    std::string source = c.path;
    if (source.empty()) {
        source = dir + "/" + c.name + ".source.doc";
        ASSERT_EQ(0, runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/make_xor_doc.py", kData + "marks.doc",
                                            source, c.password})
                         .status);
    }
    std::vector<std::string> args = {"doc-roundtrip", source, out};
    if (!c.password.empty()) {
        ASSERT_EQ(0, runHost({"decrypt", source, in, "--password", c.password}).status);
        args.insert(args.end(), {"--password", c.password});
    } else {
        ASSERT_EQ(0, zvtest::runCommand({"cp", source, in}));
    }
    const HostResult r = runHost(args);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(c.password.empty() ? "" : "zelvane: " + out + ": saved without protection\n", r.err);
}

class DocRoundtripSave : public ::testing::TestWithParam<SaveCase>
{
};


// An unmodified open and save of one document: the listings of OUT equal
// those of IN, the structures walked independently are equal and a second
// save gives the same bytes. What may differ is listed here: data blocks
// move (the copies of other stories come first) and the style sheet's base
// size is always 18.
TEST_P(DocRoundtripSave, KeepsEveryListingAndIsAFixedPoint)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const SaveCase& c = GetParam();
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-same");
    const std::string in = dir + "/in.doc", out = dir + "/out.doc";
    saveUnmodified(c, dir, in, out);
    if (HasFatalFailure())
        return;
    for (const char* verb : {"doc-props", "doc-styles", "doc-lists", "doc-marks", "doc-pictures", "doc-info"}) {
        std::vector<std::string> a = {verb, in}, b = {verb, out};
        if (std::string(verb) == "doc-props")
            a.push_back("--resolved"), b.push_back("--resolved");
        HostResult x = runHost(a), y = runHost(b);
        ASSERT_EQ(0, x.status) << verb << x.err;
        ASSERT_EQ(0, y.status) << verb << y.err;
        const std::vector<std::string> words = {" base=", " offset ", "picture@", "OffsetToPictureData=",
                                                "OffsetToFormFieldData=", "OffsetToOLEObjectData=",
                                                "ObjectIDForOLE2="};
        EXPECT_EQ(masked(x.out, words), masked(y.out, words)) << verb;
    }
    const HostResult compared = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/doc_compare.py", in, out});
    EXPECT_EQ("ok\n", compared.out) << compared.err;

    const std::string again = dir + "/again.doc";
    ASSERT_EQ(0, runHost({"doc-roundtrip", out, again}).status);
    EXPECT_TRUE(zvtest::readFile(out) == zvtest::readFile(again));
    zvtest::runCommand({"rm", "-rf", dir});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocRoundtripSave, ::testing::ValuesIn(saveCases()),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// LibreOffice opens every unmodified copy and reads the text of its source;
// its .docx exports of both agree in formatting, tables, media, notes,
// comments, bookmarks and settings. One LibreOffice process per format
// converts them all.
TEST(DocRoundtripVerb, LibreOfficeReadsEveryUnmodifiedCopyAsItsSource)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-same-lo");
    std::vector<std::string> texts;
    for (const SaveCase& c : saveCases()) {
        SCOPED_TRACE(c.name);
        const std::string in = dir + "/" + c.name + ".in.doc", out = dir + "/" + c.name + ".out.doc";
        saveUnmodified(c, dir, in, out);
        if (HasFatalFailure())
            return;
        texts.push_back(in);
        texts.push_back(out);
    }
    for (const char* format : {"txt:Text", "docx"}) {
        const std::string extension = std::string(format).substr(0, 4) == "txt:" ? "txt" : "docx";
        const std::string exported = dir + "/" + extension;
        ::mkdir(exported.c_str(), 0700);
        std::vector<std::string> convert = {"--convert-to", format, "--outdir", exported};
        convert.insert(convert.end(), texts.begin(), texts.end());
        ASSERT_EQ(0, zvtest::runLibreOffice(convert, exported));
        auto stem = [&](const std::string& path) {
            const std::string name = path.substr(path.rfind('/') + 1);
            return exported + "/" + name.substr(0, name.rfind('.')) + "." + extension;
        };
        for (size_t i = 0; i < texts.size(); i += 2) {
            SCOPED_TRACE(texts[i]);
            const std::string a = stem(texts[i]), b = stem(texts[i + 1]);
            if (extension == "txt") {
                EXPECT_FALSE(zvtest::readFile(a).empty());
                EXPECT_EQ(zvtest::readFile(a), zvtest::readFile(b));
                continue;
            }
            const HostResult r =
                runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/compare_docx_exports.py", a, b});
            EXPECT_EQ("ok\n", r.out) << r.err;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

}  // namespace doc_roundtrip_test
