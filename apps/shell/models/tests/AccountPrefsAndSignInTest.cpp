// The older account store (accounts in the defaults, passwords as internet
// passwords in the secret store) and the storage-service sign-in over the
// scripted server answers.
#include "apps/shell/app/SettingsManager.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/models/AccountsPreferences.h"
#include "apps/shell/models/RegistrationManager.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "platform/runtime/PfRunLoop.h"

#include <cstdio>
#include <filesystem>

namespace {

// How many times the text occurs in any file under the folder.
int occurrencesUnder(const std::string& root, const std::string& text)
{
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
        {
            const std::string bytes = ShellHome::read(e.path().string());
            for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
                ++n;
        }
    return n;
}

std::string pythonMd5(const std::string& utf8, const std::string& folder)
{
    const std::string script = folder + "/md5.py";
    ShellHome::write(script, "import hashlib,sys\nprint(hashlib.md5(open(sys.argv[1],'rb').read().decode()"
                             ".encode()).hexdigest().upper(), end='')\n");
    const std::string input = folder + "/md5.in";
    ShellHome::write(input, utf8);
    std::string out;
    FILE* p = popen((std::string(ZV_PYTHON) + " " + script + " " + input).c_str(), "r");
    char buffer[256];
    size_t n;
    while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    if (p)
        pclose(p);
    return out;
}

} // namespace

TEST(AccountsPreferences, ListSerialsAndStorage)
{
    ShellHome home;
    {
        AccountsPreferences prefs;
        EXPECT_TRUE(prefs.accounts().empty());
        EXPECT_EQ(prefs.nextSerialNumber(), 1001);
        EXPECT_EQ(prefs.issueNextSerialNumber(), 1001);
        std::shared_ptr<FileSourceAccountPrefs> a = iDiskAccountPrefs::initWithSerial(1001, u"kim", true);
        std::shared_ptr<FileSourceAccountPrefs> b = iDiskAccountPrefs::initWithSerial(prefs.issueNextSerialNumber(),
                                                                                      u"lee", false);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(iDiskAccountPrefs::initWithSerial(1, u"", true), nullptr);
        prefs.addAccount(a);
        prefs.addAccount(b);
        // Adding a listed account changes nothing but writes again.
        const int writes = home.defaults->writeCount();
        prefs.addAccount(a);
        EXPECT_EQ(prefs.accounts().size(), 2u);
        EXPECT_GT(home.defaults->writeCount(), writes);
        // An index past the end appends.
        std::shared_ptr<FileSourceAccountPrefs> c = iDiskAccountPrefs::initWithSerial(1003, u"max", false);
        prefs.insertAccount(c, 99);
        EXPECT_EQ(prefs.indexOfAccount(c.get()), 2u);
        EXPECT_EQ(prefs.indexOfAccount(nullptr), AccountsPreferences::kNotFound);
        EXPECT_EQ(prefs.accountWithSerialNumber(1002), b.get());
        EXPECT_EQ(prefs.accountWithProperties({{u"username", pf::Value(u"max")}, {u"useMembersPublicFolder",
                                                                                   pf::Value(false)}}),
                  c.get());
        EXPECT_EQ(prefs.accountWithProperties({{u"username", pf::Value(u"max")}, {u"useMembersPublicFolder",
                                                                                   pf::Value(true)}}),
                  nullptr);
        prefs.deleteAccountWithSerialNumber(1002);
        EXPECT_EQ(prefs.accounts().size(), 2u);
    }
    // A later read: the two accounts, their class, the next serial; an
    // entry of an unknown class or without a user name is dropped.
    pf::Value::Array stored = home.defaults->arrayForKey(u"Accounts");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0][u"AccountType"].string(), u"iDiskAccountPrefs");
    EXPECT_EQ(stored[0][u"Account_Description"].string(), u"kim's Public iDisk");
    EXPECT_TRUE(stored[0][u"iDiskAccount_UsePublicFolder"].toBool());
    EXPECT_EQ(home.defaults->integerForKey(u"Accounts_NextSerialNumber"), 1003);
    stored.push_back(pf::Value(pf::Value::Dictionary{{u"AccountType", pf::Value(u"NSObject")},
                                                     {u"Account_Username", pf::Value(u"x")}}));
    stored.push_back(pf::Value(pf::Value::Dictionary{{u"AccountType", pf::Value(u"iDiskAccountPrefs")},
                                                     {u"Account_Username", pf::Value(u"")}}));
    stored.push_back(pf::Value(pf::Value::Dictionary{{u"AccountType", pf::Value(u"iDiskAccountPrefs")},
                                                     {u"Account_Username", pf::Value(u"kim")},
                                                     {u"AccountSerialNumber", pf::Value(int64_t(7))},
                                                     {u"iDiskAccount_UsePublicFolder", pf::Value(true)}}));
    home.defaults->setObject(pf::Value(stored), u"Accounts");
    AccountsPreferences again;
    ASSERT_EQ(again.accounts().size(), 3u);
    EXPECT_EQ(again.nextSerialNumber(), 1003);
    const FileSourceAccountPrefs& read = *again.accounts()[2];
    EXPECT_EQ(read.serialNumber(), 7);
    EXPECT_EQ(read.path(), u"/kim/Public");
    EXPECT_EQ(read.description(), u"kim's Public iDisk");
    EXPECT_EQ(read.host(), std::u16string(u"idisk.invalid"));
    again.resetAccountsPreferences();
    EXPECT_EQ(again.nextSerialNumber(), 1001);
    EXPECT_EQ(again.accounts().size(), 3u);
    EXPECT_TRUE(home.defaults->arrayForKey(u"Accounts").empty());
    again.deleteAllAccounts();
    EXPECT_TRUE(again.accounts().empty());
}

