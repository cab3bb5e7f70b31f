#include "apps/shell/models/FileSourceAccountPrefs.h"

#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfSecretStore.h"

#include <openssl/crypto.h>

namespace {

std::u16string accountPrefsText(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

std::u16string accountPrefsFormat(const std::u16string& format, const std::u16string& value)
{
    std::u16string out = accountPrefsText(format);
    const size_t at = out.find(u"%@");
    if (at != std::u16string::npos)
        out.replace(at, 2, value);
    return out;
}

// Percent escapes for the UTF-8 bytes outside the characters a URL path
// keeps as they are.
std::u16string accountPrefsEscapedPath(const std::u16string& path)
{
    static const char* const kKept = "-._~!$&'()*+,;=:@/";
    const std::string bytes = shell_text::utf8(path);
    std::u16string out;
    for (unsigned char c : bytes)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            (c && std::char_traits<char>::find(kKept, 18, char(c))))
        {
            out += char16_t(c);
            continue;
        }
        static const char* const kHex = "0123456789ABCDEF";
        out += u'%';
        out += char16_t(kHex[c >> 4]);
        out += char16_t(kHex[c & 15]);
    }
    return out;
}

void accountPrefsWipe(std::optional<std::u16string>& password)
{
    if (password)
        shell_text::wipe(*password);
    password.reset();
}

pf::SecretBytes accountPrefsSecret(const std::u16string& password)
{
    std::string bytes = shell_text::utf8(password);
    pf::SecretBytes secret(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!bytes.empty())
        OPENSSL_cleanse(&bytes[0], bytes.size());
    return secret;
}

} // namespace

const char16_t* const FileSourceAccountPrefs::kDescriptionKey = u"Account_Description";
const char16_t* const FileSourceAccountPrefs::kUsernameKey = u"Account_Username";
const char16_t* const FileSourceAccountPrefs::kSavePasswordKey = u"Account_ShouldSavePassword";
const char16_t* const FileSourceAccountPrefs::kSerialNumberKey = u"AccountSerialNumber";
const char* const FileSourceAccountPrefs::kVerificationErrorDomain = "AccountVerification";

FileSourceAccountPrefs::FileSourceAccountPrefs(int32_t serial) : m_serialNumber(serial) {}

FileSourceAccountPrefs::~FileSourceAccountPrefs()
{
    accountPrefsWipe(m_password);
}

std::unique_ptr<FileSourceAccountPrefs> FileSourceAccountPrefs::initWithSerial(int32_t serial,
                                                                               const std::u16string& username)
{
    if (!isValidUsername(username))
        return nullptr;
    auto account = std::make_unique<FileSourceAccountPrefs>(serial);
    account->m_username = username;
    return account;
}

void FileSourceAccountPrefs::readBaseDictionary(const pf::Value::Dictionary& d)
{
    auto value = [&](const char16_t* key) {
        auto it = d.find(key);
        return it == d.end() ? pf::Value() : it->second;
    };
    m_serialNumber = int32_t(value(kSerialNumberKey).toInt());
    const pf::Value save = value(kSavePasswordKey);
    m_savePassword = save.kind() == pf::Value::Kind::Null ? true : save.toBool();
    const pf::Value name = value(kUsernameKey);
    m_username = name.kind() == pf::Value::Kind::String ? name.string() : std::u16string();
}

std::unique_ptr<FileSourceAccountPrefs> FileSourceAccountPrefs::initFromDictionary(const pf::Value::Dictionary& d)
{
    auto account = std::make_unique<FileSourceAccountPrefs>(0);
    account->readBaseDictionary(d);
    if (!isValidUsername(account->m_username))
        return nullptr;
    return account;
}

bool FileSourceAccountPrefs::validateAccountSettings(ZVError* error) const
{
    const char16_t* problem = nullptr;
    if (!isValidUsername(m_username))
        problem = u"An account username is required";
    else if (m_description.empty())
        problem = u"The description cannot be empty";
    if (!problem)
        return true;
    if (error)
        *error = ZVError::errorWithDomain(kVerificationErrorDomain, -1, accountPrefsText(problem), std::nullopt);
    return false;
}

