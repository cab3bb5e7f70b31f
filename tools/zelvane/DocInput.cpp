/*
 * Opens and saves the documents that the tool's verbs work on, as plain text, as a package or as a
 * .doc. For opening, the path decides on text and the content helps to tell a package from a .doc;
 * for saving, the destination's path alone decides. The save functions write through saveBeside,
 * and an input of the same family as a package or .doc output is passed along as the source to
 * save over. Failures are reported through fail or failWrite and come back as a null document or
 * an exit code. A save prints its notes on lost content only after it has succeeded.
 */
#include "tools/zelvane/DocInput.h"

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/SCRFilter.h"
#include "engines/wordprocessing/filters/TxtLoad.h"
#include "engines/wordprocessing/filters/WordShapeWriter.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarksForDoc.h"
#include "openxml/docx/SCRXFilter.h"
#include "openxml/docx/export/ExportContext.h"
#include "tools/zelvane/DocEditScript.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace zelvane {

namespace {

// The source's result of opening without a password: -1 when it is
// encrypted.
bool isProtected(const std::string& path)
{
    // A file that cannot be opened, or whose check throws, counts as not protected. That is enough
    // here, as the answer only decides whether a notice is printed after a finished save.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    ORX::WrdFilter::SCRFilter probe;
    bool writeReservation = false, readOnly = false;
    int result = 0;
    try
    {
        result = probe.CheckRestrictions(&f, writeReservation, readOnly);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return result == -1;
}

// What a failed text load or save prints after the file's name.
std::string describeTextError(int32_t code)
{
    // The meaning of a code depends on the reader it comes from: the package loader below words
    // the same 1006 as a missing main document.
    if (code == 1006)
        return "not valid UTF-8 text";
    return "cannot be read as text (error " + std::to_string(code) + ")";
}

// A reader that throws leaves doc null, since the assignment never took place. Both catches
// therefore fall through to the one fclose and the common return.
std::unique_ptr<ORX::SCEngine::Scribent_DOM> loadTextFile(const std::string& path)
{
    FILE* f = openInput(path);
    if (!f)
        return nullptr;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    try
    {
        doc = ORX::WrdFilter::TxtLoad(f);
    }
    catch (const CsException& e)
    {
        fail(path + ": " + describeTextError(e.m_code));
    }
    catch (const std::bad_alloc&)
    {
        fail(path + ": too large");
    }
    std::fclose(f);
    return doc;
}

int saveTextOutput(ORX::SCEngine::Scribent_DOM& document, const std::string& in, const std::string& dest)
{
    int code = 0;
    bool outOfMemory = false;
    ORX::SaveFailure failure;
    // The callback turns exceptions into a false result and keeps their cause in code and
    // outOfMemory, so none of those caught passes through saveBeside. The cause is put into words
    // only after saveBeside has returned.
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        try
        {
            ORX::WrdFilter::TxtSave(document, out);
            return true;
        }
        catch (const CsException& e)
        {
            // A set error flag on the stream means the write itself failed and gives -1. An
            // exception with code 0 becomes -3, so that code 0 can only mean that none was caught.
            code = std::ferror(out) ? -1 : e.m_code ? e.m_code : -3;
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory = true;
        }
        return false;
    }, &failure);
    // Tested first, because saveBeside then has a reason of its own that code knows nothing about.
    if (failure)
        return failWrite(dest, failure);
    if (outOfMemory)
        return fail(in + ": too large");
    // Positive codes other than 1001 are worded as trouble with the text. 1001 and the negative
    // codes fall through to the plain message that dest cannot be written.
    if (code > 0 && code != 1001)
        return fail(dest + ": " + describeTextError(code));
    if (!saved || code != 0)
        return fail(dest + ": cannot write");
    return 0;
}

// A .docx, .dotx, .docm or .dotm name.
bool isPackagePath(const std::string& path, ORX::OfficeOpenXML::DocxKind& kind)
{
    // Looks at the name only. Callers use kind just when the result is true.
    return ORX::ZavOFilter::SCRXFilter::KindOfPath(path.c_str(), kind);
}

