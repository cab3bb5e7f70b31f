// The .docx filter: the file test, the progress adapter, protection and the
// modification password, loads of good and damaged packages, and saves over
// the package read and over the blank package, checked through our own
// reader, python3-docx, lxml and LibreOffice.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/SCRXFilter.h"
#include "openxml/docx/export/SettingsGenerators.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace docx_filter_test {

using ORX::OfficeOpenXML::DocxKind;
using ORX::SCEngine::Scribent_DOM;
using ORX::ZavOFilter::DocxLoad;
using ORX::ZavOFilter::DocxSave;
using ORX::ZavOFilter::SCRXFilter;

const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";
const std::string kChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";

// The package check's verdict on a saved .docx, its report (kept in the file
// log) on failure.
::testing::AssertionResult validPackage(const std::string& package, const std::string& log)
{
    if (zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", package}, log) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << zvtest::readFile(log);
}

ORX::zvstring Units(const char* ascii)
{
    return ORX::FromUtf8(ascii);
}

class Percentages : public ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress
{
public:
    void Update(uint32_t percent) override { seen.push_back(percent); }
    void Warn(const CsString&) override {}
    std::vector<uint32_t> seen;
};

// Loads a fixture; status and the code of a failure come back.
std::unique_ptr<Scribent_DOM> Load(const std::string& path, const char* password, int& status, int& code,
                                   ORX::ZavOFilter::DocxProtection* protection = nullptr,
                                   Percentages* progress = nullptr)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    std::unique_ptr<Scribent_DOM> document;
    status = code = 0;
    try
    {
        document = DocxLoad(f, Units(password), status, progress, protection);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    std::fclose(f);
    return document;
}

std::unique_ptr<Scribent_DOM> Load(const std::string& path)
{
    int status = 0, code = 0;
    std::unique_ptr<Scribent_DOM> document = Load(path, "", status, code);
    EXPECT_EQ(0, status) << path;
    EXPECT_EQ(0, code) << path;
    return document;
}

void Save(Scribent_DOM& document, const std::string& out, const std::string& source, DocxKind kind,
          std::vector<std::string>* warnings = nullptr)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, f) << out;
    DocxSave(document, f, source, ORX::zvstring(), kind, warnings);
    ASSERT_EQ(0, std::fclose(f));
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Member(const std::string& package, const std::string& member, const std::string& dir)
{
    static int count = 0;
    const std::string out = dir + "/member-" + std::to_string(++count);
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1])"
                                     ".read(sys.argv[2]))",
                                     package, member},
                                    out));
    return zvtest::readFile(out);
}

