#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Image;
using ImageRef = std::shared_ptr<const Image>;
} // namespace pf

// The error domain of the local preview handlers and their codes; 1000 to
// 1003 are the handlers' own, the generator makes 1004.
extern const char* const LocalFilePreviewHandlerErrorDomain; // "LocalFilePreviewHandlerErrorDomain"
enum : int64_t
{
    LocalFilePreviewHandlerErrorCanceled = 1000,
    LocalFilePreviewHandlerErrorLoadingDocument = 1001,
    LocalFilePreviewHandlerErrorPasswordProtected = 1002,
    LocalFilePreviewHandlerErrorRenderingPreview = 1003,
    LocalFilePreviewHandlerErrorCrasherDiscarded = 1004,
};

// The most pixels a preview's source picture may have: a handler refuses a
// larger one (1001) from its header, before decoding it.
constexpr uint64_t kLocalFilePreviewMaxPixels = 64ull * 1024 * 1024;

// Turns one local file into a preview picture of a size. A fresh handler
// serves one file; generation runs on the preview generator's worker
// thread and touches no view (the picture is drawn in a bitmap context),
// cancelIfPossible may come from any thread meanwhile, before the
// generation too (a handler that honours it then ends with 1000).
class LocalFilePreviewHandler : public pf::Object
{
public:
    virtual void cancelIfPossible() = 0;
    // The picture, or null with the error (when one is asked for).
    virtual pf::ImageRef generatePreviewForFileOfSizeError(const std::string& path, float width, float height,
                                                           ZVError* error) = 0;
};

// What the local preview generator needs of a handler factory: a new
// handler for a type (null when none serves it) and whether one does.
class LocalFilePreviewHandlerFactory
{
public:
    virtual ~LocalFilePreviewHandlerFactory() = default;
    virtual pf::Ref<LocalFilePreviewHandler> createHandlerForFileType(const std::string& fileType) const = 0;
    virtual bool canHandleFileType(const std::string& fileType) const = 0;
};