// Whether the file at path is read as a package: what it holds decides, as
// real suites open a .docx renamed .doc and a .doc named .docx; a name of a
// package kind over anything but a compound file goes to the package
// reader too (which tells it is none).
bool readAsPackage(const std::string& path)
{
    if (::BASE::IsPackageFile(path.c_str()))
        return true;
    ORX::OfficeOpenXML::DocxKind kind;
    // The name matters only for a file that is no package: notes.doc ends here as false whatever
    // it holds, while notes.docx goes on to the look at its first bytes.
    if (!isPackagePath(path, kind))
        return false;
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    unsigned char head[8] = {};
    return ::BASE::IsShortFile(path.c_str(), head, 8) || std::memcmp(head, kCompound, 8) != 0;
}

// Two results are kept apart: code holds what an exception reported, status what the reader says
// about the password or the encryption. A document is handed out only if both are 0.
std::unique_ptr<ORX::SCEngine::Scribent_DOM> loadPackage(const std::string& path, const VerbPassword& password)
{
    FILE* f = openInput(path);
    if (!f)
        return nullptr;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    int status = 0, code = 0;
    std::vector<std::string> warnings;
    try
    {
        doc = ORX::ZavOFilter::DocxLoad(f, password.units(), status, nullptr, nullptr, &warnings);
    }
    catch (const CsException& e)
    {
        // A code of 0 would read as success further down, so it is replaced.
        code = e.m_code ? e.m_code : -3;
    }
    catch (const std::bad_alloc&)
    {
        code = -3;
    }
    std::fclose(f);
    // code is tested before status, as status says something about the file only when the reader
    // came back without an exception.
    if (code == -20 || code == 27648)
        fail(path + ": not a .docx, .dotx, .docm or .dotm file");
    else if (code == 1006)
        fail(path + ": no main document (1006)");
    else if (code != 0)
        fail(path + ": damaged document (error " + std::to_string(code) + ")");
    else if (status == -1 || status == -2)
        fail(passwordRefusal(path, status));
    else if (status != 0)
        fail(path + ": unsupported encryption");
    // Printed after a failed load as well, where the warnings collected up to then can help to
    // explain it.
    for (const std::string& w : warnings)
        std::fprintf(stderr, "%s\n", w.c_str());
    // The reader may have set a status and still returned something, so the document is dropped
    // unless both results are 0.
    return code == 0 && status == 0 ? std::move(doc) : nullptr;
}

int savePackageOutput(ORX::SCEngine::Scribent_DOM& document, const std::string& in, const std::string& dest,
                      ORX::OfficeOpenXML::DocxKind kind, const VerbPassword& password)
{
    // Only a package is saved over: the document of another source goes over
    // the blank package.
    const std::string source = in != "new" && !ORX::WrdFilter::IsTextPath(in) && readAsPackage(in) ? in : std::string();
    std::vector<std::string> warnings;
    int code = 0;
    ORX::SaveFailure failure;
    // As in saveTextOutput, the callback keeps the cause in code and answers with false.
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        try
        {
            ORX::ZavOFilter::DocxSave(document, out, source, password.units(), kind, &warnings);
            return true;
        }
        catch (const CsException& e)
        {
            code = std::ferror(out) ? -1 : e.m_code ? e.m_code : -3;
        }
        catch (const std::bad_alloc&)
        {
            // Running out of memory has no message of its own here; it shows as error -3.
            code = -3;
        }
        return false;
    }, &failure);
    if (failure)
        return failWrite(dest, failure);
    if (!saved || code != 0)
        return fail(dest + ": cannot write (error " + std::to_string(code) + ")");
    // Reached only with the file written, so a warning always speaks of an output that exists.
    for (const std::string& w : warnings)
        std::fprintf(stderr, "%s\n", w.c_str());
    return 0;
}

} // namespace

