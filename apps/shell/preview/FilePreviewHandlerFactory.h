#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "apps/shell/preview/LocalFilePreviewHandler.h"

// A table from file type (a type identifier) to a handler class, at most
// one class a type. Filled once at start-up on the main thread; the
// generator's worker only reads it afterwards.
class FilePreviewHandlerFactory : public LocalFilePreviewHandlerFactory
{
public:
    FilePreviewHandlerFactory() = default;

    // Registering a type that has an entry, a class without createInstance
    // or an empty type are programming errors.
    void registerHandlerClassForFileType(const LocalFilePreviewHandlerClassRef& cls, const std::string& fileType);
    void registerHandlerClassForFileTypeList(const LocalFilePreviewHandlerClassRef& cls,
                                             std::initializer_list<const char*> fileTypes);
    void registerHandlerClassForFileTypeArray(const LocalFilePreviewHandlerClassRef& cls,
                                              const std::vector<std::string>& fileTypes);
    void unregisterHandlerClassforFileType(const std::string& fileType);
    void unregisterHandlerClassforAllFileTypes(const LocalFilePreviewHandlerClassRef& cls);

    // False for an empty type.
    bool canHandleFileType(const std::string& fileType) const override;
    pf::Ref<LocalFilePreviewHandler> createHandlerForFileType(const std::string& fileType) const override;
    const std::map<std::string, LocalFilePreviewHandlerClassRef>& handlersDictionary() const { return m_handlers; }

private:
    std::map<std::string, LocalFilePreviewHandlerClassRef> m_handlers;
};

// The file manager's table: pictures, PDF and web documents; the document
// editors' rows only where a class of their name exists (none does).
class StowboxFilePreviewHandlerFactory : public FilePreviewHandlerFactory
{
public:
    StowboxFilePreviewHandlerFactory() { initWithStowboxHandlers(); }

private:
    void initWithStowboxHandlers();
};