TEST(DocxFilter, FileTestTakesPackagesByExtensionAndEncryptedOnes)
{
    const std::string dir = zvtest::makeTempDir("zv-docxfile");
    struct Case
    {
        std::string source;
        std::string name;
        bool supported;
        bool macro;
    };
    const Case cases[] = {
        {kData + "lo.docx", "report.DOCM", true, true},   {kData + "lo.docx", "report.dotx", true, false},
        {kData + "lo.docx", "report.docx.bak", false, false}, {kData + "lo.docx", "report", false, false},
        {kData + "encrypted.docx", "a.docx", true, false}, {kData + "malformed-notzip.docx", "n.docx", false, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir + "/" + c.name;
        ASSERT_EQ(0, zvtest::runCommand({"cp", c.source, path}));
        bool macro = true;
        EXPECT_EQ(c.supported, SCRXFilter::isFileSupported(path.c_str(), macro)) << c.name;
        if (c.supported)
        {
            EXPECT_EQ(c.macro, macro) << c.name;
        }
    }
    // Under 4 bytes: not supported, the flag untouched.
    const std::string tiny = dir + "/a.docx";
    std::FILE* f = std::fopen(tiny.c_str(), "wb");
    std::fwrite("PK\3", 1, 3, f);
    std::fclose(f);
    bool macro = true;
    EXPECT_FALSE(SCRXFilter::isFileSupported(tiny.c_str(), macro));
    EXPECT_TRUE(macro);
}

TEST(DocxFilter, ProgressReportsAtThresholdsAndRepeats)
{
    Percentages seen;
    ORX::ZavOFilter::SCRProgressAdapter adapter(seen);
    for (double f : {0.5, 0.5004, 0.5012, 0.5012})
        adapter.updateProgress(f);
    EXPECT_EQ((std::vector<uint32_t>{50, 50, 50}), seen.seen);

    // A package without statistics: 16,000 counts, the document part at 6,000.
    Percentages load;
    int status = 0, code = 0;
    Load(kData + "noapp.docx", "", status, code, nullptr, &load);
    EXPECT_EQ((std::vector<uint32_t>{12, 25, 37, 100, 100}), load.seen);
}

TEST(DocxFilter, ProtectionAndEncryption)
{
    struct Case
    {
        const char* file;
        const char* password;
        int status;
        bool write;
        bool recommended;
    };
    const Case cases[] = {
        {"protect-sid.docx", "", 0, true, true},        {"protect-sha512.docx", "", 0, true, true},
        {"protect-nosalt.docx", "", 0, true, false},    {"lo-modify.docx", "", 0, true, false},
        {"lo.docx", "", 0, false, false},               {"encrypted.docx", "", -1, false, false},
        {"encrypted.docx", "wrong", -2, false, false},  {"encrypted.docx", "Zelvane-DOCX", 0, false, false},
        {"agile.docx", "", -46, false, false},
    };
    for (const Case& c : cases)
    {
        int status = 0, code = 0;
        ORX::ZavOFilter::DocxProtection protection;
        std::unique_ptr<Scribent_DOM> document = Load(kData + c.file, c.password, status, code, &protection);
        EXPECT_EQ(0, code) << c.file;
        EXPECT_EQ(c.status, status) << c.file;
        EXPECT_EQ(c.status == 0, document != nullptr) << c.file;
        EXPECT_EQ(c.write, protection.writeProtected) << c.file;
        EXPECT_EQ(c.recommended, protection.readOnlyRecommended) << c.file;
    }
}

TEST(DocxFilter, ModifyAllowedOnlyForThePasswordWhoseHashMatches)
{
    struct Case
    {
        const char* file;
        const char* password;
        bool allowed;
    };
    const Case cases[] = {
        {"protect-sid.docx", "Zelvane", true},          {"protect-sid.docx", "zelvane", false},
        // Word's legacy form: the hash of the password's binary verifier.
        {"protect-legacy.docx", "Zelvane", true},       {"protect-legacy.docx", "zelvane", false},
        {"protect-sha512.docx", "Zelvane", true},       {"protect-sha512.docx", "Zelvane ", false},
        {"lo-modify.docx", "Zelvane-Modify", true},     {"lo-modify.docx", "Zelvane", false},
        {"protect-nosalt.docx", "anything", true},      {"lo.docx", "anything", true},
        // 4,000,000,000 rounds are never run.
        {"protect-bigspin.docx", "Zelvane", false},
    };
    for (const Case& c : cases)
    {
        FILE* f = std::fopen((kData + c.file).c_str(), "rb");
        ASSERT_NE(nullptr, f);
        SCRXFilter filter(false);
        EXPECT_EQ(c.allowed, filter.ModifyAllowed(f, Units(c.password))) << c.file << " " << c.password;
        std::fclose(f);
    }
}

TEST(DocxFilter, DamagedPackagesFailWithTheirCodes)
{
    struct Case
    {
        const char* file;
        int code; // 0: loaded
    };
    const Case cases[] = {
        {"malformed-notzip.docx", -20}, {"malformed-truncated.docx", -20}, {"malformed-escape.docx", 1},
        {"malformed-xml.docx", 1},      {"malformed-nomain.docx", 1006},   {"malformed-norels.docx", 0},
        {"malformed-characters.docx", 0},
    };
    for (const Case& c : cases)
    {
        int status = 0, code = 0;
        std::unique_ptr<Scribent_DOM> document = Load(kData + c.file, "", status, code);
        EXPECT_EQ(c.code, code) << c.file;
        if (document)
        {
            EXPECT_EQ("", zvwp::CheckInvariants(*document, false)) << c.file;
        }
    }
}

TEST(DocxFilter, KeptBlocksAndDocumentRecord)
{
    std::unique_ptr<Scribent_DOM> document = Load(kData + "kept.docx");
    ASSERT_TRUE(document);
    EXPECT_EQ("", zvwp::CheckInvariants(*document, false));
    const ORX::ZavOFilter::DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(*document);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ("word/document.xml", ORX::ToUtf8(record->mainPart));
    EXPECT_TRUE(record->background != nullptr);
    ASSERT_EQ(1u, record->unknown.size());
    EXPECT_EQ(0, record->unknown[0].first); // after the background
    EXPECT_EQ("w14:docExtra", ORX::ZavOFilter::QualifiedName(record->unknown[0].second.first));
    std::vector<std::string> kept;
    const ORX::SCEngine::SC_OpaqueRunList& list = document->MainTextStory().OpaqueList();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (const ORX::ZavOFilter::KeptElement* e =
                ORX::ZavOFilter::KeptElementOf(static_cast<const ORX::SCEngine::SC_OpaqueRun&>(**it)))
            kept.push_back(ORX::ZavOFilter::QualifiedName(e->element.first));
    // The markup-compatibility block whole, its fallback not read again;
    // paragraphs and tables are built.
    EXPECT_EQ((std::vector<std::string>{"mc:AlternateContent", "w14:bodyExtra"}), kept);
    // A reset document keeps nothing of the package.
    document->Reset();
    EXPECT_EQ(nullptr, ORX::ZavOFilter::DocxRecordOf(*document));
}

// Every fixture saved over itself: every member the save does not write is
// byte-identical, the main part holds all of the original's, a second save
// writes the same main part, python3-docx reads the same texts, the macro
// project survives only a macro-enabled save.
TEST(DocxSave, OverTheSourceGivesTheDocumentBack)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-docxsave");
    struct Case
    {
        const char* file;
        DocxKind kind;
        const char* main;
        // The package's statistics count nothing (python3-docx's template):
        // rewritten from the story, which holds all the text (tables too).
        bool staleStatistics = false;
    };
    const Case cases[] = {
        {"lo.docx", DocxKind::Document, "word/document.xml"},
        {"lo.dotx", DocxKind::Template, "word/document.xml"},
        {"lo.docm", DocxKind::MacroDocument, "word/document.xml"},
        {"pd.docx", DocxKind::Document, "word/document.xml", true},
        {"kept.docx", DocxKind::Document, "word/document.xml"},
        {"mainpart.docx", DocxKind::Document, "word/main.xml", true},
        // The main part typed by the Default of its extension, parts with a byte-order mark.
        {"defaulttype.docx", DocxKind::Document, "word/document.xml", true},
        {"glossary.dotx", DocxKind::Template, "word/document.xml", true},
        {"noapp.docx", DocxKind::Document, "word/document.xml"},
        {"macro.docm", DocxKind::MacroDocument, "word/document.xml", true},
        {"lo-modify.docx", DocxKind::Document, "word/document.xml"},
        {"runs-lo.docx", DocxKind::Document, "word/document.xml"},
        {"runs-pd.docx", DocxKind::Document, "word/document.xml"},
        {"pictures-lo.docx", DocxKind::Document, "word/document.xml"},
        {"pictures-vml.docx", DocxKind::Document, "word/document.xml"},
        {"marks-lo.docx", DocxKind::Document, "word/document.xml"},
        {"marks-edit.docx", DocxKind::Document, "word/document.xml"},
        {"comments-lo.docx", DocxKind::Document, "word/document.xml"},
    };
    std::vector<std::string> originals, saved;
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = Load(kData + c.file);
        ASSERT_TRUE(document) << c.file;
        // Names whose stems differ, for LibreOffice's outputs.
        const std::string n = std::to_string(saved.size());
        const std::string out = dir + "/s" + n + "-" + c.file, again = dir + "/t" + n + "-" + c.file;
        originals.push_back(dir + "/o" + n + "-" + c.file);
        ASSERT_EQ(0, zvtest::runCommand({"cp", kData + c.file, originals.back()}));
        saved.push_back(out);
        Save(*document, out, kData + c.file, c.kind);
        std::unique_ptr<Scribent_DOM> reloaded = Load(out);
        ASSERT_TRUE(reloaded) << c.file;
        Save(*reloaded, again, out, c.kind);
        EXPECT_TRUE(Member(out, c.main, dir) == Member(again, c.main, dir)) << c.file;
        const std::string facts = dir + "/" + c.file + ".facts";
        std::vector<std::string> check = {ZV_PYTHON, kChecks + "check_saved.py", out, kData + c.file, c.main,
                                          "[Content_Types].xml", "word/numbering.xml"};
        if (c.staleStatistics)
            check.push_back("docProps/app.xml");
        ASSERT_EQ(0, zvtest::runCommand(check, facts))
            << zvtest::readFile(facts);
        for (const std::string& line : Lines(facts))
            EXPECT_EQ(0u, line.rfind("same ", 0)) << c.file << ": " << line;
        const std::string diff = dir + "/" + c.file + ".diff";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", kData + c.file, out,
                                         "--text"},
                                        diff))
            << c.file << ":\n" << zvtest::readFile(diff);
    }

    // LibreOffice reads the same text from each original and its save (one
    // start for all of them).
    ZV_REQUIRE_TOOL("soffice");
    std::vector<std::string> both = originals;
    both.insert(both.end(), saved.begin(), saved.end());
    const std::vector<std::string> texts = zvtest::convertAllWithLibreOffice(both, "txt:Text", dir + "/lo");
    ASSERT_EQ(both.size(), texts.size());
    for (size_t i = 0; i < originals.size(); ++i)
    {
        ASSERT_FALSE(texts[i].empty()) << originals[i];
        ASSERT_FALSE(texts[originals.size() + i].empty()) << saved[i];
        EXPECT_EQ(zvtest::readFile(texts[i]), zvtest::readFile(texts[originals.size() + i])) << originals[i];
        EXPECT_NE("", zvtest::readFile(texts[i])) << originals[i];
    }

    // A macro-enabled package saved as a document loses its macro project.
    std::unique_ptr<Scribent_DOM> macro = Load(kData + "macro.docm");
    ASSERT_TRUE(macro);
    std::vector<std::string> warnings;
    const std::string plain = dir + "/macro.docx";
    Save(*macro, plain, kData + "macro.docm", DocxKind::Document, &warnings);
    EXPECT_EQ((std::vector<std::string>{"zelvane: the macro project is left out"}), warnings);
    const std::string facts = dir + "/macro.facts";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "check_saved.py", plain, kData + "macro.docm",
                                     "word/document.xml", "[Content_Types].xml", "word/_rels/document.xml.rels"},
                                    facts));
    const std::vector<std::string> lines = Lines(facts);
    for (const char* gone : {"missing word/vbaProject.bin", "missing word/_rels/vbaProject.bin.rels",
                             "missing word/vbaData.xml"})
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), gone)) << gone;
    const std::string types = Member(plain, "[Content_Types].xml", dir);
    EXPECT_EQ(std::string::npos, types.find("vbaProject"));
    EXPECT_EQ(std::string::npos, types.find("macroEnabled"));
    EXPECT_NE(std::string::npos, types.find("wordprocessingml.document.main+xml"));
    EXPECT_EQ(std::string::npos, Member(plain, "word/_rels/document.xml.rels", dir).find("vbaProject"));

    // An encrypted source is saved in the clear, with a warning.
    int status = 0, code = 0;
    std::unique_ptr<Scribent_DOM> secret = Load(kData + "encrypted.docx", "Zelvane-DOCX", status, code);
    ASSERT_TRUE(secret);
    FILE* f = std::fopen((dir + "/clear.docx").c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    warnings.clear();
    DocxSave(*secret, f, kData + "encrypted.docx", Units("Zelvane-DOCX"), DocxKind::Document, &warnings);
    std::fclose(f);
    EXPECT_EQ((std::vector<std::string>{"zelvane: saved without password protection"}), warnings);
    EXPECT_TRUE(Load(dir + "/clear.docx"));
}

