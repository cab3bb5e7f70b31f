// The Wi-Fi transfer settings: defaults of a fresh installation (transfers
// off, written to the settings file), values of the wrong kind, the
// password only in the secret store (never in the clear in any file of the
// application root), long values, and a store that fails.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/settings/FileTransferSettings.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

// Whether any file below root holds the bytes.
bool anyFileHolds(const std::string& root, const std::string& bytes)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && ShellHome::read(entry.path().string()).find(bytes) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(FileTransferSettings, AFreshInstallationHasTransfersOffAndSaysSoInItsFile)
{
    ShellHome home;
    FileTransferSettings::storeTransfersDefaultIfMissing();
    FileTransferSettings s;
    EXPECT_FALSE(s.transfersEnabled());
    EXPECT_FALSE(s.authenticationEnabled());
    EXPECT_EQ(s.username(), u"Zelvane");
    EXPECT_EQ(s.password(), u"");
    EXPECT_FALSE(s.findKeychainEntry());
    ASSERT_TRUE(home.defaults->synchronize());
    pf::UserDefaults reread(home.root + "/defaults.zva");
    const pf::Value stored = reread.objectForKey(FileTransferSettings::kFileXfer_TransfersEnabledKey);
    ASSERT_EQ(stored.kind(), pf::Value::Kind::Bool);
    EXPECT_FALSE(stored.toBool());
    // The user name's default is registered, not written.
    EXPECT_TRUE(reread.objectForKey(FileTransferSettings::kFileXfer_UsernameKey).isNull());
}

TEST(FileTransferSettings, SettersWriteTheDefaultsAtOnce)
{
    ShellHome home;
    {
        FileTransferSettings s;
        s.setTransfersEnabled(true);
        s.setAuthenticationEnabled(true);
        s.setUsername(u"Ola Nordmann");
    }
    FileTransferSettings again;
    EXPECT_TRUE(again.transfersEnabled());
    EXPECT_TRUE(again.authenticationEnabled());
    EXPECT_EQ(again.username(), u"Ola Nordmann");
    EXPECT_EQ(FileTransferSettings::fourCharCode("Kdrn"), 0x4B64726Eu);
    EXPECT_EQ(FileTransferSettings::fourCharCode("FXfr"), 0x46586672u);
}

TEST(FileTransferSettings, ValuesOfTheWrongKindReadAsTheDefaults)
{
    struct Case
    {
        pf::Value value;
        const char16_t* name; // what the user name reads
    } cases[] = {{pf::Value(u"yes"), u"yes"},
                 {pf::Value::data({1, 2, 3}), u"Zelvane"},
                 {pf::Value(pf::Value::Array{pf::Value(true)}), u"Zelvane"},
                 {pf::Value(2.5), u"Zelvane"}};
    for (const Case& c : cases)
    {
        ShellHome home;
        for (const char16_t* key : {FileTransferSettings::kFileXfer_TransfersEnabledKey,
                                    FileTransferSettings::kFileXfer_UsernameKey,
                                    FileTransferSettings::kFileXfer_AuthenticationEnabledKey})
            home.defaults->setObject(c.value, key);
        FileTransferSettings s;
        EXPECT_FALSE(s.transfersEnabled());
        EXPECT_FALSE(s.authenticationEnabled());
        EXPECT_EQ(s.username(), c.name);
        // The launch repairs the flag in the file.
        FileTransferSettings::storeTransfersDefaultIfMissing();
        EXPECT_EQ(home.defaults->objectForKey(FileTransferSettings::kFileXfer_TransfersEnabledKey).kind(),
                  pf::Value::Kind::Bool);
    }
}

TEST(FileTransferSettings, ThePasswordLivesOnlyInTheSecretStore)
{
    ShellHome home;
    const std::u16string password = u"Sesam-\u00f6ffne-dich-7";
    {
        FileTransferSettings s;
        s.setUsername(u"ola");
        ASSERT_TRUE(s.setPassword(password));
        EXPECT_TRUE(s.findKeychainEntry());
        EXPECT_EQ(s.password(), password);
        ASSERT_TRUE(s.setPassword(u"second"));
        EXPECT_EQ(s.password(), u"second");
        ASSERT_TRUE(s.setPassword(password));
    }
    home.defaults->synchronize();
    // A new object finds the item through the store.
    FileTransferSettings again;
    EXPECT_TRUE(again.findKeychainEntry());
    EXPECT_EQ(again.password(), password);
    // One item, with the application's identifier and the two codes.
    std::vector<pf::SecretStore::Item> items;
    ASSERT_EQ(home.secrets->copyMatching(pf::Value(pf::Value::Dictionary{{u"class", pf::Value(u"generic-password")}}),
                                         items, pf::SecretStore::ReturnAttributes, pf::SecretStore::Limit::All),
              pf::SecretStore::Success);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].attributes[u"service"].string(), u"org.zelvane.Zelvane");
    EXPECT_EQ(items[0].attributes[u"creator"].toInt(), 0x4B64726E);
    EXPECT_EQ(items[0].attributes[u"type"].toInt(), 0x46586672);
    // In no file in the clear, in UTF-8 or UTF-16.
    const std::string utf8 = "Sesam-\xc3\xb6" "ffne-dich-7";
    const std::u16string& u = password;
    EXPECT_FALSE(anyFileHolds(home.root, utf8));
    EXPECT_FALSE(anyFileHolds(home.root, std::string(reinterpret_cast<const char*>(u.data()), u.size() * 2)));
    EXPECT_FALSE(anyFileHolds(home.root, "Sesam"));
}

TEST(FileTransferSettings, LongValuesAndAFailingStore)
{
    ShellHome home;
    const std::u16string longName(10000, u'n');
    const std::u16string longPassword(10000, u'p');
    {
        FileTransferSettings s;
        s.setUsername(longName);
        ASSERT_TRUE(s.setPassword(longPassword));
    }
    FileTransferSettings s;
    EXPECT_EQ(s.username(), longName);
    EXPECT_EQ(s.password(), longPassword);
    // A key file the store refuses: the password reads as empty and a new
    // one is not taken; the old one comes back once the store works.
    const std::string key = home.root + "/store.key";
    ASSERT_EQ(chmod(key.c_str(), 0644), 0);
    EXPECT_EQ(s.password(), u"");
    EXPECT_FALSE(s.setPassword(u"other"));
    ASSERT_EQ(chmod(key.c_str(), 0600), 0);
    EXPECT_EQ(s.password(), longPassword);
}

TEST(FileTransferSettings, TheReceptionistForwardsToItsSettings)
{
    ShellHome home;
    HTTPWebDavServerReceptionist::resetShared();
    HTTPWebDavServerReceptionist& r = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    EXPECT_FALSE(r.transfersEnabled());
    EXPECT_FALSE(r.isRunning());
    r.setAuthenticationEnabled(true);
    r.setUsername(u"ola");
    EXPECT_TRUE(r.setPassword(u"pw"));
    r.setTransfersEnabled(true);
    EXPECT_TRUE(r.isRunning());
    EXPECT_TRUE(home.defaults->boolForKey(FileTransferSettings::kFileXfer_AuthenticationEnabledKey));
    EXPECT_EQ(home.defaults->stringForKey(FileTransferSettings::kFileXfer_UsernameKey), u"ola");
    EXPECT_EQ(r.password(), u"pw");
    HTTPWebDavServerReceptionist::resetShared();
}
