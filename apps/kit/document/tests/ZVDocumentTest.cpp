// The document object over a scripted filter: protection found once,
// passwords tried, modify passwords, failures of the filter's check, and
// the protection state through a restore archive whose password stays in
// the secret store.
#include "apps/kit/document/ZVDocument.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/store/PfCoder.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/store/PfSecretStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zvdocument_test {

// The fields outrank one another in the check: throwOnCheck first, then a checkResult other than
// 0, then the password. The defaults describe a document that opens without a password.
struct Script
{
    bool encrypted = false;
    std::u16string openPassword = u"secret";
    std::u16string modifyPassword; // empty: none
    int throwOnCheck = 0;          // 1: a CsException 8006, 2: anything else
    int checkResult = 0;           // what the check answers otherwise when not 0
    bool createThrows = false;
};

// Answers come from the script and calls are counted, so a test can tell a recorded answer from a
// fresh check. The store is held by reference and must outlive the document.
class ScriptedDocument : public ZVDocument
{
public:
    ScriptedDocument(Script s, pf::SecretStore& store) : script(std::move(s)), store(store) {}
    // Closing has to happen while this class's overrides are still in force; from the base
    // destructor, DocumentReleaseFilter would no longer arrive here.
    ~ScriptedDocument() override { CloseFile(); }
    Script script;
    pf::SecretStore& store;
    bool filter = false;
    std::u16string given;
    int checks = 0;
    int releases = 0;

protected:
    // The throw comes before `filter` is set, so a failed creation leaves no filter to report.
    void DocumentCreateFilter(const std::string&) override
    {
        if (script.createThrows)
            throw CsException(1003);
        filter = true;
        m_documentType = "scripted";
    }
    void DocumentReleaseFilter() override
    {
        ++releases;
        filter = false;
    }
    // The count rises before anything can throw, so failed checks count too. With a modify
    // password "edit" and no encryption, `modify` becomes true and the result is 0: the document
    // opens freely but guards its changes.
    int DocumentFilterCheckRestrictions(FILE**, bool& modify, bool&) override
    {
        ++checks;
        if (script.throwOnCheck == 1)
            throw CsException(8006);
        if (script.throwOnCheck == 2)
            throw std::runtime_error("broken");
        modify = !script.modifyPassword.empty();
        if (script.checkResult != 0)
            return script.checkResult;
        return script.encrypted && given != script.openPassword ? 1 : 0;
    }
    bool DocumentFilterCreated() override { return filter; }
    void FilterSetOpenPassword(const std::u16string& p) override { given = p; }
    // With no modify password set, only the empty string matches here. ModifyAllowed still accepts
    // "anything" for such a document, so that answer does not come from this comparison.
    bool FilterModifyAllowed(const std::u16string& p) override { return p == script.modifyPassword; }
    pf::SecretStore& secretStore() override { return store; }
};

class ZVDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string tmpl = zvtest::tempPattern("zvdoc");
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
        path = dir + "/doc.bin";
        std::ofstream(path) << "content";
        store = std::make_unique<pf::SecretStore>(dir + "/items.zvk", dir + "/store.key");
    }
    // Documents are locals of the test body and are closed before this runs, while the store still
    // exists. The store then goes before the folder that holds its files.
    void TearDown() override
    {
        store.reset();
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // EXPECT is used because ASSERT cannot appear in a function that returns a value; a failed
    // open is reported and the document still comes back.
    std::unique_ptr<ScriptedDocument> open(Script s)
    {
        auto d = std::make_unique<ScriptedDocument>(std::move(s), *store);
        EXPECT_TRUE(d->OpenFile(path));
        return d;
    }
    // Saving does more than produce bytes: for a protected document with a password it also puts
    // an item into the store, and the archive refers to it.
    std::vector<uint8_t> save(ZVDocument& d)
    {
        pf::KeyedArchiver a;
        d.SaveStateWithCoder(a);
        return a.finishEncoding();
    }
    // The document has to be open already, as it is in every caller; the state is laid over what
    // OpenFile found.
    void load(ZVDocument& d, const std::vector<uint8_t>& bytes)
    {
        pf::KeyedUnarchiver u(bytes);
        d.LoadStateWithCoder(u);
    }
    size_t storedItems()
    {
        std::vector<pf::SecretStore::Item> items;
        pf::Value::Dictionary q{{u"class", pf::Value(u"generic-password")}};
        store->copyMatching(pf::Value(q), items, pf::SecretStore::ReturnAttributes, pf::SecretStore::Limit::All);
        return items.size();
    }
    std::string dir, path;
    std::unique_ptr<pf::SecretStore> store;
};

