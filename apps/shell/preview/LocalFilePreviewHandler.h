#pragma once
#include <functional>
#include <memory>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Image;
using ImageRef = std::shared_ptr<const Image>;
} // namespace pf

// The error domain of the local preview handlers and their codes.
extern const char* const LocalFilePreviewHandlerErrorDomain; // "LocalFilePreviewHandlerErrorDomain"
enum : int64_t
{
    LocalFilePreviewHandlerErrorCanceled = 1000,
    LocalFilePreviewHandlerErrorLoadingDocument = 1001,
    LocalFilePreviewHandlerErrorPasswordProtected = 1002,
    LocalFilePreviewHandlerErrorRenderingPreview = 1003,
    LocalFilePreviewHandlerErrorCrasherDiscarded = 1004,
};

// A handler's error: the description "Preview Generation Error" and the
// reason, both localized in the file manager's bundle.
ZVError LocalFilePreviewHandlerError(int64_t code, const std::u16string& reason);
// A text of the file manager's bundle (the key itself without the bundle).
std::u16string PreviewLocalizedString(const std::u16string& key);

// Turns one local file into a preview picture of a size. A fresh handler
// serves one file; generation runs on the preview generator's worker
// thread, cancelIfPossible may come from any thread meanwhile.
class LocalFilePreviewHandler : public pf::Object
{
public:
    virtual void cancelIfPossible() = 0;
    // The picture, or null with the error (when one is asked for).
    virtual pf::ImageRef generatePreviewForFileOfSizeError(const std::string& path, float width, float height,
                                                           ZVError* error) = 0;
};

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
