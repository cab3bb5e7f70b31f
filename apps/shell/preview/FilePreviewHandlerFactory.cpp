/*
 * Keeps a map from type identifier to handler class and builds a preview handler for a type on
 * demand. Every registration route ends in registerHandlerClassForFileType, whose assertions hold
 * the table to one usable class for each type. canHandleFileType is the query to make before
 * createHandlerForFileType, which treats an unknown type as a programming error. The derived
 * factory fills its table while it is being constructed, so it answers queries as soon as it
 * exists.
 */
#include "apps/shell/preview/FilePreviewHandlerFactory.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/preview/HtmlFilePreviewHandler.h"
#include "apps/shell/preview/ImageFilePreviewHandler.h"
#include "apps/shell/preview/PdfFilePreviewHandler.h"
#include "apps/shell/types/ZVTypeConstants.h"

void FilePreviewHandlerFactory::registerHandlerClassForFileType(const LocalFilePreviewHandlerClassRef& cls,
                                                                const std::string& fileType)
{
    ZV_ASSERT(cls && cls->createInstance, "Class object must implement [createInstance] method");
    ZV_ASSERT(!fileType.empty(), "Valid file type is expected");
    // Checked before the assignment below, which would otherwise silently replace the class
    // already stored for the type. To change a row, unregister its type first.
    ZV_ASSERT(m_handlers.count(fileType) == 0, "Cannot register different handlers for the same type");
    m_handlers[fileType] = cls;
}

void FilePreviewHandlerFactory::registerHandlerClassForFileTypeList(const LocalFilePreviewHandlerClassRef& cls,
                                                                    std::initializer_list<const char*> fileTypes)
{
    for (const char* type : fileTypes)
    {
        // A null pointer ends the list early: {a, null, b} registers a and leaves b out. It also
        // keeps null from reaching the std::string conversion in the call below.
        if (!type)
            break;
        registerHandlerClassForFileType(cls, type);
    }
}

void FilePreviewHandlerFactory::registerHandlerClassForFileTypeArray(const LocalFilePreviewHandlerClassRef& cls,
                                                                     const std::vector<std::string>& fileTypes)
{
    for (const std::string& type : fileTypes)
        registerHandlerClassForFileType(cls, type);
}

void FilePreviewHandlerFactory::unregisterHandlerClassforFileType(const std::string& fileType)
{
    m_handlers.erase(fileType);
}

void FilePreviewHandlerFactory::unregisterHandlerClassforAllFileTypes(const LocalFilePreviewHandlerClassRef& cls)
{
    // Rows match by the same class object or by an equal name, so a separate class object with the
    // same name clears them too. With a null class, only rows holding null match. erase returns
    // the next row, which is why the iterator advances only in the other branch.
    for (auto it = m_handlers.begin(); it != m_handlers.end();)
        if (it->second == cls || (cls && it->second && it->second->name == cls->name))
            it = m_handlers.erase(it);
        else
            ++it;
}

bool FilePreviewHandlerFactory::canHandleFileType(const std::string& fileType) const
{
    return !fileType.empty() && m_handlers.count(fileType) != 0;
}

pf::Ref<LocalFilePreviewHandler> FilePreviewHandlerFactory::createHandlerForFileType(const std::string& fileType) const
{
    ZV_ASSERT(!fileType.empty(), "Valid file type is expected");
    const auto it = m_handlers.find(fileType);
    ZV_ASSERT(it != m_handlers.end(), "Cannot create handler for unsupported file type");
    pf::Ref<LocalFilePreviewHandler> handler = it->second->createInstance();
    ZV_ASSERT(handler != nullptr, "Handler class should produce valid instances");
    return handler;
}

// Runs once, from the constructor. The rows must not share a type, because registering a type a
// second time trips the assertion even when the class is the same.
void StowboxFilePreviewHandlerFactory::initWithStowboxHandlers()
{
    registerHandlerClassForFileTypeList(ImageFilePreviewHandler::handlerClass(),
                                        {"public.tiff", kUTTypeJPEG, "com.compuserve.gif", kUTTypePNG,
                                         "com.microsoft.bmp", kUTTypeICO});
    registerHandlerClassForFileTypeList(PdfFilePreviewHandler::handlerClass(), {kZVPDFType});
    registerHandlerClassForFileTypeList(HtmlFilePreviewHandler::handlerClass(),
                                        {kZVHTMLType, kZVXHTMLType, kZVWebArchiveType});
    // The document editors' rows, where a class of that name exists.
    if (LocalFilePreviewHandlerClassRef cls = LocalFilePreviewHandlerClassNamed("SCPreviewHandler"))
        registerHandlerClassForFileTypeList(cls, {kZVPlainTextType, kZVMSWordDocType, kZVMSWord2007DocType});
    if (LocalFilePreviewHandlerClassRef cls = LocalFilePreviewHandlerClassNamed("TBPreviewHandler"))
        registerHandlerClassForFileTypeList(
            cls, {kZVMSExcelSpreadsheetType, kZVMSExcel2007SpreadsheetType, kZVMSExcel2007TemplateType});
    if (LocalFilePreviewHandlerClassRef cls = LocalFilePreviewHandlerClassNamed("PZPreviewHandler"))
        registerHandlerClassForFileTypeList(
            cls, {kZVMSPowerpointPresentationType, kZVMSPowerpointPresentationType1,
                  kZVMSPowerpointPresentationTypePot, kZVMSPowerpointPresentationTypePps,
                  kZVMSPowerpoint2007PresentationType, kZVMSPowerpoint2007SlideshowType});
}
