#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/models/FileSourceAccountPrefs.h"

// The older list of file-source accounts in the user defaults ("Accounts":
// one dictionary per account with its class under "AccountType";
// "Accounts_NextSerialNumber": the next serial, from 1001). Works on the
// current scope's defaults. Read once by the account migration.
class AccountsPreferences
{
public:
    static const char16_t* const kAccountsKey;         // "Accounts"
    static const char16_t* const kNextSerialNumberKey; // "Accounts_NextSerialNumber"
    static const char16_t* const kAccountTypeKey;      // "AccountType"
    static constexpr int32_t kFirstSerialNumber = 1001;
    static constexpr size_t kNotFound = 0x7FFFFFFF;

    // Registers the two defaults and reads the list; dictionaries that name
    // no account class, or whose user name is empty, are skipped.
    AccountsPreferences();
    static std::unique_ptr<FileSourceAccountPrefs> createAccountFromPreferences(const pf::Value::Dictionary& d);

    const std::vector<std::shared_ptr<FileSourceAccountPrefs>>& accounts() const { return m_accounts; }
    int32_t nextSerialNumber() const { return m_nextSerialNumber; }
    int32_t issueNextSerialNumber() { return m_nextSerialNumber++; }
    // The first account whose every named property equals the value.
    FileSourceAccountPrefs* accountWithProperties(const pf::Value::Dictionary& properties) const;
    FileSourceAccountPrefs* accountWithSerialNumber(int32_t serial) const;
    // Adds (unless null or already listed), then saves in any case.
    void addAccount(const std::shared_ptr<FileSourceAccountPrefs>& account);
    // Nothing for null or a listed account; an index past the end appends.
    void insertAccount(const std::shared_ptr<FileSourceAccountPrefs>& account, size_t index);
    size_t indexOfAccount(const FileSourceAccountPrefs* account) const;
    void deleteAccountWithSerialNumber(int32_t serial);
    void deleteAllAccounts();
    // Removes "Accounts" from the defaults; the list in memory stays.
    void resetAccountsPreferences();
    void saveAccountPrefs();

private:
    int32_t m_nextSerialNumber = kFirstSerialNumber;
    std::vector<std::shared_ptr<FileSourceAccountPrefs>> m_accounts;
};
