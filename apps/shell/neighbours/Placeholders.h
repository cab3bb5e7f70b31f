#pragma once
#include <string>

#include "apps/kit/document/ZVViewController.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfTableView.h"

// Stand-ins of the screens other subsystems own, as much as the launch and
// the window need: each has a view and logs what is asked of it.

// The list of document sources (the file manager's): a grouped table of
// the three sources under "Documents" here, which the user may edit (its
// "editing" flag is observable; the edit button toggles it).
class DocumentSourcesViewController : public pf::ViewController, public pf::TableViewDataSource
{
public:
    DocumentSourcesViewController() : pf::ViewController("DocumentSources") {}
    const char* className() const override { return "DocumentSourcesViewController"; }
    void loadView() override;
    void setNavigationDelegate(pf::ViewController* delegate) { m_navigationDelegate = delegate; }
    pf::ViewController* navigationDelegate() const { return m_navigationDelegate; }

    pf::TableView& tableView();
    bool isEditing() const { return m_editing.get(); }
    void setEditing(bool editing, bool animated);
    pf::Observable<bool>& editing() { return m_editing; }
    // "Edit" or "Done" after the state; toggles the editing.
    const pf::Ref<pf::BarButtonItem>& editButtonItem();

    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return 3; }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    std::u16string tableViewTitleForHeaderInSection(pf::TableView&, int) override { return u"Documents"; }
    bool tableViewCanEditRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override { return false; }

private:
    pf::ViewController* m_navigationDelegate = nullptr;
    pf::Ref<pf::TableView> m_table;
    pf::Ref<pf::BarButtonItem> m_editButton;
    pf::Observable<bool> m_editing{false};
};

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
