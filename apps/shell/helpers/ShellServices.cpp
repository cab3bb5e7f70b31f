/*
 * Keeps the one current ShellServices object and supplies the default behaviour that an
 * implementation may override: icon names, size and date texts, and the shared stores. The static
 * clientString goes through the current object when there is one, so lower code can ask for a text
 * before setCurrent has run.
 */
#include "apps/shell/helpers/ShellServices.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

std::shared_ptr<ShellServices>& servicesSlot()
{
    // Made at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::shared_ptr<ShellServices> slot;
    return slot;
}

} // namespace

ShellServices* ShellServices::current()
{
    // The pointer carries no ownership: once setCurrent replaces the object, it lives on only if
    // someone else shares it.
    return servicesSlot().get();
}

void ShellServices::setCurrent(std::shared_ptr<ShellServices> services)
{
    servicesSlot() = std::move(services);
}

std::u16string ShellServices::clientString(const std::u16string& english)
{
    ShellServices* services = current();
    return services ? services->storageClientString(english) : english;
}

MemoryTransferSettings::~MemoryTransferSettings()
{
    std::fill(m_password.begin(), m_password.end(), u'\0');
}

bool MemoryTransferSettings::setPassword(const std::u16string& password)
{
    // Assignment may free the old buffer or leave a longer text's tail in it, so the old
    // characters are overwritten first.
    std::fill(m_password.begin(), m_password.end(), u'\0');
    m_password = password;
    return true;
}

std::string ShellServices::iconFileNameForUTI(const std::string& uti) const
{
    if (uti == "public.folder")
        return "FolderIcon.png";
    // Neither "public.png" nor "public.jpeg" contains "image", hence the exact matches.
    if (uti.find("image") != std::string::npos || uti == "public.png" || uti == "public.jpeg")
        return "ImageIcon.png";
    if (uti.find("audio") != std::string::npos || uti.find("mp3") != std::string::npos)
        return "AudioIcon.png";
    return "DocumentIcon.png";
}

namespace {

std::u16string ascii(const std::string& text)
{
    // Widens byte by byte, which is right only for ASCII; UTF-8 text would come out garbled.
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string ShellServices::stringWithFileSize(uint64_t bytes) const
{
    char text[64];
    if (bytes == 0)
        return u"0 KB";
    // Units are steps of 1024 and stop at MB: 1023 gives "1023 bytes", 1536 gives "1.5 KB" and 3
    // GB gives "3072.0 MB".
    if (bytes < 1024)
        std::snprintf(text, sizeof text, "%d bytes", int(bytes));
    else if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024);
    else
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024 * 1024));
    return ascii(text);
}

std::u16string ShellServices::stringFromDate(double secondsSince1970) const
{
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const time_t t = time_t(secondsSince1970);
    struct tm tm;
    if (!localtime_r(&t, &tm))
        return std::u16string();
    char text[96];
    // Twelve-hour clock: hours 0 and 12 both show 12, told apart by AM and PM, and 13 shows 1.
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    std::snprintf(text, sizeof text, "%s %d, %d %d:%02d:%02d %s", months[tm.tm_mon], tm.tm_mday, tm.tm_year + 1900,
                  hour, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return ascii(text);
}

pf::SecretStore& ShellServices::secretStore() const
{
    return pf::SecretStore::shared();
}

pf::UserDefaults& ShellServices::userDefaults() const
{
    return pf::UserDefaults::standard();
}