TEST(AccountsPreferences, PasswordsInTheSecretStore)
{
    ShellHome home;
    auto account = iDiskAccountPrefs::initWithSerial(1001, u"j\u00f6rg", false);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->path(), u"/j%C3%B6rg");
    ZVError error;
    EXPECT_TRUE(account->validateAccountSettings(&error));
    // Nothing stored: "" and no saved password.
    EXPECT_EQ(account->password(), u"");
    EXPECT_FALSE(account->hasSavedPassword());
    account->setPassword(u"Secret-One-9");
    EXPECT_TRUE(account->hasSavedPassword());
    {
        auto other = iDiskAccountPrefs::initWithSerial(1001, u"j\u00f6rg", false);
        EXPECT_EQ(other->password(), u"Secret-One-9");
    }
    // Not saving leaves a negative item behind.
    account->setSavePassword(false);
    EXPECT_FALSE(account->hasSavedPassword());
    std::vector<pf::SecretStore::Item> items;
    ASSERT_EQ(home.secrets->copyMatching(pf::Value(pf::Value::Dictionary{{u"class", pf::Value(u"internet-password")},
                                                                         {u"server", pf::Value(u"idisk.invalid")}}),
                                         items),
              0);
    EXPECT_TRUE(items[0].attributes[u"negative"].toBool());
    EXPECT_EQ(items[0].attributes[u"path"].string(), u"/j%C3%B6rg");
    EXPECT_EQ(occurrencesUnder(home.root, "Secret-One-9"), 0);

    // An empty description: the password stays in memory only.
    auto blank = iDiskAccountPrefs::initWithSerial(1002, u"ann", false);
    blank->setDescription(u"");
    EXPECT_FALSE(blank->validateAccountSettings(&error));
    EXPECT_EQ(error.domain, "AccountVerification");
    EXPECT_EQ(error.code, -1);
    blank->setPassword(u"Memory-Only-7");
    EXPECT_EQ(blank->password(), u"Memory-Only-7");
    blank->setDescription(u"Ann");
    EXPECT_FALSE(blank->hasSavedPassword());
    auto nameless = std::make_unique<FileSourceAccountPrefs>(5);
    EXPECT_FALSE(nameless->validateAccountSettings(&error));
    EXPECT_EQ(error.userInfo->at(ZVError::kLocalizedDescriptionKey).string(), u"An account username is required");
    // An account without a host keeps nothing in the store.
    auto plain = FileSourceAccountPrefs::initWithSerial(9, u"zed");
    plain->setDescription(u"Zed");
    plain->setPassword(u"Hostless-3");
    EXPECT_FALSE(plain->hasSavedPassword());
}

namespace {

struct SignInLog : RegistrationManagerDelegate
{
    void registrationRequestCompleteWithMessage(const std::optional<std::u16string>& message) override
    {
        log += "complete " + (message ? shell_text::utf8(*message) : std::string("-")) + ";";
    }
    void registrationRequestFailedWithError(const ZVError& error) override
    {
        log += "failed " + error.domain + " " + std::to_string(error.code) + ";";
    }
    std::string log;
};

struct ScriptedServer
{
    ScriptedServer() : answers(std::make_shared<RVServerAnswers>()) { RVServerAnswers::install(answers); }
    ~ScriptedServer()
    {
        RVServerAnswers::uninstall();
        NetworkAvailability::clearOverride();
        RegistrationManager::resetShared();
    }
    std::shared_ptr<RVServerAnswers> answers;
};

void settle()
{
    pf::RunLoop::main().runUntilIdle();
}

} // namespace

