#pragma once
#include <string>

#include "apps/kit/document/ZVViewController.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfTableView.h"

// Stand-ins of the screens other subsystems own, as much as the launch and
// the window need: each has a view and logs what is asked of it.

// The optional operations of a document viewer, as the shell asks them:
// each answers whether the viewer has it.
class ZVDocumentViewerOptionalOperations
{
public:
    virtual ~ZVDocumentViewerOptionalOperations() = default;
    virtual bool reload() { return false; }
    virtual bool resetDirty() { return false; }
    virtual bool documentViewerWillBeArranged(bool arranged)
    {
        (void)arranged;
        return false;
    }
    virtual bool requestForNewFileFailed() { return false; }
    virtual bool cancelFileProcessingOperation() { return false; }
    // Whether it answers saveState and restoreState.
    virtual bool answersSavedState() const { return true; }
};

// A viewer that shows the name of its document, until the real ones come:
// the previewers (type 0, reloading in place, read-only) and the three
// editors (type 1). Its state is the document's name; an edit makes it
// dirty, and its save writes the file it shows (or, for a new document, a
// line of text) as its save file, then tells the shell.
class PlaceholderDocumentViewer : public ZVViewController, public ZVDocumentViewerOptionalOperations
{
public:
    PlaceholderDocumentViewer(std::string viewerClassName, int viewerType, bool readOnly);
    const char* className() const override { return m_className.c_str(); }
    void loadView() override;
    int viewerType() const override { return m_viewerType; }
    bool isDirty() const override { return m_dirty; }
    bool isReadOnly() const override { return m_readOnly; }
    void autoSaveIfNeeded(bool force) override;
    void enableAutoSave() override;
    void disableAutoSave() override;
    void teardownViewer() override;
    void restoreState() override;
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void saveStateOnAppWillTerminate() override;

    bool reload() override;
    bool resetDirty() override;
    bool documentViewerWillBeArranged(bool arranged) override;
    bool requestForNewFileFailed() override;
    bool cancelFileProcessingOperation() override;

    // What a user's edit does.
    void edit() { m_dirty = true; }
    bool autoSaveEnabled() const { return m_autoSave; }
    // The name its parameters give.
    std::u16string documentName() const;
    std::string parameter(const char16_t* key) const;

private:
    void showName();
    bool writeSaveFile();
    std::string m_className;
    int m_viewerType;
    bool m_readOnly;
    bool m_dirty = false;
    bool m_autoSave = true;
};

// Defines the viewer classes by name in the viewer registry's table: the
// three editors' class names, the image viewer and the web-based preview.
void definePlaceholderViewerClasses();
