// zelvane doc-lists FILE [--password P]: the lists, overrides, fonts and
// embedded fonts of a .doc. "lists=N", then per list a line with its
// identifier, template, simple flag, linked style and level styles, and per
// level a line with its numbering (the number text with the level
// placeholders shown as %1 ... %9) and its paragraph and character
// properties; "overrides=N" with each override's list and level overrides;
// "fonts=N" with each font; "embedded=N" with each embedded font's size.
// The password is never printed and is wiped after use.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/ListListing.h"
#include "tools/zelvane/WordPropertyText.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Reads four tables through one WrdBinaryReader and joins their text into a single string that is
// printed only when all has gone well. runDocLists creates and reads the tables in turn, then
// passes them to listsText along with the reader, because the data of each embedded font is
// fetched only while its line is being written. The reader must therefore stay open until
// listsText returns. A CsException anywhere on the way ends in one message that carries the
// current stage.
const char* const kDocListsUsage = "usage: zelvane doc-lists FILE [--password P]";

// The length is taken from m_ulCount and not from a terminator.
std::string utf8(const CsString& s) { return ORX::ToUtf8(s.m_pBuffer, s.m_ulCount); }
// Lists and overrides are formatted together by listFormatsText; fonts and embedded fonts are done
// here. embedded is not const, because its entries are filled and emptied again in the loop.
std::string listsText(const WrdListFormatTable& lists, const WrdListFormatOverrideTable& overrides,
                      const WrdFontFamilyNameTable& fonts, WrdEmbeddedTrueTypeFontTable& embedded,
                      WrdBinaryReader& reader)
{
    std::string out = zelvane::listFormatsText(lists, overrides);
    out += "fonts=" + std::to_string(fonts.count()) + "\n";
    for (uint32_t i = 0; i < fonts.count(); ++i) {
        const WrdFontFamilyName& f = fonts.getFontFamilyName(i);
        out += "font=" + std::to_string(i) + " family=" + std::to_string(f.family) +
               " pitch=" + std::to_string(f.pitch) + " charset=" + std::to_string(f.characterSet) +
               " weight=" + std::to_string(f.weight) + " truetype=" + std::to_string(f.trueType) +
               " alt=" + utf8(f.alternateName) + " name=" + utf8(f.name) + "\n";
    }
    out += "embedded=" + std::to_string(embedded.count()) + "\n";
    // Fonts are loaded one at a time and released before the next, so memory holds the data of one
    // font rather than of the whole set.
    for (uint32_t i = 0; i < embedded.count(); ++i) {
        WrdEmbeddedTrueTypeFont& font = embedded.getFont(i);
        font.data.m_type = 0;
        reader.read(font);
        // The size must be taken before removeBuffer. The font index is printed as stored, without
        // being looked up in the font table.
        out += "embedded=" + std::to_string(i) + " font=" + std::to_string(font.fontIndex) +
               " size=" + std::to_string(font.data.m_length) + "\n";
        font.data.removeBuffer();
    }
    return out;
}

// The cast is unchecked, so kind must be the one that belongs to T. A null from the factory
// becomes a CsException, which the caller's try block reports as an ordinary error line; the
// results can be dereferenced without a further test.
template <class T> std::unique_ptr<T> createWordObject(WrdObjectFactory& factory, WordObjectEnum kind)
{
    std::unique_ptr<T> made(static_cast<T*>(factory.createObject(kind)));
    if (!made)
        throw CsException(1004);
    return made;
}

int runDocLists(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 1, kDocListsUsage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    // Has to outlive the try block, as the catch block passes it to describeWordError.
    WrdDocumentWalk walk; // only for the error messages
    walk.stage = "document";
    try {
        WrdBinaryReader reader;
        walk.stage = "FIB";
        const int opened = reader.start(f, password.unitsOrNull());
        // A non-empty text means the file cannot be read with what was given; it is the complete
        // message, so no path is added.
        const std::string refusal = zelvane::passwordRefusal(path, opened);
        if (!refusal.empty()) {
            std::fclose(f);
            return zelvane::fail(refusal);
        }
        WrdObjectFactory factory;
        // All four objects exist before the first table is read, so a failure to create one is
        // reported under the stage "FIB".
        auto lists = createWordObject<WrdListFormatTable>(factory, eWrdListFormatTable);
        auto overrides = createWordObject<WrdListFormatOverrideTable>(factory, eWrdListFormatOverrideTable);
        auto fonts = createWordObject<WrdFontFamilyNameTable>(factory, eWrdFontFamilyNameTable);
        auto embedded = createWordObject<WrdEmbeddedTrueTypeFontTable>(factory, eWrdEmbeddedTrueTypeFontTable);
        walk.stage = "list table";
        reader.read(*lists);
        walk.stage = "list override table";
        reader.read(*overrides);
        walk.stage = "font table";
        reader.read(*fonts);
        walk.stage = "embedded fonts";
        reader.read(*embedded);
        // Still under the stage "embedded fonts", which fits, since the font data is read inside
        // this call. finish() may only follow it.
        out = listsText(*lists, *overrides, *fonts, *embedded, reader);
        reader.finish();
    } catch (const CsException& e) {
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fclose(f);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Registers the verb as the program starts; the two texts are its arguments and its one-line
// description.
zelvane::VerbRegistrar registerDocLists({"doc-lists", "FILE [--password P]",
                                         "print the lists, list overrides, fonts and embedded fonts of a .doc", runDocLists});

} // namespace