TEST_F(ZVDocumentTest, UnprotectedAnswersYesToEverything)
{
    auto d = open(Script{});
    EXPECT_FALSE(d->NeedOpenPassword());
    EXPECT_TRUE(d->OpenAllowed(u"anything"));
    EXPECT_TRUE(d->ModifyAllowed(u"anything"));
    EXPECT_FALSE(d->readOnly());
    EXPECT_FALSE(d->openPassword()) << "no password is kept when none is needed";
    EXPECT_EQ(d->documentType(), "scripted");
    pf::KeyedUnarchiver u(save(*d));
    EXPECT_FALSE(u.decodeBool(kDocumentIsProtectedKey));
    EXPECT_FALSE(u.containsValueForKey(kDocumentPasswordKey));
}

TEST_F(ZVDocumentTest, EncryptedStaysProtectedAfterTheRightPassword)
{
    Script s;
    s.encrypted = true;
    auto d = open(s);
    EXPECT_TRUE(d->openPasswordProtected());
    EXPECT_TRUE(d->NeedOpenPassword());
    EXPECT_FALSE(d->OpenAllowed(u"wrong"));
    EXPECT_EQ(*d->openPassword(), u"wrong") << "a wrong password stays until replaced";
    EXPECT_FALSE(d->OpenAllowed(u""));
    EXPECT_EQ(*d->openPassword(), u"") << "the empty password is a password";
    EXPECT_TRUE(d->OpenAllowed(u"secret"));
    EXPECT_TRUE(d->NeedOpenPassword()) << "the first answer stays recorded";
    // The count is taken after several attempts, so only the difference made by the next call
    // matters.
    const int checks = d->checks;
    d->NeedOpenPassword();
    EXPECT_EQ(d->checks, checks) << "no check once recorded";
}

TEST_F(ZVDocumentTest, ModifyPasswordRightAndWrong)
{
    Script s;
    s.modifyPassword = u"edit";
    auto d = open(s);
    EXPECT_TRUE(d->modifyPasswordProtected());
    // A modify password alone does not stand in the way of opening.
    EXPECT_FALSE(d->NeedOpenPassword());
    EXPECT_TRUE(d->ModifyAllowed(u"edit"));
    EXPECT_FALSE(d->readOnly());
    EXPECT_EQ(*d->modifyPassword(), u"edit");
    EXPECT_FALSE(d->ModifyAllowed(u"nope"));
    EXPECT_TRUE(d->readOnly());
    EXPECT_FALSE(d->modifyPassword()) << "a rejected password forgets the accepted one";
}

TEST_F(ZVDocumentTest, FailuresOfOpeningAndChecking)
{
    struct Case
    {
        int throwOnCheck;
        int32_t code;
        // `code` only labels a failing case in the output; the code expected in the end is the
        // same for each row.
        int checkResult = 0;
    } cases[] = {{1, 8006}, {2, 1006},
                 // An encryption the filter does not decrypt: no password
                 // would open it, so opening fails instead of asking.
                 {0, ZVDocument::kEncryptionNotHandled, ZVDocument::kEncryptionNotHandled}};
    for (const Case& k : cases)
    {
        Script s;
        s.throwOnCheck = k.throwOnCheck;
        s.checkResult = k.checkResult;
        // The document is built directly because the open() helper expects success.
        ScriptedDocument d(s, *store);
        // Zero stays if nothing is thrown, so a missing exception fails the comparison below as
        // well.
        int32_t caught = 0;
        try
        {
            d.OpenFile(path);
        }
        catch (const CsException& e)
        {
            caught = e.m_code;
        }
        // The check replaces whatever the filter threw by 1006, which
        // opening passes on.
        EXPECT_EQ(caught, 1006) << k.code;
        EXPECT_EQ(d.file(), nullptr) << "the file is closed";
    }

    Script bad;
    bad.createThrows = true;
    ScriptedDocument d(bad, *store);
    EXPECT_THROW(d.OpenFile(path), CsException);

    ScriptedDocument missing(Script{}, *store);
    // A missing file is answered with false, not an exception. The filter is created before the
    // file is found missing, while the check is never reached.
    EXPECT_FALSE(missing.OpenFile(dir + "/absent"));
    EXPECT_EQ(missing.checks, 0);
    EXPECT_TRUE(missing.filter) << "the filter stays until the file is closed";
    EXPECT_TRUE(missing.CloseFile());
    // Closing again with nothing open still succeeds and releases the filter once more, hence the
    // count of 2.
    EXPECT_TRUE(missing.CloseFile());
    EXPECT_EQ(missing.releases, 2);
    EXPECT_FALSE(missing.filter);
}

