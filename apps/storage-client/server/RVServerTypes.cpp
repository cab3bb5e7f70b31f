#include "apps/storage-client/server/RVServerTypes.h"

#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "foundation/base/ChLog.h"

#include <algorithm>
#include <map>

namespace {

std::map<std::string, std::string>* gServerMimeTable = nullptr;

ZVUniversalTypes& serverTypeTable()
{
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    if (types.customTypes().empty())
        types.setupUniversalTypes();
    return types;
}

} // namespace

const std::vector<std::string>& RVServerTypes::serverMimeTypes()
{
    static const std::vector<std::string> list = {
        "application/pdf",
        "application/vnd.ms-word",
        "application/vnd.ms-powerpoint",
        "application/vnd.ms-excel",
        "text/html",
        "text/csv",
        "application/vnd.oasis.opendocument.spreadsheet",
        "text/plain",
        "application/rtf",
        "text/tab-separated-values",
        "application/vnd.oasis.opendocument.text",
        "application/vnd.sun.xml.writer",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/vnd.ms-word.document.macroenabled.12",
        "application/vnd.ms-word.template.macroenabled.12",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.template",
        "application/vnd.openxmlformats-officedocument.presentationml.template",
        "application/vnd.ms-powerpoint.template.macroenabled.12",
        "application/vnd.ms-powerpoint.addin.macroenabled.12",
        "application/vnd.ms-powerpoint.slideshow.macroenabled.12",
        "application/vnd.openxmlformats-officedocument.presentationml.slideshow",
        "application/vnd.openxmlformats-officedocument.presentationml.presentation",
        "application/vnd.ms-powerpoint.presentation.macroenabled.12",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        "application/vnd.ms-excel.addin.macroenabled.12",
        "application/vnd.ms-excel.sheet.binary.macroenabled.12",
        "application/vnd.ms-excel.sheet.macroenabled.12",
        "application/vnd.ms-excel.template.macroenabled.12",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.template",
        "image/gif",
        "image/jpeg",
        "image/jpeg2000",
        "image/png",
        "image/bmp",
        "text/calendar",
        "application/directory",
        "message/rfc822",
        "application/x-gzip",
        "application/zip",
        "audio/mpeg",
        "image/svg+xml",
        "video/quicktime",
        "image/tiff",
        "application/x-iwork-numbers-sffnumbers",
        "application/x-iwork-pages-sffpages",
        "application/x-iwork-keynote-sffkey",
        "application/x-iwork-numbers-numbers",
        "application/x-iwork-pages-pages",
        "application/x-iwork-keynote-key",
    };
    return list;
}

std::vector<std::string> RVServerTypes::allUTIsForMimeType(const std::string& mimeType)
{
    std::vector<std::string> all = serverTypeTable().allTypesForTag(mimeType, kUTTagClassMIMEType);
    std::sort(all.begin(), all.end());
    return all;
}

std::string RVServerTypes::utiForMimeType(const std::string& mimeType)
{
    return serverTypeTable().preferredTypeForTag(mimeType, kUTTagClassMIMEType);
}

void RVServerTypes::initServerMimeTypes()
{
    auto* table = new std::map<std::string, std::string>();
    for (const std::string& mime : serverMimeTypes())
    {
        const std::vector<std::string> utis = allUTIsForMimeType(mime);
        if (utis.empty())
            ChLogF("Warning! No corresonding UTI for MIME type '%s'", mime.c_str());
        for (const std::string& uti : utis)
        {
            auto it = table->find(uti);
            if (it != table->end())
                ChLogF("Warning! Conflicting MIME types for UTI '%s' -> '%s' or '%s'", uti.c_str(),
                       it->second.c_str(), mime.c_str());
            else
                (*table)[uti] = mime;
        }
    }
    delete gServerMimeTable;
    gServerMimeTable = table;
}

std::string RVServerTypes::mimeTypeForUTI(const std::string& uti)
{
    if (!gServerMimeTable)
        initServerMimeTypes();
    auto it = gServerMimeTable->find(uti);
    if (it != gServerMimeTable->end())
        return it->second;
    const std::string preferred = serverTypeTable().preferredTagForType(uti, kUTTagClassMIMEType);
    return preferred.empty() ? std::string("application/octet-stream") : preferred;
}
