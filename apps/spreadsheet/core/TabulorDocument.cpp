#include "apps/spreadsheet/core/TabulorDocument.h"

#include "apps/kit/document/ZVSaveMessages.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/core/WorkbookStrings.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "openxml/xlsx/TblXFilter.h"
#include "openxml/xlsx/XlsxWorksheet.h"
#include "platform/runtime/PfThread.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>

namespace ORX {
namespace TB_App {

namespace {

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ORX::zvstring toZvString(const std::u16string& text)
{
    return ORX::zvstring(reinterpret_cast<const unsigned short*>(text.data()), text.size());
}

std::u16string u16FromPath(const std::string& path)
{
    // Paths are UTF-8; their text only goes into messages.
    std::u16string out;
    for (size_t i = 0; i < path.size();)
    {
        unsigned char c = static_cast<unsigned char>(path[i]);
        char32_t cp = c;
        size_t n = 1;
        if (c >= 0xF0 && i + 3 < path.size())
            cp = ((c & 7u) << 18) | ((path[i + 1] & 0x3Fu) << 12) | ((path[i + 2] & 0x3Fu) << 6) | (path[i + 3] & 0x3Fu), n = 4;
        else if (c >= 0xE0 && i + 2 < path.size())
            cp = ((c & 15u) << 12) | ((path[i + 1] & 0x3Fu) << 6) | (path[i + 2] & 0x3Fu), n = 3;
        else if (c >= 0xC0 && i + 1 < path.size())
            cp = ((c & 31u) << 6) | (path[i + 1] & 0x3Fu), n = 2;
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
            out += static_cast<char16_t>(cp);
        i += n;
    }
    return out;
}

} // namespace

TabulorDocument::TabulorDocument() : m_workLock(new pf::RecursiveLock())
{
    Reset();
}

TabulorDocument::TabulorDocument(const std::string& path) : m_workLock(new pf::RecursiveLock())
{
    Reset();
    m_fileOpened = OpenFile(path);
}

TabulorDocument::~TabulorDocument()
{
    Reset();
    CloseFile();
    ZVWipeText(m_savePassword);
}

void TabulorDocument::Reset()
{
    // The engine document goes before the engine and the strings it was
    // built on, so that nothing it does while it dies reaches freed ones.
    m_dom.reset();
    m_recalcEngine.reset();
    m_workbookStrings.reset();
    m_workbook = nullptr;
    m_activeSheet = nullptr;
    m_activeSheetIndex = -1;
    m_documentType = kZVMSExcelSpreadsheetType;
}

TB_Engine::CWorkbook* TabulorDocument::GetWorkbook() const
{
    ZV_ASSERT(m_dom, "Document should be initialzed first");
    ZV_ASSERT(m_workbook, "Document should be initialzed first");
    return m_workbook;
}

void TabulorDocument::SetActiveSheet(int index)
{
    m_activeSheet = m_workbook->Sheet(index);
    m_activeSheetIndex = index;
    m_workbook->SetActSheetAndMarkWindowDirty(static_cast<short>(index));
}

void TabulorDocument::CreateEmptyDOM()
{
    ZV_ASSERT(!m_dom, "Dom should be reset befor loading");
    m_workbookStrings.reset(new WorkbookStrings());
    m_recalcEngine.reset(new TB_Engine::TB_DependencyRecalcEngine());
    m_dom.reset(new TB_Engine::Tabulor_DOM(*m_workbookStrings, *m_recalcEngine));
    m_dom->CreateWorkbook();
    m_workbook = m_dom->Workbook();
    TB_Engine::ISpreadSheet* first = m_workbook->Sheet(0);
    first->SetDefaultRowHeight(300);
    first->SetDefaultColumnWidth(1000);
    m_recalcEngine->Init(*m_workbook);
    m_workbook->SetAutomaticRecalculation(true);
    SetActiveSheet(0);
}

void TabulorDocument::LoadFile(TB_Engine::iTblFilter::iTblFilterProgress& progress)
{
    ZV_ASSERT(!m_dom, "Dom should be reset befor loading");
    // A document whose file did not open has nothing to load.
    if (!m_filter || !file())
        throw CsException(1006);
    CreateEmptyDOM();
    m_filter->LoadFile(file(), *m_workbook, progress);
    ZVWipeText(m_savePassword);
    m_savePassword = openPassword();
    CloseFile();
    // The load replaced the sheets: the active one is the file's.
    const int active = m_workbook->GetActiveSheetIndex();
    m_activeSheet = m_workbook->Sheet(active);
    m_activeSheetIndex = active;
    m_recalcEngine->Init(*m_workbook);
    m_workbook->SetAutomaticRecalculation(true);
    m_dom->RecalculateLoaded();
}

std::string TabulorDocument::GetDocumentTypeByFileContent(const std::string& path)
{
    if (!isRegularFile(path))
        return std::string();
    bool macroEnabled = false;
    if (XlsXFilter::TblXFilter::isFileSupported(path.c_str(), macroEnabled))
        return kZVMSExcel2007SpreadsheetType;
    return kZVMSExcelSpreadsheetType;
}

TB_Engine::iTblFilter* TabulorDocument::CreateFilter(const std::string& path, bool contentTest)
{
    ZV_ASSERT(!path.empty(), "Path should be specified");
    if (contentTest)
    {
        bool macroEnabled = false;
        if (XlsXFilter::TblXFilter::isFileSupported(path.c_str(), macroEnabled))
        {
            m_documentType = kZVMSExcel2007SpreadsheetType;
            return new XlsXFilter::TblXFilter(macroEnabled);
        }
        return new XlsFilter::TblFilter();
    }
    const std::string ext = ZVLowerPathExtension(path);
    if (ext == "xls" || ext == "xlt")
        return new XlsFilter::TblFilter();
    if (ext == "xlsx" || ext == "xltx")
        return XlsXFilter::TblXFilter::NewXlsxL();
    if (ext == "xlsm" || ext == "xltm" || ext == "xlam")
        return XlsXFilter::TblXFilter::NewXlsmL();
    return nullptr;
}

TB_Engine::iTblFilter* TabulorDocument::CreateFilterByType(const std::string& path, const std::string& type)
{
    if (type.empty())
        return CreateFilter(path, false);
    if (type == kZVMSExcel2007SpreadsheetType)
        return new XlsXFilter::TblXFilter(false);
    // The macro-enabled workbook: the 2007 filter with macros.
    if (type == kZVMSExcel2007MacroEnabledSpreadsheetType)
        return new XlsXFilter::TblXFilter(true);
    return new XlsFilter::TblFilter();
}

void TabulorDocument::FilterSetOpenPassword(const std::u16string& password)
{
    if (m_filter)
        m_filter->SetOpenPassword(toZvString(password));
}

bool TabulorDocument::FilterModifyAllowed(const std::u16string& password)
{
    if (!m_filter)
        return true;
    return m_filter->ModifyAllowed(file(), toZvString(password));
}

bool TabulorDocument::SaveFile(const std::string& dest, const std::string& sourcePath,
                               TB_Engine::iTblFilter::iTblFilterProgress& progress, std::u16string& message,
                               const std::string& requestedType, SaveFailure* failureOut)
{
    ZV_ASSERT(m_dom, "Dom should be initialised befor saving");
    ZV_ASSERT(!dest.empty(), "Path should be specified");
    message.clear();
    if (failureOut)
        *failureOut = SaveFailure();
    const std::u16string destText = u16FromPath(dest);

    // The source of what the engine does not model: the file the workbook
    // was read from, as it was read (the source file, or an autosave read
    // after a relaunch), never what another program or a save of ours put
    // at its path since; the file at the destination (an earlier save of
    // this workbook) only when that one is no longer at hand. The
    // workbook's sheet positions in the file and the edits kept for the
    // carried parts (rows and columns inserted, sheets moved or removed)
    // count from the file read, so an earlier save, which has them applied,
    // would carry its parts onto other sheets and shift them twice. Saving
    // over the source reads it while the new file is written beside it.
    const bool openedKept = !sourcePath.empty() && openedFile().held() && openedFile().contentKept();
    const bool earlierSave = !sourcePath.empty() && sourcePath != dest && !openedKept && isRegularFile(dest);
    const bool fromOpened = !sourcePath.empty() && !earlierSave && (openedKept || openedFile().isPath(sourcePath));
    std::string inputPath;
    if (!sourcePath.empty() && !fromOpened)
        inputPath = earlierSave ? dest : sourcePath;

    std::string type = requestedType;
    if (type.empty())
        type = fromOpened ? m_documentType : GetDocumentTypeByFileContent(sourcePath);
    std::unique_ptr<TB_Engine::iTblFilter> filter;
    try
    {
        filter.reset(CreateFilterByType(dest, type));
    }
    catch (const CsException&)
    {
    }
    if (!filter)
    {
        // Nothing names a spreadsheet kind to write: nothing is written.
        message = TabulorLocalizedFormat(u"CantSaveFile", destText);
        return false;
    }
    const std::optional<std::u16string>& password = file() ? openPassword() : m_savePassword;
    const bool protectedDocument = password.has_value();
    if (protectedDocument)
        filter->SetOpenPassword(toZvString(*password));

    // The copying write only from a source of the saved kind, and never for
    // a protected 2007 workbook (nothing of the encrypted package is carried).
    bool copying = m_documentType == type &&
                   (fromOpened || (!inputPath.empty() && GetDocumentTypeByFileContent(inputPath) == type));
    if (protectedDocument && type == kZVMSExcel2007SpreadsheetType)
        copying = false;
    FILE* input = nullptr;
    // The opened file was written into by another program: what only it
    // held is gone, and the workbook is written from what the engine holds.
    bool sourceLost = false;
    if (copying && fromOpened)
    {
        input = openedFile().reopen();
        sourceLost = !input;
    }
    else if (copying)
    {
        input = std::fopen(inputPath.c_str(), "rbe");
        if (!input && inputPath == dest && sourcePath != dest)
            input = openedFile().isPath(sourcePath) ? openedFile().reopen() : std::fopen(sourcePath.c_str(), "rbe");
    }

    bool cantSave = false;
    std::exception_ptr otherFailure;
    SaveFailure failure;
    const bool saved = saveBeside(dest, [&](FILE* output) {
        try
        {
            // A package's array formulas kept as text go into an .xls as
            // its array formulas (they were written as their values only);
            // the workbook is as it was once the file is written.
            std::unique_ptr<XlsXFilter::KeptArraysLentToXls> arrays;
            if (dynamic_cast<XlsFilter::TblFilter*>(filter.get()))
                arrays.reset(new XlsXFilter::KeptArraysLentToXls(*m_workbook));
            if (input)
                filter->WriteFile(output, input, *m_workbook, progress);
            else
                filter->WriteFile(output, *m_workbook, progress);
            return true;
        }
        catch (const CsException&)
        {
            cantSave = true;
        }
        catch (...)
        {
            otherFailure = std::current_exception();
        }
        return false;
    }, &failure);
    filter.reset();
    if (input)
        std::fclose(input);
    if (otherFailure)
        std::rethrow_exception(otherFailure);
    if (failureOut)
        *failureOut = failure;
    if (saved)
    {
        // Saved over the file it was read from: the file read is still held
        // (its descriptor reads what was read), for the next save to carry
        // from.
        if (sourceLost)
            message = TabulorLocalizedString(u"SavedWithoutLostParts");
        if (protectedDocument)
            message += (message.empty() ? u"" : u" ") + TabulorLocalizedString(u"SavedWithoutPasswordProtection");
        return true;
    }
    if (failure.step == SaveFailure::Step::Create)
        message = ZVWithSaveFailureReason(TabulorLocalizedFormat(u"CantCreateFile", destText), failure);
    else
        message = ZVWithSaveFailureReason(TabulorLocalizedFormat(u"CantSaveFile", destText), failure);
    return false;
}

} // namespace TB_App
} // namespace ORX
