// zelvane decrypt over RC4 documents made by LibreOffice and RC4 CryptoAPI
// documents made by make_cryptoapi_fixtures.py (compared with the source,
// msoffcrypto-tool and LibreOffice's conversion to text),
// packages made by make_encrypted_packages.py, and damaged headers.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace decrypt_test {

namespace {

// Decrypts protected documents with the decrypt verb and judges the results against independent
// evidence: the unprotected source, msoffcrypto-tool's output and the text LibreOffice reads from
// them. Outputs go to one working directory per process, made on first use and removed at exit.
// Refusals are checked for exit status 2, a telling part of the message and an output path left as
// it was, either absent or with its old contents. The tests for binary documents, workbooks and
// packages differ mainly in which of these sources they can compare with.
const std::string kStorageTests = ZV_SOURCE_DIR "/formats/storage/tests/";
const std::string kOffice = kStorageTests + "data/office/";
const std::string kHere = ZV_SOURCE_DIR "/tools/zelvane/tests/";

// Both statics are set up once, on the first call. The process id in the name keeps test programs
// running at the same time out of each other's files.
const std::string& workDir()
{
    static const std::string dir = [] {
        std::string d = std::string(::testing::TempDir()) + "zv-decrypt-" + std::to_string(getpid());
        runProgram("/bin/mkdir", {"-p", d});
        return d;
    }();
    // The comma expression drops atexit's result and yields true, so the handler is registered
    // exactly once. It has to come after dir: exit handlers and static destructors run in reverse
    // order, so the removal still finds the string alive.
    static const bool cleanup = (std::atexit([] { runProgram("/bin/rm", {"-rf", dir}); }), true);
    (void)cleanup;
    return dir;
}

// Committed outputs of formats/storage/tests/make_encrypted_packages.py.
std::string packages()
{
    return kStorageTests + "data/packages";
}

// True for anything stat can reach, file or directory. The tests use it to show that a refused
// decryption left no output behind.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Converts a document with soffice into `ext` and returns the text.
std::string Convert(const std::string& file, const std::string& ext, const std::string& tag)
{
    // The tag gives each conversion a directory and a soffice.log of its own.
    const std::string dir = workDir() + "/convert-" + tag;
    const std::string out = zvtest::convertWithLibreOffice(file, ext, dir);
    // ASSERT can't be used in a function that returns a value. The recorded failure still keeps
    // two failed conversions from passing as two equal texts.
    EXPECT_FALSE(out.empty()) << "see " << dir << "/soffice.log";
    return zvtest::readFile(out);
}

} // namespace

TEST(Decrypt, ProtectedDocumentsMatchMsoffcryptoAndOpen)
{
    // rc4.*: RC4 with MD5, written by LibreOffice from source.fod*.
    // cryptoapi-*: RC4 CryptoAPI with 40- and 128-bit keys, written by
    // make_cryptoapi_fixtures.py from the unprotected tiny.doc and tiny.xls.
    struct Case
    {
        const char* file;
        const char* password;
        // Relative to the same directory as file, so "../tiny.doc" lies one level up, in data/.
        const char* source;
        // LibreOffice's output format, which also sorts the cases into the two conversion batches
        // after the loop.
        const char* convertTo;
        const char* skip;    // bytes of the Word table stream that hold the encryption header
        bool checkSource;    // compared stream by stream with the source's layout
    } cases[] = {
        {"rc4.doc", "Zelvane-RC4", "source.fodt", "txt:Text", "52", false},
        {"rc4.xls", "Zelvane-RC4", "source.fods", "csv", "0", false},
        {"cryptoapi-40.doc", "Zelvane-CryptoAPI", "../tiny.doc", "txt:Text", "190", true},
        {"cryptoapi-128.doc", "Zelvane-CryptoAPI", "../tiny.doc", "txt:Text", "198", true},
        {"cryptoapi-40.xls", "Zelvane-CryptoAPI", "../tiny.xls", "csv", "0", true},
        {"cryptoapi-128.xls", "Zelvane-CryptoAPI", "../tiny.xls", "csv", "0", true},
    };
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("msoffcrypto-tool");
    ZV_REQUIRE_TOOL("soffice");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The ours- copies must outlive this loop, as the batch conversion further down reads them
        // again.
        const std::string ours = workDir() + "/ours-" + c.file, theirs = workDir() + "/theirs-" + c.file;
        HostResult r = runHost({"decrypt", kOffice + c.file, ours, "--password", c.password});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "") << "nothing printed, the password least of all";
        // Every decrypted region equals the unprotected source.
        if (c.checkSource) {
            r = runProgram(ZV_PYTHON, {kStorageTests + "make_cryptoapi_fixtures.py", "--check", ours, kOffice + c.source});
            EXPECT_EQ(r.status, 0) << r.out << r.err;
        }
        // msoffcrypto-tool decrypts independently.
        {
            r = runProgram("/usr/bin/msoffcrypto-tool", {"-p", c.password, kOffice + c.file, theirs});
            ASSERT_EQ(r.status, 0) << r.err;
            // The skipped bytes at the start of the table stream are exempt because the two
            // programs may treat the encryption header there differently. For workbooks the count
            // is 0.
            r = runProgram(ZV_PYTHON, {kHere + "compare_decrypted.py", ours, theirs, c.skip});
            EXPECT_EQ(r.status, 0) << r.out << r.err;
        }

        const std::string wrong = std::string(c.password) + "!";
        r = runHost({"decrypt", kOffice + c.file, workDir() + "/wrong", "--password", wrong});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("wrong password"), std::string::npos) << r.err;
        // The message must not repeat the password that was tried.
        EXPECT_EQ(r.err.find(wrong), std::string::npos);
        // All cases share this output path, which works because each refusal has to leave it
        // absent.
        EXPECT_FALSE(Exists(workDir() + "/wrong"));

    }

    // LibreOffice reads from each decrypted copy what it reads from the
    // unprotected source: one start per format converts them all.
    for (const char* format : {"txt:Text", "csv"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> inputs;
        std::vector<std::pair<size_t, size_t>> pairs; // (ours, source) indexes into inputs
        // Returns the position of a path in inputs, adding it only if it is new. The three text
        // documents thus give five inputs, not six: both CryptoAPI cases refer to the same
        // tiny.doc, which is converted once.
        auto indexOf = [&](const std::string& path) {
            const auto at = std::find(inputs.begin(), inputs.end(), path);
            if (at != inputs.end())
                return size_t(at - inputs.begin());
            inputs.push_back(path);
            return inputs.size() - 1;
        };
        for (const Case& c : cases) {
            if (std::string(c.convertTo) == format)
                pairs.emplace_back(indexOf(workDir() + "/ours-" + c.file), indexOf(kOffice + c.source));
        }
        // The first three letters give "txt" or "csv", which keeps the colon of "txt:Text" out of
        // the directory name.
        const std::string dir = workDir() + "/convert-" + std::string(format).substr(0, 3);
        // outs runs parallel to inputs, so an index from pairs is valid in both.
        const std::vector<std::string> outs = zvtest::convertAllWithLibreOffice(inputs, format, dir);
        for (const auto& [ours, source] : pairs) {
            SCOPED_TRACE(inputs[ours]);
            // An empty name marks a failed conversion. Checking both first keeps two failures from
            // comparing as equal.
            ASSERT_FALSE(outs[ours].empty() || outs[source].empty()) << "see " << dir << "/soffice.log";
            EXPECT_EQ(zvtest::readFile(outs[ours]), zvtest::readFile(outs[source]));
        }
    }
}

