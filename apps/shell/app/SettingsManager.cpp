/*
 * Reads and writes the user defaults the launch depends on, through whatever defaults ShellScope
 * gives at the moment of the call, so nothing is cached here. runUpdateTasks() compares the stored
 * layout version with the current one, converts or fills in the two file formats, then stamps the
 * version. isNewVersion() keeps a separate record of the bundle version.
 */
#include "apps/shell/app/SettingsManager.h"

#include "apps/shell/app/ShellScope.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfUserDefaults.h"

namespace {

std::u16string wide(const char* ascii)
{
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

bool isNumber(const pf::Value& v)
{
    return v.kind() == pf::Value::Kind::Integer || v.kind() == pf::Value::Kind::Real;
}

} // namespace

int64_t SettingsManager::lastSettingsVersion()
{
    return ShellScope::defaults().integerForKey(kLastSettingsVersionKey);
}

void SettingsManager::setLastSettingsVersion(int64_t version)
{
    ShellScope::defaults().setInteger(version, kLastSettingsVersionKey);
}

void SettingsManager::runUpdateTasks()
{
    const int64_t last = lastSettingsVersion();
    if (last == currentSettingsVersion())
        return;
    // 0 stands for defaults of unknown layout. When the formats cannot be converted, say 302 for
    // spreadsheets but nothing for documents, both are overwritten with the default types and the
    // 302 is lost.
    if (last == 0 && !updateFromUnknownTo_1())
        setDefaults();
    setLastSettingsVersion(currentSettingsVersion());
}

bool SettingsManager::updateFromUnknownTo_1()
{
    pf::UserDefaults& d = ShellScope::defaults();
    const pf::Value xls = d.objectForKey(kNewXlsFileFormatKey);
    const pf::Value word = d.objectForKey(kNewWordFileFormatKey);
    if (xls.kind() == pf::Value::Kind::String && word.kind() == pf::Value::Kind::String)
        return true;
    // Both must be numbers before either is written, so a failure leaves the stored formats as
    // they were.
    if (!isNumber(xls) || !isNumber(word))
        return false;
    // 302 becomes the 2007 spreadsheet type and any other number the older one; 205 does the same
    // for documents below.
    d.setString(wide(xls.toInt() == 302 ? kZVMSExcel2007SpreadsheetType : kZVMSExcelSpreadsheetType),
                kNewXlsFileFormatKey);
    d.setString(wide(word.toInt() == 205 ? kZVMSWord2007DocType : kZVMSWordDocType), kNewWordFileFormatKey);
    return true;
}

void SettingsManager::setDefaults()
{
    pf::UserDefaults& d = ShellScope::defaults();
    d.setString(wide(kZVMSWordDocType), kNewWordFileFormatKey);
    d.setString(wide(kZVMSExcelSpreadsheetType), kNewXlsFileFormatKey);
}

bool SettingsManager::isNewVersion()
{
    pf::UserDefaults& d = ShellScope::defaults();
    const std::u16string running = ShellScope::versionString();
    const pf::Value last = d.objectForKey(kLastAppVersionKey);
    if (last.kind() == pf::Value::Kind::String && last.string() == running)
        return false;
    // Recording makes the answer good once: a second call in the same run gives false. A missing
    // or non-string record counts as new.
    d.setString(running, kLastAppVersionKey);
    return true;
}

std::u16string SettingsManager::userLogin()
{
    return ShellScope::defaults().stringForKey(kUserLoginKey);
}

void SettingsManager::setUserLogin(const std::u16string& login)
{
    ShellScope::defaults().setString(login, kUserLoginKey);
    ShellScope::defaults().synchronize();
}

std::u16string SettingsManager::userToken()
{
    return ShellScope::defaults().stringForKey(kUserTokenKey);
}

void SettingsManager::setUserToken(const std::u16string& token)
{
    ShellScope::defaults().setString(token, kUserTokenKey);
    ShellScope::defaults().synchronize();
}
