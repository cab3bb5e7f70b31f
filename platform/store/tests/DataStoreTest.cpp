// The secret store and SQLite stores: every status of the secret store, its
// file opened by python3-cryptography with no secret in the clear anywhere;
// stores opened fresh, at their version and behind it, checked with the
// sqlite3 program, and a failing migration step that leaves the file as it
// was.
#include "platform/store/PfPaths.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/tests/StoreTestSupport.h"

#include <fstream>

#include <sys/stat.h>

namespace {

using pf::SecretStore;
using pf::Value;

// Class, service and account together identify a generic item, so the result serves both as the
// item to add and as a query for exactly that item.
Value generic(const char16_t* service, const char16_t* account)
{
    return Value(Value::Dictionary{{u"class", Value(u"generic-password")}, {u"service", Value(service)},
                                   {u"account", Value(account)}});
}

// Works on a copy and leaves the caller's value alone. An existing key is replaced, so the same
// call can add a label or turn port 443 into 8443.
Value with(Value v, const char16_t* key, const Value& value)
{
    Value::Dictionary d = v.dictionary();
    d[key] = value;
    return Value(std::move(d));
}

// The fixture supplies the home folder the paths resolve under, so the tests work on files of
// their own. The SQLite test uses it for the same reason.
class SecretStoreTest : public storetest::HomeTest
{
protected:
    std::string keychain() { return pf::Paths::keychain(); }
};

// The steps share one store and build on each other: items added at the top are searched, changed
// and removed further down, so moving a block changes the statuses expected after it.
TEST_F(SecretStoreTest, EveryStatus)
{
    SecretStore store(keychain() + "/items.zvk", keychain() + "/store.key");
    const pf::SecretBytes secret = pf::SecretBytes::fromText("s3cret-p\u00e4ss");
    std::vector<SecretStore::Item> found;
    // Neither file exists yet. A search in that state is an ordinary miss, not an I/O error.
    EXPECT_EQ(SecretStore::ItemNotFound, store.copyMatching(generic(u"mail", u"ada"), found));
    struct stat st;
    EXPECT_NE(0, ::stat(store.keyPath().c_str(), &st)); // a look makes no key

    EXPECT_EQ(SecretStore::Success, store.add(with(generic(u"mail", u"ada"), u"label", Value(u"Mail")), secret));
    // The stored item has a label and this one has none, yet it counts as a duplicate: the label
    // is not part of an item's identity.
    EXPECT_EQ(SecretStore::DuplicateItem, store.add(generic(u"mail", u"ada"), secret));
    EXPECT_EQ(SecretStore::Success, store.add(generic(u"mail", u"bob"), pf::SecretBytes::fromText("other")));
    Value inet(Value::Dictionary{{u"class", Value(u"internet-password")}, {u"server", Value(u"dav.example.org")},
                                 {u"account", Value(u"ada")}, {u"protocol", Value(u"https")}, {u"port", Value(443)},
                                 {u"path", Value(u"/files")}});
    EXPECT_EQ(SecretStore::Success, store.add(inet, secret));
    // The port belongs to an internet item's identity, so 8443 makes a second item beside 443.
    // Adding only a label, as the next line does, still names the first one.
    EXPECT_EQ(SecretStore::Success, store.add(with(inet, u"port", Value(8443)), secret)); // another identity
    EXPECT_EQ(SecretStore::DuplicateItem, store.add(with(inet, u"label", Value(u"x")), secret));

    // Queries that must be turned down for their form alone. Some extend a query that would match
    // a stored item, so the answer has to be BadParameter and not Success or DuplicateItem.
    const struct
    {
        const char* name;
        Value query;
    } bad[] = {
        {"no class", Value(Value::Dictionary{{u"service", Value(u"mail")}})},
        {"unknown class", Value(Value::Dictionary{{u"class", Value(u"certificate")}})},
        {"unknown attribute", with(generic(u"mail", u"ada"), u"colour", Value(u"red"))},
        {"server on a generic item", with(generic(u"mail", u"ada"), u"server", Value(u"x"))},
        {"port as text", with(inet, u"port", Value(u"443"))},
        {"port out of range", with(inet, u"port", Value(70000))},
        {"not a dictionary", Value(u"mail")},
    };
    // Adding, searching and removing must agree on what a well-formed query is, so each entry goes
    // through all three.
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecretStore::BadParameter, store.add(c.query, secret));
        EXPECT_EQ(SecretStore::BadParameter, store.copyMatching(c.query, found));
        EXPECT_EQ(SecretStore::BadParameter, store.remove(c.query));
    }
    // Flags of 0 ask for neither attributes nor data. That is an error even though the item
    // exists.
    EXPECT_EQ(SecretStore::BadParameter, store.copyMatching(generic(u"mail", u"ada"), found, 0));
    // The class may not appear among the changes, even with the value the item already has.
    EXPECT_EQ(SecretStore::BadParameter,
              store.update(generic(u"mail", u"ada"), Value(Value::Dictionary{{u"class", Value(u"generic-password")}})));

    // One, all; attributes, data or both.
    const Value anyMail(Value::Dictionary{{u"class", Value(u"generic-password")}, {u"service", Value(u"mail")}});
    // The query leaves out the account, so it matches both ada and bob. The internet items are of
    // another class and stay out.
    ASSERT_EQ(SecretStore::Success, store.copyMatching(anyMail, found, SecretStore::ReturnAttributes,
                                                       SecretStore::Limit::All));
    ASSERT_EQ(2u, found.size());
    // The secret was not asked for, so it stays empty; the attributes alone come back.
    EXPECT_TRUE(found[0].secret.empty());
    EXPECT_EQ(u"ada", found[0].attributes[u"account"].string());
    EXPECT_EQ(u"Mail", found[0].attributes[u"label"].string());
    // No caller passed this attribute; the store sets it when it adds an item.
    EXPECT_EQ(Value::Kind::Date, found[0].attributes[u"creationDate"].kind());
    ASSERT_EQ(SecretStore::Success, store.copyMatching(generic(u"mail", u"ada"), found, SecretStore::ReturnData));
    // The vector held two items from the search before. One now means that the results are
    // replaced, not appended.
    ASSERT_EQ(1u, found.size());
    EXPECT_TRUE(found[0].attributes.isNull());
    EXPECT_EQ(secret, found[0].secret);
    // Without the port, this query would fit both internet items; with it, exactly one is left.
    ASSERT_EQ(SecretStore::Success,
              store.copyMatching(with(inet, u"port", Value(8443)), found,
                                 SecretStore::ReturnAttributes | SecretStore::ReturnData));
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(8443, found[0].attributes[u"port"].toInt());
    EXPECT_EQ(secret, found[0].secret);
    ASSERT_EQ(SecretStore::Success, store.copyMatching(anyMail, found));
    EXPECT_EQ(1u, found.size()); // Limit::One

    // Update: attributes and secret; a change that makes a duplicate is refused.
    const pf::SecretBytes changed = pf::SecretBytes::fromText("new one");
    // The secret is an optional pointer. Passing it replaces label and secret in one call; leaving
    // it out, as other updates here do, keeps the stored secret.
    EXPECT_EQ(SecretStore::Success,
              store.update(generic(u"mail", u"bob"), Value(Value::Dictionary{{u"label", Value(u"Bob")}}), &changed));
    // A label can narrow a search although it plays no part in identity, so finding bob through it
    // also proves that the new label was stored.
    ASSERT_EQ(SecretStore::Success, store.copyMatching(with(generic(u"mail", u"bob"), u"label", Value(u"Bob")), found,
                                                       SecretStore::ReturnData));
    EXPECT_EQ(changed, found[0].secret);
    // Renaming bob to ada would give two items the same identity. The refused update leaves bob in
    // place, as the removal further down relies on.
    EXPECT_EQ(SecretStore::DuplicateItem,
              store.update(generic(u"mail", u"bob"), Value(Value::Dictionary{{u"account", Value(u"ada")}})));
    EXPECT_EQ(SecretStore::ItemNotFound,
              store.update(generic(u"mail", u"eve"), Value(Value::Dictionary{{u"label", Value(u"x")}})));

    // Remove.
    EXPECT_EQ(SecretStore::Success, store.remove(generic(u"mail", u"bob")));
    EXPECT_EQ(SecretStore::ItemNotFound, store.remove(generic(u"mail", u"bob")));
    EXPECT_EQ(SecretStore::ItemNotFound, store.copyMatching(generic(u"mail", u"bob"), found));

    // A key file that is not this user's private regular file: -36.
    ASSERT_EQ(0, ::chmod(store.keyPath().c_str(), 0644));
    // Reading and adding both stop at the key's mode. The mode is put back afterwards, because the
    // later steps need the key again.
    EXPECT_EQ(SecretStore::IoError, store.copyMatching(generic(u"mail", u"ada"), found));
    EXPECT_EQ(SecretStore::IoError, store.add(generic(u"mail", u"carl"), secret));
    ASSERT_EQ(0, ::chmod(store.keyPath().c_str(), 0600));
    const std::string link = keychain() + "/link.key";
    // The link leads to the good key, and the items file is the same, so the error can only come
    // from the key path being a link.
    ASSERT_EQ(0, ::symlink(store.keyPath().c_str(), link.c_str()));
    EXPECT_EQ(SecretStore::IoError, SecretStore(store.itemsPath(), link).copyMatching(generic(u"mail", u"ada"), found));
    // The good key still opens the items, so the refused calls, the failed add among them, did no
    // harm to the file.
    EXPECT_EQ(SecretStore::Success, store.copyMatching(generic(u"mail", u"ada"), found));

    // A file whose tag does not verify is moved aside; the store starts empty.
    std::string bytes = zvtest::readFile(store.itemsPath());
    // One flipped bit is enough to make authentication fail. The altered bytes are kept to compare
    // with the file that is moved aside.
    bytes[bytes.size() - 20] ^= 1;
    {
        std::ofstream f(store.itemsPath(), std::ios::binary);
        f << bytes;
    }
    // Capturing has to start before the search, since that is when the damage is found and logged.
    testing::internal::CaptureStderr();
    EXPECT_EQ(SecretStore::ItemNotFound, store.copyMatching(generic(u"mail", u"ada"), found));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("tag does not verify")) << log;
    // The damaged file is kept byte for byte, so nothing is lost by starting empty.
    EXPECT_EQ(bytes, zvtest::readFile(store.itemsPath() + ".damaged"));
    // Looks for the ASCII start of the secret, so even a partly logged secret would be noticed.
    EXPECT_EQ(std::string::npos, log.find("s3cret"));
}

