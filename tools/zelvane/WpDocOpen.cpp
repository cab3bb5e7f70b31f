/*
 * Takes a path and a password through construction, an opened check, the password check and the
 * load, in that order, and turns a failure at each stage into one message and an exit status.
 * Warnings raised during the load are collected in a local progress object and reach stderr after
 * LoadFile returns. After a later failure the caller's pointer still holds the document, so go by
 * the status.
 */
#include "tools/zelvane/WpDocOpen.h"

#include "apps/kit/document/ZVDocument.h"
#include "formats/word/WrdFileVersion.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <new>

namespace zelvane {

void WpDocProgress::Warn(const CsString& message)
{
    std::string text;
    try
    {
        text = ORX::ToUtf8(message.m_pBuffer, message.m_ulCount);
    }
    catch (const CsException&)
    {
        text = "a warning that is not text";
    }
    // The prefix is nine characters; a shorter text simply compares unequal. With path a.doc, "bad
    // font" becomes "zelvane: a.doc: bad font".
    if (text.compare(0, 9, "zelvane: ") != 0)
        text = "zelvane: " + m_path + ": " + text;
    m_warnings.push_back(text);
}

void WpDocProgress::print() const
{
    for (const std::string& w : m_warnings)
        std::fprintf(stderr, "%s\n", w.c_str());
}

// Opens and loads the document; 0, or the exit status after printing why.
int openWpDocument(const std::string& path, const VerbPassword& password,
                   std::unique_ptr<ORX::SC_App::ScribentDocument>& document)
{
    WpDocProgress progress(path);
    try
    {
        document.reset(new ORX::SC_App::ScribentDocument(path));
    }
    catch (const CsException& e)
    {
        if (e.m_code == 1006)
        {
            const std::string version = wrdEarlierWordVersion(path);
            if (!version.empty())
                return fail(path + ": written by " + version + ", which the word processor does not read");
            return fail(path + ": not a document the word processor reads");
        }
        return fail(path + ": cannot read (error " + std::to_string(e.m_code) + ")");
    }
    if (!document->fileOpened())
    {
        // Construction can end without a throw and without an open file, so the path is opened
        // again just to get the reason printed; the general message is for when this second
        // attempt succeeds.
        FILE* f = openInput(path); // names why
        if (f)
        {
            std::fclose(f);
            return fail(path + ": cannot open");
        }
        return kExitFailure;
    }
    std::u16string typed(reinterpret_cast<const char16_t*>(password.units().data()), password.units().size());
    try
    {
        if (document->NeedOpenPassword())
        {
            // OpenAllowed is skipped when no password was given, so status -2 counts as a wrong
            // password only if one was.
            const bool allowed = password.given() && document->OpenAllowed(typed);
            ZVWipeText(typed);
            if (!allowed)
            {
                const int status = document->LastRestrictionStatus();
                if (status == -2 && password.given())
                    return fail(path + ": wrong password");
                if (status == -1 || status == -2)
                    return fail(path + ": a password is needed (--password P)");
                return fail(path + ": cannot open (error " + std::to_string(status) + ")");
            }
        }
        // Also covers documents that need no password, so the copy is wiped before the load
        // starts.
        ZVWipeText(typed);
        document->LoadFile(progress);
        progress.print();
    }
    catch (const CsException& e)
    {
        ZVWipeText(typed);
        const std::string version = wrdEarlierWordVersion(path);
        if (!version.empty())
            return fail(path + ": written by " + version + ", which the word processor does not read");
        return fail(path + ": cannot read (error " + std::to_string(e.m_code) + ")");
    }
    catch (const std::bad_alloc&)
    {
        ZVWipeText(typed);
        return fail(path + ": too large");
    }
    return 0;
}

} // namespace zelvane