pf::Value::Dictionary FileSourceAccountPrefs::getDictionaryForStorage() const
{
    return pf::Value::Dictionary{{kDescriptionKey, pf::Value(m_description)},
                                 {kUsernameKey, pf::Value(m_username)},
                                 {kSavePasswordKey, pf::Value(m_savePassword)},
                                 {kSerialNumberKey, pf::Value(int64_t(m_serialNumber))}};
}

pf::Value FileSourceAccountPrefs::valueForKey(const std::u16string& key) const
{
    if (key == u"serialNumber")
        return pf::Value(int64_t(m_serialNumber));
    if (key == u"username")
        return pf::Value(m_username);
    if (key == u"description")
        return pf::Value(m_description);
    if (key == u"savePassword")
        return pf::Value(m_savePassword);
    if (key == u"host")
        return host() ? pf::Value(*host()) : pf::Value();
    if (key == u"path")
        return pf::Value(path());
    if (key == u"requiresPassword")
        return pf::Value(true);
    return pf::Value();
}

std::u16string FileSourceAccountPrefs::password()
{
    if (!m_password && hasSavedPassword())
        m_password = retrievePasswordFromKeychain();
    return m_password ? *m_password : std::u16string();
}

void FileSourceAccountPrefs::setPassword(const std::u16string& password)
{
    accountPrefsWipe(m_password);
    m_password = password;
    if (validateAccountSettings() && m_savePassword)
        savePasswordOnKeychain(m_password);
}

void FileSourceAccountPrefs::setSavePassword(bool save)
{
    savePasswordOnKeychain(save ? m_password : std::nullopt);
    m_savePassword = save;
}

bool FileSourceAccountPrefs::hasSavedPassword()
{
    if (!validateAccountSettings())
        return false;
    std::optional<std::u16string> stored = retrievePasswordFromKeychain();
    if (!stored)
        return false;
    shell_text::wipe(*stored);
    return true;
}

// The item's attributes: server, account, path in that order, the list
// ending at the first missing one. Without a host there is no item at all
// (a query of the class alone would match every account's password).
pf::Value FileSourceAccountPrefs::itemQuery() const
{
    const std::optional<std::u16string> server = host();
    if (!server || m_username.empty())
        return pf::Value();
    pf::Value::Dictionary q{{u"class", pf::Value(u"internet-password")},
                            {u"server", pf::Value(*server)},
                            {u"account", pf::Value(m_username)},
                            {u"path", pf::Value(path())}};
    return pf::Value(std::move(q));
}

bool FileSourceAccountPrefs::findKeychainEntry()
{
    if (m_hasKeychainItem)
        return true;
    const pf::Value query = itemQuery();
    if (query.kind() == pf::Value::Kind::Null)
        return false;
    std::vector<pf::SecretStore::Item> items;
    m_hasKeychainItem = ShellScope::secrets().copyMatching(query, items) == pf::SecretStore::Success;
    return m_hasKeychainItem;
}

bool FileSourceAccountPrefs::createKeychainEntry(const std::optional<std::u16string>& password)
{
    const pf::Value query = itemQuery();
    if (query.kind() == pf::Value::Kind::Null)
        return false;
    pf::Value::Dictionary attributes = query.dictionary();
    attributes[u"negative"] = pf::Value(!password.has_value());
    const pf::SecretBytes secret = password ? accountPrefsSecret(*password) : pf::SecretBytes();
    m_hasKeychainItem = ShellScope::secrets().add(pf::Value(std::move(attributes)), secret) == pf::SecretStore::Success;
    return m_hasKeychainItem;
}

bool FileSourceAccountPrefs::savePasswordOnKeychain(const std::optional<std::u16string>& password)
{
    if (m_username.empty())
        return false;
    if (!findKeychainEntry())
        return createKeychainEntry(password);
    const pf::SecretBytes secret = password ? accountPrefsSecret(*password) : pf::SecretBytes();
    const pf::Value changes(pf::Value::Dictionary{{u"negative", pf::Value(!password.has_value())}});
    return ShellScope::secrets().update(itemQuery(), changes, &secret) == pf::SecretStore::Success;
}