// Checks the file from outside the store's own code: an error made alike in writing and reading
// would pass a round trip but not a separate implementation.
TEST_F(SecretStoreTest, PythonOpensTheFileAndNoSecretIsInTheClear)
{
    ZV_REQUIRE_TOOL("python3-cryptography");
    const std::string secretText = "Correct-Horse-\u00c4-Battery";
    SecretStore store(keychain() + "/items.zvk", keychain() + "/store.key");
    ASSERT_EQ(SecretStore::Success, store.add(generic(u"backup", u"ada"), pf::SecretBytes::fromText(secretText)));
    Value inet(Value::Dictionary{{u"class", Value(u"internet-password")}, {u"server", Value(u"mail.example.org")},
                                 {u"account", Value(u"bob")}});
    ASSERT_EQ(SecretStore::Success, store.add(inet, pf::SecretBytes::fromText(secretText)));
    // Taken before the update, which rewrites the file under the same key, so that the two nonces
    // can be compared.
    const std::string before = zvtest::readFile(store.itemsPath());
    ASSERT_EQ(SecretStore::Success,
              store.update(inet, Value(Value::Dictionary{{u"label", Value(u"Mail")}})));
    // A fresh nonce on every write.
    EXPECT_NE(before.substr(8, 12), zvtest::readFile(store.itemsPath()).substr(8, 12));

    // The script gets the home folder and the plain secret besides the key, so it has what it
    // needs both to decrypt and to search.
    const storetest::Run check =
        storetest::run({ZV_PYTHON, storetest::checkScript(), "secrets", home, store.keyPath(), secretText});
    ASSERT_EQ(0, check.status) << check.out;
    std::string hex;
    // Hex compares the secret's exact bytes whatever the output encoding. The loop variable must
    // be unsigned: the first byte of the non-ASCII letter is c3, and a signed char would widen to
    // ffffffc3 and be cut to "ff".
    for (unsigned char c : secretText)
    {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    // Both items carry the same secret. The second was updated without one, so its line also shows
    // that a change of label keeps the secret.
    EXPECT_EQ("generic-password backup ada " + hex + "\ninternet-password mail.example.org bob " + hex + "\n",
              check.out);
    const storetest::Run modes = storetest::run({ZV_PYTHON, storetest::checkScript(), "modes", home});
    EXPECT_EQ("700 Library\n700 Library/Keychain\n600 Library/Keychain/items.zvk\n600 Library/Keychain/store.key\n",
              modes.out);
}

// The sqlite3 program's answer to one query.
std::string sqliteSays(const std::string& file, const std::string& sql)
{
    // Asks the separate program, not SqlStore, so the answer reflects what is really in the file.
    // The exit status is dropped; an error shows as unexpected text.
    return storetest::run({"sqlite3", file, sql}).out;
}

// Builds the model for versions 1 to 3. Both migration steps are added whatever the version, so
// opening must stop at the model's version and leave later steps alone.
pf::SqlModel notesModel(int version, bool failingLastStep = false)
{
    pf::SqlModel m;
    m.name = "Notes";
    m.version = version;
    // Indexed directly by version, so slot 0 is a filler and a version above 3 would read past the
    // end. Each text creates the full schema of its version, used when no file exists yet.
    const char* tables[] = {"", "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZTITLE TEXT);",
                            "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZTITLE TEXT, ZBODY TEXT);",
                            "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZTITLE TEXT, ZBODY TEXT); CREATE TABLE ZTAG (Z_PK INTEGER PRIMARY KEY, ZNAME TEXT);"};
    m.creationSql = tables[version];
    m.steps.push_back({1, 2, "ALTER TABLE ZNOTE ADD COLUMN ZBODY TEXT;", nullptr});
    pf::SqlMigrationStep third{2, 3, "CREATE TABLE ZTAG (Z_PK INTEGER PRIMARY KEY, ZNAME TEXT);", nullptr};
    // The function runs after the step's SQL, since it fills the table that SQL creates. The flag
    // is captured by value because the model outlives this call. The failing insert comes last, so
    // there is real work to undo.
    third.run = [failingLastStep](pf::SqlStore& s) {
        s.execute("INSERT INTO ZTAG (ZNAME) SELECT ZTITLE FROM ZNOTE");
        if (failingLastStep)
            s.execute("INSERT INTO ZMISSING VALUES (1)");
    };
    m.steps.push_back(third);
    return m;
}

// One file goes from version 1 to 2 and then fails on the way to 3, while a copy taken at version
// 1 goes all the way. Stores live in inner blocks so that they are closed before other programs
// read the files.
TEST_F(SecretStoreTest, SqlStoreMigratesStepByStep)
{
    ZV_REQUIRE_TOOL("sqlite3");
    const std::string dir = pf::Paths::applicationSupport();
    // With the mask cleared, nothing but the store itself can narrow the file's mode, so the 0600
    // checked below is its own doing.
    const mode_t old = ::umask(0);
    // Fresh at version 1, with a title that reads like SQL: it is bound, never pasted.
    const std::string path = dir + "/notes.sqlite";
    {
        auto store = pf::SqlStore::open(path, notesModel(1));
        EXPECT_EQ(1, store->version());
        store->execute("INSERT INTO ZNOTE (ZTITLE) VALUES (?)", {Value(u"x'); DROP TABLE ZNOTE; --")});
        store->execute("INSERT INTO ZNOTE (ZTITLE) VALUES (?)", {Value(u"caf\u00e9")});
        EXPECT_EQ(2, store->lastInsertRowId());
        // Two statements in one call are refused as a whole. The table is still there for the
        // queries that follow.
        EXPECT_THROW(store->execute("SELECT 1; DROP TABLE ZNOTE"), pf::SqlStoreError);
        // A transaction that throws leaves nothing.
        EXPECT_THROW(store->transaction([&] {
            // Both rows are deleted before the throw. The exception reaches the caller, and the
            // count of two afterwards shows the delete was rolled back.
            store->execute("DELETE FROM ZNOTE");
            throw pf::SqlStoreError(1, "stop");
        }),
                     pf::SqlStoreError);
        EXPECT_EQ(2u, store->query("SELECT ZTITLE FROM ZNOTE").size());
    }
    ::umask(old);
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky, so none of those may be set either.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    EXPECT_EQ("Notes|1\n", sqliteSays(path, "SELECT model, version FROM ZVMETADATA"));
    // At its version, nothing changes.
    EXPECT_EQ(1, pf::SqlStore::open(path, notesModel(1))->version());
    // Two versions behind, with a failing last step: the first step stays,
    // the second leaves the file as it was before it.
    const std::string copy = dir + "/copy.sqlite";
    {
        // Copied while the file is closed and still at version 1, to be the starting point for the
        // two-step migration.
        std::ofstream(copy, std::ios::binary) << zvtest::readFile(path);
    }
    {
        // The model also holds the step from 2 to 3, but its version is 2, so just the first step
        // runs.
        auto store = pf::SqlStore::open(path, notesModel(2));
        EXPECT_EQ(2, store->version());
    }
    // The tool prints 64 hex digits and then the file name; the digits alone are kept for
    // comparing.
    const std::string atTwo = storetest::run({"sha256sum", path}).out.substr(0, 64);
    try
    {
        // The file is at version 2 by now, so a single step runs: it creates ZTAG, copies two
        // titles into it and then fails on ZMISSING. Catching by hand gives access to the code and
        // message.
        pf::SqlStore::open(path, notesModel(3, true));
        ADD_FAILURE() << "opened";
    }
    catch (const pf::SqlStoreError& e)
    {
        EXPECT_EQ(std::string("ZVSqlStore"), pf::SqlStoreError::domain());
        EXPECT_EQ(1, e.code()); // SQLITE_ERROR: no such table
        EXPECT_NE(std::string::npos, std::string(e.what()).find("ZMISSING"));
    }
    // Equal hashes are stricter than equal tables: the failed step may not leave a single changed
    // byte.
    EXPECT_EQ(atTwo, storetest::run({"sha256sum", path}).out.substr(0, 64));
    EXPECT_EQ("Notes|2\n", sqliteSays(path, "SELECT model, version FROM ZVMETADATA"));
    // The copy at version 1 goes through both steps.
    {
        // Starting at 1, both steps run in order within one open. The second one's function copies
        // the titles into ZTAG, so two rows are expected.
        auto store = pf::SqlStore::open(copy, notesModel(3));
        EXPECT_EQ(3, store->version());
        const auto rows = store->query("SELECT ZNAME FROM ZTAG ORDER BY Z_PK");
        ASSERT_EQ(2u, rows.size());
        // The title that reads like SQL has now passed through binding, the file copy and the
        // migration's INSERT unchanged.
        EXPECT_EQ(Value(u"x'); DROP TABLE ZNOTE; --"), rows[0][0]);
        EXPECT_EQ(Value(u"caf\u00e9"), rows[1][0]);
    }
    EXPECT_EQ("ZNOTE       ZTAG        ZVMETADATA\n", sqliteSays(copy, ".tables"));
    EXPECT_EQ("Notes|3\n", sqliteSays(copy, "SELECT model, version FROM ZVMETADATA"));
    // The column added by the first step stands last, which is the same order a file created fresh
    // at version 3 would have.
    EXPECT_EQ("Z_PK,ZTITLE,ZBODY\n", sqliteSays(copy, "SELECT group_concat(name) FROM pragma_table_info('ZNOTE')"));
    // A store of another model, or newer than the program: refused.
    pf::SqlModel other = notesModel(1);
    other.name = "Other";
    EXPECT_THROW(pf::SqlStore::open(copy, other), pf::SqlStoreError);
    // The file is at 3 and the model at 2. No step leads downwards, so opening throws.
    EXPECT_THROW(pf::SqlStore::open(copy, notesModel(2)), pf::SqlStoreError);
}

} // namespace
