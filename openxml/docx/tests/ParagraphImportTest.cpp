// Paragraphs and runs read from .docx packages: the values the engine takes
// from w:pPr and w:rPr, the characters and opaque runs of run content, the
// mark's formatting, what is kept for the save; python3-docx's reading of
// LibreOffice's and python3-docx's packages; edits saved back.
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/docx/export/ExportContext.h"
#include "openxml/docx/import/RunBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace paragraph_import_test {

using namespace ORX::SCEngine;
using ORX::OfficeOpenXML::DocxKind;

const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";
const std::string kChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";
const char* const kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// pd.docx with the body given (its sections and styles stay).
std::string PackageWithBody(const std::string& dir, const std::string& name, const std::string& body)
{
    const std::string out = dir + "/" + name;
    const std::string document = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + kW +
                                 "><w:body>" + body + "</w:body></w:document>";
    const std::string part = dir + "/" + name + ".xml";
    std::ofstream(part, std::ios::binary) << document;
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = open(sys.argv[3], 'rb').read() if i.filename == 'word/document.xml' "
                                     "else src.read(i.filename)\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n",
                                     kData + "pd.docx", out, part}));
    return out;
}

std::unique_ptr<Scribent_DOM> LoadPackage(const std::string& path, int* failure = nullptr,
                                          std::vector<std::string>* warnings = nullptr)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status, nullptr, nullptr, warnings);
    }
    catch (const CsException& e)
    {
        if (failure)
            *failure = e.m_code ? e.m_code : -1;
        else
            ADD_FAILURE() << path << ": " << e.m_code;
    }
    std::fclose(f);
    return document;
}

std::string Utf8(const SC_Story& story, uint32_t at, uint32_t n)
{
    std::vector<unsigned short> units;
    for (uint32_t i = at; i < at + n && i < story.GetDocText().GetNumChars(); ++i)
        units.push_back(story.GetDocText().GetChar(i));
    return ORX::ToUtf8(units.data(), units.size());
}

// One line per paragraph of what it holds: the properties set, then each
// attribute run as "[TEXT]" with its properties set, control characters as
// \x escapes and placeholders as "#".
std::vector<std::string> Describe(Scribent_DOM& document)
{
    SC_Story& story = document.MainTextStory();
    std::vector<std::string> out;
    for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
    {
        const SC_Paragraph& para = static_cast<const SC_Paragraph&>(**it);
        const SC_ParagraphProperties& p = *story.ParagraphPropertyTable().Retrieve(para.PropertiesIndex());
        std::string line;
        if (p.JustificationOverridden())
            line += "jc=" + std::to_string(p.GetJustification()) + " ";
        if (p.IsLeadingIndentOverridden())
            line += "left=" + std::to_string(p.GetLeadingIndent()) + " ";
        if (p.IsFirstLineLeadingIndentOverridden())
            line += "first=" + std::to_string(p.GetFirstLineLeadingIndent()) + " ";
        if (p.IsLineSpacingOverridden())
            line += "line=" + std::to_string(p.LineSpacingMethod()) + ":" + std::to_string(p.GetLineSpacing()) + " ";
        const WrdParagraphProperties& word = *p.getVeltrixObject();
        for (int16_t i = 0; i < word.getNumberOfTabStopsAdded(); ++i)
            line += "tab=" + std::to_string(word.getTabPositionAdded(i)) + ":" +
                    std::to_string(word.getTabDescriptorAdded(i).alignment) + ":" +
                    std::to_string(word.getTabDescriptorAdded(i).leader) + " ";
        for (int16_t i = 0; i < word.getNumberOfTabStopsDeleted(); ++i)
            line += "cleared=" + std::to_string(word.getTabPositionDeleted(i)) + " ";
        for (auto r = story.RunList().begin(); r != story.RunList().end(); ++r)
        {
            const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(**r);
            if (run.Anchor() < para.Anchor() || run.Anchor() >= para.EndPos())
                continue;
            const SC_CharacterProperties& c = *story.CharacterPropertiesTable().Retrieve(run.PropertiesIndex());
            std::string text;
            for (uint32_t i = run.Anchor(); i < run.EndPos(); ++i)
            {
                const unsigned short u = story.GetDocText().GetChar(i);
                if (u == 0x8709)
                    text += "#";
                else if (u == 0x2029)
                    text += "\\p";
                else if (u < 0x20 || u == 0x2028)
                {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%X", u);
                    text += hex;
                }
                else
                    text += Utf8(story, i, 1);
            }
            line += "[" + text + "]";
            if (c.BoldOverridden())
                line += "b" + std::to_string(c.GetBold());
            if (c.FontHeightOverridden())
                line += "sz" + std::to_string(c.GetFontHeight());
            if (c.FontColorOverridden())
            {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%06X", c.GetFontColor().HexValue() & 0xFFFFFFu);
                line += std::string("color") + hex;
            }
            if (c.HighlightedOverridden())
                line += "hl" + std::string(c.GetHighlighted() ? std::to_string(c.GetHighlight()) : "off");
            if (c.UnderlinedOverridden())
                line += "u" + std::to_string(c.GetUnderlined() ? 1 : 0);
            if (c.FontTableIndexOverridden())
            {
                const CsString& name = document.GetFontTable()->GetFontAt(c.GetFontTableIndex())->GetFontFamilyName();
                line += "font=" + ORX::ToUtf8(name.m_pBuffer, name.m_ulCount);
            }
            if (const WrdCharacterProperties* w = c.getVeltrixObject())
            {
                if (w->getSpaceAfterEachChar())
                    line += "sp" + std::to_string(w->getSpaceAfterEachChar());
                if (w->getKerning())
                    line += "kern" + std::to_string(w->getKerning());
                if (w->getCharacterPosition())
                    line += "pos" + std::to_string(w->getCharacterPosition());
                if (w->getOverridden().Border)
                    line += "bdr" + std::to_string(w->getBorder().borderType) + "/" +
                            std::to_string(w->getBorder().lineWidth);
                if (w->getOverridden().Shading)
                {
                    const CsColour& fill = w->getShading().backgroundColour;
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "%02X%02X%02X", fill.red & 0xFF, fill.green & 0xFF, fill.blue & 0xFF);
                    line += "shd" + std::to_string(w->getShading().pattern) + "/" + hex;
                }
            }
            if (c.SpecialCharOverridden())
                line += "special";
            if (!run.IsExpandable())
                line += "fixed";
            if (run.IsTrackedPropertiesUsed())
                line += "tracked";
        }
        out.push_back(line);
    }
    return out;
}

