// zelvane doc-sprms FILE [--password P] [--rewrite] [--props]: the property modifiers
// of a .doc: one line per formatted disk page run ("chp" or "pap" with its
// page and FC range, "pap" with its paragraph style) and per section ("sep"
// with its index and start CP), each followed by OPCODE:SIZE:HEX for every
// modifier; a huge paragraph list is followed into "Data" (huge:...), and a
// modifier that runs past its group ends the line with "damaged".
// --rewrite appends, per line, the result of applying the group (with the
// modifiers of its huge list) to fresh property sets (a "pap" group to a
// paragraph set and a table set), writing the sets with their writers and
// reading that again: "same" when the sets are equal, "changed" when not,
// "error N" when applying the group threw CsException N. --props appends
// to each line " |" and the overridden properties the group gives,
// Name=value (table properties prefixed "tap.").
#include "formats/storage/SecureWipe.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpParser.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdPapParser.h"
#include "formats/word/WrdPapSprmWriter.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdSepParser.h"
#include "formats/word/WrdSepSprmWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTapParser.h"
#include "formats/word/WrdTapSprmWriter.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WordPropertyText.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The group of a dump line, rebuilt from its OPCODE:SIZE:HEX items.
std::vector<unsigned char> groupOf(const std::string& line)
{
    std::vector<unsigned char> group;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        std::string item = line.substr(at, end - at);
        at = end + 1;
        if (item.compare(0, 5, "huge:") == 0)
            item.erase(0, 5);
        const size_t first = item.find(':'), second = item.find(':', first + 1);
        if (first != 4 || second == std::string::npos)
            continue;
        const unsigned long opcode = std::strtoul(item.substr(0, 4).c_str(), nullptr, 16);
        const unsigned long size = std::strtoul(item.substr(5, second - 5).c_str(), nullptr, 10);
        group.push_back(static_cast<unsigned char>(opcode & 0xFF));
        group.push_back(static_cast<unsigned char>(opcode >> 8));
        if ((opcode >> 13) == 6)
            group.push_back(static_cast<unsigned char>(size & 0xFF));
        for (size_t i = second + 1; i + 1 < item.size(); i += 2)
            group.push_back(static_cast<unsigned char>(std::strtoul(item.substr(i, 2).c_str(), nullptr, 16)));
    }
    return group;
}

// Every read is as a Word 2003 document, the version the writer writes
// (object locations are then the OLE object data).
void readCharacters(const std::string& line, WrdCharacterProperties& read)
{
    const std::vector<unsigned char> group = groupOf(line);
    WrdChpParser parser;
    parser.wordVersion = eWord2003;
    parser.applyGrpprl(read, nullptr, group.data(), static_cast<uint32_t>(group.size()));
}

// Applies a character group, writes the set and reads it again.
const char* rewriteCharacters(const WrdCharacterProperties& read)
{
    WrdChpParser parser;
    parser.wordVersion = eWord2003;
    std::vector<char> bytes(WrdChpSprmWriter::writeSPRMs(read, nullptr, false));
    WrdChpSprmWriter::writeSPRMs(read, bytes.data(), true);
    WrdCharacterProperties again;
    parser.applyGrpprl(again, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<uint32_t>(bytes.size()));
    return read == again ? "same" : "changed";
}