// Saved without a source, over the blank package: a document built in the
// engine (tab, line break and page break among its text) and a loaded one.
// Both open in python3-docx and LibreOffice with their texts; the
// statistics of a document the story holds whole are recomputed (white
// space and paragraph marks not counted as characters).
TEST(DocxSave, OverTheBlankPackage)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-docxblank");
    std::unique_ptr<Scribent_DOM> built =
        zvwp::DocumentBuilder().Paragraph("First line").Paragraph("Tab\tthen\xe2\x80\xa8" "break").Paragraph("").Build();
    const std::string a = dir + "/built.docx", b = dir + "/loaded.docx";
    Save(*built, a, std::string(), DocxKind::Document);
    std::unique_ptr<Scribent_DOM> loaded = Load(kData + "lo.docx");
    ASSERT_TRUE(loaded);
    Save(*loaded, b, std::string(), DocxKind::Document);
    const std::string app = Member(a, "docProps/app.xml", dir);
    EXPECT_NE(std::string::npos, app.find("<Characters>21</Characters>")) << app;
    EXPECT_NE(std::string::npos, app.find("<CharactersWithSpaces>24</CharactersWithSpaces>")) << app;
    const std::string document = Member(a, "word/document.xml", dir);
    EXPECT_NE(std::string::npos, document.find("<w:tab")) << document;
    EXPECT_NE(std::string::npos, document.find("<w:br")) << document;
    // A colour given by its Word 97 index alone (a .doc of Word 97 or older)
    // is written as the index's colour, black as black; the automatic index
    // writes none.
    std::unique_ptr<Scribent_DOM> coloured =
        zvwp::DocumentBuilder()
            .Paragraph({{"red", zvwp::kPlain, 0, 6}, {" green", zvwp::kBold, 0, 4}, {" auto", zvwp::kItalic, 0, 0},
                        {" black", zvwp::kPlain, 0, 1}})
            .Build();
    Save(*coloured, dir + "/coloured.docx", std::string(), DocxKind::Document);
    const std::string colours = Member(dir + "/coloured.docx", "word/document.xml", dir);
    EXPECT_NE(std::string::npos, colours.find("<w:color w:val=\"FF0000\"")) << colours;
    EXPECT_NE(std::string::npos, colours.find("<w:color w:val=\"00FF00\"")) << colours;
    EXPECT_NE(std::string::npos, colours.find("<w:color w:val=\"000000\"")) << colours;
    size_t written = 0;
    for (size_t at = colours.find("<w:color "); at != std::string::npos; at = colours.find("<w:color ", at + 1))
        ++written;
    EXPECT_EQ(3u, written) << colours;
    // The loaded one has everything of lo.docx's main part; its runs' sizes
    // come in addition (the effective properties of a new package).
    const std::string diff = dir + "/loaded.diff";
    zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", kData + "lo.docx", b, "--text"}, diff);
    for (const std::string& line : Lines(diff))
    {
        const std::string sizes = "rPr[0]/sz";
        EXPECT_TRUE(line.rfind("extra ", 0) == 0 && line.size() > sizes.size() &&
                    line.compare(line.size() - sizes.size(), sizes.size(), sizes) == 0)
            << line;
    }
    const std::vector<std::string> texts = zvtest::convertAllWithLibreOffice({a, b, kData + "lo.docx"}, "txt:Text",
                                                                             dir + "/lo");
    ASSERT_EQ(3u, texts.size());
    for (const std::string& t : texts)
        ASSERT_FALSE(t.empty());
    // Without the source's styles and numbering the list marks and the
    // heading's indent go; every line of text stays.
    const std::string blankText = zvtest::readFile(texts[1]);
    for (const char* line : {"Zelvane report", "Plain text with bold and italic words.\nName\tValue\nsecond line\nA1\nB1",
                             "first item", "second item", "The end."})
        EXPECT_NE(std::string::npos, blankText.find(line)) << line << " in " << blankText;
    const std::string first = zvtest::readFile(texts[0]);
    EXPECT_NE(std::string::npos, first.find("First line")) << first;
    EXPECT_NE(std::string::npos, first.find("Tab\tthen")) << first;
}

// Documents of other sources saved over the blank package: python3-docx
// reads the paragraph and run properties the engine holds, the main part
// is valid, and what the package cannot take yet is counted in one warning.
TEST(DocxSave, DocumentsOfOtherSourcesWithTheirProperties)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxother");
    const std::string word = ZV_SOURCE_DIR "/formats/word/tests/data/";
    struct Case
    {
        const char* file;
        std::vector<std::string> facts;
        const char* warning;
    };
    const Case cases[] = {
        {"paras.doc",
         {"P 1 CENTER left=- right=- first=- before=- after=- line=- \"P01X centre paragraph tab\"",
          "P 3 JUSTIFY left=- right=- first=- before=- after=- line=- \"P03X justified paragraph tab\"",
          "P 4 LEFT left=1440 right=0 first=- before=- after=- line=- \"P04X left-indent paragraph tab\"",
          "P 7 LEFT left=1440 right=0 first=-720 before=- after=- line=- \"P07X hanging paragraph tab\"",
          "P 8 LEFT left=- right=- first=- before=240 after=0 line=- \"P08X space-before paragraph tab\""},
         nullptr},
        {"chars.doc",
         {"R 0 b=1 i=- u=- strike=- size=24 color=- font=Liberation Serif caps=- smallcaps=- dstrike=- sup=- sub=- \"F00X\"",
          "R 1 b=- i=1 u=- strike=- size=24 color=- font=Liberation Serif caps=- smallcaps=- dstrike=- sup=- sub=- \"F01X\"",
          "R 2 b=- i=- u=1 strike=- size=24 color=- font=Liberation Serif caps=- smallcaps=- dstrike=- sup=- sub=- \"F02X\"",
          "R 4 b=- i=- u=- strike=1 size=24 color=- font=Liberation Serif caps=- smallcaps=- dstrike=- sup=- sub=- \"F04X\"",
          "R 5 b=- i=- u=- strike=- size=24 color=- font=Liberation Serif caps=- smallcaps=- dstrike=1 sup=- sub=- \"F05X\"",
          "R 6 b=- i=- u=- strike=- size=24 color=- font=Liberation Serif caps=1 smallcaps=- dstrike=- sup=- sub=- \"F06X\"",
          "R 7 b=- i=- u=- strike=- size=24 color=- font=Liberation Serif caps=- smallcaps=1 dstrike=- sup=- sub=- \"F07X\"",
          "R 9 b=- i=- u=- strike=- size=24 color=- font=Liberation Serif caps=- smallcaps=- dstrike=- sup=1 sub=0 \"F09X\"",
          "R 13 b=- i=- u=- strike=- size=28 color=- font=Liberation Serif caps=- smallcaps=- dstrike=- sup=- sub=- \"F13X\"",
          "R 16 b=- i=- u=- strike=- size=24 color=- font=Liberation Sans caps=- smallcaps=- dstrike=- sup=- sub=- "
          "\"F16X\"",
          "R 18 b=- i=- u=- strike=- size=24 color=FF0000 font=Liberation Serif caps=- smallcaps=- dstrike=- sup=- "
          "sub=- \"F18X\"",
          // The characters' own border and shading.
          "B 20 border=- shade=clear/FFFF00 \"F20X\"", "B 28 border=single/4/000000 shade=- \"F28X\"",
          "B 29 border=- shade=clear/C0C0C0 \"F29X\""},
         nullptr},
        {"lists.doc", {}, nullptr},
        // Its text box is written (it was left out with a warning).
        {"stories.doc", {}, nullptr},
        {"tables.doc", {}, nullptr},
        {"fields.doc", {}, nullptr},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(word + c.file);
        ASSERT_TRUE(document) << c.file;
        std::string stem = c.file;
        stem = stem.substr(0, stem.find('.'));
        const std::string out = dir + "/" + stem + ".docx";
        std::vector<std::string> warnings;
        Save(*document, out, std::string(), DocxKind::Document, &warnings);
        // Lists, sections and the document's own styles are written.
        for (const std::string& w : warnings)
        {
            EXPECT_EQ(std::string::npos, w.find("numbering")) << c.file << ": " << w;
            EXPECT_EQ(std::string::npos, w.find("section")) << c.file << ": " << w;
            EXPECT_EQ(std::string::npos, w.find("style")) << c.file << ": " << w;
        }
        if (!c.warning)
            for (const std::string& w : warnings)
                EXPECT_EQ(std::string::npos, w.find("left out")) << c.file << ": " << w;
        if (c.warning)
        {
            bool found = false;
            for (const std::string& w : warnings)
                found = found || (w.rfind("zelvane: left out of the .docx: ", 0) == 0 && w.find(c.warning) != w.npos);
            EXPECT_TRUE(found) << c.file;
        }
        const std::string facts = dir + "/" + c.file + ".facts";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_facts.py", out}, facts)) << c.file;
        const std::vector<std::string> lines = Lines(facts);
        for (const std::string& fact : c.facts)
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), fact)) << c.file << ": " << fact;
        // Every paragraph's text as the engine holds it, tabs as tabs (those
        // of tables are not among python3-docx's paragraphs).
        ORX::SCEngine::SC_Story& story = document->MainTextStory();
        size_t index = 0;
        for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
        {
            const ORX::SCEngine::SC_ParagraphProperties* p = story.ParagraphPropertyTable().Retrieve(
                static_cast<const ORX::SCEngine::SC_Paragraph&>(**it).PropertiesIndex());
            if (p && p->IsInTable())
                continue;
            std::u16string text;
            for (uint32_t at = (*it)->Anchor(); at + 1 < (*it)->EndPos(); ++at)
            {
                const unsigned short u = story.GetDocText().GetChar(at);
                if (u == 0x2028 || u == 0x0B)
                    text += u'\n';
                else if (u >= 0x20 || u == 9)
                    text += static_cast<char16_t>(u);
            }
            const std::string prefix = "P " + std::to_string(index) + " ";
            const std::string quoted = "\"" + ORX::ToUtf8(reinterpret_cast<const unsigned short*>(text.data()),
                                                           text.size()) + "\"";
            bool found = false;
            for (const std::string& line : lines)
                found = found || (line.rfind(prefix, 0) == 0 && line.size() >= quoted.size() &&
                                  line.compare(line.size() - quoted.size(), quoted.size(), quoted) == 0);
            if (text.find(u'\n') == std::u16string::npos)
            {
                EXPECT_TRUE(found) << c.file << ": " << prefix << quoted;
            }
            ++index;
        }
        EXPECT_TRUE(validPackage(out, dir + "/" + c.file + ".valid")) << c.file;
    }
    {
        const std::string part = Member(dir + "/stories.docx", "word/document.xml", dir);
        const size_t box = part.find("<w:txbxContent>");
        EXPECT_NE(std::string::npos, part.find("<w:t>Text box text</w:t>", box == part.npos ? part.size() : box)) << part;
    }
    // LibreOffice reads the same text from a .doc and the .docx it was saved
    // as (normalised as the .doc checks do).
    ZV_REQUIRE_TOOL("soffice");
    const std::string chars = dir + "/chars-copy.doc";
    ASSERT_EQ(0, zvtest::runCommand({"cp", word + "chars.doc", chars}));
    const std::vector<std::string> texts =
        zvtest::convertAllWithLibreOffice({chars, dir + "/chars.docx"}, "txt:Text", dir + "/lo");
    ASSERT_EQ(2u, texts.size());
    const std::string normalise = ZV_SOURCE_DIR "/formats/word/tests/normalise_text.py";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, normalise, "lo", texts[0]}, dir + "/a.text"));
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, normalise, "lo", texts[1]}, dir + "/b.text"));
    EXPECT_EQ(zvtest::readFile(dir + "/a.text"), zvtest::readFile(dir + "/b.text"));
    EXPECT_NE("", zvtest::readFile(dir + "/a.text"));
}

