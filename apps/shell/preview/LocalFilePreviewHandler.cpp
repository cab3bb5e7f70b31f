/*
 * Builds the localized errors that the picture and PDF handlers report, and answers lookups of a
 * handler class by name, for now with null whatever the name.
 */
#include "apps/shell/preview/LocalFilePreviewHandler.h"

#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/store/PfBundle.h"

std::u16string PreviewLocalizedString(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

ZVError LocalFilePreviewHandlerError(int64_t code, const std::u16string& reason)
{
    // Callers pass the reason untranslated; it is looked up here and must not be localized
    // beforehand.
    return ZVError::errorWithDomain(LocalFilePreviewHandlerErrorDomain, code,
                                    PreviewLocalizedString(u"Preview Generation Error"),
                                    PreviewLocalizedString(reason));
}

LocalFilePreviewHandlerClassRef LocalFilePreviewHandlerClassNamed(const std::string& name)
{
    // No document editor of the suite offers a preview class yet.
    (void)name;
    return nullptr;
}