// The opaque runs of the story: "TYPE@OFFSET", a break's payload as
// "type/clear" (- when absent).
std::string Opaque(Scribent_DOM& document)
{
    std::string out;
    SC_OpaqueRunList& list = document.MainTextStory().OpaqueList();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(run.DataTypeId())) + "@" +
               std::to_string(run.Anchor());
        if (const auto* b = dynamic_cast<const ORX::ZavOFilter::WordUnsupportedBreaks*>(run.Data()))
            out += ":" + (b->hasType ? std::to_string(b->type) : std::string("-")) + "/" +
                   (b->hasClear ? std::to_string(b->clear) : std::string("-"));
    }
    return out;
}

// What w:pPr and w:rPr give the engine, and the characters and opaque runs
// of run content, a paragraph at a time.
TEST(DocxImport, ParagraphAndRunValues)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxvalues");
    struct Case
    {
        const char* body;
        const char* paragraph;
        const char* opaque;
        // The second paragraph, where the case has one.
        const char* next = nullptr;
    };
    const Case cases[] = {
        // Indents: hanging subtracts, firstLine adds, left alone sets first 0.
        {"<w:p><w:pPr><w:ind w:hanging=\"360\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>", "first=-360 [a\\p]", ""},
        {"<w:p><w:pPr><w:ind w:firstLine=\"720\" w:hanging=\"360\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>",
         "first=360 [a\\p]", ""},
        {"<w:p><w:pPr><w:ind w:left=\"720\"/><w:jc w:val=\"both\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>",
         "jc=3 left=720 first=0 [a\\p]", ""},
        // The later names of left and right.
        {"<w:p><w:pPr><w:jc w:val=\"end\"/></w:pPr></w:p>", "jc=2 [\\p]", ""},
        {"<w:p><w:pPr><w:jc w:val=\"center\"/><w:jc w:val=\"start\"/></w:pPr></w:p>", "jc=0 [\\p]", ""},
        // Line spacing: no rule is a minimum in twips; "auto" in 240ths.
        {"<w:p><w:pPr><w:spacing w:line=\"360\"/></w:pPr></w:p>", "line=2:360 [\\p]", ""},
        {"<w:p><w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/></w:pPr></w:p>", "line=3:360 [\\p]", ""},
        // Tabs: a clearing stop deletes its position (deletions kept in
        // order of position), the others are added in document order; an
        // unknown leader is none, an unknown alignment drops the stop;
        // "start" and "end" are left and right.
        {"<w:p><w:pPr><w:tabs><w:tab w:val=\"clear\" w:pos=\"700\"/><w:tab w:val=\"center\" w:pos=\"2880\" "
         "w:leader=\"dot\"/><w:tab w:val=\"left\" w:pos=\"1440\" w:leader=\"wavy\"/><w:tab w:val=\"middle\" "
         "w:pos=\"500\"/><w:tab w:val=\"end\" w:pos=\"9000\"/><w:tab w:val=\"start\" w:pos=\"600\"/>"
         "<w:tab w:val=\"clear\" w:pos=\"100\"/></w:tabs></w:pPr></w:p>",
         "tab=2880:1:1 tab=1440:0:0 tab=9000:2:0 tab=600:0:0 cleared=100 cleared=700 [\\p]", ""},
        // sz 21 is 210 twips; b "0" sets bold off; "auto" sets no colour;
        // hAnsi alone sets no font; highlight "none" is off, "yellow" 7.
        {"<w:p><w:r><w:rPr><w:b w:val=\"0\"/><w:sz w:val=\"21\"/><w:color w:val=\"auto\"/></w:rPr><w:t>a</w:t></w:r>"
         "<w:r><w:rPr><w:rFonts w:hAnsi=\"Arial\"/><w:highlight w:val=\"none\"/><w:color w:val=\"FF0000\"/>"
         "</w:rPr><w:t>b</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Zelvane Test Face\"/><w:highlight "
         "w:val=\"yellow\"/><w:u w:val=\"wave\"/></w:rPr><w:t>c</w:t></w:r></w:p>",
         "[a]b0sz210[b]colorFF0000hloff[c\\p]hl7u1font=Zelvane Test Face", ""},
        // A run of properties only adds no text (it is kept whole); "ab", a
        // break, "cd" is one run with the break's record; a tab between two
        // texts.
        {"<w:p><w:r><w:rPr><w:b/></w:rPr></w:r><w:r><w:t>ab</w:t><w:br/><w:t>cd</w:t></w:r>"
         "<w:r><w:t>e</w:t><w:tab/><w:t>f</w:t><w:br w:type=\"page\" w:clear=\"all\"/></w:r></w:p>",
         "[ab\\x2028cd][e\\x9f\\xC\\p]", "17@0 15@2:-/- 15@8:0/3"},
        // A reference has a run of its own; the mark after it takes the
        // formatting of the run before; malformed values are kept, not read.
        {"<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"99999999\"/></w:numPr></w:pPr><w:r><w:rPr>"
         "<w:b/><w:sz w:val=\"x\"/></w:rPr><w:t>x</w:t><w:footnoteReference w:id=\"3\"/></w:r></w:p>",
         "[x]b1[#]b1specialfixed[\\p]b1", "13@1"},
        // A paragraph that starts with a reference: its mark has default
        // formatting, not the bold of the paragraph before.
        {"<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>x</w:t></w:r></w:p><w:p><w:r><w:footnoteReference w:id=\"3\"/>"
         "</w:r></w:p>",
         "[x\\p]b1", "13@2", "[#]specialfixed[\\p]"},
        // The mark's own formatting (w:rPr in w:pPr) is its run's in an empty
        // paragraph and where it sets anything; an empty one lets the last
        // run grow over the mark.
        {"<w:p><w:pPr><w:rPr><w:b/><w:sz w:val=\"40\"/><w:color w:val=\"C00000\"/></w:rPr></w:pPr><w:r><w:rPr>"
         "<w:b/><w:sz w:val=\"40\"/><w:color w:val=\"C00000\"/></w:rPr></w:r></w:p>",
         "[\\p]b1sz400colorC00000", "17@0"},
        {"<w:p><w:pPr><w:rPr><w:i/><w:color w:val=\"00FF00\"/></w:rPr></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>a"
         "</w:t></w:r></w:p>",
         "[a]b1[\\p]color00FF00", ""},
        {"<w:p><w:pPr><w:rPr/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>a</w:t></w:r></w:p>", "[a\\p]b1", ""},
        // Spacing, kerning and position as read; out of range at their
        // bounds.
        {"<w:p><w:r><w:rPr><w:spacing w:val=\"72\"/><w:kern w:val=\"28\"/><w:position w:val=\"-6\"/></w:rPr>"
         "<w:t>a</w:t></w:r><w:r><w:rPr><w:spacing w:val=\"-99999\"/><w:kern w:val=\"70000\"/><w:position "
         "w:val=\"40000\"/></w:rPr><w:t>b</w:t></w:r></w:p>",
         "[a]sp72kern28pos-6[b\\p]sp-31680kern3276pos3168", ""},
        // The border around a run's characters and their shading (a .doc
        // save carries them).
        {"<w:p><w:r><w:rPr><w:bdr w:val=\"double\" w:sz=\"8\" w:space=\"0\" w:color=\"FF0000\"/><w:shd "
         "w:val=\"clear\" w:color=\"auto\" w:fill=\"00FFFF\"/></w:rPr><w:t>a</w:t></w:r></w:p>",
         "[a\\p]bdr3/8shd0/00FFFF", ""},
        // A symbol on a placeholder, a hyperlink over its text, a content
        // control around a run with its text shown, one holding a bookmark
        // kept in place with its text not shown, a tracked run's formatting
        // (the paragraph's mark shows it, without the change).
        {"<w:p><w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/></w:r><w:hyperlink w:anchor=\"x\"><w:r><w:t>link"
         "</w:t></w:r></w:hyperlink><w:sdt><w:sdtContent><w:r><w:t>c</w:t></w:r></w:sdtContent></w:sdt><w:sdt>"
         "<w:sdtContent><w:bookmarkStart w:id=\"2\" w:name=\"K\"/><w:r><w:t>k</w:t></w:r></w:sdtContent></w:sdt>"
         "<w:r><w:rPr><w:i/><w:rPrChange w:id=\"1\" w:author=\"A\"><w:rPr/></w:rPrChange></w:rPr><w:t>y</w:t></w:r>"
         "</w:p>",
         "[#]specialfixed[link][c][y]tracked[\\p]", "16@0 9@1 17@5 17@6"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "case" + std::to_string(n++) + ".docx", c.body);
        std::vector<std::string> warnings;
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path, nullptr, &warnings);
        ASSERT_TRUE(document) << c.body;
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body;
        // A kept element holding text is told of, never silently hidden.
        EXPECT_EQ(std::string(c.body).find("<w:sdt>") != std::string::npos
                      ? std::vector<std::string>{"zelvane: 1 element holds text not shown (hyperlinks, tracked "
                                                 "changes, content controls, fields, ...): kept for the save"}
                      : std::vector<std::string>{},
                  warnings)
            << c.body;
        const std::vector<std::string> lines = Describe(*document);
        ASSERT_LE(1u, lines.size()) << c.body;
        EXPECT_EQ(c.paragraph, lines[0]) << c.body;
        if (c.next)
        {
            ASSERT_LE(2u, lines.size()) << c.body;
            EXPECT_EQ(c.next, lines[1]) << c.body;
        }
        EXPECT_EQ(c.opaque, Opaque(*document)) << c.body;
    }
}

