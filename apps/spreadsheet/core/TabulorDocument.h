#pragma once
// The spreadsheet editor's document: the engine document with its
// recalculation engine and string provider, the choice of file filter, the
// load of a workbook from the open file and its save to a path.
#include "apps/spreadsheet/core/TBDocument.h"
#include "engines/spreadsheet/workbook/iTblFilter.h"

#include <memory>
#include <optional>
#include <string>

class WorkbookStrings;

namespace pf {
class RecursiveLock;
}

namespace ORX {
struct SaveFailure;
namespace TB_Engine {
class CWorkbook;
class ISpreadSheet;
class TB_DependencyRecalcEngine;
class Tabulor_DOM;
} // namespace TB_Engine

namespace TB_App {

class TabulorDocument : public TBDocument
{
public:
    // A document without a file (a new blank workbook follows with
    // CreateEmptyDOM).
    TabulorDocument();
    // Opens the file at path: the filter is chosen by content and the
    // protection is checked (ZVDocument::OpenFile). fileOpened() tells
    // whether the file opened; a failing check throws its CsException.
    explicit TabulorDocument(const std::string& path);
    ~TabulorDocument() override;

    bool fileOpened() const { return m_fileOpened; }

    // Held by an edit running off the main thread (TabulorWorkLock) for its
    // whole run; a main-thread reader of the workbook takes it with tryLock.
    pf::RecursiveLock& WorkLock() const { return *m_workLock; }

    // Drops the engine document, its engine and strings; the type becomes
    // the .xls type.
    void Reset();
    TB_Engine::Tabulor_DOM* GetDom() const { return m_dom.get(); }
    // Asserts that the document is loaded.
    TB_Engine::CWorkbook* GetWorkbook() const;
    void SetActiveSheet(int index);
    TB_Engine::ISpreadSheet* ActiveSheet() const { return m_activeSheet; }
    int ActiveSheetIndex() const { return m_activeSheetIndex; }

    // A new workbook with one sheet (row height 300, column width 1000
    // twips), automatic recalculation on, sheet 0 active.
    void CreateEmptyDOM();
    // Loads the open file through its filter, closes it and recalculates
    // every formula once. The filter's exceptions pass to the caller.
    void LoadFile(TB_Engine::iTblFilter::iTblFilterProgress& progress);
    // Writes the workbook to dest in the format of type (empty: the content
    // type of sourcePath), carrying what the engine does not model from
    // the source when both are of that type: from dest when it holds an
    // earlier save, else from the source as it was opened (never from what
    // another program put at its path since). The new file is made beside
    // dest and replaces it only when complete. False on failure, with the
    // text for the user in message (may stay empty) and why the file could
    // not be written in *failure; a save of a document opened with a
    // password succeeds unprotected and says so in message, and so does one
    // whose source was written into by another program, made without what
    // only that file held.
    bool SaveFile(const std::string& dest, const std::string& sourcePath,
                  TB_Engine::iTblFilter::iTblFilterProgress& progress, std::u16string& message,
                  const std::string& type = std::string(), SaveFailure* failure = nullptr);

    // The 2007 type when the .xlsx filter takes the file, else the .xls
    // type; empty for an empty path or no file there.
    static std::string GetDocumentTypeByFileContent(const std::string& path);

    TB_Engine::iTblFilter* CreateFilter(const std::string& path, bool contentTest) override;
    // Empty type: by the extension; the 2007 type: the .xlsx filter; the
    // macro-enabled 2007 type: the .xlsx filter with macros; any other: the
    // .xls filter.
    TB_Engine::iTblFilter* CreateFilterByType(const std::string& path, const std::string& type);

protected:
    void FilterSetOpenPassword(const std::u16string& password) override;
    bool FilterModifyAllowed(const std::u16string& password) override;

private:
    std::unique_ptr<pf::RecursiveLock> m_workLock;
    std::unique_ptr<TB_Engine::TB_DependencyRecalcEngine> m_recalcEngine;
    std::unique_ptr<WorkbookStrings> m_workbookStrings;
    std::unique_ptr<TB_Engine::Tabulor_DOM> m_dom;
    TB_Engine::CWorkbook* m_workbook = nullptr;
    TB_Engine::ISpreadSheet* m_activeSheet = nullptr;
    int m_activeSheetIndex = -1;
    bool m_fileOpened = false;
    // The open password, kept past the close of the file that wiped the
    // base's copy: a save reads the encrypted source with it.
    std::optional<std::u16string> m_savePassword;
};

} // namespace TB_App
} // namespace ORX
