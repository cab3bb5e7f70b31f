#pragma once
#include <functional>
#include <memory>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

#include "apps/storage-client/previews/LocalFilePreviewHandler.h"

// A handler's error: the description "Preview Generation Error" and the
// reason, both localized in the file manager's bundle.
ZVError LocalFilePreviewHandlerError(int64_t code, const std::u16string& reason);
// A text of the file manager's bundle (the key itself without the bundle).
std::u16string PreviewLocalizedString(const std::u16string& key);

// A handler class: its name and what makes a new handler of it.
struct LocalFilePreviewHandlerClass
{
    std::string name;
    std::function<pf::Ref<LocalFilePreviewHandler>()> createInstance;
};
using LocalFilePreviewHandlerClassRef = std::shared_ptr<const LocalFilePreviewHandlerClass>;

// The handler classes present at run time, by name; null for a name none
// has. The document editors' preview classes ("SCPreviewHandler",
// "TBPreviewHandler", "PZPreviewHandler") are not among them.
LocalFilePreviewHandlerClassRef LocalFilePreviewHandlerClassNamed(const std::string& name);