// The text of [at, end) as a reader of the package sees it: breaks as line
// feeds, placeholders of stored content left out but a recorded w:cr.
std::string ReaderText(const SC_Story& story, uint32_t at, uint32_t end,
                       const std::map<uint32_t, const SC_OpaqueRun*>& stored)
{
    std::vector<unsigned short> units;
    for (uint32_t i = at; i < end; ++i)
    {
        unsigned short u = story.GetDocText().GetChar(i);
        const auto found = stored.find(i);
        if (u == 0x8709 && found != stored.end())
        {
            const ORX::ZavOFilter::KeptElement* e = ORX::ZavOFilter::KeptElementOf(*found->second);
            if (e && ORX::ZavOFilter::QualifiedName(e->element.first) == "w:cr")
                units.push_back('\n');
            continue;
        }
        if (u == 0x2028 || u == 0x0B || u == 0x0C || u == 0x0E)
            u = '\n';
        else if (u < 0x20 && u != '\t')
            continue;
        units.push_back(u);
    }
    return ORX::ToUtf8(units.data(), units.size());
}

std::string Flag(bool set, uint32_t value)
{
    return set ? (value ? "1" : "0") : "-";
}

// The engine's paragraphs and runs as docx_facts.py --merged prints them.
std::string Facts(Scribent_DOM& document)
{
    SC_Story& story = document.MainTextStory();
    const std::map<uint32_t, const SC_OpaqueRun*> stored = ORX::ZavOFilter::FindPlaceholders(story);
    std::ostringstream out;
    size_t index = 0;
    for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
    {
        const SC_Paragraph& para = static_cast<const SC_Paragraph&>(**it);
        const SC_ParagraphProperties& p = *story.ParagraphPropertyTable().Retrieve(para.PropertiesIndex());
        // python3-docx's paragraphs are the body's: those of tables are not
        // among them.
        if (p.IsInTable())
            continue;
        static const char* const kAlign[] = {"LEFT", "CENTER", "RIGHT", "JUSTIFY"};
        const auto twips = [](bool set, int64_t v) { return set ? std::to_string(v) : std::string("-"); };
        std::string line = "-";
        if (p.IsLineSpacingOverridden())
        {
            char multiple[32];
            std::snprintf(multiple, sizeof multiple, "%g", p.GetLineSpacing() / 240.0);
            line = p.LineSpacingMethod() == 3 ? std::string(multiple) : std::to_string(p.GetLineSpacing());
        }
        out << "P " << index << " "
            << (p.JustificationOverridden() && p.GetJustification() < 4 ? kAlign[p.GetJustification()] : "-")
            << " left=" << twips(p.IsLeadingIndentOverridden(), p.GetLeadingIndent())
            << " right=" << twips(p.IsTrailingIndentOverridden(), p.GetTrailingIndent()) << " first="
            << twips(p.IsFirstLineLeadingIndentOverridden() && p.GetFirstLineLeadingIndent() != 0,
                     p.GetFirstLineLeadingIndent())
            << " before=" << twips(p.IsSpaceBeforeOverridden(), p.GetSpaceBefore())
            << " after=" << twips(p.IsSpaceAfterOverridden(), p.GetSpaceAfter()) << " line=" << line << " \""
            << ReaderText(story, para.Anchor(), para.EndPos() - 1, stored) << "\"\n";
        std::vector<std::pair<std::string, std::string>> runs;
        for (auto r = story.RunList().begin(); r != story.RunList().end(); ++r)
        {
            const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(**r);
            if (run.EndPos() <= para.Anchor() || run.Anchor() >= para.EndPos() - 1)
                continue;
            const std::string text =
                ReaderText(story, std::max(run.Anchor(), para.Anchor()), std::min(run.EndPos(), para.EndPos() - 1),
                           stored);
            if (text.empty())
                continue;
            const SC_CharacterProperties& c = *story.CharacterPropertiesTable().Retrieve(run.PropertiesIndex());
            const WrdCharacterProperties& w = *c.getVeltrixObject();
            std::string size = "-", color = "-", font = "-";
            if (c.FontHeightOverridden())
                size = std::to_string(c.GetFontHeight() / 10);
            if (c.FontColorOverridden())
            {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%06X", c.GetFontColor().HexValue() & 0xFFFFFFu);
                color = hex;
            }
            if (c.FontTableIndexOverridden())
            {
                const CsString& name = document.GetFontTable()->GetFontAt(c.GetFontTableIndex())->GetFontFamilyName();
                font = ORX::ToUtf8(name.m_pBuffer, name.m_ulCount);
            }
            const bool vertical = c.SuperSubscriptOverridden();
            const std::string facts =
                "R " + std::to_string(index) + " b=" + Flag(c.BoldOverridden(), c.GetBold()) +
                " i=" + Flag(c.ItalicOverridden(), c.GetItalic()) +
                " u=" + Flag(c.UnderlinedOverridden(), c.GetUnderlined()) +
                " strike=" + Flag(c.StrikethroughOverridden(), c.GetStrikethrough()) + " size=" + size +
                " color=" + color + " font=" + font + " caps=" + Flag(w.getOverridden().Caps, w.getCaps()) +
                " smallcaps=" + Flag(w.getOverridden().SmallCaps, w.getSmallCaps()) +
                " dstrike=" + Flag(w.getOverridden().DoubleStrikethrough, w.getDoubleStrikethrough()) +
                " sup=" + Flag(vertical, c.GetSuperSubscript() == 1) + " sub=" + Flag(vertical, c.GetSuperSubscript() == 2);
            if (!runs.empty() && runs.back().first == facts)
                runs.back().second += text;
            else
                runs.emplace_back(facts, text);
        }
        for (const auto& r : runs)
            out << r.first << " \"" << r.second << "\"\n";
        ++index;
    }
    return out.str();
}

