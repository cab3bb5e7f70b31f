// zelvane doc-marks FILE [--password P]: the fields, bookmarks and string
// tables of a Word 97-2003 document, one line each:
//   field STORY CP ch=19 type=T      (ch=20 likewise; ch=21 flags=...)
//   bookmark NAME STORY FIRST-LIMIT [columns A-B] [public] [data HEX]
//   annotation-bookmark ...          (the same for the comments' ranges)
//   assoc INDEX TEXT, owner TEXT, author TEXT, filename TEXT, listname TEXT,
//   protuser TEXT
// then the notes, annotations, form-field and hyperlink data blocks and custom
// XML tables as tools/zelvane/NoteMarks.h describes them.
// The password is never printed and is wiped after use.
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/NoteMarks.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

// Turns the marks of a document into one line each, appended to a single string that runDocMarks
// prints at the end. One started WrdBinaryReader is passed to fields, bookmarks and strings in
// turn and then to describeNoteMarks; each builds a table object for a given kind, has the reader
// fill it and walks its entries. Names and strings go through text, which keeps a control
// character from splitting a line. The reader is finished only after the last of these steps, and
// an exception in any of them means that nothing but an error message is printed.
std::string text(const CsString& s)
{
    // Control characters would break the one-line form.
    std::vector<unsigned short> units;
    // Units are replaced one for one, so the length is kept: a tab (9) or a line break (13)
    // becomes "?", while a space (0x20) passes.
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        units.push_back(s.m_pBuffer[i] < 0x20 ? static_cast<unsigned short>('?') : s.m_pBuffer[i]);
    // An empty vector may have a null data pointer, so that case never reaches the conversion.
    return units.empty() ? std::string() : ORX::ToUtf8(units.data(), units.size());
}

// Takes any number: 0 to 7 are passed to wordStoryName, while -1 or 8 gives "none". This matters
// for bookmarks, whose story comes out of a table and not from a loop with known bounds.
std::string storyName(int story)
{
    return story >= 0 && story < 8 ? wordStoryName(story) : "none";
}

// Each story has its own field table, so a fresh one is built per turn and the listing is ordered
// by story first and by table order within it.
void fields(WrdBinaryReader& reader, std::string& out)
{
    for (int story = 0; story < 8; ++story) {
        // No field table is read for the macro story, so it never appears in the listing.
        if (story == eMacroText)
            continue;
        WrdFieldPositionTable table(static_cast<TextTypeEnums>(story));
        reader.read(table);
        for (uint32_t i = 0; i < table.getNumberOfFieldPositions(); ++i) {
            const WrdFieldPosition& p = *table.getFieldPosition(i);
            const WrdFieldDescriptor& d = *p.descriptor;
            out += "field " + storyName(story) + " " + std::to_string(p.cp) + " ch=" + std::to_string(d.characterType);
            // 19 begins a field and 20 separates its code from its result; both are listed with
            // the field type. Any other character, normally the end mark 21, is listed with flags
            // instead.
            if (d.characterType == 19 || d.characterType == 20) {
                out += " type=" + std::to_string(d.getFieldType());
            } else {
                std::string flags;
                // Pairs each getter's result with its printed name; the order here is the order in
                // the output. A field end that is locked and nested gives "flags=locked,nested",
                // and one with nothing set gives "flags=none".
                const struct
                {
                    const char* name;
                    unsigned short on;
                } all[] = {{"zombieEmbed", d.getZombieEmbed()}, {"resultDirty", d.getResultDirty()},
                           {"resultEdited", d.getResultEdited()}, {"locked", d.getLocked()},
                           {"privateResult", d.getPrivateResult()}, {"nested", d.getNested()},
                           {"hasSeparator", d.getHasSeparator()}};
                for (const auto& f : all)
                    if (f.on)
                        flags += std::string(flags.empty() ? "" : ",") + f.name;
                out += " flags=" + (flags.empty() ? std::string("none") : flags);
            }
            out += "\n";
        }
    }
}

