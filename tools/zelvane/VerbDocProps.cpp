// zelvane doc-props FILE [--password P] [--resolved]: the formatting runs of every
// non-empty story of a .doc as the reader gives them: the section runs of the
// main text, then the paragraph runs, then the character runs, one line
// each: "sep", "pap" or "chp", the story, the
// run's CP and length, then the overridden properties of the run's first set
// and those of its revision set prefixed "rev." (a paragraph run's table sets
// prefixed "tap." and "rev.tap."). A character run whose first character is
// linked to data ends with " picture@OFFSET", " ole1@OFFSET" or
// " formfield@OFFSET" (the offset in "Data"). The properties are the file's
// own unless --resolved is given: then each run's first set (and a paragraph
// run's first table set) is resolved against the style sheet first, a
// character run with the style of the paragraph that holds it (a run that
// spans paragraphs gives one line per paragraph's share); revision sets stay
// as the file gives them. The password is never printed and is wiped
// after use.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRunWalk.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WordPropertyText.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

const char* const kDocPropsUsage = "usage: zelvane doc-props FILE [--password P] [--resolved]";

std::string head(const char* kind, const WrdTextRun& run)
{
    return std::string(kind) + " " + wordStoryName(run.textType) + " " + std::to_string(run.cp) + " " +
           std::to_string(run.length);
}

void addText(std::string& line, const std::string& text)
{
    if (!text.empty())
        line += " " + text;
}

int runDocProps(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool resolved = false;
    if (!zelvane::readFilesAndPassword(args, 1, kDocPropsUsage, files, password, {{"--resolved", &resolved}}))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    WrdDocumentWalk walk; // only for the error messages
    walk.stage = "document";
    try {
        WrdBinaryReader reader;
        walk.stage = "FIB";
        const int opened = reader.start(f, password.unitsOrNull());
        const std::string refusal = zelvane::passwordRefusal(path, opened);
        if (!refusal.empty()) {
            std::fclose(f);
            return zelvane::fail(refusal);
        }
        WrdObjectFactory factory;
        std::unique_ptr<WrdStyleSheet> sheet;
        if (resolved) {
            walk.stage = "styles";
            sheet.reset(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
            reader.read(*sheet);
        }
        // The paragraphs of the story being walked, by their last CP + 1:
        // the style index a character run is resolved with.
        std::map<uint32_t, uint16_t> paragraphStyles;
        walk.stage = "text runs";
        WrdRunCallbacks callbacks;
        callbacks.section = [&](const WrdSectionTextRun& r) {
            std::string line = head("sep", r);
            addText(line, zelvane::sectionPropertiesText(*r.sectionProperties));
            addText(line, zelvane::sectionPropertiesText(*r.sectionRevisionProperties, "rev."));
            out += line + "\n";
        };
        callbacks.paragraph = [&](const WrdParagraphTextRun& r) {
            std::string line = head("pap", r);
            if (r.cp == 0)
                paragraphStyles.clear();
            const WrdParagraphProperties& revision = *r.paragraphRevisionProperties;
            paragraphStyles[r.cp + r.length] = revision.getOverridden().ParagraphStyleIndex
                                                   ? revision.getParagraphStyleIndex()
                                                   : r.paragraphProperties->getParagraphStyleIndex();
            if (sheet) {
                std::unique_ptr<WrdParagraphProperties> paragraph(r.paragraphProperties->clone());
                std::unique_ptr<WrdTableProperties> table(r.tableProperties->clone());
                sheet->resolve(*paragraph);
                // Resolution merges everything but the style indexes: the
                // paragraph's own are shown.
                const WrdParagraphProperties& own = *r.paragraphProperties;
                if (own.getOverridden().ParagraphStyleIndex)
                    paragraph->setParagraphStyleIndex(own.getParagraphStyleIndex());
                if (own.getOverridden().TableStyleIndex)
                    paragraph->setTableStyleIndex(own.getTableStyleIndex());
                sheet->resolve(*table);
                addText(line, zelvane::paragraphPropertiesText(*paragraph));
                addText(line, zelvane::paragraphPropertiesText(revision, "rev."));
                addText(line, zelvane::tablePropertiesText(*table, "tap."));
                addText(line, zelvane::tablePropertiesText(*r.tableRevisionProperties, "rev.tap."));
                out += line + "\n";
                return;
            }
            addText(line, zelvane::paragraphPropertiesText(*r.paragraphProperties));
            addText(line, zelvane::paragraphPropertiesText(*r.paragraphRevisionProperties, "rev."));
            addText(line, zelvane::tablePropertiesText(*r.tableProperties, "tap."));
            addText(line, zelvane::tablePropertiesText(*r.tableRevisionProperties, "rev.tap."));
            out += line + "\n";
        };
        callbacks.character = [&](const WrdCharacterTextRun& r) {
            std::string link;
            const auto& pictures = reader.getPictureLocations(r.textType);
            const auto& forms = reader.getFormFieldLocations(r.textType);
            const auto picture = pictures.find(r.cp);
            const auto form = forms.find(r.cp);
            if (picture != pictures.end()) {
                const bool ole1 =
                    r.characterProperties->isOle1Object() || r.characterRevisionProperties->isOle1Object();
                link = std::string(ole1 ? " ole1@" : " picture@") + std::to_string(picture->second);
            } else if (form != forms.end()) {
                link = " formfield@" + std::to_string(form->second);
            }
            const std::string revision = zelvane::characterPropertiesText(*r.characterRevisionProperties, "rev.");
            if (!sheet) {
                std::string line = head("chp", r);
                addText(line, zelvane::characterPropertiesText(*r.characterProperties));
                addText(line, revision);
                out += line + link + "\n";
                return;
            }
            // A run may span paragraphs of different styles: one line for
            // each paragraph's share of it.
            const uint32_t end = r.cp + r.length;
            auto holder = paragraphStyles.upper_bound(r.cp);
            for (uint32_t at = r.cp; at < end; ++holder) {
                const bool held = holder != paragraphStyles.end();
                const uint32_t until = held && holder->first < end ? holder->first : end;
                std::unique_ptr<WrdCharacterProperties> character(r.characterProperties->clone());
                sheet->resolve(*character, held ? holder->second : 0);
                std::string line = std::string("chp ") + wordStoryName(r.textType) + " " + std::to_string(at) +
                                   " " + std::to_string(until - at);
                addText(line, zelvane::characterPropertiesText(*character));
                addText(line, revision);
                out += line + (at == r.cp ? link : std::string()) + "\n";
                at = until;
                if (!held)
                    break;
            }
        };
        walkWordRuns(reader, callbacks);
        reader.finish();
    } catch (const CsException& e) {
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fclose(f);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocProps({"doc-props", "FILE [--password P] [--resolved]",
                                         "print the paragraph and character runs of every story of a .doc with their properties",
                                         runDocProps});

} // namespace