std::optional<std::u16string> FileSourceAccountPrefs::retrievePasswordFromKeychain()
{
    const pf::Value query = itemQuery();
    if (query.kind() == pf::Value::Kind::Null)
        return std::nullopt;
    std::vector<pf::SecretStore::Item> items;
    if (ShellScope::secrets().copyMatching(query, items,
                                           pf::SecretStore::ReturnAttributes | pf::SecretStore::ReturnData) !=
            pf::SecretStore::Success ||
        items.empty())
        return std::nullopt;
    const pf::SecretStore::Item& item = items.front();
    if (item.attributes[u"negative"].toBool() || item.secret.empty())
        return std::nullopt;
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(reinterpret_cast<const char*>(item.secret.data()), item.secret.size(), out))
    {
        shell_text::wipe(out);
        return std::nullopt;
    }
    return out;
}

bool FileSourceAccountPrefs::removePasswordFromKeychain()
{
    m_hasKeychainItem = false;
    const pf::Value query = itemQuery();
    return query.kind() != pf::Value::Kind::Null &&
           ShellScope::secrets().remove(query) == pf::SecretStore::Success;
}

const char16_t* const iDiskAccountPrefs::kUsePublicFolderKey = u"iDiskAccount_UsePublicFolder";
const char16_t* const iDiskAccountPrefs::kHost = u"idisk.invalid";

iDiskAccountPrefs::iDiskAccountPrefs(int32_t serial, bool usingPublicFolder)
    : FileSourceAccountPrefs(serial), m_useMembersPublicFolder(usingPublicFolder)
{
}

std::unique_ptr<iDiskAccountPrefs> iDiskAccountPrefs::initWithSerial(int32_t serial, const std::u16string& memberName,
                                                                     bool publicFolder)
{
    if (!isValidUsername(memberName))
        return nullptr;
    auto account = std::make_unique<iDiskAccountPrefs>(serial, publicFolder);
    account->setUsername(memberName);
    account->setDescription(account->defaultDescription());
    return account;
}

std::unique_ptr<iDiskAccountPrefs> iDiskAccountPrefs::initFromDictionary(const pf::Value::Dictionary& d)
{
    auto account = std::make_unique<iDiskAccountPrefs>(0, false);
    account->readBaseDictionary(d);
    if (!isValidUsername(account->username()))
        return nullptr;
    auto flag = d.find(kUsePublicFolderKey);
    account->m_useMembersPublicFolder = flag != d.end() && flag->second.toBool();
    auto description = d.find(kDescriptionKey);
    if (description != d.end() && description->second.kind() == pf::Value::Kind::String &&
        !description->second.string().empty())
        account->setDescription(description->second.string());
    else
        account->setDescription(account->defaultDescription());
    return account;
}

std::u16string iDiskAccountPrefs::defaultDescriptionForMemberName(const std::u16string& member, bool isPublicFolder)
{
    return accountPrefsFormat(isPublicFolder ? u"%@'s Public iDisk" : u"%@'s iDisk", member);
}

std::u16string iDiskAccountPrefs::defaultDescription() const
{
    return defaultDescriptionForMemberName(username(), m_useMembersPublicFolder);
}

pf::Value::Dictionary iDiskAccountPrefs::getDictionaryForStorage() const
{
    pf::Value::Dictionary d = FileSourceAccountPrefs::getDictionaryForStorage();
    d[kUsePublicFolderKey] = pf::Value(m_useMembersPublicFolder);
    return d;
}

pf::Value iDiskAccountPrefs::valueForKey(const std::u16string& key) const
{
    if (key == u"useMembersPublicFolder")
        return pf::Value(m_useMembersPublicFolder);
    return FileSourceAccountPrefs::valueForKey(key);
}

std::u16string iDiskAccountPrefs::path() const
{
    return accountPrefsEscapedPath(u"/" + username() + (m_useMembersPublicFolder ? u"/Public" : u""));
}