// Malformed or extreme content: loaded, or refused as damaged (code 1),
// never a crash; what loads saves again and loads the same.
TEST(DocxImport, MalformedAndLargeParagraphs)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxmalformed");
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += i % 2 ? "<w:r><w:rPr><w:b/></w:rPr><w:t>b</w:t></w:r>" : "<w:r><w:footnoteReference w:id=\"1\"/></w:r>";
    struct Case
    {
        std::string body;
        int failure;
        uint32_t characters;
    };
    const Case cases[] = {
        // A run inside a run: recorded whole on a placeholder.
        {"<w:p><w:r><w:r><w:t>x</w:t></w:r><w:t>y</w:t></w:r></w:p>", 0, 3},
        // 100,000 runs and references in one paragraph.
        {"<w:p>" + many + "</w:p>", 0, 100001},
        // An object cut short: the part is not well formed.
        {"<w:p><w:r><w:object><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"></w:r></w:p>", 1, 0},
        // An unknown break type.
        {"<w:p><w:r><w:br w:type=\"sideways\"/></w:r></w:p>", 1, 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "m" + std::to_string(n++) + ".docx", c.body);
        int failure = 0;
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path, &failure);
        EXPECT_EQ(c.failure, failure) << c.body.substr(0, 80);
        if (!document)
            continue;
        EXPECT_EQ(c.characters, document->MainTextStory().GetDocText().GetNumChars()) << c.body.substr(0, 80);
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body.substr(0, 80);
        const std::string out = path + ".saved.docx";
        FILE* f = std::fopen(out.c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        ORX::ZavOFilter::DocxSave(*document, f, path, ORX::zvstring(), DocxKind::Document);
        std::fclose(f);
        std::unique_ptr<Scribent_DOM> again = LoadPackage(out);
        ASSERT_TRUE(again);
        EXPECT_EQ(Describe(*document), Describe(*again)) << c.body.substr(0, 80);
    }
}

// Saves the document as a .docx at out (carrying from source) and reads
// its main part back into saved; false when a step fails.
bool SavedDocumentPart(Scribent_DOM& document, const std::string& source, const std::string& out, std::string& saved)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    if (!f)
        return false;
    ORX::ZavOFilter::DocxSave(document, f, source, ORX::zvstring(), DocxKind::Document);
    std::fclose(f);
    const std::string part = out + ".xml";
    if (zvtest::runCommand({ZV_PYTHON, "-c",
                            "import sys, zipfile\n"
                            "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode())\n",
                            out},
                           part) != 0)
        return false;
    saved = zvtest::readFile(part);
    return true;
}

