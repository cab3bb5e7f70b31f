#pragma once
#include <cstdint>
#include <string>

// The user defaults of the launch: the layout version of the defaults and
// its upgrade from earlier versions (formats of new documents stored as
// numbers), the version of the last launch, and the storage service's
// sign-in values. Works on the current scope's defaults (ShellScope).
class SettingsManager
{
public:
    static constexpr const char16_t* kLastSettingsVersionKey = u"LastSettingsVersionKey";
    static constexpr const char16_t* kNewWordFileFormatKey = u"NewWordFileFormatPreferencesKey";
    static constexpr const char16_t* kNewXlsFileFormatKey = u"NewXlsFileFormatPreferencesKey";
    static constexpr const char16_t* kNewPresentationFileFormatKey = u"NewPresentationFileFormatPreferencesKey";
    static constexpr const char16_t* kLastAppVersionKey = u"ZVLastAppVersionKey";
    static constexpr const char16_t* kUserLoginKey = u"RegistrationPreferencesLogin";
    static constexpr const char16_t* kUserTokenKey = u"RegistrationPreferencesToken";

    static int64_t currentSettingsVersion() { return 1; }
    static int64_t lastSettingsVersion();
    static void setLastSettingsVersion(int64_t version);
    // Brings the defaults up to the current layout (at every launch).
    static void runUpdateTasks();
    // Numbers of an earlier version become type identifiers; false when the
    // two formats are absent or of mixed kinds.
    static bool updateFromUnknownTo_1();
    static void setDefaults();
    // Whether the running bundle version differs from the recorded one;
    // records it.
    static bool isNewVersion();
    static std::u16string userLogin();
    static void setUserLogin(const std::u16string& login);
    static std::u16string userToken();
    static void setUserToken(const std::u16string& token);
    SettingsManager() = delete;
};