TEST(RegistrationManager, DigestAgreesWithHashlib)
{
    ShellHome home;
    RegistrationManager manager;
    for (const char* utf8 : {"hunter2", "p\xc3\xa4sswort \xe5\xaf\x86\xe7\xa0\x81 \xf0\x9f\x94\x91", ""})
    {
        manager.setUserPassword(shell_text::utf16(utf8));
        const std::u16string digest = manager.credentialPassword();
        EXPECT_EQ(digest.size(), 32u);
        EXPECT_EQ(shell_text::utf8(digest), pythonMd5(utf8, home.root)) << utf8;
    }
    // No password is the digest of nothing.
    manager.setUserPassword(std::nullopt);
    EXPECT_EQ(manager.credentialPassword(), u"D41D8CD98F00B204E9800998ECF8427E");
}

TEST(RegistrationManager, SignInStatesAcrossLaunches)
{
    ShellHome home;
    ScriptedServer server;
    SignInLog log;
    RegistrationManager& manager = RegistrationManager::sharedRegistrationManager();
    EXPECT_FALSE(manager.userPassword());
    // Half a sign-in changes nothing; a whole one sends nothing.
    EXPECT_FALSE(manager.signInWithUserLogin(u"kim@example.org", u"", &log));
    EXPECT_EQ(manager.credentialLogin(), u"");
    EXPECT_FALSE(manager.signInWithUserLogin(u"kim@example.org", u"Pw-Launch-41", &log));
    EXPECT_EQ(manager.credentialLogin(), u"kim@example.org");
    EXPECT_TRUE(server.answers->asked().empty());
    // Offline: nothing is sent, the delegate is not kept.
    NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
    EXPECT_FALSE(manager.signInWithDelegate(&log));
    EXPECT_EQ(manager.delegate(), nullptr);
    EXPECT_FALSE(manager.createNewAccountWithUserLogin(u"a@b.c", u"x", &log));
    EXPECT_TRUE(server.answers->asked().empty());

    // Online: the sign-in completes with the token.
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.2");
    EXPECT_TRUE(manager.signInWithDelegate(&log));
    EXPECT_EQ(server.answers->asked(), std::vector<std::string>{"signin kim@example.org"});
    server.answers->answerSignIn(u"TOKEN-77", u"Welcome");
    settle();
    EXPECT_EQ(log.log, "complete Welcome;");
    EXPECT_TRUE(manager.isSignedIn());
    EXPECT_EQ(home.defaults->stringForKey(u"RegistrationPreferencesToken"), u"TOKEN-77");
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"RegistrationKeychainPassword", manager.serviceNameForKeychain())
                  .string(),
              u"Pw-Launch-41");
    EXPECT_EQ(manager.serviceNameForKeychain(), u"RegistrationService-" + ShellScope::infoValue(u"CFBundleIdentifier"));
    // A restart: the token from the defaults, the password from the store.
    RegistrationManager::resetShared();
    RegistrationManager& next = RegistrationManager::sharedRegistrationManager();
    EXPECT_TRUE(next.isSignedIn());
    EXPECT_EQ(*next.userPassword(), u"Pw-Launch-41");

    // A failure reaches the delegate; what was there stays.
    log.log.clear();
    EXPECT_TRUE(next.signInWithDelegate(&log));
    server.answers->answerFailure("RVServerConnectErrorDomain", 3);
    settle();
    EXPECT_EQ(log.log, "failed RVServerConnectErrorDomain 3;");
    EXPECT_TRUE(next.isSignedIn());

    // Signing out keeps the login only.
    next.signOut();
    EXPECT_FALSE(next.isSignedIn());
    EXPECT_EQ(next.credentialToken(), u"");
    EXPECT_EQ(next.credentialLogin(), u"kim@example.org");
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"RegistrationKeychainPassword", next.serviceNameForKeychain()).kind(),
              pf::Value::Kind::Null);

    // A new account: the login and password kept, then a guest.
    log.log.clear();
    EXPECT_TRUE(next.createNewAccountWithUserLogin(u"new@example.org", u"Pw-Create-52", &log));
    EXPECT_EQ(server.answers->asked().back(), "create new@example.org");
    server.answers->answerSignIn(u"TOKEN-88");
    settle();
    EXPECT_EQ(log.log, "complete -;");
    EXPECT_TRUE(next.isSignedIn());
    next.signInAsGuest();
    EXPECT_FALSE(next.isSignedIn());
    EXPECT_FALSE(next.userPassword());
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"RegistrationKeychainPassword", next.serviceNameForKeychain()).kind(),
              pf::Value::Kind::Null);
    // The passwords never lie in the clear under the root.
    home.defaults->synchronize();
    EXPECT_EQ(occurrencesUnder(home.root, "Pw-Launch-41"), 0);
    EXPECT_EQ(occurrencesUnder(home.root, "Pw-Create-52"), 0);
}
