#pragma once
#include <cstdint>
#include <string>

#include "apps/shell/helpers/ShellServices.h"
#include "platform/runtime/PfValue.h"

// The Wi-Fi transfer server's persistent settings: whether transfers are
// on, whether the server asks for credentials, the user name (all three in
// the user defaults) and the password, which lives only in the secret store
// (one generic item under the application's identifier with the creator
// code 'Kdrn' and the type code 'FXfr'). Transfers are off until the user
// turns them on. A value of the wrong kind in the defaults reads as the
// default. Main thread.
class FileTransferSettings : public WifiTransferSettings
{
public:
    static constexpr const char16_t* kFileXfer_TransfersEnabledKey = u"FileTransfers_Enabled";
    static constexpr const char16_t* kFileXfer_UsernameKey = u"FileTransfers_Username";
    static constexpr const char16_t* kFileXfer_AuthenticationEnabledKey = u"FileTransfers_AuthenticationEnabled";
    static constexpr const char16_t* kDefaultUsername = u"Zelvane";
    static constexpr bool kDefaultTransfersEnabled = false;

    // Four ASCII bytes read as a big-endian number ('Kdrn', 'FXfr').
    static uint32_t fourCharCode(const char (&code)[5]);

    // Registers the user name's default.
    static void initialize();
    // When the transfers flag is not stored as a yes/no value, stores the
    // default (off), so that the settings file says so from the first
    // launch on (the launch calls it).
    static void storeTransfersDefaultIfMissing();

    // Reads the three defaults.
    FileTransferSettings();

    // Each change is written at once; one that cannot be written leaves
    // the setting as the file holds it and answers false.
    bool transfersEnabled() const override { return m_transfersEnabled; }
    bool setTransfersEnabled(bool enabled) override;
    bool authenticationEnabled() const override { return m_authenticationEnabled; }
    bool setAuthenticationEnabled(bool enabled) override;
    std::u16string username() const override { return m_username; }
    bool setUsername(const std::u16string& username) override;
    // The stored password; empty when there is none or it cannot be read.
    std::u16string password() override;
    // Updates the item or adds it; false (the old value kept) when the
    // store refuses.
    bool setPassword(const std::u16string& password) override;

    // Whether the item exists (once found, it counts as found).
    bool findKeychainEntry();
    // Class, service, creator and type of the item.
    static pf::Value createBasicAttributesDictionary();

private:
    bool m_transfersEnabled = kDefaultTransfersEnabled;
    bool m_authenticationEnabled = false;
    std::u16string m_username;
    bool m_keychainItem = false;
};