// A .doc's headers and footers (each section's, first-page and even-page
// ones too, a picture in one), its fields (in the text and in a footer) and
// its check box:
// LibreOffice reads the same of the .docx they are saved as as of the .doc,
// the parts are valid, and no field code is said to be left out.
TEST(DocxSave, HeadersFootersAndFieldsOfADoc)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxheads");
    const std::string word = ZV_SOURCE_DIR "/formats/word/tests/data/";
    struct Case
    {
        const char* file;
        std::vector<std::string> facts;
    };
    const Case cases[] = {
        {"heads.doc",
         {"header header-first TwoFirst first header", "header footer-first TwoFirst first footer",
          "header header-left Two even header", "header footer Two odd footer", "header header OneFirst first header"}},
        {"headfield.doc", {"header header Page #header", "field page-number"}},
        {"fields.doc", {"field date", "field bookmark-ref", "header footer Footer page #"}},
        {"forms.doc", {"checkbox true"}},
        {"pictures.doc", {"picture header", "header header Header picture"}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(word + c.file);
        ASSERT_TRUE(document) << c.file;
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).find('.'));
        const std::string out = dir + "/" + stem + ".docx";
        std::vector<std::string> warnings;
        Save(*document, out, std::string(), DocxKind::Document, &warnings);
        for (const std::string& w : warnings)
        {
            EXPECT_EQ(std::string::npos, w.find("field code")) << c.file << ": " << w;
            EXPECT_EQ(std::string::npos, w.find("headers and footers")) << c.file << ": " << w;
        }
        const std::string facts = dir + "/" + stem + ".facts";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "doc_headers_check.py", dir + "/lo-" + stem, word + c.file,
                                         out},
                                        facts))
            << c.file << ":\n" << zvtest::readFile(facts);
        const std::vector<std::string> lines = Lines(facts);
        for (const std::string& fact : c.facts)
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), fact)) << c.file << ": " << fact;
        EXPECT_TRUE(validPackage(out, dir + "/" + stem + ".valid")) << c.file;
    }
}

// A .doc LibreOffice makes (two paragraph styles with fonts and sizes of
// their own, a paragraph with a border, a bordered table with shaded
// cells): LibreOffice reads the same fonts, sizes, borders and shading of
// the .docx it is saved as, its first page looks the same, and the styles
// are no longer said to be left out.
TEST(DocxSave, StylesAndBordersOfADoc)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxstyles");
    const std::string check = kChecks + "doc_styles_check.py";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "make", dir}, dir + "/make.log"))
        << zvtest::readFile(dir + "/make.log");
    std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(dir + "/styles.doc");
    ASSERT_TRUE(document);
    const std::string out = dir + "/saved.docx";
    std::vector<std::string> warnings;
    Save(*document, out, std::string(), DocxKind::Document, &warnings);
    for (const std::string& w : warnings)
        EXPECT_EQ(std::string::npos, w.find("style")) << w;
    const std::string facts = dir + "/facts";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "check", dir + "/lo", dir + "/styles.doc", out}, facts))
        << zvtest::readFile(facts);
    EXPECT_TRUE(validPackage(out, dir + "/valid"));
}

// Small .doc files LibreOffice makes, one a case: faces no machine has, of
// a fixed pitch and the modern family and of the roman family; a table
// indented, of a set width, with a row of an exact height, one of at least
// a height and cells with margins of their own; a paragraph shaded by
// itself and one by its style; a hanging paragraph, one with its first line
// in and a bulleted list; tracked changes shown as accepted; words spaced
// wider and narrower, raised, lowered, scaled and not kerned; a landscape
// section of other margins in two columns after a portrait page. LibreOffice reads the same of the .docx
// each is saved as and draws the same pages; and the same of LibreOffice's .docx of the sections and the
// .doc saved from it.
TEST(DocxSave, FontsTablesShadingAndSectionsOfADoc)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxlayout");
    const std::string check = kChecks + "doc_layout_check.py";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "make", dir}, dir + "/make.log"))
        << zvtest::readFile(dir + "/make.log");
    const char* const cases[] = {"fonts", "table", "shading", "indents", "changes", "spacing", "section"};
    std::vector<std::string> command = {ZV_PYTHON, check, "check", dir};
    for (const char* c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(dir + "/" + c + ".doc");
        ASSERT_TRUE(document) << c;
        const std::string out = dir + "/" + c + ".docx";
        Save(*document, out, std::string(), DocxKind::Document);
        EXPECT_TRUE(validPackage(out, dir + "/" + c + ".valid")) << c;
        command.push_back(c);
    }
    // And the other way: LibreOffice's package of the sections saved as a
    // .doc, whose landscape pages are numbered in Roman numerals from 3 (the
    // .doc numbered them on from 2 in Arabic numerals: the package's page
    // numbering was not read).
    {
        std::unique_ptr<Scribent_DOM> package = Load(dir + "/lo-made/section.docx");
        ASSERT_TRUE(package);
        FILE* f = std::fopen((dir + "/section-back.doc").c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        ORX::WrdFilter::DocSave(*package, f, std::string(), ORX::zvstring());
        std::fclose(f);
        ASSERT_EQ(0, zvtest::runCommand({"cp", dir + "/lo-made/section.docx", dir + "/section-back.docx"}));
        command.push_back("section-back");
    }
    const std::string facts = dir + "/facts";
    zvtest::runCommand(command, facts);
    const std::vector<std::string> lines = Lines(facts);
    for (const char* c : cases)
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), std::string(c) + " same"))
            << c << ":\n" << zvtest::readFile(facts);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "section-back same")) << zvtest::readFile(facts);

    // The .docx read back: its tables' rows start where the .doc's do (the
    // indent of a table in the body is to its first cell's text in the
    // compatibility mode the package states, 14, or where it states none);
    // where the settings state 15 the indent is to the table's edge, as the
    // .doc's nested table's is in any mode.
    const std::unique_ptr<Scribent_DOM> doc = ORX::WrdFilter::DocLoad(dir + "/table.doc");
    ASSERT_TRUE(doc);
    const auto edges = [](Scribent_DOM& document) {
        ORX::SCEngine::SC_Story& story = document.MainTextStory();
        // Each row's first boundary and whether it is nested.
        std::vector<std::pair<int, bool>> out;
        for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
        {
            const auto& row = static_cast<const ORX::SCEngine::SC_TableRow&>(**it);
            const ORX::SCEngine::SC_TableProperties* t = story.TablePropertiesTable().Retrieve(row.TablePropertiesIndex());
            const ORX::SCEngine::SC_ParagraphProperties* p =
                story.ParagraphPropertyTable().Retrieve(row.PropertiesIndex());
            out.emplace_back(t && t->getNumCellsInRow() > 0 ? t->getLeftPositionOfCell(0) : -1,
                             p && p->GetTableNestingLevel() > 1);
        }
        return out;
    };
    const std::vector<std::pair<int, bool>> expected = edges(*doc);
    ASSERT_FALSE(expected.empty());
    const struct
    {
        const char* name;
        const char* mode; // the compatibilityMode written over the package's, null: none, "": as saved
        int shift;        // how far right the body's tables then start
    } modes[] = {{"as saved", "", 0}, {"none stated", nullptr, 0}, {"Word 2013", "15", 432}};
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.name);
        const std::string variant = dir + "/table-" + std::to_string(&m - modes) + ".docx";
        const std::string script =
            "import re, sys, zipfile\n"
            "src, out, mode = sys.argv[1], sys.argv[2], sys.argv[3]\n"
            "with zipfile.ZipFile(src) as a, zipfile.ZipFile(out, 'w') as b:\n"
            "    for i in a.infolist():\n"
            "        data = a.read(i.filename)\n"
            "        if i.filename == 'word/settings.xml' and mode != 'keep':\n"
            "            pattern = rb'<w:compatSetting w:name=\"compatibilityMode\"[^>]*/>'\n"
            "            setting = (b'<w:compatSetting w:name=\"compatibilityMode\" '\n"
            "                       b'w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"' + mode.encode() + b'\"/>')\n"
            "            data = re.sub(pattern, setting if mode != 'none' else b'', data)\n"
            "        b.writestr(i, data)\n";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", script, dir + "/table.docx", variant,
                                         m.mode ? (*m.mode ? m.mode : "keep") : "none"},
                                        variant + ".log"))
            << zvtest::readFile(variant + ".log");
        const std::unique_ptr<Scribent_DOM> back = Load(variant);
        ASSERT_TRUE(back);
        const std::vector<std::pair<int, bool>> read = edges(*back);
        ASSERT_EQ(expected.size(), read.size());
        for (size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(expected[i].second, read[i].second) << "row " << i;
            EXPECT_NEAR(expected[i].first + (expected[i].second ? 0 : m.shift), read[i].first, 2) << "row " << i;
        }
    }
}

