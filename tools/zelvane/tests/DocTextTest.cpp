// zelvane doc-text: the text of LibreOffice documents compared, after the
// committed normaliser, with LibreOffice's own text export, antiword, catdoc
// and the independent walker; protected documents (RC4, RC4 CryptoAPI,
// LibreOffice's own, XOR obfuscation made by make_xor_doc.py) read to the
// text of their decrypted copies; damaged encryption headers refused.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace doc_text_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";
const std::string kTiny = ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.doc";

// Binary mode keeps the bytes as the tool printed them, so line ends and control characters reach
// the normaliser unchanged. The result tells whether the stream was still good after the write.
bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

// The normalised text of one rendering (a file) as a tool made it.
std::string normalised(const std::string& tool, const std::string& file, const std::vector<std::string>& extra = {})
{
    // The script gets the tool's name first, then the file, then options such as --notes or
    // --story with its value; their order on the command line matters.
    std::vector<std::string> args = {kWordTests + "normalise_text.py", tool, file};
    args.insert(args.end(), extra.begin(), extra.end());
    const HostResult r = runProgram(ZV_PYTHON, args);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function returning a string. After a failure the caller still gets whatever was
    // printed, and the test goes on.
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// doc-text's output saved to a file, for the normaliser.
std::string docText(const std::string& dir, const std::string& path, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = {"doc-text", path};
    args.insert(args.end(), extra.begin(), extra.end());
    const HostResult r = runHost(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The name comes from the last path component: ".../data/text.doc" gives dir +
    // "/text.doc.zelvane". Two documents with the same file name would overwrite each other in one
    // directory.
    const std::string out = dir + "/" + path.substr(path.find_last_of('/') + 1) + ".zelvane";
    writeFile(out, r.out);
    // Returns the path, not the text, since the normaliser reads files.
    return out;
}

TEST(DocText, MatchesOtherToolsAndTheWalker)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("antiword");
    ZV_REQUIRE_TOOL("catdoc");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doctext");
    // The flags say which outside tools can be held to the same text for a document; LibreOffice
    // and the walker are compared for all three.
    struct Case
    {
        std::string path;
        bool antiword; // antiword refuses files as small as tiny.doc
        bool catdoc;   // catdoc loses the text before a comment anchor
        bool notes;
    } cases[] = {{kWordTests + "data/text.doc", true, true, false},
                 {kWordTests + "data/stories.doc", true, false, true},
                 {kTiny, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string ours = docText(dir, c.path);
        // Our own normalised text is the one side of each whole-document comparison below, so a
        // fault in it shows against several independent readers.
        const std::string main = normalised("zelvane", ours);
        // Without this check, two empty texts would compare equal and the case would pass having
        // tested nothing.
        ASSERT_GT(main.size(), 10u);

        const std::string lo = zvtest::convertWithLibreOffice(c.path, "txt:Text", dir);
        ASSERT_FALSE(lo.empty()) << "see " << dir << "/soffice.log";
        EXPECT_EQ(normalised("lo", lo, c.notes ? std::vector<std::string>{"--notes"} : std::vector<std::string>{}),
                  main);
        if (c.antiword) {
            // Width 0 makes antiword put a whole paragraph on one line; otherwise its wrapping
            // would add line breaks that the document does not have.
            const HostResult a = runProgram("/usr/bin/antiword", {"-w", "0", c.path});
            ASSERT_EQ(a.status, 0) << a.err;
            writeFile(dir + "/antiword.txt", a.out);
            EXPECT_EQ(normalised("antiword", dir + "/antiword.txt"), main);
        }
        if (c.catdoc) {
            // Here -w switches off catdoc's word wrapping, for the same reason.
            const HostResult a = runProgram("/usr/bin/catdoc", {"-w", c.path});
            ASSERT_EQ(a.status, 0) << a.err;
            writeFile(dir + "/catdoc.txt", a.out);
            EXPECT_EQ(normalised("catdoc", dir + "/catdoc.txt"), main);
        }
        const HostResult walker = runProgram(ZV_PYTHON, {kWordTests + "doc_walk.py", "--text", c.path});
        ASSERT_EQ(walker.status, 0) << walker.err;
        writeFile(dir + "/walker.txt", walker.out);
        // Both files hold every story, and --story picks one from each, so text that lands in the
        // wrong story is caught even if the whole text agrees. A story empty on both sides passes.
        for (const char* story : {"main", "footnotes", "headers", "annotations", "endnotes", "textboxes"})
            EXPECT_EQ(normalised("walker", dir + "/walker.txt", {"--story", story}),
                      normalised("zelvane", ours, {"--story", story}))
                << story;
    }
    // A failed ASSERT returns before this, which leaves the directory and its intermediate files
    // for inspection.
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(DocText, ProtectedDocumentsReadToTheirDecryptedText)
{
    ZV_REQUIRE_TOOL("msoffcrypto-tool");
    const std::string dir = zvtest::makeTempDir("zvtest-doctext-protected");
    struct Case
    {
        std::string path;
        // Passed on the command line as UTF-8 bytes; the last case has a two-byte and a three-byte
        // character, so the password's conversion is tested beyond ASCII.
        std::string password;
    } cases[] = {{kOffice + "rc4.doc", "Zelvane-RC4"},
                 {kOffice + "cryptoapi-40.doc", "Zelvane-CryptoAPI"},
                 {kOffice + "cryptoapi-128.doc", "Zelvane-CryptoAPI"},
                 {kWordTests + "data/lo-rc4.doc", "\xC3\xA4\xE2\x82\xAC-Zelvane"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string plain = dir + "/plain.doc";
        const HostResult made = runProgram("/usr/bin/msoffcrypto-tool", {"-p", c.password, c.path, plain});
        ASSERT_EQ(made.status, 0) << made.err;
        // The expected text comes from the same verb run on a copy decrypted by another tool, so a
        // difference points to decryption and not to text extraction.
        const HostResult expected = runHost({"doc-text", plain});
        ASSERT_EQ(expected.status, 0) << expected.err;
        const HostResult ours = runHost({"doc-text", c.path, "--password", c.password});
        ASSERT_EQ(ours.status, 0) << ours.err;
        EXPECT_EQ(ours.out, expected.out);
        EXPECT_GT(ours.out.size(), 50u);

        const HostResult none = runHost({"doc-text", c.path});
        EXPECT_EQ(none.status, 2);
        EXPECT_EQ(none.err, "zelvane: " + c.path + ": password needed\n");
        // An empty password counts as none given: the message is "password needed", not "wrong
        // password".
        const HostResult empty = runHost({"doc-text", c.path, "--password", ""});
        EXPECT_EQ(empty.err, "zelvane: " + c.path + ": password needed\n");
        // One character too many must fail too, which shows that the end of the password is not
        // ignored for these schemes.
        const HostResult wrong = runHost({"doc-text", c.path, "--password", c.password + "x"});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.err, "zelvane: " + c.path + ": wrong password\n");
        EXPECT_EQ(wrong.out, "");
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(DocText, XorObfuscatedDocuments)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvtest-doctext-xor");
    const std::string text = kWordTests + "data/text.doc";
    const HostResult plain = runHost({"doc-text", text});
    ASSERT_EQ(plain.status, 0) << plain.err;
    struct Case
    {
        std::string password;
        // For the 16-character password these are the full one, its first 15 characters, and one
        // with another 16th character; all three must open the file.
        std::vector<std::string> opening; // passwords doc-text must open it with
    } cases[] = {{"Zelvane-XOR", {"Zelvane-XOR"}},
                 // Only the first 15 characters count.
                 {"Zelvane-XOR-16ch", {"Zelvane-XOR-16ch", "Zelvane-XOR-16c", "Zelvane-XOR-16cX"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        const std::string xorDoc = dir + "/xor.doc";
        const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_xor_doc.py", text, xorDoc, c.password});
        ASSERT_EQ(made.status, 0) << made.err;
        for (const std::string& password : c.opening) {
            const HostResult ours = runHost({"doc-text", xorDoc, "--password", password});
            ASSERT_EQ(ours.status, 0) << password << ": " << ours.err;
            EXPECT_EQ(ours.out, plain.out) << password;
        }
        // Differs from both passwords at the 11th character, inside the 15 that count.
        const HostResult wrong = runHost({"doc-text", xorDoc, "--password", "Zelvane-XOQ"});
        EXPECT_EQ(wrong.err, "zelvane: " + xorDoc + ": wrong password\n");
        const HostResult none = runHost({"doc-text", xorDoc});
        EXPECT_EQ(none.err, "zelvane: " + xorDoc + ": password needed\n");

        // decrypt writes a plain copy whose streams are text.doc's.
        const std::string decrypted = dir + "/decrypted.doc";
        const HostResult d = runHost({"decrypt", xorDoc, decrypted, "--password", c.password});
        ASSERT_EQ(d.status, 0) << d.err;
        const HostResult same =
            runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/compare_decrypted.py", decrypted, text});
        EXPECT_EQ(same.status, 0) << same.out;

        // LibreOffice opens it with the password (at most 15 characters) to text.doc's text.
        if (c.password.size() <= 15) {
            // Only the 11-character password gets here; the 16-character one is skipped.
            const std::string loText = dir + "/xor.txt";
            const HostResult lo =
                runProgram(ZV_PYTHON, {kWordTests + "lo_password.py", "text", xorDoc, c.password, loText});
            ASSERT_EQ(lo.status, 0) << lo.err;
            const std::string loPlain = zvtest::convertWithLibreOffice(text, "txt:Text", dir);
            ASSERT_FALSE(loPlain.empty());
            EXPECT_EQ(normalised("lo", loText), normalised("lo", loPlain));
            EXPECT_EQ(normalised("lo", loText), normalised("zelvane", docText(dir, text)));
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(DocText, DamagedEncryptionHeadersGiveOneLine)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doctext-damaged");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_damaged_protected.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name, message;
        int code;
        in >> name >> code;
        // The rest of the manifest line, spaces included, is the message. It begins with the space
        // after the code, which the erase below removes: " some words" becomes "some words".
        std::getline(in, message);
        message.erase(0, message.find_first_not_of(' '));
        const std::string path = dir + "/" + name + ".doc";
        // A password is supplied so that the run gets past the "password needed" answer and
        // reports the damage itself.
        const HostResult r = runHost({"doc-text", path, "--password", "Zelvane-CryptoAPI"});
        EXPECT_EQ(r.status, 2) << name;
        // Comparing the whole of stderr, newline included, also proves that nothing else was
        // printed there.
        EXPECT_EQ(r.err, "zelvane: " + path + ": " + message + "\n") << name;
        ++cases;
    }
    // A missing or empty manifest would run the loop zero times and pass; the fixed count prevents
    // that and must change when the script gains or loses a case.
    EXPECT_EQ(cases, 5);
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace

}  // namespace doc_text_test
