/*
 * Turns a ZVError into a one-button alert, taking title and message from the error's userInfo.
 */
#include "apps/shell/models/NSErrorPresentation.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/screens/ScreensText.h"
#include "platform/store/PfBundle.h"

void NSErrorPresentation::showAlertForNSError(const ZVError* error)
{
    // Without an error there is nothing to show, so callers may pass null.
    if (!error)
        return;
    std::u16string title, message;
    // Either text stays empty when userInfo or its key is absent; the alert is shown all the same.
    if (error->userInfo)
    {
        auto d = error->userInfo->find(ZVError::kLocalizedDescriptionKey);
        if (d != error->userInfo->end())
            title = d->second.string();
        auto r = error->userInfo->find(ZVError::kLocalizedFailureReasonKey);
        if (r != error->userInfo->end())
            message = r->second.string();
    }
    // Without a resource bundle the button falls back to a fixed "OK".
    const std::u16string ok = gStowboxResBundle ? gStowboxResBundle->localizedString(u"OK", u"") : u"OK";
    auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), ok,
                                       std::vector<std::u16string>{});
    screens::logPanel(*alert, title, message, false);
    alert->show();
}