size_t Occurrences(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// A content control between blocks: its paragraphs, tables and the
// controls inside it are read as the text's; saved over the package, it is
// written once as it was read (what it holds once, inside it) while that
// text is unchanged, and read back with the same text. Before, its text
// was not in the story at all.
TEST(DocxImport, ContentControlsBetweenBlocksAreReadAndKept)
{
    const std::string dir = zvtest::makeTempDir("zv-docx-controls");
    const std::string cell = "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>two</w:t>"
                             "</w:r></w:p></w:tc>";
    const struct
    {
        std::string body;
        // The story's text, paragraph marks as "|".
        std::string text;
        // What the saved main part holds once each.
        std::vector<std::string> once;
    } cases[] = {
        {"<w:sdt><w:sdtPr><w:alias w:val=\"A\"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>one</w:t></w:r></w:p>"
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr>" + cell + "</w:tr></w:tbl>"
         "<w:sdt><w:sdtContent><w:p><w:r><w:t>three</w:t></w:r></w:p></w:sdtContent></w:sdt></w:sdtContent>"
         "</w:sdt><w:p><w:r><w:t>after</w:t></w:r></w:p>",
         "one|two|three|after|", {"<w:alias w:val=\"A\"", "<w:t>one</w:t>", "<w:t>two</w:t>", "<w:t>three</w:t>",
                                    "<w:t>after</w:t>"}},
        // Nothing in it: kept as it was.
        {"<w:p><w:r><w:t>before</w:t></w:r></w:p><w:sdt><w:sdtPr><w:tag w:val=\"empty\"/></w:sdtPr><w:sdtContent/>"
         "</w:sdt><w:p><w:r><w:t>after</w:t></w:r></w:p>",
         "before|after|", {"<w:tag w:val=\"empty\"", "<w:t>before</w:t>", "<w:t>after</w:t>"}},
        // A bookmark between its paragraphs and a markup-compatibility block
        // stay inside it, written once.
        {"<w:sdt><w:sdtContent><w:p><w:r><w:t>one</w:t></w:r></w:p><w:bookmarkStart w:id=\"5\" w:name=\"B\"/>"
         "<w:p><w:r><w:t>two</w:t></w:r></w:p><w:bookmarkEnd w:id=\"5\"/><mc:AlternateContent xmlns:mc="
         "\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Fallback><w:p><w:r><w:t>three</w:t>"
         "</w:r></w:p></mc:Fallback></mc:AlternateContent></w:sdtContent></w:sdt><w:p/>",
         "one|two||", {"w:name=\"B\"", "<w:bookmarkEnd w:id=\"5\"", "<w:t>one</w:t>", "<w:t>two</w:t>",
                       "<w:t>three</w:t>"}},
    };
    const auto text = [](Scribent_DOM& document) {
        std::string out;
        const SC_Story& story = document.MainTextStory();
        for (uint32_t i = 0; i < story.GetDocText().GetNumChars(); ++i)
        {
            const unsigned short u = story.GetDocText().GetChar(i);
            out += u == 0x2029 ? '|' : u < 0x80 ? static_cast<char>(u) : '?';
        }
        return out;
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const std::string path = PackageWithBody(dir, "c" + std::to_string(n++) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path);
        ASSERT_TRUE(document) << c.body;
        EXPECT_EQ(c.text, text(*document)) << c.body;
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body;
        const std::string out = path + ".saved.docx";
        std::string saved;
        ASSERT_TRUE(SavedDocumentPart(*document, path, out, saved));
        for (const std::string& piece : c.once)
            EXPECT_EQ(1u, Occurrences(saved, piece)) << piece << "\n" << saved;
        std::unique_ptr<Scribent_DOM> again = LoadPackage(out);
        ASSERT_TRUE(again);
        EXPECT_EQ(c.text, text(*again)) << c.body;
    }
}

// A content control around runs of text (w:sdt in a paragraph): its text
// is read as the paragraph's, shown and edited, as LibreOffice shows it;
// saved unchanged it is written once as read, edited it goes around its text
// as it now is with its properties (a placeholder no longer marked shown).
// One holding more than runs of text is kept whole as before, its text not
// read. Before, every such control was kept whole and its text not shown.
TEST(DocxImport, ContentControlsAroundRunsShowTheirText)
{
    const std::string dir = zvtest::makeTempDir("zv-docx-run-controls");
    const std::string control = "<w:sdt><w:sdtPr><w:alias w:val=\"N\"/></w:sdtPr><w:sdtContent><w:r><w:rPr><w:b/>"
                                "</w:rPr><w:t>inside</w:t></w:r></w:sdtContent></w:sdt>";
    const std::string hint = "<w:sdt><w:sdtPr><w:showingPlcHdr/></w:sdtPr><w:sdtContent><w:r><w:t>Click here</w:t>"
                             "</w:r></w:sdtContent></w:sdt>";
    const std::string body = "<w:p><w:r><w:t xml:space=\"preserve\">Before </w:t></w:r>" + control +
                             "<w:r><w:t xml:space=\"preserve\"> after</w:t></w:r></w:p><w:p>" + hint +
                             "</w:p><w:p><w:sdt><w:sdtContent><w:bookmarkStart w:id=\"1\" w:name=\"B\"/><w:r>"
                             "<w:t>kept</w:t></w:r></w:sdtContent></w:sdt></w:p>";
    const std::string path = PackageWithBody(dir, "runs.docx", body);
    const struct
    {
        const char* name;
        std::function<void(Scribent_DOM&)> edit;
        std::string text;
        // What the saved main part holds once each, and never.
        std::vector<std::string> once, never;
    } cases[] = {
        {"as read", [](Scribent_DOM&) {}, "Before inside after\nClick here\n\n",
         {"<w:alias w:val=\"N\"", "<w:t>inside</w:t>", "<w:showingPlcHdr", "<w:t>Click here</w:t>", "<w:t>kept</w:t>",
          "w:name=\"B\""},
         {}},
        {"edited",
         [](Scribent_DOM& d) {
             CsString units;
             units.append("X");
             ORX::SC_Operations::SC_InsertText()(d, 0, SC_CursorRange(10, 10), SC_CharUpdateProps(), units);
             ORX::SC_Operations::SC_InsertText()(d, 0, SC_CursorRange(23, 23), SC_CharUpdateProps(), units);
         },
         "Before insXide after\nClXick here\n\n", {"<w:alias w:val=\"N\"", "<w:t>ins</w:t>", "<w:t>kept</w:t>"},
         {"<w:showingPlcHdr", "<w:t>inside</w:t>"}},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path);
        ASSERT_TRUE(document) << c.name;
        EXPECT_EQ("Before inside after\nClick here\n\n", zvwp::StoryText(document->MainTextStory())) << c.name;
        c.edit(*document);
        EXPECT_EQ(c.text, zvwp::StoryText(document->MainTextStory())) << c.name;
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.name;
        const std::string out = dir + "/" + c.name + ".docx";
        std::string saved;
        ASSERT_TRUE(SavedDocumentPart(*document, path, out, saved));
        for (const std::string& piece : c.once)
            EXPECT_EQ(1u, Occurrences(saved, piece)) << c.name << ": " << piece << "\n" << saved;
        for (const std::string& piece : c.never)
            EXPECT_EQ(std::string::npos, saved.find(piece)) << c.name << ": " << piece << "\n" << saved;
        std::unique_ptr<Scribent_DOM> again = LoadPackage(out);
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(c.text, zvwp::StoryText(again->MainTextStory())) << c.name;
    }
}

