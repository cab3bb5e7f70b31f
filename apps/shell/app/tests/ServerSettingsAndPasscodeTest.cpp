/*
 * Tests how a server settings file is read, how its password is kept out of the error file written
 * beside it, and how the application passcode is stored and checked. Expected digests and derived
 * keys come from Python, run as a separate process, so the C++ code is compared with an
 * independent implementation and not with itself. The settings tests pass whole files through
 * readText() or load() in tables of cases. Tests that touch files, the defaults or the keychain
 * make a ShellHome first and work under its root.
 */
#include "apps/shell/app/ApplicationPasscode.h"
#include "apps/shell/app/ServerSettingsFile.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/utils/KeychainUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace {

// Runs Python (Debian's) on a script and answers what it printed.
std::string python(const std::string& script, const std::string& folder)
{
    const std::string path = folder + "/check.py";
    ShellHome::write(path, script);
    std::string out;
    // 2>&1 joins the error stream to the output, so a Python failure appears as text in the failed
    // comparison.
    FILE* p = popen((std::string(ZV_PYTHON) + " " + path + " 2>&1").c_str(), "r");
    if (!p)
        return "popen failed";
    char buffer[4096];
    size_t n;
    // fread answers how many bytes it got, and just those are appended; the last block is usually
    // shorter than the buffer.
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

// The digest line's value computed by Python's hashlib from the pass phrase.
std::string pythonDigest(const std::string& folder)
{
    // end='' leaves out print's line break, so the result is the 32 digits alone. upper() matters
    // because the reader refuses a lower-case digest, as a case below shows.
    std::string d = python("import hashlib\nprint(hashlib.md5(b'Zelvane: manual storage server setup')"
                           ".hexdigest().upper(), end='')\n",
                           folder);
    return d;
}

ServerSettingsFile::Result readText(const std::string& bytes)
{
    // The size goes along with the pointer because the UTF-16 cases have a zero byte after each
    // letter, where a C string would end.
    return ServerSettingsFile::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string utf8(const std::u16string& s)
{
    std::string out;
    // Anything outside ASCII becomes '?'. That is enough here, since the error texts and case
    // names compared or printed are ASCII.
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

} // namespace

TEST(ServerSettingsFile, DigestAgreesWithHashlib)
{
    ShellHome home;
    EXPECT_EQ(ServerSettingsFile::passPhraseDigest(), pythonDigest(home.root));
}

TEST(ServerSettingsFile, OutcomesOfGoodAndMalformedFiles)
{
    ShellHome home;
    const std::string digest = pythonDigest(home.root);
    // Stops here if Python gave something other than a digest; otherwise the cases below would
    // fail for a reason that has nothing to do with the reader.
    ASSERT_EQ(digest.size(), 32u);
    const std::string body = "server = files.example.org;\nscheme = \"https\";\nlogin = \"me@example.org\";\n"
                             "password = \"p4ss w;rd\";\n";
    const std::string missing = "/* ERROR: not all mandatory fields are present\nthey are: server, scheme, login "
                                "and password*/\n";
    std::string lower = digest;
    for (char& c : lower)
        c = char(tolower(c));
    // An ASCII letter followed by a zero byte is UTF-16 in little-endian order, so 'N' becomes 4E
    // 00. The cases put the byte order mark FF FE in front.
    std::string utf16;
    for (char c : "Notes\r\n" + digest + "\r\n" + body)
        utf16 += c, utf16 += '\0';
    struct Case
    {
        const char* name;
        std::string bytes;
        ServerSettingsFile::Outcome outcome;
        std::string error; // the start of the error text
    } cases[] = {
        {"good", "first line\n" + digest + " anything on the line\n" + body, ServerSettingsFile::Outcome::Valid, ""},
        {"CRLF and a BOM", "\xEF\xBB\xBF" + digest + "\r\n" + body, ServerSettingsFile::Outcome::Valid, ""},
        {"UTF-16", "\xFF\xFE" + utf16, ServerSettingsFile::Outcome::Valid, ""},
        {"empty", "", ServerSettingsFile::Outcome::Invalid, "/* ERROR: Wrong secret phrase used */\n"},
        {"no digest", body, ServerSettingsFile::Outcome::Invalid, "/* ERROR: Wrong secret phrase used */\n"},
        {"lower-case digest", "x\n" + lower + "\n" + body, ServerSettingsFile::Outcome::Invalid,
         "/* ERROR: Wrong secret phrase used */\n"},
        {"digest on the last line", body + digest, ServerSettingsFile::Outcome::Invalid, missing},
        {"a key missing", digest + "\nserver = a;\nscheme = b;\nlogin = c;\n", ServerSettingsFile::Outcome::Invalid,
         missing},
        {"syntax error", digest + "\nserver = a;\nscheme = b\nlogin = c;\npassword = \"hidden\";\n",
         ServerSettingsFile::Outcome::Invalid, "/* ERROR: Missing ';' at line 3 */\n"},
        {"unterminated string", digest + "\npassword = \"hidden\n", ServerSettingsFile::Outcome::Invalid,
         "/* ERROR: Unterminated string at line 2 */\n"},
        {"unterminated comment", digest + "\n/* server = a;\n", ServerSettingsFile::Outcome::Invalid,
         "/* ERROR: Unterminated comment at line 2 */\n"},
        {"stray character", digest + "\nserver = a;\n{\n", ServerSettingsFile::Outcome::Invalid,
         "/* ERROR: Unexpected character U+007B at line 3 */\n"},
        {"invalid UTF-8", digest + "\nserver = \"\xC3\x28\";\n" + body, ServerSettingsFile::Outcome::NotRead, ""},
        {"odd UTF-16", "\xFF\xFE" + utf16 + "x", ServerSettingsFile::Outcome::NotRead, ""},
        {"1 MiB", digest + "\n" + body + std::string(1 << 20, ' '), ServerSettingsFile::Outcome::NotRead, ""},
    };
    for (const Case& c : cases)
    {
        const ServerSettingsFile::Result r = readText(c.bytes);
        EXPECT_EQ(int(r.outcome), int(c.outcome)) << c.name;
        EXPECT_EQ(utf8(r.errorText), c.error) << c.name;
        if (c.outcome == ServerSettingsFile::Outcome::Valid)
        {
            EXPECT_EQ(r.settings.at(u"server").string(), u"files.example.org") << c.name;
            EXPECT_EQ(r.settings.at(u"scheme").string(), u"https") << c.name;
            EXPECT_EQ(r.settings.at(u"login").string(), u"me@example.org") << c.name;
            // The quotes keep the space and the semicolon inside the value; without them the
            // semicolon would end it.
            EXPECT_EQ(r.settings.at(u"password").string(), u"p4ss w;rd") << c.name;
        }
    }
    // Exactly the limit is read; one byte more is not.
    std::string limit = digest + "\n" + body;
    // The parser skips spaces after the last setting, so the padding changes the length and
    // nothing else.
    limit.resize(ServerSettingsFile::kMaxBytes, ' ');
    EXPECT_EQ(int(readText(limit).outcome), int(ServerSettingsFile::Outcome::Valid));
    EXPECT_EQ(int(readText(limit + " ").outcome), int(ServerSettingsFile::Outcome::NotRead));
}

TEST(ServerSettingsFile, StringsSyntax)
{
    const pf::Value::Dictionary d = ServerSettingsFile::parseStrings(
        u"// a comment\n\"quoted key\" = \"a \\\"b\\\" \\u00e9\\n\";\nbare;\n/* c */ k.1 = v/2:3 ; \"k\" = \"first\"; "
        u"k = second;");
    EXPECT_EQ(d.at(u"quoted key").string(), u"a \"b\" \u00e9\n");
    EXPECT_EQ(d.at(u"bare").string(), u"bare");
    EXPECT_EQ(d.at(u"k.1").string(), u"v/2:3");
    EXPECT_EQ(d.at(u"k").string(), u"second");
    EXPECT_TRUE(ServerSettingsFile::parseStrings(u"").empty());
    EXPECT_TRUE(ServerSettingsFile::parseStrings(u"  \n/* only */\n").empty());
    // In turn: no key, no value, no closing semicolon, no equals sign, a semicolon alone, and a
    // word after a quoted value. Each has to throw and not be skipped.
    for (const char16_t* bad : {u"= v;", u"k = ;", u"k = v", u"k v;", u";", u"k = \"v\" x;"})
        EXPECT_THROW(ServerSettingsFile::parseStrings(bad), ServerSettingsFile::ParseError) << utf8(bad);
}

TEST(ServerSettingsFile, PasswordsMaskedWhereverTheyStand)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* masked;
    } cases[] = {
        {u"password = \"s3cret\";", u"password = \"********\";"},
        {u"\"pass\\u0077ord\" /* c */ =\n secret value ;x", u"\"pass\\u0077ord\" /* c */ =\n ******** ;x"},
        {u"password = \"unterminated\nmore", u"password = \"********"},
        {u"password = a b c\nnext = 1;", u"password = ********\nnext = 1;"},
        {u"password; passwords = x; mypassword = y;", u"password; passwords = x; mypassword = y;"},
        {u"{ password = \"x\"; password = \"y\";", u"{ password = \"********\"; password = \"********\";"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerSettingsFile::maskPasswords(c.text), c.masked) << utf8(c.text);
}

TEST(ServerSettingsFile, ErrorFileBesideWithoutThePassword)
{
    ShellHome home;
    const std::string digest = pythonDigest(home.root);
    const std::string path = home.root + "/Documents/Zelvane/Private/ServerSettings.txt";
    const std::string errorPath = path + ".zverror.txt";
    // No file: nothing written.
    EXPECT_EQ(int(ServerSettingsFile::load(path, 0).outcome), int(ServerSettingsFile::Outcome::NotRead));
    EXPECT_FALSE(std::filesystem::exists(errorPath));

    // written says whether load() should replace the error file: yes where the text could be
    // decoded but has an error, no where it could not be decoded or where the settings are valid.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool written;
    } cases[] = {
        {"missing keys", digest + "\nserver = a;\npassword = \"Hidden-Value-1\";\n", true},
        {"syntax error", digest + "\npassword = Hidden-Value-1\nserver = a;\n", true},
        {"UTF-16 syntax error", [&] {
             std::string s = "\xFF\xFE";
             for (char c : digest + "\r\n{ password = \"Hidden-Value-1\";\r\n")
                 s += c, s += '\0';
             return s;
         }(),
         true},
        {"invalid UTF-8", digest + "\npassword = \"Hidden-Value-1\xFF\";\n", false},
        {"valid", digest + "\nserver=a;scheme=b;login=c;password=\"Hidden-Value-1\";", false},
    };
    for (const Case& c : cases)
    {
        // Each case starts with an older error file in place, so a file left alone can be told
        // from one that was emptied, deleted or replaced.
        std::filesystem::remove(errorPath);
        ShellHome::write(errorPath, "older error file");
        ShellHome::write(path, c.bytes);
        ServerSettingsFile::load(path, 1800000000);
        const std::string written = ShellHome::read(errorPath);
        if (!c.written)
        {
            EXPECT_EQ(written, "older error file") << c.name;
            continue;
        }
        struct stat st;
        ASSERT_EQ(stat(errorPath.c_str(), &st), 0);
        // 0777 keeps the permission bits alone; 0600 lets the owner read and write and gives
        // nobody else access to the quoted settings.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        // Python reads the error file in its encoding: the comment with the
        // date, the error, the settings text, and no password.
        const std::string out = python(
            "import sys\n"
            "raw = open(sys.argv[0].replace('check.py', 'Documents/Zelvane/Private/ServerSettings.txt.zverror.txt'),"
            " 'rb').read()\n"
            "text = raw[2:].decode('utf-16-le') if raw[:2] == b'\\xff\\xfe' else raw.decode('utf-8')\n"
            "lines = text.split('\\n')\n"
            "print(lines[0].startswith('/*') and lines[0].endswith('*/'), 'Hidden-Value' in text, "
            "'/* ERROR:' in lines[1], text.count('********'), '" + digest + "' in text)\n",
            home.root);
        // The five answers in turn: the first line is a comment, the hidden value is absent, the
        // error stands on the second line, there is exactly one mask, and the digest line was
        // kept. The line break is print's own.
        EXPECT_EQ(out, "True False True 1 True\n") << c.name;
    }
}

