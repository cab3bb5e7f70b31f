// zelvane docx-open FILE [--password P] [--text] [--kept]: a .docx (.dotx,
// .docm, .dotm) opened into the word-processing engine as the word
// processor opens it. Prints the protection ("protection write=0|1
// recommended=0|1"), the main document's part name ("main PARTNAME"), the
// statistics the package gives ("statistics Characters=N
// CharactersWithSpaces=M", or "statistics none"), then the doc-open listing
// of the main story with a line per opaque run of the package's content
// ("O OFFSET LENGTH TYPE", a recorded element's name after it), or with
// --text its text after "== main COUNT": one line per paragraph, tabs as
// tabs, breaks as line feeds, the placeholders of stored content left out
// (a recorded w:cr is a line feed), read by the text road where it reaches
// (DocxLoadText: the same bytes); with --kept a line per element kept
// whole: "K block|inline OFFSET PREFIX:NAME". The load's warnings go to
// stderr. The listing starts with a line per section ("S ...", as
// listSections prints it) and names each paragraph's style; each table row
// line ("T ...") is followed by its row and cell properties ("  tap ...",
// as listDocument prints them); a line per
// picture follows it: "picture OFFSET ID TARGET WIDTHxHEIGHT crop L,T,R,B"
// (twips; crops in 1/65536 of the picture); then a line per bookmark,
// comment range, field and hyperlink and per run of a tracked change
// ("bookmark NAME A..B", "field "INSTRUCTION" A..B", "hyperlink TARGET
// A..B", "ins|del AUTHOR A..B"). With --lists it is the lists
// and list overrides as doc-lists prints them.
// The password is never printed and is wiped after use.
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/DocxText.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/import/HyperlinkBuilders.h"
#include "formats/word/WrdCharacterProperties.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "formats/storage/ProtectionUtil.h"
#include "openxml/docx/SCRXFilter.h"
#include "openxml/docx/export/ExportContext.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"
#include "tools/zelvane/DocListing.h"
#include "tools/zelvane/ListListing.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <map>
#include <vector>
#include <new>