// Called twice, as the main text and the comments keep separate bookmark tables. The flag picks
// both the table and the word that starts the line, so the two sets can be told apart in the
// output.
void bookmarks(WrdBinaryReader& reader, bool annotations, std::string& out)
{
    static const char digits[] = "0123456789abcdef";
    WrdBookmarkTable table(annotations ? eAnnotationText : eMainText);
    reader.read(table);
    for (uint32_t i = 0; i < table.getNumberOfBookmarks(); ++i) {
        const WrdBookmark& b = *table.getBookmark(i);
        out += std::string(annotations ? "annotation-bookmark " : "bookmark ") + text(b.name) + " " +
               storyName(b.textType) + " " + std::to_string(b.cpFirst) + "-" + std::to_string(b.cpLim);
        // The column pair is printed only when the bookmark is marked as a column one. Like the
        // character range before it, it goes out as first and limit.
        if (b.column)
            out += " columns " + std::to_string(b.firstColumn) + "-" + std::to_string(b.limitColumn);
        if (b.isPublic)
            out += " public";
        // Length and pointer are both tested, because the loop relies on the two together. Bytes
        // are written high half first, so 0x3f gives "3f".
        if (b.extraDataLength && b.extraData) {
            out += " data ";
            for (uint16_t k = 0; k < b.extraDataLength; ++k) {
                out += digits[b.extraData[k] >> 4];
                out += digits[b.extraData[k] & 15];
            }
        }
        out += "\n";
    }
}

// Three layouts are handled in turn: a fixed set of numbered slots, a plain string table, and four
// tables whose strings come with data, of which only the string is printed.
void strings(WrdBinaryReader& reader, std::string& out)
{
    WrdAssociatedStrings assoc;
    reader.read(assoc);
    for (uint32_t i = 0; i < WrdAssociatedStrings::kCount; ++i) {
        const auto index = static_cast<WrdAssociatedStrings::AssociatedStringIndexEnum>(i);
        // hasString is asked before getString, and empty strings are dropped. The slot number is
        // printed, so gaps stay visible: with only slots 2 and 5 filled the lines read "assoc 2"
        // and "assoc 5".
        if (assoc.hasString(index) && assoc.getString(index).m_ulCount)
            out += "assoc " + std::to_string(i) + " " + text(assoc.getString(index)) + "\n";
    }
    WrdStringTypedTable owners(eAnnotationOwners, new WrdStringTable());
    reader.read(owners);
    for (uint32_t i = 0; i < owners.table->getNumberOfStrings(); ++i) {
        // A copy, since the next step shortens it and the table's own string should stay as read.
        CsString s(*owners.table->getString(static_cast<uint16_t>(i)));
        // Here the count includes the terminator: 6 units become 5. Without the test an empty
        // string would wrap the unsigned count round to a huge length. An owner that is empty
        // still gets its line, so the position of a line matches the index in the table.
        if (s.m_ulCount)
            s.setCount(s.m_ulCount - 1); // the terminating unit
        out += "owner " + text(s) + "\n";
    }
    // Each entry ties a table type to the word that starts its lines; a further table of this
    // layout needs only another entry. The strings are printed at full count, unlike the owners
    // above.
    const struct
    {
        StringWithDataTableTypeEnums type;
        const char* label;
    } kinds[] = {{eRevisionAuthors, "author"}, {eFileNames, "filename"}, {eListNames, "listname"},
                 {eProtectionUsers, "protuser"}};
    for (const auto& kind : kinds) {
        WrdStringWithDataTypedTable table(kind.type, new WrdStringWithDataTable());
        reader.read(table);
        for (uint32_t i = 0; i < table.table->numberOfStrings; ++i)
            out += std::string(kind.label) + " " + text(table.table->getStringData(i).string) + "\n";
    }
}

int runDocMarks(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane doc-marks FILE [--password P]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 1, usage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    // Declared outside the try block: out is printed after it, and walk is needed by the catch
    // block.
    std::string out;
    WrdDocumentWalk walk;
    walk.stage = "document";
    try {
        WrdBinaryReader reader;
        const int opened = reader.start(f, password.unitsOrNull());
        const std::string refusal = zelvane::passwordRefusal(path, opened);
        if (!refusal.empty()) {
            std::fclose(f);
            return zelvane::fail(refusal);
        }
        walk.stage = "field tables";
        fields(reader, out);
        walk.stage = "bookmarks";
        // Both calls share one stage name, so an error message does not tell the two bookmark
        // tables apart.
        bookmarks(reader, false, out);
        bookmarks(reader, true, out);
        walk.stage = "string tables";
        strings(reader, out);
        walk.stage = "notes, annotations and data blocks";
        out += zelvane::describeNoteMarks(reader);
        reader.finish();
    } catch (const CsException& e) {
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    } catch (const std::bad_alloc&) {
        // Counts read from a file can ask for more memory than there is. Caught here, that gives
        // the usual single error line instead of ending the program.
        std::fclose(f);
        return zelvane::fail(path + ": too large");
    }
    std::fclose(f);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Hands runDocMarks to the registrar during start-up; the function is not called directly in this
// file.
zelvane::VerbRegistrar registerDocMarks({"doc-marks", "FILE [--password P]",
                                         "print the fields, bookmarks and string tables of a .doc", runDocMarks});

} // namespace
