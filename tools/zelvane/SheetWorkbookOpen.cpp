/*
 * Opens a workbook in three stages, construction, password check and load, and turns a failure at
 * each into a printed line and an exit status. The document is stored in the caller's pointer
 * before the password is checked, so a nonzero return can leave a document there that was not
 * loaded. The text form of a sheet number is checked here too.
 */
#include "tools/zelvane/SheetWorkbookOpen.h"

#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/kit/document/ZVDocument.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WorkbookFailure.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace zelvane {

using ORX::TB_App::TabulorDocument;

void SheetVerbProgress::Warn(const ORX::zvstring& message)
{
    std::fprintf(stderr, "zelvane: %s: %s\n", m_path.c_str(), ORX::ToUtf8(message.data(), message.size()).c_str());
}

int openSheetWorkbook(const std::string& path, const VerbPassword* password, std::unique_ptr<TabulorDocument>& document)
{
    // Set before the document exists, so construction and load run under the same default locale
    // and time zone on every machine.
    ORX::TB_Engine::SetDefaultLocale("en_US");
    ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
    if (!gTabulorViewerBundle)
        ZVLoadTabulorViewerBundle();
    SheetVerbProgress progress(path);
    try
    {
        document.reset(new TabulorDocument(path));
    }
    catch (const CsException& e)
    {
        return fail(path + ": cannot read (error " + std::to_string(e.m_code) + ")");
    }
    if (!document->fileOpened())
    {
        // Called for its message: on null the reason has been printed and just the status is left
        // to return.
        FILE* f = openInput(path); // names why
        if (f)
        {
            std::fclose(f);
            return fail(path + ": cannot open");
        }
        return kExitFailure;
    }
    std::u16string typed;
    if (password)
        typed.assign(reinterpret_cast<const char16_t*>(password->units().data()), password->units().size());
    try
    {
        if (document->NeedOpenPassword())
        {
            if (!password)
                return fail(path + ": the workbook is protected by a password");
            // The typed copy is wiped before the status is examined, ahead of the three error
            // returns.
            const bool allowed = password->given() && document->OpenAllowed(typed);
            ZVWipeText(typed);
            if (!allowed)
            {
                const int status = document->LastRestrictionStatus();
                if (status == -1)
                    return fail(path + ": a password is needed (--password P)");
                if (status == -2)
                    return fail(path + ": wrong password");
                return fail(path + ": cannot open (error " + std::to_string(status) + ")");
            }
        }
        ZVWipeText(typed);
        document->LoadFile(progress);
    }
    catch (const CsException& e)
    {
        ZVWipeText(typed);
        // A thrown code of zero is reported as -3.
        const int code = e.m_code ? e.m_code : -3;
        if (document->documentType() == kZVMSExcel2007SpreadsheetType)
            return fail(path + ": damaged workbook (error " + std::to_string(code) + ")");
        return fail(workbookFailure(path, code));
    }
    catch (const std::bad_alloc&)
    {
        ZVWipeText(typed);
        return fail(path + ": too large");
    }
    return 0;
}

bool parseSheetNumber(const std::string& text, int& index)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "3x" leaves `end` on the x. An empty
    // text needs its own test, because `*end` is then the terminator.
    if (text.empty() || *end || n < 0 || n > 65535)
    {
        fail(text + ": bad sheet number");
        return false;
    }
    index = static_cast<int>(n);
    return true;
}

} // namespace zelvane
