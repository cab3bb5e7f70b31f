// zelvane ppt-records FILE [--classes | --clone | --parse]: the record tree
// of the "PowerPoint Document" stream of a .ppt (the one the reader reads:
// in PP97_DUALSTORAGE when there is one), one line per record: two
// spaces per depth, stream offset, record type, instance, version and body
// length. Records of version 15 are containers; their children follow them
// one level deeper. --classes adds the class the record factory makes for the
// header; --clone also clones that object and says how (clone-ok, clone-atom
// or clone-CODE); --parse reads the record's body into that object and says
// "parsed" or "error CODE", followed for the text and string records by
// their text, JSON-quoted. --rewrite (implies --classes) parses every atom
// and writes its body back into memory through the record body writer: each
// atom's line ends in "same", "changed N HEX" (the first differing body
// offset and the body written), "grown" or "shrunk". Nothing is written to disk.
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptFileVersion.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptRecordRewrite.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string unitsOf(const CsString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.m_pBuffer), text.m_ulCount);
}

// " parsed" or " error CODE", and the text of a text or string record.
std::string parseColumn(const PptObjectFactory& factory, PptParserVisitor& parser, const PptRecordTree::Entry& e)
{
    std::unique_ptr<EshObject> made;
    try
    {
        made = PptRecordTree::parseEntry(factory, parser, e);
    }
    catch (const CsException& error)
    {
        return " error " + std::to_string(error.m_code);
    }
    std::string out = " parsed";
    if (const PptTextCharsAtom* chars = dynamic_cast<const PptTextCharsAtom*>(made.get()))
        out += " " + zelvane::jsonQuoted(unitsOf(chars->m_text));
    else if (const PptCString* string = dynamic_cast<const PptCString*>(made.get()))
        out += " " + zelvane::jsonQuoted(unitsOf(string->m_text));
    else if (const PptTextBytesAtom* bytes = dynamic_cast<const PptTextBytesAtom*>(made.get()))
    {
        // One byte a character, the low byte of its UTF-16 unit.
        std::u16string text;
        for (uint32_t i = 0; i < bytes->getTextSize(); ++i)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes->getText()[i]));
        out += " " + zelvane::jsonQuoted(text);
    }
    return out;
}

const char kPptRecordsUsage[] = "usage: zelvane ppt-records FILE [--classes | --clone | --parse | --rewrite]";

int runPptRecords(const std::vector<std::string>& args)
{
    bool classes = false, clone = false, parse = false, rewrite = false;
    std::string path;
    for (const std::string& a : args)
    {
        if (a == "--classes")
            classes = true;
        else if (a == "--clone")
            classes = clone = true;
        else if (a == "--parse")
            classes = parse = true;
        else if (a == "--rewrite")
            classes = rewrite = true;
        else if (path.empty() && !a.empty() && a[0] != '-')
            path = a;
        else
            return zelvane::fail(kPptRecordsUsage);
    }
    if (path.empty())
        return zelvane::fail(kPptRecordsUsage);
    PptObjectFactory factory;
    factory.init();
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    std::string error;
    SsrwOORootStorage root;
    try
    {
        root.openInStream(f, STG_READ);
        std::vector<unsigned char> bytes;
        if (!PptReadDocumentStream(root, bytes))
            error = path + ": no PowerPoint Document stream";
        else
        {
            void* buffer = bytes.data();
            SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
            PptParserVisitor parser(*factory.getEshObjectFactory());
            parser.init(&stream);
            uint32_t textLength = 0;
            const PptRecordTree::Result result =
                PptRecordTree::walk(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                    [&](const PptRecordTree::Entry& e) {
                                        out += PptRecordTree::line(e);
                                        if (classes)
                                            out += PptRecordTree::classColumn(factory, e, clone);
                                        if (parse)
                                            out += parseColumn(factory, parser, e);
                                        if (rewrite && e.header.m_version != EshHeader::ContainerVersion &&
                                            e.header.m_recordType != 0x138B)
                                            out += PptRecordRewrite::column(factory, parser, e, bytes.data(),
                                                                            static_cast<uint32_t>(bytes.size()),
                                                                            textLength);
                                        if (const uint32_t n = PptRecordRewrite::textLengthOf(e.header))
                                            textLength = n;
                                        out += '\n';
                                    },
                                    true);
            if (result.status != PptRecordTree::Status::Complete)
                error = path + ": " + result.message();
        }
    }
    catch (const CsException& e)
    {
        error = path + ": bad compound file (error " + std::to_string(e.m_code) + ")";
    }
    try
    {
        root.close(true);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

zelvane::VerbRegistrar registerPptRecords({"ppt-records", "FILE [--classes | --clone | --parse]",
                                           "list the record tree of a .ppt file's document stream", runPptRecords});

} // namespace
