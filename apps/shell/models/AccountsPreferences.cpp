#include "apps/shell/models/AccountsPreferences.h"

#include "apps/shell/app/ShellScope.h"
#include "platform/store/PfUserDefaults.h"

#include <algorithm>

const char16_t* const AccountsPreferences::kAccountsKey = u"Accounts";
const char16_t* const AccountsPreferences::kNextSerialNumberKey = u"Accounts_NextSerialNumber";
const char16_t* const AccountsPreferences::kAccountTypeKey = u"AccountType";

AccountsPreferences::AccountsPreferences()
{
    pf::UserDefaults& defaults = ShellScope::defaults();
    defaults.registerDefaults({{kAccountsKey, pf::Value(pf::Value::Array())},
                               {kNextSerialNumberKey, pf::Value(int64_t(kFirstSerialNumber))}});
    m_nextSerialNumber = int32_t(uint32_t(defaults.integerForKey(kNextSerialNumberKey)));
    for (const pf::Value& entry : defaults.arrayForKey(kAccountsKey))
        if (entry.kind() == pf::Value::Kind::Dictionary)
            if (std::unique_ptr<FileSourceAccountPrefs> account = createAccountFromPreferences(entry.dictionary()))
                m_accounts.push_back(std::move(account));
}

std::unique_ptr<FileSourceAccountPrefs> AccountsPreferences::createAccountFromPreferences(
    const pf::Value::Dictionary& d)
{
    auto type = d.find(kAccountTypeKey);
    if (type == d.end() || type->second.kind() != pf::Value::Kind::String)
        return nullptr;
    if (type->second.string() == u"iDiskAccountPrefs")
        return iDiskAccountPrefs::initFromDictionary(d);
    if (type->second.string() == u"FileSourceAccountPrefs")
        return FileSourceAccountPrefs::initFromDictionary(d);
    return nullptr;
}

FileSourceAccountPrefs* AccountsPreferences::accountWithProperties(const pf::Value::Dictionary& properties) const
{
    for (const auto& account : m_accounts)
    {
        bool all = true;
        for (const auto& p : properties)
            all = all && account->valueForKey(p.first) == p.second;
        if (all)
            return account.get();
    }
    return nullptr;
}

FileSourceAccountPrefs* AccountsPreferences::accountWithSerialNumber(int32_t serial) const
{
    return accountWithProperties({{u"serialNumber", pf::Value(int64_t(serial))}});
}

void AccountsPreferences::addAccount(const std::shared_ptr<FileSourceAccountPrefs>& account)
{
    if (account && indexOfAccount(account.get()) == kNotFound)
        m_accounts.push_back(account);
    saveAccountPrefs();
}

void AccountsPreferences::insertAccount(const std::shared_ptr<FileSourceAccountPrefs>& account, size_t index)
{
    if (!account || indexOfAccount(account.get()) != kNotFound)
        return;
    m_accounts.insert(m_accounts.begin() + std::min(index, m_accounts.size()), account);
    saveAccountPrefs();
}

size_t AccountsPreferences::indexOfAccount(const FileSourceAccountPrefs* account) const
{
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].get() == account)
            return i;
    return kNotFound;
}

void AccountsPreferences::deleteAccountWithSerialNumber(int32_t serial)
{
    const size_t at = indexOfAccount(accountWithSerialNumber(serial));
    if (at != kNotFound)
        m_accounts.erase(m_accounts.begin() + at);
    saveAccountPrefs();
}

void AccountsPreferences::deleteAllAccounts()
{
    m_accounts.clear();
    saveAccountPrefs();
}

void AccountsPreferences::resetAccountsPreferences()
{
    pf::UserDefaults& defaults = ShellScope::defaults();
    defaults.removeObjectForKey(kAccountsKey);
    defaults.synchronize();
    m_nextSerialNumber = kFirstSerialNumber;
}

void AccountsPreferences::saveAccountPrefs()
{
    pf::Value::Array stored;
    for (const auto& account : m_accounts)
    {
        pf::Value::Dictionary d = account->getDictionaryForStorage();
        d[kAccountTypeKey] = pf::Value(std::u16string(account->className(), account->className() +
                                                      std::char_traits<char>::length(account->className())));
        stored.push_back(pf::Value(std::move(d)));
    }
    pf::UserDefaults& defaults = ShellScope::defaults();
    defaults.setObject(pf::Value(std::move(stored)), kAccountsKey);
    defaults.setInteger(int64_t(uint32_t(m_nextSerialNumber)), kNextSerialNumberKey);
    defaults.synchronize();
}