namespace {

using ORX::SCEngine::Scribent_DOM;

int runDocxOpen(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane docx-open FILE [--password P] [--text] [--kept] [--lists]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool text = false, kept = false, lists = false;
    if (!zelvane::readFilesAndPassword(args, 1, usage, files, password,
                                       {{"--text", &text}, {"--kept", &kept}, {"--lists", &lists}}))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string notOurs = path + ": not a .docx, .dotx, .docm or .dotm file";
    bool macroEnabled = false;
    // A package under another name (a .docx renamed .doc) opens as the
    // package it is.
    if (!ORX::ZavOFilter::SCRXFilter::isFileSupported(path.c_str(), macroEnabled) &&
        !::BASE::IsPackageFile(path.c_str()))
    {
        FILE* f = zelvane::openInput(path);
        if (!f)
            return zelvane::kExitFailure;
        std::fclose(f);
        return zelvane::fail(notOurs);
    }
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    int status = 0, code = 0;
    bool outOfMemory = false;
    ORX::ZavOFilter::DocxProtection protection;
    std::vector<std::string> warnings;
    std::unique_ptr<Scribent_DOM> document;
    // The text alone is read by the text road where it reaches; whatever
    // it does not read, or a package it cannot read, is loaded whole.
    std::string listing;
    bool listed = false;
    if (text && !kept)
    {
        try
        {
            listed = ORX::ZavOFilter::DocxLoadText(f, password.units(), status, listing, &protection, &warnings);
        }
        catch (const CsException&)
        {
        }
        catch (const std::bad_alloc&)
        {
        }
        if (listed && status == 0)
        {
            std::fclose(f);
            for (const std::string& w : warnings)
                std::fprintf(stderr, "%s\n", w.c_str());
            std::fwrite(listing.data(), 1, listing.size(), stdout);
            return 0;
        }
        warnings.clear();
        status = 0;
        protection = ORX::ZavOFilter::DocxProtection();
    }
    try
    {
        document = ORX::ZavOFilter::DocxLoad(f, password.units(), status, nullptr, &protection, &warnings);
    }
    catch (const CsException& e)
    {
        code = e.m_code ? e.m_code : -3;
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory = true;
    }
    // The decrypted copy, when one replaced the file, is what is open now.
    std::fclose(f);
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    if (code == -20 || code == 27648)
        return zelvane::fail(notOurs);
    if (code == 1006)
        return zelvane::fail(path + ": no main document (1006)");
    if (code != 0)
        return zelvane::fail(path + ": damaged document (error " + std::to_string(code) + ")");
    if (status == -1)
        return zelvane::fail(path + ": password needed");
    if (status == -2)
        return zelvane::fail(path + ": wrong password");
    if (status != 0)
        return zelvane::fail(path + ": unsupported encryption");

    for (const std::string& w : warnings)
        std::fprintf(stderr, "%s\n", w.c_str());
    const ORX::ZavOFilter::DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(*document);
    ORX::SCEngine::SC_Story& story = document->MainTextStory();
    std::string out = text ? ORX::ZavOFilter::DocxTextListing(*document, protection)
                           : ORX::ZavOFilter::DocxListingHead(*document, protection);
    if (!text && lists)
        out += zelvane::listFormatsText(*document->ListData().FormatTable().getVeltrixObject(),
                                        *document->ListData().Overrides().getVeltrixObject());
    else if (!text)
    {
        out += zelvane::listSections(*document);
        out += zelvane::listDocument(*document, 0, true, true);
        const ORX::SCEngine::SC_OpaqueRunList& list = story.OpaqueList();
        for (auto it = list.begin(); it != list.end(); ++it)
        {
            const ORX::SCEngine::SC_OpaqueRun& run = static_cast<const ORX::SCEngine::SC_OpaqueRun&>(**it);
            const int type = static_cast<int>(run.DataTypeId());
            if (type < ORX::SCEngine::eOpaqueDocxObject || type == ORX::SCEngine::eOpaqueDocxKept)
                continue;
            out += "O " + std::to_string(run.Anchor()) + " " + std::to_string(run.NumChars()) + " " +
                   std::to_string(type);
            if (const ORX::ZavOFilter::KeptElement* element = ORX::ZavOFilter::KeptElementOf(run))
                out += " " + ORX::ZavOFilter::QualifiedName(element->element.first);
            out += "\n";
        }
        // What the package marks over the text: "bookmark NAME A..B",
        // "comment ID A..B", "field "INSTRUCTION" A..B", "hyperlink TARGET
        // A..B" (#ANCHOR for a link into the document, - for none), then
        // "ins|del AUTHOR A..B" per run of a tracked change (- without one).
        for (auto it = list.begin(); it != list.end(); ++it)
        {
            const ORX::SCEngine::SC_OpaqueRun& run = static_cast<const ORX::SCEngine::SC_OpaqueRun&>(**it);
            const std::string range = " " + std::to_string(run.Anchor()) + ".." + std::to_string(run.EndPos()) + "\n";
            if (const ZavO::WML::ZavoMarkupRangeData* mark = ZavO::WML::MarkupRangeOf(run))
            {
                static const unsigned int name = ORX::ZavOFilter::LocalNameCode("name");
                const ORX::zvstring* n = ORX::ZavOFilter::WmlAttribute(mark->start->second, name);
                if (run.DataTypeId() == ORX::SCEngine::eOpaqueDocxBookmark)
                    out += "bookmark " + (n ? ORX::ToUtf8(*n) : std::string("-")) + range;
                else
                    out += "comment " + ORX::ToUtf8(mark->id) + range;
            }
            else if (const ZavO::WML::ZavoComplexFieldData* field = ZavO::WML::ComplexFieldOf(run))
                out += "field \"" + ORX::ToUtf8(field->instruction) + "\"" + range;
            else if (const ZavO::WML::ZavoSimpleFieldData* simple = ZavO::WML::SimpleFieldOf(run))
                out += "field \"" + ORX::ToUtf8(simple->instruction) + "\"" + range;
            else if (const ZavO::WML::ZavoHyperlinkData* link = ZavO::WML::HyperlinkOf(run))
                out += "hyperlink " +
                       (!link->target.empty() ? ORX::ToUtf8(link->target)
                                              : !link->anchor.empty() ? "#" + ORX::ToUtf8(link->anchor) : "-") +
                       range;
        }
        for (auto it = story.RunList().begin(); it != story.RunList().end(); ++it)
        {
            const ORX::SCEngine::SC_AttributeRun& run = static_cast<const ORX::SCEngine::SC_AttributeRun&>(**it);
            const ORX::SCEngine::SC_CharacterProperties* p = nullptr;
            try
            {
                p = story.CharacterPropertiesTable().Retrieve(run.OriginalPropertiesIndex());
            }
            catch (const CsException&)
            {
            }
            if (!p)
                continue;
            const bool inserted = p->getRevisionMark() == ORX::SCEngine::kPropsOn;
            if (!inserted && p->getRevisionMarkDelete() != ORX::SCEngine::kPropsOn)
                continue;
            const uint16_t group = inserted ? p->getVeltrixObject()->getIndexToAuthorIDOfRevisionEdit()
                                            : p->getVeltrixObject()->getIndexToAuthorIDOfRevisionDelete();
            std::string author = "-";
            if (record && group && group <= record->revisions.size() && record->revisions[group - 1].hasAuthor)
                author = ORX::ToUtf8(record->revisions[group - 1].author);
            out += std::string(inserted ? "ins " : "del ") + author + " " + std::to_string(run.Anchor()) + ".." +
                   std::to_string(run.EndPos()) + "\n";
        }
        // Pictures: "picture OFFSET ID TARGET WIDTHxHEIGHT crop L,T,R,B", the size
        // in twips and the crops in 1/65536 of the picture, as the document
        // gives them; "-" for a target the package does not name.
        for (auto it = story.PictureList().begin(); it != story.PictureList().end(); ++it)
        {
            const auto& run = static_cast<const ORX::SCEngine::SC_PictureProperties&>(**it);
            const auto* key = dynamic_cast<const ORX::SCEngine::SC_PictureAccessorKeyW2007*>(run.getKey());
            if (!key)
                continue;
            const ORX::SCEngine::WrdPictureHelper& h = key->pictureHelper();
            const std::string target = ORX::ToUtf8(key->getImageFileName());
            out += "picture " + std::to_string(run.Anchor()) + " " + ORX::ToUtf8(key->getId()) + " " +
                   (target.empty() ? std::string("-") : target) + " " + std::to_string(h.getWidthInTwips()) + "x" +
                   std::to_string(h.getHeightInTwips()) + " crop " + std::to_string(h.getCropLeft()) + "," +
                   std::to_string(h.getCropTop()) + "," + std::to_string(h.getCropRight()) + "," +
                   std::to_string(h.getCropBottom()) + "\n";
        }
    }
    if (kept)
    {
        const ORX::SCEngine::SC_OpaqueRunList& list = story.OpaqueList();
        for (auto it = list.begin(); it != list.end(); ++it)
        {
            const ORX::SCEngine::SC_OpaqueRun& run = static_cast<const ORX::SCEngine::SC_OpaqueRun&>(**it);
            const ORX::ZavOFilter::KeptElement* element = ORX::ZavOFilter::KeptElementOf(run);
            if (!element)
                continue;
            out += std::string("K ") + (run.DataTypeId() == ORX::SCEngine::eOpaqueDocxKept ? "block " : "inline ") +
                   std::to_string(run.Anchor()) + " " + ORX::ZavOFilter::QualifiedName(element->element.first) + "\n";
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocxOpen({"docx-open", "FILE [--password P] [--text] [--kept] [--lists]",
                                         "open a .docx in the word-processing engine and list its main story",
                                         runDocxOpen});

} // namespace