// Content controls between blocks whose content is edited: the save keeps
// each control, with its properties as read (tag, alias, id, lock, its kind:
// plain text, drop-down list, date), around its content as edited (typed
// text, a paragraph split, a table, a control inside it and a bookmark kept
// with it), and what no edit touched as it was read; a placeholder replaced
// is no longer marked as shown, and a control whose content is deleted goes
// with it; Enter at the start of the paragraph after an edited control
// makes a paragraph outside it (it went into the control). LibreOffice reads
// the kinds of the saved controls with their edited texts. Before, an edited
// control's content was saved without the control.
TEST(DocxImport, EditedContentControlsKeepTheirProperties)
{
    const std::string dir = zvtest::makeTempDir("zv-docx-edited-controls");
    const auto control = [](const char* properties, const std::string& content) {
        return std::string("<w:sdt><w:sdtPr>") + properties + "</w:sdtPr><w:sdtContent>" + content +
               "</w:sdtContent></w:sdt>";
    };
    const auto p = [](const char* text) { return std::string("<w:p><w:r><w:t>") + text + "</w:t></w:r></w:p>"; };
    const std::string body =
        p("before") +
        control("<w:alias w:val=\"Plain\"/><w:tag w:val=\"plain\"/><w:id w:val=\"11\"/>"
                "<w:lock w:val=\"sdtLocked\"/><w:text/>",
                p("one")) +
        control("<w:tag w:val=\"list\"/><w:id w:val=\"12\"/><w:dropDownList><w:listItem w:displayText=\"Red\" "
                "w:value=\"r\"/><w:listItem w:displayText=\"Blue\" w:value=\"b\"/></w:dropDownList>",
                p("Red")) +
        control("<w:tag w:val=\"date\"/><w:id w:val=\"13\"/><w:date w:fullDate=\"2026-12-30T00:00:00Z\">"
                "<w:dateFormat w:val=\"dd/MM/yyyy\"/><w:lid w:val=\"en-GB\"/></w:date>",
                p("30/12/2026")) +
        control("<w:tag w:val=\"hint\"/><w:id w:val=\"14\"/><w:showingPlcHdr/><w:text/>", p("Click here")) +
        p("mid") +
        control("<w:tag w:val=\"outer\"/>",
                p("two") + control("<w:tag w:val=\"inner\"/>", p("three")) +
                    "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\" "
                    "w:type=\"dxa\"/></w:tcPr>" + p("four") + "</w:tc></w:tr></w:tbl><w:bookmarkStart w:id=\"5\" "
                    "w:name=\"B\"/>" + p("five") + "<w:bookmarkEnd w:id=\"5\"/>") +
        p("after");
    const std::string source = PackageWithBody(dir, "controls.docx", body);
    // Where a text starts in the story, or ends with end.
    const auto at = [](Scribent_DOM& d, const char* text, bool end = false) {
        const std::string story = zvwp::StoryText(d.MainTextStory());
        const size_t found = story.find(text);
        EXPECT_NE(std::string::npos, found) << text;
        return static_cast<uint32_t>(found + (end ? std::strlen(text) : 0));
    };
    const auto insert = [](Scribent_DOM& d, uint32_t from, uint32_t to, const char* text) {
        CsString units;
        units.append(text);
        ORX::SC_Operations::SC_InsertText()(d, 0, SC_CursorRange(from, to), SC_CharUpdateProps(), units);
    };
    const std::string plain = "sdt:plain(alias,tag,id,lock,text)", list = "sdt:list(tag,id,dropDownList)",
                      date = "sdt:date(tag,id,date)", inner = "sdt:inner(tag){three}";
    const std::string asRead = plain + "{one} | " + list + "{Red} | " + date + "{30/12/2026} | sdt:hint(tag,id,"
                               "showingPlcHdr,text){Click here} | mid | sdt:outer(tag){two / " + inner +
                               " / tbl(four) / [B / five / ]}";
    const struct
    {
        const char* name;
        std::function<void(Scribent_DOM&)> edit;
        // The saved body: paragraphs by their text, a control as
        // sdt:TAG(its properties){its blocks}, a table by its cells, a
        // bookmark as [NAME ... ].
        std::string saved;
        // How LibreOffice reads the first paragraphs: a plain text control
        // as input:TEXT, a drop-down list as list:TEXT, a date as date:TEXT.
        std::string office;
    } cases[] = {
        {"as read", [](Scribent_DOM&) {}, "before | " + asRead + " | after",
         "before | input:one | list:Red | date:30/12/2026 | input:Click here"},
        {"typed at a control's end", [&](Scribent_DOM& d) { insert(d, at(d, "one", true), at(d, "one", true), "!"); },
         "before | " + plain + "{one!} | " + asRead.substr(asRead.find(list)) + " | after",
         "before | input:one! | list:Red | date:30/12/2026 | input:Click here"},
        {"a control's paragraph split",
         [&](Scribent_DOM& d) {
             const uint32_t split = at(d, "30/");
             ORX::SC_Operations::SC_AddParagraph()(d, 0, SC_CursorRange(split + 3, split + 3), SC_CharUpdateProps());
         },
         "before | " + plain + "{one} | " + list + "{Red} | " + date + "{30/ / 12/2026} | " +
             asRead.substr(asRead.find("sdt:hint")) + " | after",
         "before | input:one | list:Red | date:30/ | 12/2026"},
        {"a list's choice typed over",
         [&](Scribent_DOM& d) { insert(d, at(d, "Red"), at(d, "Red", true), "Blue"); },
         "before | " + plain + "{one} | " + list + "{Blue} | " + asRead.substr(asRead.find(date)) + " | after",
         "before | input:one | list:Blue | date:30/12/2026 | input:Click here"},
        {"a placeholder replaced",
         [&](Scribent_DOM& d) { insert(d, at(d, "Click here"), at(d, "Click here", true), "Done"); },
         "before | " + asRead.substr(0, asRead.find("sdt:hint")) + "sdt:hint(tag,id,text){Done} | " +
             asRead.substr(asRead.find("mid")) + " | after",
         "before | input:one | list:Red | date:30/12/2026 | input:Done"},
        {"typed in a control inside a control",
         [&](Scribent_DOM& d) { insert(d, at(d, "three", true), at(d, "three", true), "!"); },
         "before | " + asRead.substr(0, asRead.find("sdt:outer")) +
             "sdt:outer(tag){two / sdt:inner(tag){three!} / tbl(four) / [B / five / ]} | after",
         ""},
        {"typed in a table of a control",
         [&](Scribent_DOM& d) { insert(d, at(d, "four", true), at(d, "four", true), "!"); },
         "before | " + asRead.substr(0, asRead.find("sdt:outer")) + "sdt:outer(tag){two / " + inner +
             " / tbl(four!) / [B / five / ]} | after",
         ""},
        {"a control's content deleted",
         [&](Scribent_DOM& d) {
             ORX::SC_Operations::SC_RemoveCharRange()(d, 0, SC_CursorRange(at(d, "Red"), at(d, "Red", true) + 1));
         },
         "before | " + plain + "{one} | " + asRead.substr(asRead.find(date)) + " | after",
         "before | input:one | date:30/12/2026 | input:Click here | mid"},
        {"Enter at the start of the paragraph after an edited control",
         [&](Scribent_DOM& d) {
             insert(d, at(d, "Click here", true), at(d, "Click here", true), "!");
             ORX::SC_Operations::SC_AddParagraph()(d, 0, SC_CursorRange(at(d, "mid"), at(d, "mid")),
                                                   SC_CharUpdateProps());
         },
         "before | " + asRead.substr(0, asRead.find("sdt:hint")) + "sdt:hint(tag,id,text){Click here!} |  | " +
             asRead.substr(asRead.find("mid")) + " | after",
         "before | input:one | list:Red | date:30/12/2026 | input:Click here!"},
        {"typed next to the controls",
         [&](Scribent_DOM& d) {
             insert(d, at(d, "after"), at(d, "after"), "x");
             insert(d, at(d, "before", true), at(d, "before", true), "x");
         },
         "beforex | " + asRead + " | xafter", "beforex | input:one | list:Red | date:30/12/2026 | input:Click here"},
    };
    const std::string dump =
        "import copy, sys, zipfile\n"
        "from lxml import etree\n"
        "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
        "def text(e):\n"
        "    return ''.join(t.text or '' for t in e.iter(W + 't'))\n"
        "def blocks(parent):\n"
        "    out = []\n"
        "    for c in parent:\n"
        "        n = c.tag[len(W):] if c.tag.startswith(W) else c.tag\n"
        "        if n == 'p':\n"
        "            out.append(text(c))\n"
        "        elif n == 'tbl':\n"
        "            out.append('tbl(' + ','.join(text(p) for p in c.iter(W + 'p')) + ')')\n"
        "        elif n == 'sdt':\n"
        "            pr = c.find(W + 'sdtPr')\n"
        "            tag = pr.find(W + 'tag').get(W + 'val')\n"
        "            names = ','.join(k.tag[len(W):] for k in pr)\n"
        "            out.append('sdt:%s(%s){%s}' % (tag, names, ' / '.join(blocks(c.find(W + 'sdtContent')))))\n"
        "        elif n == 'bookmarkStart':\n"
        "            out.append('[' + c.get(W + 'name'))\n"
        "        elif n == 'bookmarkEnd':\n"
        "            out.append(']')\n"
        "    return out\n"
        "def properties(path):\n"
        "    root = etree.fromstring(zipfile.ZipFile(path).read('word/document.xml'))\n"
        "    found = {}\n"
        "    for pr in root.iter(W + 'sdtPr'):\n"
        "        pr = copy.deepcopy(pr)\n"
        "        for k in pr.findall(W + 'showingPlcHdr'):\n"
        "            pr.remove(k)\n"
        "        for e in pr.iter():\n"
        "            e.text = e.text if e.text and e.text.strip() else None\n"
        "            e.tail = e.tail if e.tail and e.tail.strip() else None\n"
        "        found[pr.find(W + 'tag').get(W + 'val')] = etree.tostring(pr, method='c14n', exclusive=True)\n"
        "    return root, found\n"
        "root, saved = properties(sys.argv[1])\n"
        "source = properties(sys.argv[2])[1]\n"
        "for tag in saved:\n"
        "    if saved[tag] != source[tag]:\n"
        "        print('properties of', tag, 'differ:', saved[tag], source[tag])\n"
        "print(' | '.join(blocks(root.find(W + 'body'))))\n";
    std::vector<std::string> saves;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(source);
        ASSERT_TRUE(document);
        c.edit(*document);
        EXPECT_EQ("", zvwp::CheckInvariants(*document));
        const std::string edited = zvwp::StoryText(document->MainTextStory());
        saves.push_back(dir + "/saved-" + std::to_string(&c - cases) + ".docx");
        FILE* f = std::fopen(saves.back().c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        ORX::ZavOFilter::DocxSave(*document, f, source, ORX::zvstring(), DocxKind::Document);
        std::fclose(f);
        const std::string facts = saves.back() + ".facts";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", dump, saves.back(), source}, facts));
        EXPECT_EQ(c.saved + "\n", zvtest::readFile(facts));
        // Read back: the edited text, saved again the same.
        std::unique_ptr<Scribent_DOM> again = LoadPackage(saves.back());
        ASSERT_TRUE(again);
        EXPECT_EQ(edited, zvwp::StoryText(again->MainTextStory()));
        const std::string twice = saves.back() + ".again.docx";
        f = std::fopen(twice.c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        ORX::ZavOFilter::DocxSave(*again, f, saves.back(), ORX::zvstring(), DocxKind::Document);
        std::fclose(f);
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", dump, twice, source}, twice + ".facts"));
        EXPECT_EQ(c.saved + "\n", zvtest::readFile(twice + ".facts"));
    }
    ZV_REQUIRE_TOOL("soffice");
    const std::vector<std::string> flats = zvtest::convertAllWithLibreOffice(saves, "fodt", dir + "/lo");
    ASSERT_EQ(saves.size(), flats.size());
    for (const auto& c : cases)
    {
        if (!*c.office.c_str())
            continue;
        SCOPED_TRACE(c.name);
        const std::string facts = flats[&c - cases] + ".facts";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys\n"
                                         "from lxml import etree\n"
                                         "T = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'\n"
                                         "F = '{urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0}'\n"
                                         "root = etree.parse(sys.argv[1]).getroot()\n"
                                         "out = []\n"
                                         "for p in root.iter(T + 'p'):\n"
                                         "    kind = ''\n"
                                         "    if p.find(T + 'text-input') is not None:\n"
                                         "        kind = 'input:'\n"
                                         "    elif p.find(T + 'drop-down') is not None:\n"
                                         "        kind = 'list:'\n"
                                         "    elif next(p.iter(F + 'fieldmark-start'), None) is not None:\n"
                                         "        kind = 'date:'\n"
                                         "    out.append(kind + ''.join(p.itertext()).strip())\n"
                                         "print(' | '.join(out[:5]))\n",
                                         flats[&c - cases]},
                                        facts));
        EXPECT_EQ(c.office + "\n", zvtest::readFile(facts));
    }
}