// A document of one paragraph a text, each with the Word paragraph
// properties set(index, properties) gives it.
std::unique_ptr<Scribent_DOM> ParagraphsWith(const std::vector<std::string>& texts,
                                             const std::function<void(size_t, WrdParagraphProperties&)>& set)
{
    using namespace ORX::SCEngine;
    zvwp::DocumentBuilder builder;
    for (const std::string& text : texts)
        builder.Paragraph(text.c_str());
    std::unique_ptr<Scribent_DOM> document = builder.Build();
    SC_Story& story = document->MainTextStory();
    uint32_t at = 0;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        ORX::Smart_ptr<SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(at);
        EXPECT_TRUE(paragraph) << texts[i];
        if (!paragraph)
            return nullptr;
        SC_ParagraphProperties p(*SC_ParaPropsRetriever::GetProperties(*document, 0, *paragraph));
        set(i, *p.getVeltrixObject());
        paragraph->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(p));
        at += static_cast<uint32_t>(texts[i].size()) + 1;
    }
    return document;
}

// Older Word states a .doc paragraph's indents only in their older form (the
// left indent and the first line's offset from it): the .docx keeps both, a
// first line left of the indent as hanging. Where a paragraph has both forms
// the newer one stands.
TEST(DocxSave, IndentsInTheOlderForm)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxindents");
    struct IndentCase
    {
        const char* text;
        int32_t left, first;
        bool newer;
        const char* ind;
    };
    const IndentCase cases[] = {
        {"Hanging", 1440, -720, false, "w:left=\"1440\" w:hanging=\"720\""},
        {"First line in", -1, 540, false, "w:firstLine=\"540\""},
        {"Both forms", 720, -360, true, "w:left=\"720\" w:hanging=\"360\""},
    };
    std::vector<std::string> texts;
    for (const IndentCase& c : cases)
        texts.push_back(c.text);
    std::unique_ptr<Scribent_DOM> document = ParagraphsWith(texts, [&](size_t i, WrdParagraphProperties& w) {
        const IndentCase& c = cases[i];
        if (c.left >= 0)
            w.setLeftIndent(c.newer ? c.left + 360 : c.left);
        w.setFirstLineLeftIndent(c.newer ? c.first - 360 : c.first);
        if (c.newer)
        {
            w.setLeadingIndent(c.left);
            w.setFirstLineLeadingIndent(c.first);
        }
    });
    ASSERT_TRUE(document);
    const std::string out = dir + "/indents.docx";
    Save(*document, out, std::string(), DocxKind::Document);
    const std::string part = Member(out, "word/document.xml", dir);
    // Each paragraph's w:ind, in order.
    std::vector<std::string> written;
    for (size_t i = part.find("<w:ind "); i != std::string::npos; i = part.find("<w:ind ", i + 1))
    {
        const size_t end = part.find_first_of("/>", i);
        written.push_back(part.substr(i + 7, end - i - 7));
    }
    ASSERT_EQ(std::size(cases), written.size()) << part;
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(cases[i].ind, written[i]) << cases[i].text;
    EXPECT_TRUE(validPackage(out, dir + "/indents.valid"));
}

// A paragraph that deletes tab stops of its style says so in the .docx
// with clearing stops (a position it sets again itself is only set), or the
// style's stops come back in Word and LibreOffice; read again, the
// deletions are the paragraph's once more.
TEST(DocxSave, TabStopsDeletedFromTheStyle)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxtabs");
    std::unique_ptr<Scribent_DOM> document =
        ParagraphsWith({"Deletes two, sets one again", "Only sets"}, [&](size_t i, WrdParagraphProperties& w) {
            WrdTabDescriptor centre;
            centre.alignment = 1;
            if (i == 0)
            {
                w.insertTabStopInTabsToBeDeleted(0, 1701, 0);
                w.insertTabStopInTabsToBeDeleted(1, 3402, 0);
            }
            w.insertTabStopInTabsToBeAdded(0, 1701, centre);
        });
    ASSERT_TRUE(document);
    const std::string out = dir + "/tabs.docx";
    Save(*document, out, std::string(), DocxKind::Document);
    const std::string part = Member(out, "word/document.xml", dir);
    std::vector<std::string> written;
    for (size_t i = part.find("<w:tabs>"); i != std::string::npos; i = part.find("<w:tabs>", i + 1))
    {
        std::string tabs = part.substr(i, part.find("</w:tabs>", i) - i);
        tabs.erase(std::remove(tabs.begin(), tabs.end(), '\n'), tabs.end());
        written.push_back(tabs);
    }
    const std::vector<std::string> expected = {
        "<w:tabs><w:tab w:val=\"clear\" w:pos=\"3402\"></w:tab><w:tab w:val=\"center\" w:leader=\"none\" "
        "w:pos=\"1701\"></w:tab>",
        "<w:tabs><w:tab w:val=\"center\" w:leader=\"none\" w:pos=\"1701\"></w:tab>"};
    EXPECT_EQ(expected, written) << part;
    EXPECT_TRUE(validPackage(out, dir + "/tabs.valid"));

    std::unique_ptr<Scribent_DOM> again = Load(out);
    ASSERT_TRUE(again);
    SC_Story& story = again->MainTextStory();
    ORX::Smart_ptr<SC_Paragraph> first = story.ParagraphList().GetParagraphFromTextOffset(0);
    ASSERT_TRUE(first);
    const WrdParagraphProperties& w =
        *story.ParagraphPropertyTable().Retrieve(first->PropertiesIndex())->getVeltrixObject();
    ASSERT_EQ(1, w.getNumberOfTabStopsDeleted());
    EXPECT_EQ(3402, w.getTabPositionDeleted(0));
    ASSERT_EQ(1, w.getNumberOfTabStopsAdded());
    EXPECT_EQ(1701, w.getTabPositionAdded(0));
}

