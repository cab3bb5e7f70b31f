// Fuzz target: a storage services list (the scripted server's property
// list, XML or binary) read as app-run reads it; each service goes through
// a cache record (encoded as binary property lists, compared, decoded back
// onto a service), as the catalogue keeps it.
#include "apps/shell/models/CachedStorageService.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/shell/app/ShellText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string why;
    const auto services = RVServerAnswers::servicesFromPropertyList(data, size, &why);
    if (!services)
        return 0;
    for (const pf::Ref<RVStorageService>& s : *services)
    {
        CachedStorageService record;
        record.serviceID = shell_text::utf16(s->serviceID());
        record.updateToMatch(*s);
        record.cachedIconFilename = "icon.png";
        record.cachedBannerFilename = "banner.png";
        record.matchesRVStorageService(*s);
        record.invalidateIcon();
        RVStorageService back(s->serviceID());
        for (const char16_t* key : {u"bannerInfo", u"iconInfo", u"acceptableUTIsAndSizes", u"serviceActions",
                                    u"guestActions", u"requiredCredentials", u"learnMoreInfo", u"metaDataOnUpload"})
            record.setValueForKey(key, back);
        for (bool guest : {false, true})
            if (const CachedStorageServiceSharingOptions* o = guest ? record.guestSharingOptions()
                                                                    : record.sharingOptions())
            {
                RVStorageServiceSharingOptions options;
                o->setValueForKey(u"recipientsCondition", options);
                o->setValueForKey(u"privacy", options);
                o->matchesRVStorageServiceSharingOptions(guest ? *s->guestSharingOptions : *s->sharingOptions);
            }
    }
    return 0;
}