TEST(ApplicationPasscode, VerifierStoredNeverTheCode)
{
    ShellHome home;
    // With nothing stored, the check has to answer false, not accept any code.
    EXPECT_FALSE(ApplicationPasscode::hasPasscode());
    EXPECT_FALSE(ApplicationPasscode::passcodeIsCorrect(u"1234"));
    ApplicationPasscode::setPasscode(u"1234");
    EXPECT_TRUE(ApplicationPasscode::hasPasscode());
    EXPECT_TRUE(ApplicationPasscode::passcodeIsCorrect(u"1234"));
    // Near misses: the last digit changed, one digit too few, one too many, no digits, and the
    // right digits in reverse.
    for (const char16_t* wrong : {u"1235", u"123", u"12345", u"", u"4321"})
        EXPECT_FALSE(ApplicationPasscode::passcodeIsCorrect(wrong));

    // The item holds salt, iterations and the PBKDF2 value Python computes.
    const pf::Value item = KeychainUtils::propertiesForKey(ApplicationPasscode::kPasscodeKeychainItemName, u"Zelvane");
    ASSERT_EQ(item.kind(), pf::Value::Kind::Dictionary);
    // salt and verifier refer into item, which has to stay in scope until the last comparison of
    // this test.
    const std::vector<uint8_t>& salt = item[u"salt"].bytes();
    const std::vector<uint8_t>& verifier = item[u"passcode"].bytes();
    EXPECT_EQ(salt.size(), 16u);
    EXPECT_EQ(item[u"iterations"].toInt(), 100000);
    auto hex = [](const std::vector<uint8_t>& b) {
        std::string s;
        char d[3];
        // %02x keeps leading zeros, so the 16 bytes of salt give 32 digits and bytes.fromhex reads
        // the same bytes back. d holds two digits and the closing zero.
        for (uint8_t v : b)
            std::snprintf(d, sizeof d, "%02x", v), s += d;
        return s;
    };
    EXPECT_EQ(python("import hashlib\nprint(hashlib.pbkdf2_hmac('sha256', b'1234', bytes.fromhex('" + hex(salt) +
                         "'), 100000).hex(), end='')\n",
                     home.root),
              hex(verifier));
    // A new code gets a new salt.
    ApplicationPasscode::setPasscode(u"1234");
    // The code is the same as before, so a different salt shows that it is drawn anew at each call
    // and not derived from the code.
    EXPECT_NE(hex(KeychainUtils::propertiesForKey(ApplicationPasscode::kPasscodeKeychainItemName, u"Zelvane")[u"salt"]
                      .bytes()),
              hex(salt));
}