// A .doc paragraph in a frame (Word's page number at the right of a
// footer's line, one at a place of the page with its size and distance
// from the text, one of at least a height centred in the column) is
// written with its w:framePr; one without is not, nor a table's paragraph,
// whose frame places its table.
TEST(DocxSave, FramedParagraphsOfADoc)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxframes");
    struct FrameCase
    {
        const char* text;
        std::function<void(WrdParagraphProperties&)> set;
        const char* frame; // the w:framePr's attributes, null: none
    };
    const FrameCase cases[] = {
        {"Page number",
         [](WrdParagraphProperties& w) {
             w.setVerticalPosition(eVerticalPositionText);
             w.setHorizontalPosition(eHorizontalPositionMargin);
             w.setHorizontalPlacement(-8);
             w.setVerticalPlacement(1);
             w.setWrapCode(2);
         },
         "w:wrap=\"around\" w:vAnchor=\"text\" w:hAnchor=\"margin\" w:xAlign=\"right\" w:y=\"1\""},
        {"Placed",
         [](WrdParagraphProperties& w) {
             w.setVerticalPosition(eVerticalPositionPage);
             w.setHorizontalPosition(eHorizontalPositionPage);
             w.setHorizontalPlacement(1440);
             w.setVerticalPlacement(-4);
             w.setWidth(2880);
             w.setAbsoluteHeight(720);
             w.setHorizontalDistanceFromText(144);
         },
         "w:w=\"2880\" w:h=\"720\" w:hRule=\"exact\" w:hSpace=\"144\" w:vAnchor=\"page\" w:hAnchor=\"page\" "
         "w:x=\"1440\" w:yAlign=\"top\""},
        {"Centred",
         [](WrdParagraphProperties& w) {
             w.setHorizontalPlacement(-4);
             w.setAbsoluteHeight(0x8000 | 360);
             w.setVerticalDistanceFromText(60);
         },
         "w:h=\"360\" w:hRule=\"atLeast\" w:vSpace=\"60\" w:vAnchor=\"margin\" w:hAnchor=\"text\" "
         "w:xAlign=\"center\""},
        {"Plain", [](WrdParagraphProperties&) {}, nullptr},
    };
    std::vector<std::string> texts;
    for (const FrameCase& c : cases)
        texts.push_back(c.text);
    std::unique_ptr<Scribent_DOM> document =
        ParagraphsWith(texts, [&](size_t i, WrdParagraphProperties& w) { cases[i].set(w); });
    ASSERT_TRUE(document);
    const std::string out = dir + "/frames.docx";
    Save(*document, out, std::string(), DocxKind::Document);
    const std::string part = Member(out, "word/document.xml", dir);
    // Each paragraph's w:framePr, by its text.
    for (const FrameCase& c : cases)
    {
        const size_t text = part.find(std::string(">") + c.text + "<");
        ASSERT_NE(std::string::npos, text) << c.text;
        const size_t start = part.rfind("<w:p>", text);
        const size_t frame = part.find("<w:framePr ", start);
        if (!c.frame)
        {
            EXPECT_TRUE(frame == std::string::npos || frame > text) << c.text;
            continue;
        }
        ASSERT_LT(frame, text) << c.text << "\n" << part;
        const size_t end = part.find_first_of("/>", frame);
        EXPECT_EQ(c.frame, part.substr(frame + 11, end - frame - 11)) << c.text;
    }
    EXPECT_TRUE(validPackage(out, dir + "/frames.valid"));
}

// A package's paragraph keeps each pagination flag it was read with once
// (keep with the next, keep lines together, widow control as LibreOffice
// writes them); one the engine turned off since is written off, once.
TEST(DocxSave, PaginationFlagsOfAPackageOnce)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxflags");
    const std::string flat = dir + "/flags.fodt";
    {
        std::ofstream f(flat);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
             "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:automatic-styles>"
             "<style:style style:name=\"K\" style:family=\"paragraph\"><style:paragraph-properties "
             "fo:keep-with-next=\"always\" fo:keep-together=\"always\" fo:widows=\"0\" fo:orphans=\"0\"/>"
             "</style:style></office:automatic-styles><office:body><office:text>"
             "<text:p text:style-name=\"K\">Kept</text:p><text:p text:style-name=\"K\">Let go</text:p>"
             "<text:p>Last</text:p></office:text></office:body></office:document>\n";
    }
    const std::string source = zvtest::convertWithLibreOffice(flat, "docx:MS Word 2007 XML", dir);
    ASSERT_FALSE(source.empty()) << zvtest::readFile(dir + "/soffice.log");
    std::unique_ptr<Scribent_DOM> document = Load(source);
    ASSERT_TRUE(document);
    // The second paragraph no longer keeps with the next.
    SC_Story& story = document->MainTextStory();
    ORX::Smart_ptr<SC_Paragraph> second = story.ParagraphList().GetParagraphFromTextOffset(5);
    ASSERT_TRUE(second);
    SC_ParagraphProperties p(*SC_ParaPropsRetriever::GetProperties(*document, 0, *second));
    ASSERT_TRUE(p.getVeltrixObject()->getKeepFollowingParagraph());
    p.getVeltrixObject()->setKeepFollowingParagraph(false);
    second->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(p));
    const std::string out = dir + "/saved.docx";
    Save(*document, out, source, DocxKind::Document);
    const std::string part = Member(out, "word/document.xml", dir);
    // Each paragraph's properties: how often each flag stands there, and
    // whether the keep with the next is on.
    std::vector<std::string> seen;
    for (size_t at = part.find("<w:pPr"); at != std::string::npos; at = part.find("<w:pPr", at + 1))
    {
        const std::string pPr = part.substr(at, part.find("</w:pPr>", at) - at);
        std::string line;
        for (const char* flag : {"<w:keepNext", "<w:keepLines", "<w:widowControl"})
        {
            size_t n = 0;
            for (size_t i = pPr.find(flag); i != std::string::npos; i = pPr.find(flag, i + 1))
                ++n;
            line += std::to_string(n);
        }
        const size_t keep = pPr.find("<w:keepNext");
        const std::string value = keep == std::string::npos ? std::string() : pPr.substr(keep, pPr.find('>', keep) - keep);
        line += value.find("\"true\"") != std::string::npos || value.find("\"1\"") != std::string::npos ||
                        (keep != std::string::npos && value.find("w:val") == std::string::npos)
                    ? " on"
                    : " off";
        seen.push_back(line);
    }
    ASSERT_EQ(3u, seen.size()) << part;
    EXPECT_EQ("111 on", seen[0]) << part;
    EXPECT_EQ("111 off", seen[1]) << part;
    EXPECT_EQ("000 off", seen[2]) << part;
    EXPECT_TRUE(validPackage(out, dir + "/flags.valid"));
}

// A .doc field kept out of the text: its code (with a field nested in it,
// whose result stays text) before its result and its end mark after it, as
// field characters and instruction text; fields in a row at one offset
// close before the next opens. A field whose marks stay in the text (one the
// .doc's field table does not name, as LibreOffice writes an index entry)
// is written the same way, its code no text.
TEST(DocxSave, KeptFieldCodesAsFieldCharacters)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxfields");
    std::unique_ptr<Scribent_DOM> document =
        zvwp::DocumentBuilder().Paragraph("Page 7 now 9").Paragraph("\x13 XE x \x15" "t \x13 PAGE \x14" "3\x15").Build();
    SC_Story& story = document->MainTextStory();
    struct FieldCase
    {
        uint32_t from, length;
        std::u16string code;
    };
    const FieldCase fields[] = {
        {5, 1, u"\x13 IF \x13 PAGE \x14" u"1\x15 = 1 \x14"},
        {11, 1, u"\x13 NUMPAGES \x14"},
        {12, 0, u"\x13 DATE \x14"},
    };
    for (const FieldCase& f : fields)
    {
        ORX::Smart_ptr<WordFieldData> data(new WordFieldData());
        data->code.assign(f.code.begin(), f.code.end());
        ORX::Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocField));
        run->SetTextOffsets2(f.from, f.length);
        run->SetData(data.get());
        story.OpaqueList().InsertRun(run);
    }
    const std::string out = dir + "/fields.docx";
    std::vector<std::string> warnings;
    Save(*document, out, std::string(), DocxKind::Document, &warnings);
    for (const std::string& w : warnings)
        EXPECT_EQ(std::string::npos, w.find("field code")) << w;
    std::string part = Member(out, "word/document.xml", dir);
    // The pieces in order, each element's name and text.
    std::string seen;
    for (size_t at = part.find("<w:"); at != std::string::npos; at = part.find("<w:", at + 1))
    {
        const size_t end = part.find_first_of(" >", at);
        const std::string name = part.substr(at + 3, end - at - 3);
        if (name == "fldChar")
        {
            const size_t type = part.find("w:fldCharType=\"", at) + 15;
            seen += "[" + part.substr(type, part.find('"', type) - type) + "]";
        }
        else if (name == "instrText" || name == "t")
        {
            const size_t text = part.find('>', at) + 1;
            seen += (name == "t" ? "'" : "{") + part.substr(text, part.find('<', text) - text) +
                    (name == "t" ? "'" : "}");
        }
    }
    EXPECT_EQ("'Page '[begin]{ IF }[begin]{ PAGE }[separate]'1'[end]{ = 1 }[separate]'7'[end]' now '"
              "[begin]{ NUMPAGES }[separate]'9'[end][begin]{ DATE }[separate][end]"
              "[begin]{ XE x }[end]'t '[begin]{ PAGE }[separate]'3'[end]",
              seen)
        << part;
    EXPECT_TRUE(validPackage(out, dir + "/fields.valid"));
}

