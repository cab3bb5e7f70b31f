// The keychain records of the file manager over the scope's secret store,
// and the resource lookup with its development-localization fallback.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "platform/store/PfBundle.h"

namespace {

const pf::Value kFirst(pf::Value::Dictionary{{u"user", pf::Value(u"kim")}, {u"pin", pf::Value(int64_t(1234))}});
const pf::Value kSecond(pf::Value::Dictionary{{u"user", pf::Value(u"lee")}});

bool isKeychainError(const ZVError& e, int64_t code)
{
    return e.domain == KeychainUtils::kErrorDomain && e.code == code && !e.userInfo;
}

} // namespace

TEST(KeychainUtils, ReadStoreDeleteAndList)
{
    ShellHome home;
    ZVError error{"stale", 5, std::nullopt};
    // Never stored: nothing, and no error.
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"a", u"svc", &error).kind(), pf::Value::Kind::Null);
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(KeychainUtils::allKeysForService(u"svc"), std::nullopt);

    // The first record stays when updating is not asked for.
    EXPECT_TRUE(KeychainUtils::storeKey(u"a", kFirst, u"svc", false, &error));
    EXPECT_TRUE(KeychainUtils::storeKey(u"a", kSecond, u"svc", false, &error));
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"a", u"svc"), kFirst);
    EXPECT_TRUE(KeychainUtils::storeKey(u"a", kSecond, u"svc", true));
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"a", u"svc"), kSecond);
    // A plain string is a record too.
    EXPECT_TRUE(KeychainUtils::storeKey(u"b", pf::Value(u"text"), u"svc", true));
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"b", u"svc").string(), u"text");
    EXPECT_TRUE(KeychainUtils::storeKey(u"c", kFirst, u"other", true));
    EXPECT_EQ(KeychainUtils::allKeysForService(u"svc"), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(KeychainUtils::allKeysForService(u""), std::vector<std::u16string>());

    // The item's attributes: generic password, label = service.
    std::vector<pf::SecretStore::Item> items;
    ASSERT_EQ(home.secrets->copyMatching(pf::Value(pf::Value::Dictionary{{u"class", pf::Value(u"generic-password")},
                                                                         {u"account", pf::Value(u"a")}}),
                                         items),
              0);
    EXPECT_EQ(items[0].attributes[u"label"].string(), u"svc");
    EXPECT_EQ(items[0].attributes[u"service"].string(), u"svc");

    // Deleting: once, then the store's not-found status.
    EXPECT_TRUE(KeychainUtils::deleteItemForKey(u"a", u"svc", &error));
    EXPECT_FALSE(KeychainUtils::deleteItemForKey(u"a", u"svc", &error));
    EXPECT_TRUE(isKeychainError(error, pf::SecretStore::ItemNotFound));
}

TEST(KeychainUtils, MissingArgumentsFailWithTheirCode)
{
    ShellHome home;
    ZVError error;
    struct Case
    {
        std::u16string key, service;
    };
    for (const Case& c : {Case{u"", u"svc"}, Case{u"k", u""}, Case{u"", u""}})
    {
        error = ZVError{};
        EXPECT_EQ(KeychainUtils::propertiesForKey(c.key, c.service, &error).kind(), pf::Value::Kind::Null);
        EXPECT_TRUE(isKeychainError(error, KeychainUtils::kErrorMissingArgument));
        error = ZVError{};
        EXPECT_FALSE(KeychainUtils::storeKey(c.key, kFirst, c.service, true, &error));
        EXPECT_TRUE(isKeychainError(error, KeychainUtils::kErrorMissingArgument));
        error = ZVError{};
        EXPECT_FALSE(KeychainUtils::deleteItemForKey(c.key, c.service, &error));
        EXPECT_TRUE(isKeychainError(error, KeychainUtils::kErrorMissingArgument));
    }
    error = ZVError{};
    EXPECT_FALSE(KeychainUtils::storeKey(u"k", pf::Value(), u"svc", true, &error));
    EXPECT_TRUE(isKeychainError(error, KeychainUtils::kErrorMissingArgument));
}

TEST(KeychainUtils, DamagedItemIsRepairedOnlyWhenErrorsAreAsked)
{
    ShellHome home;
    // An item whose secret is no record.
    const pf::Value item(pf::Value::Dictionary{{u"class", pf::Value(u"generic-password")},
                                               {u"service", pf::Value(u"svc")},
                                               {u"label", pf::Value(u"svc")},
                                               {u"account", pf::Value(u"k")}});
    ASSERT_EQ(home.secrets->add(item, pf::SecretBytes::fromText("not a property list")), 0);
    ZVError error;
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"k", u"svc", &error).kind(), pf::Value::Kind::Null);
    EXPECT_TRUE(isKeychainError(error, KeychainUtils::kErrorUnreadableData));
    // Without an error out-parameter: no repair, the add meets the item.
    EXPECT_FALSE(KeychainUtils::storeKey(u"k", kFirst, u"svc", true));
    // With one: the item is removed and written anew.
    EXPECT_TRUE(KeychainUtils::storeKey(u"k", kFirst, u"svc", false, &error));
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(KeychainUtils::propertiesForKey(u"k", u"svc"), kFirst);
    // No record text lies in the clear in the application root.
    EXPECT_EQ(ShellHome::read(home.root + "/items.zvk").find("kim"), std::string::npos);
}

TEST(SWPathForResource, FallsBackToTheDevelopmentLocalization)
{
    ShellHome home;
    const std::string bundle = home.root + "/Res.bundle";
    ShellHome::write(bundle + "/hlp/en.lproj/only-english.html", "<p>en</p>");
    ShellHome::write(bundle + "/hlp/de.lproj/both.html", "<p>de</p>");
    ShellHome::write(bundle + "/hlp/en.lproj/both.html", "<p>en</p>");
    const std::shared_ptr<pf::Bundle> saved = gStowboxResBundle;
    const char* lang = std::getenv("LANG");
    const std::string savedLang = lang ? lang : "";
    setenv("LANG", "de_DE.UTF-8", 1);
    gStowboxResBundle = pf::Bundle::bundleWithPath(bundle);
    EXPECT_EQ(SWPathForResource("both", "html", "hlp"), bundle + "/hlp/de.lproj/both.html");
    EXPECT_EQ(SWPathForResource("only-english", "html", "hlp"), bundle + "/hlp/en.lproj/only-english.html");
    EXPECT_EQ(SWPathForResource("absent", "html", "hlp"), "");
    gStowboxResBundle.reset();
    EXPECT_EQ(SWPathForResource("both", "html", "hlp"), "");
    gStowboxResBundle = saved;
    if (savedLang.empty())
        unsetenv("LANG");
    else
        setenv("LANG", savedLang.c_str(), 1);
}
