// Fuzz target: the manual settings file of the storage service, read as the
// launch reads it, and the error file it would write for it.
// Seeds: valid files in UTF-8 and UTF-16, and files with each kind of error.
#include "apps/shell/app/ServerSettingsFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ServerSettingsFile::Result r = ServerSettingsFile::read(data, size);
    if (r.outcome == ServerSettingsFile::Outcome::Invalid)
    {
        const std::string bytes = ServerSettingsFile::errorFileBytes(r, u"date");
        if (bytes.empty())
            std::abort(); // the error file always holds the date and the error
    }
    if (r.outcome == ServerSettingsFile::Outcome::Valid && !r.settings.count(u"password"))
        std::abort();
    return 0;
}