TEST(Decrypt, XorObfuscatedWorkbook)
{
    // make_xor_workbook.py obfuscates tiny.xls; the decryption holds tiny.xls
    // in every region that was obfuscated.
    ZV_REQUIRE_TOOL("python3-olefile");
    // The trailing underscore is needed because xor is a reserved alternative token in C++.
    const std::string xor_ = ZV_SOURCE_DIR "/formats/excel/tests/data/xor.xls";
    const std::string ours = workDir() + "/ours-xor.xls";
    HostResult r = runHost({"decrypt", xor_, ours, "--password", "Zelvane-XOR"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    r = runProgram(ZV_PYTHON, {kStorageTests + "make_cryptoapi_fixtures.py", "--check", ours, kStorageTests + "data/tiny.xls"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Differs from the right password only in the case of its last letter.
    r = runHost({"decrypt", xor_, workDir() + "/xor-wrong", "--password", "Zelvane-XOr"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("wrong password"), std::string::npos) << r.err;
}

TEST(Decrypt, RefusalsAndDamagedHeaders)
{
    const std::string damaged = workDir() + "/damaged";
    // Writes the damaged files together with manifest.txt, which names each file and the error
    // expected for it.
    HostResult made = runProgram(ZV_PYTHON, {kHere + "make_damaged_encrypted.py", damaged});
    ASSERT_EQ(made.status, 0) << made.err;
    // Each entry pairs the arguments, input file first, with a part of the expected message.
    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{kOffice + "rc4.doc"}, "a password is needed"},
        {{kOffice + "sheets.xls", "--password", "abc"}, "not password-protected"},
        {{packages() + "/plain.zip", "--password", "abc"}, "not a password-protected document"},
        {{packages() + "/nostreams.doc", "--password", "abc"}, "not a Word document"},
    };
    std::ifstream in(damaged + "/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first space: the file name before it holds none, while the message after
        // it may.
        const size_t space = line.find(' ');
        cases.push_back({{damaged + "/" + line.substr(0, space), "--password", "Zelvane-RC4"}, line.substr(space + 1)});
    }
    // Four cases are fixed above, so at least five must come from the manifest. A missing or empty
    // one would otherwise go unnoticed.
    ASSERT_GT(cases.size(), 8u);
    const std::string out = workDir() + "/refused";
    for (auto& [args, message] : cases) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> all = {"decrypt", args[0], out};
        // The output path goes between the input and the options, so {sheets.xls, --password, abc}
        // becomes decrypt sheets.xls OUT --password abc.
        all.insert(all.end(), args.begin() + 1, args.end());
        HostResult r = runHost(all);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Counts newlines, so a second line of explanation would fail too.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
        EXPECT_FALSE(Exists(out));
    }
}

TEST(Decrypt, EncryptedPackages)
{
    const std::string plain = zvtest::readFile(packages() + "/plain.zip");
    struct Case
    {
        const char* file;
        // The option as it is passed on, or nothing at all. default.docx opens without one, while
        // standard.docx without one is reported as a wrong password, not as a missing one.
        std::vector<std::string> password;
        const char* message; // null: decrypted
    } cases[] = {
        {"standard.docx", {"--password", "Password1234_"}, nullptr},
        {"default.docx", {}, nullptr},
        {"rc4variant.docx", {"--password", "Zelvane-RC4"}, nullptr},
        {"standard.docx", {"--password", "Password1234"}, "wrong password"},
        {"standard.docx", {}, "wrong password"},
        {"agile.docx", {"--password", "x"}, "unsupported encryption"},
        {"aes256.docx", {"--password", "Password1234_"}, "unsupported encryption"},
        {"cryptoapi.docx", {"--password", "Password1234_"}, "unsupported encryption"},
        {"short-package.docx", {"--password", "Password1234_"}, "ends too early"},
        {"truncated-verifier.docx", {"--password", "Password1234_"}, "ends too early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // standard.docx occurs three times and so reuses one output path. Writing "old" anew
        // before each run replaces what the successful case left there.
        const std::string out = workDir() + "/pkg-" + c.file + ".zip";
        // An older OUT stays as it was when decryption fails.
        std::ofstream(out) << "old";
        std::vector<std::string> args = {"decrypt", packages() + "/" + c.file, out};
        args.insert(args.end(), c.password.begin(), c.password.end());
        HostResult r = runHost(args);
        if (c.message) {
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_EQ(zvtest::readFile(out), "old");
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string got = zvtest::readFile(out);
        // The output may be longer than the source package, so only its first plain.size() bytes
        // are compared.
        ASSERT_GE(got.size(), plain.size());
        EXPECT_EQ(got.substr(0, plain.size()), plain);
        // Not each package needs such a reference copy: an empty read skips the comparison.
        const std::string independent = zvtest::readFile(packages() + "/" + c.file + ".msoff");
        if (!independent.empty())
        {
            EXPECT_EQ(got.substr(0, independent.size()), independent);
        }
        // testzip() returns None when every member's checksum holds, which makes the exit status
        // 0. A damaged member gives 1, and a file that is no zip archive ends in an exception,
        // also nonzero.
        r = runProgram(ZV_PYTHON, {"-c", "import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)", out});
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// A .docx encrypted by LibreOffice (make_office_fixtures.py). Its
// "EncryptionInfo" version, read with olefile, decides what to expect:
// Standard Encryption (3.2 or 4.2) is decrypted to msoffcrypto-tool's bytes
// and opens as the source does; agile (4.4) is refused.
TEST(Decrypt, LibreOfficeEncryptedPackage)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    const std::string file = kOffice + "encrypted.docx";
    // The first four bytes are two little-endian 16-bit numbers, so 04 00 02 00 prints as "4.2".
    // The empty end keeps a newline out of the string compared below.
    HostResult version = runProgram(
        ZV_PYTHON, {"-c",
                    "import olefile, struct, sys\n"
                    "info = olefile.OleFileIO(sys.argv[1]).openstream('EncryptionInfo').read(4)\n"
                    "print('%d.%d' % struct.unpack('<HH', info), end='')",
                    file});
    ASSERT_EQ(version.status, 0) << version.err;
    SCOPED_TRACE(version.out);
    const std::string out = workDir() + "/lo.docx";
    // Runs before the version is looked at, since both outcomes are judged from this one result.
    HostResult r = runHost({"decrypt", file, out, "--password", "Zelvane-OOXML"});
    if (version.out == "4.4") {
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("unsupported encryption"), std::string::npos) << r.err;
        return;
    }
    // Any version besides these two and 4.4 fails here instead of passing unexamined.
    ASSERT_TRUE(version.out == "3.2" || version.out == "4.2");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string got = zvtest::readFile(out), independent = zvtest::readFile(file + ".msoff");
    // Here the reference copy is required, unlike in the packages test, where it may be absent.
    ASSERT_FALSE(independent.empty());
    ASSERT_GE(got.size(), independent.size());
    EXPECT_EQ(got.substr(0, independent.size()), independent);

    // Again only the case of the last letter differs, and this time no output file may appear.
    r = runHost({"decrypt", file, workDir() + "/lo-wrong.docx", "--password", "Zelvane-OOXMl"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("wrong password"), std::string::npos) << r.err;
    EXPECT_FALSE(Exists(workDir() + "/lo-wrong.docx"));

    // The source is a flat text document and the decrypted copy a .docx, so the two are compared
    // as the plain text LibreOffice exports from each.
    EXPECT_EQ(Convert(out, "txt:Text", "lo-docx"), Convert(kOffice + "source.fodt", "txt:Text", "lo-src"));
}

}  // namespace decrypt_test
