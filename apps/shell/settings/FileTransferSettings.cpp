#include "apps/shell/settings/FileTransferSettings.h"

#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"

#include <algorithm>
#include <vector>

namespace {

bool isYesNo(const pf::Value& v)
{
    return v.kind() == pf::Value::Kind::Bool || v.kind() == pf::Value::Kind::Integer;
}

} // namespace

uint32_t FileTransferSettings::fourCharCode(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint32_t(uint8_t(code[3]));
}

void FileTransferSettings::initialize()
{
    ShellScope::defaults().registerDefaults({{kFileXfer_UsernameKey, pf::Value(kDefaultUsername)}});
}

void FileTransferSettings::storeTransfersDefaultIfMissing()
{
    pf::UserDefaults& defaults = ShellScope::defaults();
    if (!isYesNo(defaults.objectForKey(kFileXfer_TransfersEnabledKey)))
        defaults.setBool(kDefaultTransfersEnabled, kFileXfer_TransfersEnabledKey);
}

FileTransferSettings::FileTransferSettings()
{
    initialize();
    pf::UserDefaults& defaults = ShellScope::defaults();
    const pf::Value enabled = defaults.objectForKey(kFileXfer_TransfersEnabledKey);
    m_transfersEnabled = isYesNo(enabled) ? enabled.toBool() : kDefaultTransfersEnabled;
    const pf::Value auth = defaults.objectForKey(kFileXfer_AuthenticationEnabledKey);
    m_authenticationEnabled = isYesNo(auth) && auth.toBool();
    const pf::Value name = defaults.objectForKey(kFileXfer_UsernameKey);
    m_username = name.kind() == pf::Value::Kind::String ? name.string() : std::u16string(kDefaultUsername);
}

bool FileTransferSettings::setTransfersEnabled(bool enabled)
{
    if (!ShellScope::defaults().storeObject(pf::Value(enabled), kFileXfer_TransfersEnabledKey))
        return false;
    m_transfersEnabled = enabled;
    return true;
}

bool FileTransferSettings::setAuthenticationEnabled(bool enabled)
{
    if (!ShellScope::defaults().storeObject(pf::Value(enabled), kFileXfer_AuthenticationEnabledKey))
        return false;
    m_authenticationEnabled = enabled;
    return true;
}

bool FileTransferSettings::setUsername(const std::u16string& username)
{
    if (!ShellScope::defaults().storeObject(pf::Value(username), kFileXfer_UsernameKey))
        return false;
    m_username = username;
    return true;
}

pf::Value FileTransferSettings::createBasicAttributesDictionary()
{
    return pf::Value(pf::Value::Dictionary{
        {u"class", pf::Value(u"generic-password")},
        {u"service", pf::Value(ShellScope::infoValue(u"CFBundleIdentifier"))},
        {u"creator", pf::Value(int64_t(fourCharCode("Kdrn")))},
        {u"type", pf::Value(int64_t(fourCharCode("FXfr")))},
    });
}

bool FileTransferSettings::findKeychainEntry()
{
    if (m_keychainItem)
        return true;
    std::vector<pf::SecretStore::Item> items;
    m_keychainItem = ShellScope::secrets().copyMatching(createBasicAttributesDictionary(), items,
                                                        pf::SecretStore::ReturnAttributes) ==
                         pf::SecretStore::Success &&
                     !items.empty();
    return m_keychainItem;
}

std::u16string FileTransferSettings::password()
{
    std::vector<pf::SecretStore::Item> items;
    if (ShellScope::secrets().copyMatching(createBasicAttributesDictionary(), items, pf::SecretStore::ReturnData) !=
            pf::SecretStore::Success ||
        items.empty())
        return std::u16string();
    const pf::SecretBytes& secret = items.front().secret;
    std::string utf8(reinterpret_cast<const char*>(secret.data()), secret.size());
    std::u16string text = shell_text::utf16(utf8);
    std::fill(utf8.begin(), utf8.end(), '\0');
    return text;
}

bool FileTransferSettings::setPassword(const std::u16string& password)
{
    std::string utf8 = shell_text::utf8(password);
    const pf::SecretBytes secret = pf::SecretBytes::fromText(utf8);
    std::fill(utf8.begin(), utf8.end(), '\0');
    pf::SecretStore& store = ShellScope::secrets();
    const pf::Value attributes = createBasicAttributesDictionary();
    int32_t status;
    if (findKeychainEntry())
    {
        status = store.update(attributes, pf::Value(pf::Value::Dictionary()), &secret);
        if (status == pf::SecretStore::ItemNotFound)
        {
            // Removed behind our back: add it again.
            m_keychainItem = false;
            status = store.add(attributes, secret);
        }
    }
    else
        status = store.add(attributes, secret);
    if (status == pf::SecretStore::Success)
        m_keychainItem = true;
    return status == pf::SecretStore::Success;
}
