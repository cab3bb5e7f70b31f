#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfValue.h"

// One account of the older store of file-source accounts: a serial number,
// a user name and a description (both required), the password, kept in
// memory and, when savePassword is set, in the secret store as an internet
// password (server = host, account = user name, path = path, its secret
// the UTF-8 password; an item marked "negative" records that no password
// is kept). The password is zeroed when replaced and when the account
// goes; nothing here logs it.
class FileSourceAccountPrefs
{
public:
    static const char16_t* const kDescriptionKey;  // "Account_Description"
    static const char16_t* const kUsernameKey;     // "Account_Username"
    static const char16_t* const kSavePasswordKey; // "Account_ShouldSavePassword"
    static const char16_t* const kSerialNumberKey; // "AccountSerialNumber"
    static const char* const kVerificationErrorDomain; // "AccountVerification"

    explicit FileSourceAccountPrefs(int32_t serial);
    virtual ~FileSourceAccountPrefs();
    FileSourceAccountPrefs(const FileSourceAccountPrefs&) = delete;
    FileSourceAccountPrefs& operator=(const FileSourceAccountPrefs&) = delete;

    // Null unless the user name is valid.
    static std::unique_ptr<FileSourceAccountPrefs> initWithSerial(int32_t serial, const std::u16string& username);
    static std::unique_ptr<FileSourceAccountPrefs> initFromDictionary(const pf::Value::Dictionary& dictionary);
    static bool isValidUsername(const std::u16string& name) { return !name.empty(); }

    // The class name the store records under "AccountType".
    virtual const char* className() const { return "FileSourceAccountPrefs"; }
    // True when the user name and the description are given; else false
    // with the error (domain "AccountVerification", code -1).
    bool validateAccountSettings(ZVError* error = nullptr) const;
    virtual pf::Value::Dictionary getDictionaryForStorage() const;
    // The value of a property by name (serialNumber, username, description,
    // savePassword, host, path and the subclasses' own); null for others.
    virtual pf::Value valueForKey(const std::u16string& key) const;

    // Never null: "" when none is in memory or in the store.
    std::u16string password();
    void setPassword(const std::u16string& password);
    void setSavePassword(bool save);
    bool hasSavedPassword();

    int32_t serialNumber() const { return m_serialNumber; }
    const std::u16string& username() const { return m_username; }
    void setUsername(const std::u16string& name) { m_username = name; }
    const std::u16string& description() const { return m_description; }
    void setDescription(const std::u16string& description) { m_description = description; }
    bool savePassword() const { return m_savePassword; }
    // None in this class: an account without a host keeps no item.
    virtual std::optional<std::u16string> host() const { return std::nullopt; }
    virtual std::u16string path() const { return std::u16string(); }
    virtual void setPath(const std::u16string&) {}
    bool requiresPassword() const { return true; }

    // The secret-store steps.
    bool findKeychainEntry();
    bool createKeychainEntry(const std::optional<std::u16string>& password);
    bool savePasswordOnKeychain(const std::optional<std::u16string>& password);
    std::optional<std::u16string> retrievePasswordFromKeychain();
    bool removePasswordFromKeychain();

protected:
    void readBaseDictionary(const pf::Value::Dictionary& dictionary);

private:
    pf::Value itemQuery() const;
    int32_t m_serialNumber;
    std::u16string m_username;
    std::optional<std::u16string> m_password;
    std::u16string m_description;
    bool m_savePassword = true;
    bool m_hasKeychainItem = false;
};

// An account of the iDisk WebDAV service, the member's whole disk or only
// its public folder. Nothing connects to its host.
class iDiskAccountPrefs : public FileSourceAccountPrefs
{
public:
    static const char16_t* const kUsePublicFolderKey; // "iDiskAccount_UsePublicFolder"
    static const char16_t* const kHost;               // "idisk.invalid"

    iDiskAccountPrefs(int32_t serial, bool usingPublicFolder);
    // Null unless the member name is valid; the description is the default.
    static std::unique_ptr<iDiskAccountPrefs> initWithSerial(int32_t serial, const std::u16string& memberName,
                                                             bool publicFolder);
    static std::unique_ptr<iDiskAccountPrefs> initFromDictionary(const pf::Value::Dictionary& dictionary);
    // "%@'s Public iDisk" or "%@'s iDisk", localised, with the member name.
    static std::u16string defaultDescriptionForMemberName(const std::u16string& member, bool isPublicFolder);
    std::u16string defaultDescription() const;

    const char* className() const override { return "iDiskAccountPrefs"; }
    pf::Value::Dictionary getDictionaryForStorage() const override;
    pf::Value valueForKey(const std::u16string& key) const override;
    bool useMembersPublicFolder() const { return m_useMembersPublicFolder; }
    std::optional<std::u16string> host() const override { return std::u16string(kHost); }
    // "/" + member (+ "/Public"), percent-escaped as UTF-8.
    std::u16string path() const override;

private:
    bool m_useMembersPublicFolder;
};