// Control characters are elements (tab, page, column and line breaks) or
// left out and counted; U+8709 is text. The part stays well-formed and
// valid.
TEST(DocxSave, ControlCharactersAreElementsOrLeftOut)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxcontrols");
    std::unique_ptr<Scribent_DOM> document =
        zvwp::DocumentBuilder()
            .Paragraph("a\tb\x0c" "c\x0e" "d\xe2\x80\xa8" "e\x01\x02\x03\x04\x05\x06\x07\x08" "f")
            .Paragraph("mid\xe8\x9c\x89run")
            .Build();
    const std::string out = dir + "/controls.docx";
    std::vector<std::string> warnings;
    Save(*document, out, std::string(), DocxKind::Document, &warnings);
    const std::string part = Member(out, "word/document.xml", dir);
    for (const char* piece : {"<w:t>a</w:t>\n<w:tab></w:tab>\n<w:t>b</w:t>\n<w:br w:type=\"page\"></w:br>\n<w:t>c</w:t>\n"
                              "<w:br w:type=\"column\"></w:br>\n<w:t>d</w:t>\n<w:br></w:br>\n<w:t>ef</w:t>",
                              "<w:t>mid\xe8\x9c\x89run</w:t>"})
        EXPECT_NE(std::string::npos, part.find(piece)) << piece << "\n" << part;
    EXPECT_NE(warnings.end(), std::find(warnings.begin(), warnings.end(),
                                        "zelvane: left out of the .docx: 2 notes and comments, 2 pictures and shapes, "
                                        "4 control characters"));
    EXPECT_TRUE(validPackage(out, dir + "/controls.valid"));
}

// A run's underline keeps its kind from the Word set (a .doc's kul value):
// a wavy, double or dotted line was once written as a single one.
TEST(DocxSave, UnderlineKindOfTheWordSet)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxunderline");
    const struct
    {
        unsigned kul;
        const char* written;
    } cases[] = {{1, "single"}, {3, "double"}, {4, "dotted"}, {11, "wave"}, {27, "wavyHeavy"},
                 {43, "wavyDouble"}, {55, "dashLongHeavy"}, {5, "single"}};
    zvwp::DocumentBuilder builder;
    std::vector<zvwp::Run> runs;
    for (const auto& c : cases)
        runs.push_back({"k" + std::to_string(c.kul) + " ", zvwp::kPlain});
    builder.Paragraph(runs);
    std::unique_ptr<Scribent_DOM> document = builder.Build();
    SC_Story& story = document->MainTextStory();
    SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
    size_t i = 0;
    for (auto it = story.RunList().begin(); it != story.RunList().end() && i < std::size(cases); ++it)
    {
        auto& run = static_cast<SC_AttributeRun&>(**it);
        std::unique_ptr<SC_CharacterProperties> p(table.Retrieve(run.PropertiesIndex())->Clone());
        p->getVeltrixObject()->setUnderline(static_cast<UnderlineEnums>(cases[i++].kul));
        ASSERT_TRUE(p->GetUnderlined());
        run.SetPropertiesIndex(table.Attach(*p));
    }
    ASSERT_EQ(std::size(cases), i);
    const std::string out = dir + "/underline.docx";
    Save(*document, out, std::string(), DocxKind::Document);
    const std::string part = Member(out, "word/document.xml", dir);
    for (const auto& c : cases)
    {
        const std::string text = "<w:t xml:space=\"preserve\">k" + std::to_string(c.kul) + " </w:t>";
        const size_t at = part.find(text);
        ASSERT_NE(std::string::npos, at) << text << "\n" << part;
        const size_t run = part.rfind("<w:r>", at);
        EXPECT_NE(std::string::npos, part.substr(run, at - run).find("<w:u w:val=\"" + std::string(c.written) + "\""))
            << c.kul << ": " << part.substr(run, at - run);
    }
    EXPECT_TRUE(validPackage(out, dir + "/underline.valid"));
}

// A .doc of Word marks its tracked changes "the opposite of the style" as
// often as "on": such runs are an insertion and a deletion too; "the same
// as the style" marks nothing.
TEST(DocxSave, TrackedChangesMarkedAsTheOppositeOfTheStyle)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxopposite");
    std::unique_ptr<Scribent_DOM> document = zvwp::DocumentBuilder()
                                                 .Paragraph({{"keep ", zvwp::kPlain},
                                                             {"added", zvwp::kItalic},
                                                             {"removed", zvwp::kBold},
                                                             {"styled", zvwp::kItalic | zvwp::kBold},
                                                             {" end", zvwp::kPlain}})
                                                 .Build();
    SC_Story& story = document->MainTextStory();
    SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
    std::vector<SC_AttributeRun*> runs;
    for (auto it = story.RunList().begin(); it != story.RunList().end(); ++it)
        runs.push_back(static_cast<SC_AttributeRun*>(&**it));
    ASSERT_LE(5u, runs.size());
    const auto marked = [&](SC_AttributeRun& run, bool inserted, PropsModifier_t value) {
        std::unique_ptr<SC_CharacterProperties> p(table.Retrieve(run.PropertiesIndex())->Clone());
        if (inserted)
            p->setRevisionMark(value);
        else
            p->setRevisionMarkDelete(value);
        run.SetOrigPropertiesIndex(table.Attach(*p));
    };
    marked(*runs[1], true, kPropsOppositeOfBase);
    marked(*runs[2], false, kPropsOppositeOfBase);
    marked(*runs[3], false, kPropsSameAsBase);
    ASSERT_EQ("", zvwp::CheckInvariants(*document));
    const std::string out = dir + "/opposite.docx";
    Save(*document, out, std::string(), DocxKind::Document);
    const std::string part = Member(out, "word/document.xml", dir);
    const size_t ins = part.find("<w:ins "), del = part.find("<w:del ");
    ASSERT_NE(std::string::npos, ins) << part;
    ASSERT_NE(std::string::npos, del) << part;
    EXPECT_LT(ins, part.find("<w:t>added</w:t>")) << part;
    EXPECT_GT(part.find("</w:ins>", ins), part.find("<w:t>added</w:t>")) << part;
    EXPECT_NE(std::string::npos, part.find("<w:delText>removed</w:delText>")) << part;
    EXPECT_NE(std::string::npos, part.find("<w:t>styled</w:t>")) << part;
    EXPECT_EQ(std::string::npos, part.find("<w:delText>styled</w:delText>")) << part;
    EXPECT_TRUE(validPackage(out, dir + "/opposite.valid"));
}

// A document that puts a paragraph's mark after a page break ending it on
// the next page (a .doc's layout) says so in the settings part, before the
// compatibility mode as the schema orders them, and reads back so; one that
// keeps the mark on the break's line (a .docx read without the setting)
// gets no such element. The setting was once left out, and Word and
// LibreOffice lost the .doc's empty line atop the next page.
TEST(DocxSave, PageBreakSplitFromTheMarkAfterIt)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxsplitbreak");
    for (const bool stays : {false, true})
    {
        std::unique_ptr<Scribent_DOM> document =
            zvwp::DocumentBuilder().Paragraph("Before\f").Paragraph("After").Build();
        ORX::Smart_ptr<SC_DocProperties> properties = document->GetDocumentProperties();
        if (!properties)
        {
            properties = ORX::Smart_ptr<SC_DocProperties>(new SC_DocProperties);
            document->SetDocumentProperties(properties);
        }
        properties->setMarksStayOnPageBreakLines(stays);
        const std::string out = dir + (stays ? "/stays.docx" : "/split.docx");
        Save(*document, out, std::string(), DocxKind::Document);
        const std::string settings = Member(out, "word/settings.xml", dir);
        const size_t split = settings.find("<w:splitPgBreakAndParaMark/>");
        if (stays)
            EXPECT_EQ(std::string::npos, split) << settings;
        else
        {
            ASSERT_NE(std::string::npos, split) << settings;
            EXPECT_GT(split, settings.find("<w:compat>")) << settings;
            EXPECT_LT(split, settings.find("<w:compatSetting")) << settings;
        }
        EXPECT_TRUE(validPackage(out, out + ".valid"));
        const std::unique_ptr<Scribent_DOM> back = Load(out);
        ASSERT_TRUE(back && back->GetDocumentProperties());
        EXPECT_EQ(stays, back->GetDocumentProperties()->getMarksStayOnPageBreakLines());
    }
}