TEST_F(ZVDocumentTest, RestoreArchiveKeepsOnlyAToken)
{
    Script s;
    s.encrypted = true;
    // The two non-ASCII letters make the encodings differ: U+00E4 is C3 A4 in UTF-8 but E4 00 in
    // UTF-16LE, so each form needs its own search.
    s.openPassword = u"p\u00e4ssw\u00f6rd-42";
    std::vector<uint8_t> archive;
    // Declared outside the block so that the document can outlive it; closing it there would take
    // the item away before the relaunch is played through.
    std::unique_ptr<ScriptedDocument> first;
    {
        auto d = open(s);
        ASSERT_TRUE(d->OpenAllowed(s.openPassword));
        archive = save(*d);
        EXPECT_EQ(storedItems(), 1u);
        // Neither the UTF-8 nor the UTF-16LE bytes of the password are in the
        // archive or the store's files.
        const std::string utf8 = "p\xc3\xa4ssw\xc3\xb6rd-42";
        std::string utf16;
        // The low byte goes first, which gives the UTF-16LE order.
        for (char16_t c : s.openPassword)
            utf16 += std::string{char(c & 0xFF), char(c >> 8)};
        std::string all(archive.begin(), archive.end());
        for (const char* f : {"/items.zvk", "/store.key"})
        {
            std::ifstream in(dir + f, std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_EQ(all.find(utf8), std::string::npos);
        EXPECT_EQ(all.find(utf16), std::string::npos);
        pf::KeyedUnarchiver u(archive);
        EXPECT_TRUE(u.decodeBool(kDocumentIsProtectedKey));
        // The password has 11 characters, so the 32 found here are a token and not the password
        // itself.
        EXPECT_EQ(u.decodeString(kDocumentPasswordKey).size(), 32u);
        // The document stays open, as in an application killed in the
        // background: the item stays.
        first = std::move(d);
    }
    EXPECT_EQ(storedItems(), 1u);

    auto r = open(s);
    load(*r, archive);
    EXPECT_TRUE(r->readOnly());
    EXPECT_FALSE(r->NeedOpenPassword());
    EXPECT_EQ(r->given, s.openPassword) << "the filter holds the password before the load";
    // Saved again, a second relaunch opens without asking too.
    const std::vector<uint8_t> again = save(*r);
    auto r2 = open(s);
    load(*r2, again);
    EXPECT_FALSE(r2->NeedOpenPassword());
    EXPECT_EQ(r2->given, s.openPassword);
    // The first archive's token no longer names an item: asked again.
    auto r3 = open(s);
    load(*r3, archive);
    EXPECT_TRUE(r3->NeedOpenPassword());
    EXPECT_FALSE(r3->readOnly());
    // The count reaches 0 although `first`, `r` and `r3` are still open: only the item of the
    // latest save was left, and `r2` had taken it over.
    r2->CloseFile();
    EXPECT_EQ(storedItems(), 0u) << "closing removes the item";
}

TEST_F(ZVDocumentTest, StateAfterTheFileWasClosedKeepsThePassword)
{
    // An editor closes its file once the load has read it; the state it
    // saves later, on the way to the background, still lets the next
    // launch open the document without asking.
    Script s;
    s.encrypted = true;
    auto d = open(s);
    ASSERT_TRUE(d->OpenAllowed(s.openPassword));
    // Closing must not wipe the password from the object, because the save that follows still
    // needs it.
    d->CloseFile();
    const std::vector<uint8_t> archive = save(*d);
    EXPECT_EQ(storedItems(), 1u);
    auto r = open(s);
    load(*r, archive);
    EXPECT_FALSE(r->NeedOpenPassword());
    EXPECT_EQ(r->given, s.openPassword);
    // The restored document is closed before it saves, so its password too has to outlast the file
    // for the next archive to work.
    r->CloseFile();
    const std::vector<uint8_t> again = save(*r);
    auto r2 = open(s);
    load(*r2, again);
    EXPECT_FALSE(r2->NeedOpenPassword()) << "a second relaunch opens without asking too";
    EXPECT_EQ(r2->given, s.openPassword);
}

TEST_F(ZVDocumentTest, ArchivesWithoutAUsablePassword)
{
    Script s;
    s.encrypted = true;
    {
        // Saved before the user answered: protected, no password kept.
        auto d = open(s);
        pf::KeyedUnarchiver u(save(*d));
        EXPECT_TRUE(u.decodeBool(kDocumentIsProtectedKey));
        EXPECT_EQ(u.decodeString(kDocumentPasswordKey), u"");
        EXPECT_EQ(storedItems(), 0u);
    }
    // The tokens fail in different ways: empty, too short, of the right length but with an X at
    // the end, and well formed but naming no item in this empty store.
    const char16_t* tokens[] = {u"", u"0123", u"0123456789abcdef0123456789abcdeX", u"0123456789abcdef0123456789abcdef"};
    for (const char16_t* token : tokens)
    {
        pf::KeyedArchiver a;
        a.encodeBool(kDocumentIsProtectedKey, true);
        a.encodeString(kDocumentPasswordKey, token);
        auto d = open(s);
        // A token that cannot be used is no error: loading returns normally and the document falls
        // back to asking for its password.
        load(*d, a.finishEncoding());
        EXPECT_TRUE(d->NeedOpenPassword());
        EXPECT_FALSE(d->protectionFromState());
    }
}

} // namespace zvdocument_test