// The one place where the name new stands for a blank document; loadWordFile would look for a file
// of that name. Such a file can still be opened as ./new.
std::unique_ptr<ORX::SCEngine::Scribent_DOM> openWordInput(const std::string& path, const VerbPassword& password)
{
    if (path == "new")
        return newBlankDocument();
    return loadWordFile(path, password);
}

// The order of the tests matters: a text path is settled before any content is looked at, then
// packages are picked out, and what is left goes to the .doc reader.
std::unique_ptr<ORX::SCEngine::Scribent_DOM> loadWordFile(const std::string& path, const VerbPassword& password)
{
    if (ORX::WrdFilter::IsTextPath(path))
        return loadTextFile(path);
    if (readAsPackage(path))
        return loadPackage(path, password);
    FILE* f = openInput(path);
    if (!f)
        return nullptr;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    try
    {
        int status = 0;
        doc = ORX::WrdFilter::DocLoad(f, password.units(), status);
        const std::string refusal = passwordRefusal(path, status);
        // The reader can come back normally and still have been refused for its password. The
        // document is dropped then, since null is how callers learn that the load failed.
        if (!refusal.empty())
        {
            doc.reset();
            fail(refusal);
        }
    }
    catch (const CsException& e)
    {
        doc.reset();
        WrdDocumentWalk walk;
        fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fclose(f);
    return doc;
}

static int saveDocOutput(ORX::SCEngine::Scribent_DOM& document, const std::string& in, const std::string& dest,
                         const VerbPassword& password);

// Picks the writer by the name of dest. A save as text may delete placeholders from the document
// itself, so the document is not the same afterwards. The counts for the notes are therefore taken
// first, while everything is still in place.
int saveWordOutput(ORX::SCEngine::Scribent_DOM& document, const std::string& in, const std::string& dest,
                   const VerbPassword& password)
{
    ORX::OfficeOpenXML::DocxKind kind;
    if (isPackagePath(dest, kind))
        return savePackageOutput(document, in, dest, kind, password);
    // A conversion from a package: what only the package holds is counted.
    const uint32_t packageOnly = ORX::ZavOFilter::PackageOnlyContent(document, !ORX::WrdFilter::IsTextPath(dest));
    // A .doc keeps the notes and comments whose text was read; plain text
    // keeps none.
    const char* kinds = ORX::WrdFilter::IsTextPath(dest) ? "drawings, objects, note and comment references, symbols, ..."
                                                         : "drawings, objects, symbols, ...";
    // A .doc holds a table's formatting as a change leaves it, not the
    // change of a table's, a row's or a cell's formatting.
    const uint32_t tableChanges =
        ORX::WrdFilter::IsTextPath(dest) ? 0 : ORX::ZavOFilter::PackageOnlyTableChanges(document);
    // Hands the status through unchanged and prints only when it is 0: after a failed save there
    // is no file from which something could have been left out.
    const auto leftOut = [&](int status) {
        if (status == 0 && packageOnly)
            std::fprintf(stderr, "zelvane: left out of %s: %u element%s kept from the package (%s)\n", dest.c_str(),
                         packageOnly, packageOnly == 1 ? "" : "s", kinds);
        if (status == 0 && tableChanges)
            std::fprintf(stderr,
                         "zelvane: left out of %s: %u tracked change%s of table formatting (the formatting after "
                         "%s is saved)\n",
                         dest.c_str(), tableChanges, tableChanges == 1 ? "" : "s", tableChanges == 1 ? "it" : "each");
        return status;
    };
    if (ORX::WrdFilter::IsTextPath(dest))
    {
        // The placeholders of stored content are no text (U+8709 would show
        // as an ideograph): out, last first.
        if (packageOnly)
        {
            using namespace ORX::SCEngine;
            const std::map<uint32_t, const SC_OpaqueRun*> stored =
                ORX::ZavOFilter::FindPlaceholders(document.MainTextStory());
            // One transaction encloses all the deletions, so they open and close as a single
            // change.
            SC_TransactionManager& transactions = document.GetTransactionManager();
            transactions.OpenTransaction(ORX::Smart_ptr<SC_EditContext>());
            // The map is sorted by position and walked backwards. With placeholders at 3 and 9, 9
            // goes first; after deleting 3 it would have moved to 8. A stored run that stands on
            // any character other than U+8709 is left alone.
            for (auto it = stored.rbegin(); it != stored.rend(); ++it)
                if (document.MainTextStory().GetDocText().GetChar(it->first) == 0x8709)
                    SC_TextDeleter()(document, 0, SC_CursorRange(it->first, it->first + 1));
            transactions.CloseTransaction(true);
        }
        return leftOut(saveTextOutput(document, in, dest));
    }
    return leftOut(saveDocOutput(document, in, dest, password));
}

static int saveDocOutput(ORX::SCEngine::Scribent_DOM& document, const std::string& in, const std::string& dest,
                         const VerbPassword& password)
{
    // A text file or a package holds nothing a .doc is saved over: no source.
    const std::string source =
        in == "new" || ORX::WrdFilter::IsTextPath(in) || readAsPackage(in) ? std::string() : in;
    if (!source.empty())
    {
        // The save reads the source again: one that went away fails here.
        FILE* f = openInput(source);
        if (!f)
            return kExitFailure;
        std::fclose(f);
    }
    int code = 0;
    // Kept apart from code because its message names the input as too large, not the destination.
    bool outOfMemory = false;
    ORX::SaveFailure failure;
    // What the save over the source had to leave out, printed once the file
    // is in place.
    struct Warnings : ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress
    {
        // Progress is not shown, so the call is taken and ignored.
        void Update(uint32_t) override {}
        void Warn(const CsString& message) override
        {
            // Converted to UTF-8 at once, and kept because the lines are printed only after the
            // save has succeeded.
            lines.push_back(ORX::ToUtf8(message.m_pBuffer, message.m_ulCount));
        }
        std::vector<std::string> lines;
    } warnings;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        // Starts from an empty list, so that a repeated call of the callback would not list a
        // warning twice.
        warnings.lines.clear();
        try
        {
            // A package's bookmarks, fields and hyperlinks go into the .doc
            // as its own bookmarks and fields.
            ORX::WrdFilter::DocSave(document, out, source, password.units(), &warnings, ORX::ZavOFilter::MarksForDoc);
            return true;
        }
        catch (const CsException& e)
        {
            // A failed write shows in the stream's error flag.
            code = std::ferror(out) ? -1 : e.m_code ? e.m_code : -3;
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory = true;
        }
        return false;
    }, &failure);
    // The tests go from the most specific cause to the least: saveBeside's own failure, memory,
    // edits that no longer fit the source, other errors in the document, and last a write that
    // failed without a better reason.
    if (failure)
        return failWrite(dest, failure);
    if (outOfMemory)
        return fail(in + ": too large");
    // Code 1 has this meaning only when there is a source to save over; without one it is worded
    // by the general case below.
    if (code == 1 && !source.empty())
        return fail(dest + ": not saved: the fields, notes, comments or custom XML of " + source +
                    " no longer match the edited text");
    if (code > 0)
    {
        WrdDocumentWalk walk;
        walk.stage = "document";
        // Names the source when there is one, as the save reads it again and the error may lie
        // there.
        return fail((source.empty() ? dest : source) + ": " + describeWordError(code, walk));
    }
    if (!saved || code != 0)
        return fail(dest + ": cannot write");
    for (const std::string& line : warnings.lines)
        std::fprintf(stderr, "zelvane: %s: %s\n", dest.c_str(), line.c_str());
    if (!source.empty() && isProtected(source))
        std::fprintf(stderr, "zelvane: saved without password protection\n");
    return 0;
}

} // namespace zelvane