// LibreOffice's and python3-docx's packages: every paragraph's alignment,
// indents, spacing and text and every run's formatting as python3-docx
// reads them; each saved over itself keeps all of its main part.
TEST(DocxImport, FixturesAsPython3DocxReadsThem)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxfacts");
    for (const char* file : {"runs-lo.docx", "runs-pd.docx", "lo.docx", "pd.docx"})
    {
        std::unique_ptr<Scribent_DOM> document = LoadPackage(kData + file);
        ASSERT_TRUE(document) << file;
        // A paragraph ending a section that starts a page ends with a page
        // break instead of its mark.
        EXPECT_EQ("", zvwp::CheckInvariants(*document, false)) << file;
        const SC_Story& story = document->MainTextStory();
        for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
        {
            const unsigned short mark = story.GetDocText().GetChar((*it)->EndPos() - 1);
            EXPECT_TRUE(mark == 0x2029 || mark == 0x0C) << file << " " << (*it)->Anchor();
        }
        const std::string facts = dir + "/" + file + ".facts";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_facts.py", kData + file, "--merged"}, facts));
        std::string ours = Facts(*document);
        // The story's last paragraph when the load added it (after a table).
        std::string theirs = zvtest::readFile(facts);
        EXPECT_EQ(theirs, ours.substr(0, theirs.size())) << file;
    }
}

