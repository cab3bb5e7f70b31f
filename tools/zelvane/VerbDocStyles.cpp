// zelvane doc-styles FILE [--password P]: the style sheet of a .doc. A header
// line "styles=N base=SIZE fonts=ASCII,EASTASIAN,OTHER,COMPLEX", then one
// line per slot with its index, identity, links and flags and its name; each
// defined style is followed by its sets in effect ("  pap", "  chp", and for
// table styles "  tap") and the sets of its table parts ("  partN.pap" ...).
// The properties are the style's own: based-on styles are not resolved. The
// password is never printed and is wiped after use.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WordPropertyText.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Builds the whole listing in memory and prints it only once reading has succeeded, so a document
// that fails halfway leaves no partial output. The verb function opens the file, lets the reader
// fill a style sheet object, has that turned into text, closes the file and then writes. The
// walk's stage is moved forward before each step, because the error message is built from it when
// an exception arrives.
const char* const kDocStylesUsage = "usage: zelvane doc-styles FILE [--password P]";

// An empty text adds nothing, so a set with nothing to report has no line at all; label "pap" with
// text "x" gives "  pap x".
void addLine(std::string& out, const std::string& label, const std::string& text)
{
    if (!text.empty())
        out += "  " + label + " " + text + "\n";
}

std::string sheetText(const WrdStyleSheet& sheet)
{
    std::string out = "styles=" + std::to_string(sheet.getNumberOfStyles()) +
                      " base=" + std::to_string(sheet.baseSize) +
                      " fonts=" + std::to_string(sheet.defaultAsciiFont) + "," +
                      std::to_string(sheet.defaultEastAsianFont) + "," + std::to_string(sheet.defaultOtherFont) +
                      "," + std::to_string(sheet.defaultComplexScriptFont) + "\n";
    // The counter is wider than the 16-bit index getStyle takes, so it can't wrap around before
    // reaching the count.
    for (uint32_t i = 0; i < sheet.getNumberOfStyles(); ++i) {
        const WrdStyle& s = sheet.getStyle(static_cast<uint16_t>(i));
        // Written for undefined slots too, so the istd numbers stay continuous and each line's
        // position matches its slot.
        out += "istd=" + std::to_string(i) + " defined=" + std::to_string(s.defined) +
               " sti=" + std::to_string(s.builtInIdentifier) + " type=" + std::to_string(s.styleType) +
               " basedOn=" + std::to_string(s.basedOn) + " next=" + std::to_string(s.nextStyle) +
               " autoRedefine=" + std::to_string(s.autoRedefine) + " hidden=" + std::to_string(s.hidden) +
               " locked=" + std::to_string(s.locked) + " revised=" + std::to_string(s.revised) +
               " name=" + ORX::ToUtf8(s.name.m_pBuffer, s.name.m_ulCount) + "\n";
        if (!s.defined)
            continue;
        addLine(out, "pap", zelvane::paragraphPropertiesText(s.getResolvedParaProps()));
        addLine(out, "chp", zelvane::characterPropertiesText(s.getResolvedCharProps()));
        if (s.styleType != WrdStyle::eTableStyle)
            continue;
        addLine(out, "tap", zelvane::tablePropertiesText(s.getTableProps()));
        for (int32_t part = 0; part < WrdStyle::kTableParts; ++part) {
            const auto p = static_cast<WrdStyle::TablePartEnums>(part);
            const std::string label = "part" + std::to_string(part) + ".";
            // Each part is asked about its three sets separately, and a set is fetched only if
            // defined: a part 0 with character properties alone can give just a "part0.chp" line.
            if (s.isTablePartDefinedForParagraphProperties(p))
                addLine(out, label + "pap", zelvane::paragraphPropertiesText(s.getParaProps(p)));
            if (s.isTablePartDefinedForCharacterProperties(p))
                addLine(out, label + "chp", zelvane::characterPropertiesText(s.getCharProps(p)));
            if (s.isTablePartDefinedForTableProperties(p))
                addLine(out, label + "tap", zelvane::tablePropertiesText(s.getTableProps(p)));
        }
    }
    return out;
}

int runDocStyles(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    // Success here is what allows files[0] to be read below without a size check.
    if (!zelvane::readFilesAndPassword(args, 1, kDocStylesUsage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    // Once this succeeds, every way out below must close f itself: the refusal, the exception and
    // the normal end.
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    WrdDocumentWalk walk; // only for the error messages
    walk.stage = "document";
    try {
        WrdBinaryReader reader;
        walk.stage = "FIB";
        // The result may stand for a password problem, which passwordRefusal turns into a message;
        // an empty message means reading can go on.
        const int opened = reader.start(f, password.unitsOrNull());
        const std::string refusal = zelvane::passwordRefusal(path, opened);
        if (!refusal.empty()) {
            std::fclose(f);
            return zelvane::fail(refusal);
        }
        walk.stage = "style sheet";
        WrdObjectFactory factory;
        // The cast is valid only for the type requested here. The unique_ptr frees the sheet even
        // when reading throws.
        std::unique_ptr<WrdStyleSheet> sheet(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
        // Throwing sends this failure through the catch below, which closes the file.
        if (!sheet)
            throw CsException(1004);
        reader.read(*sheet);
        out = sheetText(*sheet);
        // Runs before anything is printed, so an exception here still discards the finished text.
        reader.finish();
    } catch (const CsException& e) {
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fclose(f);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Constructing this object at start-up registers the verb; nothing here calls runDocStyles
// directly.
zelvane::VerbRegistrar registerDocStyles({"doc-styles", "FILE [--password P]",
                                          "print the style sheet of a .doc: each style's identity, links, flags and properties",
                                          runDocStyles});

} // namespace