TEST(ApplicationPasscode, FlagAndItemTogether)
{
    ShellHome home;
    ApplicationPasscode::setPasscode(u"0000");
    // The flag alone is not a passcode.
    ASSERT_TRUE(KeychainUtils::deleteItemForKey(ApplicationPasscode::kPasscodeKeychainItemName, u"Zelvane"));
    // The flag in the defaults and the item in the keychain go by the same name but are stored
    // apart: deleting the item directly leaves the flag set, and hasPasscode() still answers
    // false.
    EXPECT_TRUE(home.defaults->boolForKey(ApplicationPasscode::kPasscodeKeychainItemName));
    EXPECT_FALSE(ApplicationPasscode::hasPasscode());
    // An item of another form is no verifier.
    KeychainUtils::storeKey(ApplicationPasscode::kPasscodeKeychainItemName,
                            pf::Value::Dictionary{{u"passcode", pf::Value(u"0000")}}, u"Zelvane", true);
    EXPECT_FALSE(ApplicationPasscode::hasPasscode());
    // The stored string equals the code tried, but an item without salt and iterations is not
    // compared as plain text.
    EXPECT_FALSE(ApplicationPasscode::passcodeIsCorrect(u"0000"));
    // Deleting: flag cleared only when the item went.
    EXPECT_TRUE(ApplicationPasscode::deletePasscode());
    EXPECT_FALSE(home.defaults->boolForKey(ApplicationPasscode::kPasscodeKeychainItemName));
    home.defaults->setBool(true, ApplicationPasscode::kPasscodeKeychainItemName);
    // The item went with the deletion above, so this call finds none, answers false and leaves the
    // flag as the line before set it.
    EXPECT_FALSE(ApplicationPasscode::deletePasscode());
    EXPECT_TRUE(home.defaults->boolForKey(ApplicationPasscode::kPasscodeKeychainItemName));
    // An empty code clears both.
    ApplicationPasscode::setPasscode(u"9876");
    ApplicationPasscode::setPasscode(u"");
    EXPECT_FALSE(ApplicationPasscode::hasPasscode());
    EXPECT_FALSE(home.defaults->boolForKey(ApplicationPasscode::kPasscodeKeychainItemName));
    // Neither store file holds the code.
    for (const char* file : {"/items.zvk", "/defaults.zva"})
        EXPECT_EQ(ShellHome::read(home.root + file).find("9876"), std::string::npos) << file;
}