// A footnote's text shown below its reference reads its w:t as the body
// does: the outer white space of one without xml:space "preserve" is not
// part of it (the note's tab stands as a space).
TEST(DocxImport, FootnoteTextDropsOuterSpaceUnlessPreserved)
{
    const std::string dir = zvtest::makeTempDir("zv-docxnotespace");
    struct Case
    {
        const char* text;      // replaces the fixture's w:t of its footnote
        std::string expected;  // the note's text
    } cases[] = {
        {"<w:t> The note. </w:t>", " The note.\r"},
        {"<w:t xml:space=\"preserve\"> The note. </w:t>", "  The note. \r"},
        {"<w:t>&#9;The &amp; note.&#10;</w:t>", " The & note.\r"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = dir + "/note" + std::to_string(++n) + ".docx";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, zipfile\n"
                                         "src = zipfile.ZipFile(sys.argv[1])\n"
                                         "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                         "for i in src.infolist():\n"
                                         "    data = src.read(i.filename)\n"
                                         "    if i.filename == 'word/footnotes.xml':\n"
                                         "        old = b'<w:t>The footnote.</w:t>'\n"
                                         "        assert old in data\n"
                                         "        data = data.replace(old, sys.argv[3].encode())\n"
                                         "    out.writestr(i, data)\n"
                                         "out.close()\n",
                                         kData + "runs-lo.docx", path, c.text}));
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path);
        ASSERT_TRUE(document) << c.text;
        std::vector<std::string> notes;
        for (const auto& base : document->MainTextStory().OpaqueList())
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
            if (run.DataTypeId() != eOpaqueDocxFootnoteReference)
                continue;
            const auto* data = dynamic_cast<const ZavO::WML::ZavoReferenceData*>(run.Data());
            ASSERT_NE(nullptr, data);
            ASSERT_NE(nullptr, data->FootnoteText());
            notes.emplace_back(data->FootnoteText()->begin(), data->FootnoteText()->end());
        }
        EXPECT_EQ(std::vector<std::string>{c.expected}, notes) << c.text;
    }
}

} // namespace paragraph_import_test