// Applies a paragraph group to the paragraph and the table set; the error
// code when that throws, else 0.
int32_t readParagraphs(const std::string& line, WrdParagraphProperties& read, WrdTableProperties& table)
{
    const std::vector<unsigned char> group = groupOf(line);
    WrdPapParser parser;
    WrdTapParser tableParser;
    parser.wordVersion = tableParser.wordVersion = eWord2003;
    try {
        parser.applyGrpprl(read, group.data(), static_cast<uint32_t>(group.size()));
        tableParser.applyGrpprl(table, group.data(), static_cast<uint32_t>(group.size()));
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// Writes both sets as one group and reads it again into both.
const char* rewriteParagraphs(const WrdParagraphProperties& read, const WrdTableProperties& table)
{
    const uint16_t paragraphSize = WrdPapSprmWriter::writeSPRMs(read, nullptr, false);
    std::vector<char> bytes(paragraphSize + WrdTapSprmWriter::writeSPRMs(table, nullptr, false));
    WrdPapSprmWriter::writeSPRMs(read, bytes.data(), true);
    WrdTapSprmWriter::writeSPRMs(table, bytes.data() + paragraphSize, true);
    WrdParagraphProperties again;
    WrdTableProperties tableAgain;
    WrdPapParser parser;
    WrdTapParser tableParser;
    parser.wordVersion = tableParser.wordVersion = eWord2003;
    try {
        const unsigned char* group = reinterpret_cast<const unsigned char*>(bytes.data());
        parser.applyGrpprl(again, group, static_cast<uint32_t>(bytes.size()));
        tableParser.applyGrpprl(tableAgain, group, static_cast<uint32_t>(bytes.size()));
    } catch (const CsException&) {
        return "changed";
    }
    return read == again && table == tableAgain ? "same" : "changed";
}

int32_t readSection(const std::string& line, WrdSectionProperties& read)
{
    const std::vector<unsigned char> group = groupOf(line);
    try {
        WrdSepParser().applyGrpprl(read, group.data(), static_cast<uint32_t>(group.size()));
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// A section set has no comparison: the two groups its writer makes must agree.
const char* rewriteSection(const WrdSectionProperties& read)
{
    std::vector<char> bytes(WrdSepSprmWriter::writeSPRMs(read, nullptr, false));
    WrdSepSprmWriter::writeSPRMs(read, bytes.data(), true);
    WrdSectionProperties again;
    try {
        WrdSepParser().applyGrpprl(again, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()));
    } catch (const CsException&) {
        return "changed";
    }
    std::vector<char> second(WrdSepSprmWriter::writeSPRMs(again, nullptr, false));
    WrdSepSprmWriter::writeSPRMs(again, second.data(), true);
    return bytes == second ? "same" : "changed";
}

int runDocSprms(const std::vector<std::string>& args)
{
    std::string path, password;
    bool given = false, rewrite = false, props = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password" && !given && i + 1 < args.size()) {
            password = args[++i];
            given = true;
        } else if (args[i] == "--rewrite") {
            rewrite = true;
        } else if (args[i] == "--props") {
            props = true;
        } else if (path.empty()) {
            path = args[i];
        } else {
            return zelvane::fail("usage: zelvane doc-sprms FILE [--password P] [--rewrite] [--props]");
        }
    }
    if (path.empty())
        return zelvane::fail("usage: zelvane doc-sprms FILE [--password P] [--rewrite] [--props]");
    std::vector<unsigned short> units;
    try {
        ORX::zvstring wide = ORX::FromUtf8(password);
        units.assign(wide.begin(), wide.end());
        if (!wide.empty())
            SecureWipe(&wide[0], wide.size() * sizeof(unsigned short));
    } catch (const CsException&) {
        return zelvane::fail("the password is not valid UTF-8");
    }
    units.push_back(0);
    if (!password.empty())
        SecureWipe(&password[0], password.size());
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    WrdDocumentWalk walk;
    try {
        walkWordDocument(f, given ? units.data() : nullptr, walk);
    } catch (const CsException& e) {
        SecureWipe(units.data(), units.size() * sizeof(unsigned short));
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    SecureWipe(units.data(), units.size() * sizeof(unsigned short));
    std::fclose(f);
    if (walk.encrypted)
        return zelvane::fail(path + (given ? ": wrong password" : ": password needed"));
    std::string out;
    size_t start = 0;
    while (start < walk.sprms.size()) {
        size_t end = walk.sprms.find('\n', start);
        if (end == std::string::npos)
            end = walk.sprms.size();
        out.append(walk.sprms, start, end - start);
        const std::string line = walk.sprms.substr(start, end - start);
        const bool characters = line.compare(0, 4, "chp ") == 0;
        const bool paragraphs = line.compare(0, 4, "pap ") == 0;
        const bool section = line.compare(0, 4, "sep ") == 0;
        WrdSectionProperties sectionSet;
        WrdCharacterProperties read;
        WrdParagraphProperties paragraph;
        WrdTableProperties table;
        int32_t error = 0;
        if (characters)
            readCharacters(line, read);
        if (paragraphs)
            error = readParagraphs(line, paragraph, table);
        if (section)
            error = readSection(line, sectionSet);
        if (rewrite) {
            out += ' ';
            if (error != 0)
                out += "error " + std::to_string(error);
            else
                out += characters   ? rewriteCharacters(read)
                       : paragraphs ? rewriteParagraphs(paragraph, table)
                                    : rewriteSection(sectionSet);
        }
        if (props) {
            out += " |";
            const std::string text = characters   ? zelvane::characterPropertiesText(read)
                                     : paragraphs ? zelvane::paragraphPropertiesText(paragraph)
                                                  : zelvane::sectionPropertiesText(sectionSet);
            if (!text.empty())
                out += ' ' + text;
            const std::string tableText = paragraphs ? zelvane::tablePropertiesText(table, "tap.") : std::string();
            if (!tableText.empty())
                out += ' ' + tableText;
        }
        out += '\n';
        start = end + 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocSprms({"doc-sprms", "FILE [--password P] [--rewrite] [--props]",
                                         "list the property modifiers of every disk-page run and section of a .doc", runDocSprms});

} // namespace