// The settings part's text given a .doc's layout flags: after w:compat's
// own elements and before its compatibility settings, in a w:compat of its
// own where the part has none or an empty one, once each, in the schema's
// order.
TEST(DocxSave, SplitPageBreakSettingText)
{
    const std::string head = "<w:settings><w:defaultTabStop w:val=\"720\"/>";
    const struct
    {
        std::string in, out;
    } cases[] = {
        {head + "<w:compat><w:compatSetting w:name=\"compatibilityMode\"/></w:compat></w:settings>",
         head + "<w:compat><w:splitPgBreakAndParaMark/><w:compatSetting w:name=\"compatibilityMode\"/></w:compat>"
                "</w:settings>"},
        {head + "<w:compat><w:useFELayout/></w:compat></w:settings>",
         head + "<w:compat><w:useFELayout/><w:splitPgBreakAndParaMark/></w:compat></w:settings>"},
        {head + "<w:compat/></w:settings>", head + "<w:compat><w:splitPgBreakAndParaMark/></w:compat></w:settings>"},
        {head + "</w:settings>", head + "<w:compat><w:splitPgBreakAndParaMark/></w:compat></w:settings>"},
    };
    for (const auto& c : cases)
    {
        std::string settings = c.in;
        EXPECT_TRUE(ORX::ZavOFilter::SplitPageBreakAndMark(settings)) << c.in;
        EXPECT_EQ(c.out, settings);
        EXPECT_FALSE(ORX::ZavOFilter::SplitPageBreakAndMark(settings)) << c.in;
        EXPECT_EQ(c.out, settings);
    }
    std::string both = head + "<w:compat><w:compatSetting w:name=\"compatibilityMode\"/></w:compat></w:settings>";
    EXPECT_TRUE(ORX::ZavOFilter::AddParagraphSpacing(both));
    EXPECT_TRUE(ORX::ZavOFilter::SplitPageBreakAndMark(both));
    EXPECT_FALSE(ORX::ZavOFilter::AddParagraphSpacing(both));
    EXPECT_EQ(head + "<w:compat><w:doNotUseHTMLParagraphAutoSpacing/><w:splitPgBreakAndParaMark/>"
                     "<w:compatSetting w:name=\"compatibilityMode\"/></w:compat></w:settings>",
              both);
}

// A .doc may show its text as with its tracked changes accepted: the
// settings part says not to show insertions and deletions (before the
// default tab stop, as the schema orders them); a document that shows them
// gets no such element.
TEST(DocxSave, TrackedChangesShownAsAccepted)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxrevisionview");
    for (const bool shows : {false, true})
    {
        std::unique_ptr<Scribent_DOM> document = zvwp::DocumentBuilder().Paragraph("Text").Build();
        ORX::Smart_ptr<SC_DocProperties> properties = document->GetDocumentProperties();
        if (!properties)
        {
            properties = ORX::Smart_ptr<SC_DocProperties>(new SC_DocProperties);
            document->SetDocumentProperties(properties);
        }
        properties->setShowsRevisions(shows);
        const std::string out = dir + (shows ? "/shown.docx" : "/accepted.docx");
        Save(*document, out, std::string(), DocxKind::Document);
        const std::string settings = Member(out, "word/settings.xml", dir);
        const size_t view = settings.find("<w:revisionView w:insDel=\"0\"/>");
        if (shows)
            EXPECT_EQ(std::string::npos, settings.find("<w:revisionView")) << settings;
        else
        {
            ASSERT_NE(std::string::npos, view) << settings;
            EXPECT_LT(view, settings.find("<w:defaultTabStop")) << settings;
        }
        EXPECT_TRUE(validPackage(out, out + ".valid"));
    }
}

} // namespace docx_filter_test

namespace docx_filter_test {

// Tracked changes: consecutive inserted runs in one w:ins, deleted ones in a
// w:del with w:delText; a run showing tracked properties carries a
// w:rPrChange holding an empty w:rPr. (A new package writes each run's
// effective properties: its size too.) Styles the document records ids for
// are named; the part stays valid (ids and the required author written).
TEST(DocxSave, TrackedChangesAndStyles)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    using namespace ORX::SCEngine;
    const std::string dir = zvtest::makeTempDir("zv-docxtracked");
    std::unique_ptr<Scribent_DOM> document = zvwp::DocumentBuilder()
                                                 .Paragraph({{"keep ", zvwp::kPlain},
                                                             {"new one", zvwp::kItalic},
                                                             {"new two", zvwp::kBold},
                                                             {"gone", zvwp::kItalic | zvwp::kBold},
                                                             {" end", zvwp::kPlain}})
                                                 .Paragraph("styled")
                                                 .Build();
    SC_Story& story = document->MainTextStory();
    SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
    std::vector<SC_AttributeRun*> runs;
    for (auto it = story.RunList().begin(); it != story.RunList().end(); ++it)
        runs.push_back(static_cast<SC_AttributeRun*>(&**it));
    ASSERT_LE(5u, runs.size());
    const auto marked = [&](uint32_t index, bool inserted, bool alone) {
        std::unique_ptr<SC_CharacterProperties> p(alone ? new SC_CharacterProperties : table.Retrieve(index)->Clone());
        if (inserted)
            p->setRevisionMark(kPropsOn);
        else
            p->setRevisionMarkDelete(kPropsOn);
        return table.Attach(*p);
    };
    // Inserted with its own formatting; inserted showing tracked formatting;
    // deleted.
    runs[1]->SetOrigPropertiesIndex(marked(runs[1]->PropertiesIndex(), true, false));
    runs[2]->SetTrackedPropertiesIndex(runs[2]->PropertiesIndex());
    runs[2]->SetOrigPropertiesIndex(marked(0, true, true));
    runs[2]->UseTrackedProperties(true);
    runs[3]->SetOrigPropertiesIndex(marked(runs[3]->PropertiesIndex(), false, false));
    // The second paragraph and its run take styles with ids.
    document->GetStyleTable()->SetStyleIdIndex(ORX::zvstring(L"Heading1"), 1);
    document->GetStyleTable()->SetStyleIdIndex(ORX::zvstring(L"Strong"), 2);
    auto paragraph = story.ParagraphList().begin();
    ++paragraph;
    SC_Paragraph& second = static_cast<SC_Paragraph&>(**paragraph);
    std::unique_ptr<SC_ParagraphProperties> pp(story.ParagraphPropertyTable().Retrieve(second.PropertiesIndex())->Clone());
    pp->SetBaseStyleIndex(1);
    second.SetPropertiesIndex(story.ParagraphPropertyTable().Attach(*pp));
    SC_AttributeRun& styled = *runs.back();
    std::unique_ptr<SC_CharacterProperties> cp(table.Retrieve(styled.PropertiesIndex())->Clone());
    cp->SetStyleIndex(2);
    styled.SetPropertiesIndex(table.Attach(*cp));
    ASSERT_EQ("", zvwp::CheckInvariants(*document));

    const std::string out = dir + "/tracked.docx";
    Save(*document, out, std::string(), DocxKind::Document);
    const std::string part = Member(out, "word/document.xml", dir);
    for (const char* piece :
         {"<w:t xml:space=\"preserve\">keep </w:t></w:r>\n<w:ins w:id=\"0\" w:author=\"Zelvane\">\n<w:r>\n<w:rPr>\n"
          "<w:i w:val=\"1\"></w:i>\n<w:sz w:val=\"24\"></w:sz></w:rPr>\n<w:t>new one</w:t></w:r>\n<w:r>\n<w:rPr>\n"
          "<w:b w:val=\"1\"></w:b>\n<w:sz w:val=\"24\"></w:sz>\n<w:rPrChange w:id=\"1\" w:author=\"Zelvane\">\n"
          "<w:rPr></w:rPr></w:rPrChange></w:rPr>\n<w:t>new two</w:t></w:r></w:ins>\n<w:del w:id=\"2\" w:author=\"Zelvane\">\n"
          "<w:r>\n<w:rPr>\n<w:b w:val=\"1\"></w:b>\n<w:i w:val=\"1\"></w:i>\n<w:sz w:val=\"24\"></w:sz></w:rPr>\n"
          "<w:delText>gone</w:delText></w:r></w:del>\n<w:r>\n<w:rPr>\n<w:sz w:val=\"24\"></w:sz></w:rPr>\n"
          "<w:t xml:space=\"preserve\"> end</w:t>",
          "<w:pPr>\n<w:pStyle w:val=\"Heading1\"></w:pStyle></w:pPr>", "<w:rStyle w:val=\"Strong\"></w:rStyle>"})
        EXPECT_NE(std::string::npos, part.find(piece)) << piece << "\n" << part;
    EXPECT_TRUE(validPackage(out, dir + "/tracked.valid"));
}

} // namespace docx_filter_test
