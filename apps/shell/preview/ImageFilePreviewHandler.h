#pragma once
#include "apps/shell/preview/LocalFilePreviewHandler.h"

// Previews of pictures (JPEG, GIF, PNG, TIFF, BMP, ICO): a picture smaller
// than the target in both directions as it is, any other scaled to the
// target's width (wider than high) or height. Cancelling does nothing.
class ImageFilePreviewHandler : public LocalFilePreviewHandler
{
public:
    static LocalFilePreviewHandlerClassRef handlerClass();
    static pf::Ref<LocalFilePreviewHandler> createInstance();
    void cancelIfPossible() override {}
    pf::ImageRef generatePreviewForFileOfSizeError(const std::string& path, float width, float height,
                                                   ZVError* error) override;
};
