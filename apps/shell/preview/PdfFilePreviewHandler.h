#pragma once
#include "apps/shell/preview/LocalFilePreviewHandler.h"

// Previews of PDF documents: the first page on white, fitted into the
// target's width (landscape) or height. Cancelling does nothing.
class PdfFilePreviewHandler : public LocalFilePreviewHandler
{
public:
    static LocalFilePreviewHandlerClassRef handlerClass();
    static pf::Ref<LocalFilePreviewHandler> createInstance();
    void cancelIfPossible() override {}
    pf::ImageRef generatePreviewForFileOfSizeError(const std::string& path, float width, float height,
                                                   ZVError* error) override;
};
