// The word processor's document: typing by extension and by content, the
// filters by type, the password's single-byte form, loading with its
// failures, saving (which writer, the model rolled back, saving over the
// opened file, failures), the progress object and the inserted picture
// data.
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/navigation/tests/RecordingProgressDialog.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/Document/ProgressObject.h"
#include "apps/wordprocessor/core/Document/SC_PictureDataiPhoneFile.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "engines/wordprocessing/filters/SCRFilter.h"
#include "engines/wordprocessing/filters/ZTXTFilter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/AnotherProgram.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/SaveBeside.h"
#include "openxml/docx/SCRXFilter.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImagePng.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace wp_document_test {

using ORX::SC_App::ScribentDocument;
using ORX::Scribent_Symbian::iSCRFilter;

const std::string kData = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/";
const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const char* const kPages = "com.apple.iwork.pages.pages";

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> entries(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

std::u16string mainText(ORX::SCEngine::Scribent_DOM& dom);

// The pictures of the main text: their placeholders (U+0001).
size_t pictureCount(ORX::SCEngine::Scribent_DOM& dom)
{
    const std::u16string text = mainText(dom);
    return size_t(std::count(text.begin(), text.end(), u'\u0001'));
}

std::u16string mainText(ORX::SCEngine::Scribent_DOM& dom)
{
    const ORX::SCEngine::SC_DocumentText& text = dom.MainTextStory().GetDocText();
    std::u16string out(text.GetNumChars(), u'\0');
    if (!out.empty())
        text.CopyText(0, reinterpret_cast<unsigned short*>(&out[0]), uint32_t(out.size()));
    return out;
}

class Quiet : public iSCRFilter::iSCRFilterProgress
{
public:
    void Update(uint32_t) override {}
    void Warn(const CsString&) override {}
};

class WpDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZVLoadScribentViewerBundle(ZV_SOURCE_DIR "/apps/wordprocessor/resources/ScribentViewerRes"));
        m_dir = zvtest::makeTempDir("zv-wpdoc");
        ASSERT_FALSE(m_dir.empty());
    }
    std::string copyTo(const std::string& source, const std::string& name)
    {
        const std::string path = m_dir + "/" + name;
        put(path, slurp(source));
        return path;
    }
    std::unique_ptr<ScribentDocument> load(const std::string& path)
    {
        std::unique_ptr<ScribentDocument> d(new ScribentDocument(path));
        EXPECT_TRUE(d->fileOpened());
        Quiet quiet;
        d->LoadFile(quiet);
        return d;
    }
    std::string m_dir;
};

TEST_F(WpDocument, TypesByExtension)
{
    ScribentDocument d;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.doc", kZVMSWordDocType},     {"a.DOT", kZVMSWordDocType},
        {"a.DOCX", kZVMSWord2007DocType}, {"dir.x/a.dotx", kZVMSWord2007DocType},
        {"a.docm", kZVMSWord2007MacroEnabledDocType}, {"a.Txt", kZVPlainTextType},
        {"a.rtf", ""},                    {"a.pages", ""},
        {"dir.doc/a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.GetDocumentType(c.first, false), c.second) << c.first;
    EXPECT_THROW(d.GetDocumentType("", false), CsException); // a programming error
}

// Names crossed with contents: the content decides first, the name only
// tells a .docx package from a .docm one and a refused zip's kind; a file
// named as a Word document that is neither a compound file nor a package
// has no kind (never text).
TEST_F(WpDocument, TypesByContent)
{
    const std::string docx = slurp(kData + "wpdoc.docx");
    const std::string doc = slurp(kData + "wpdoc.doc");
    const std::string zip = "PK\x03\x04 not a package";
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string byContent;     // GetDocumentType(path, true)
        std::string byFileContent; // GetDocumentTypeByFileContent
    };
    const std::vector<Case> cases = {
        {"empty.doc", "", "", kZVPlainTextType},
        {"text.doc", "plain words\n", "", kZVPlainTextType},
        {"text.docx", "plain words\n", "", kZVPlainTextType},
        {"text.dot", "plain words\n", "", kZVPlainTextType},
        {"text.rtf", "{\\rtf1 x}", kZVPlainTextType, kZVPlainTextType},
        {"word.doc", doc, kZVMSWordDocType, kZVMSWordDocType},
        {"word.txt", doc, kZVMSWordDocType, kZVMSWordDocType},
        {"package.DOCX", docx, kZVMSWord2007DocType, kZVMSWord2007DocType},
        {"package.docm", docx, kZVMSWord2007MacroEnabledDocType, kZVMSWord2007DocType},
        // What the file holds decides: a .docx renamed .doc, a .doc named
        // .docx (a zip of no package goes to the package reader, which
        // tells so).
        {"package.doc", docx, kZVMSWord2007DocType, kZVMSWord2007DocType},
        {"word.docx", doc, kZVMSWordDocType, kZVMSWordDocType},
        {"zip.pages", zip, kPages, kZVMSWord2007DocType},
        {"zip.doc", zip, kZVMSWord2007DocType, kZVMSWord2007DocType},
    };
    ScribentDocument d;
    for (const Case& c : cases)
    {
        const std::string path = m_dir + "/" + c.name;
        put(path, c.bytes);
        EXPECT_EQ(d.GetDocumentType(path, true), c.byContent) << c.name;
        EXPECT_EQ(ScribentDocument::GetDocumentTypeByFileContent(path), c.byFileContent) << c.name;
    }
    EXPECT_EQ(ScribentDocument::GetDocumentTypeByFileContent(m_dir + "/missing.doc"), "");
    EXPECT_EQ(ScribentDocument::GetDocumentTypeByFileContent(""), "");
}

TEST_F(WpDocument, FiltersByType)
{
    ScribentDocument d;
    std::unique_ptr<iSCRFilter> f(d.CreateFilter(kZVPlainTextType));
    EXPECT_NE(dynamic_cast<ORX::WrdFilter::ZTXTFilter*>(f.get()), nullptr);
    f.reset(d.CreateFilter(kZVMSWordDocType));
    EXPECT_NE(dynamic_cast<ORX::WrdFilter::SCRFilter*>(f.get()), nullptr);
    f.reset(d.CreateFilter(kZVMSWord2007DocType));
    auto* x = dynamic_cast<ORX::ZavOFilter::SCRXFilter*>(f.get());
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(ORX::OfficeOpenXML::IsMacroEnabled(x->Kind()));
    f.reset(d.CreateFilter(kZVMSWord2007MacroEnabledDocType));
    x = dynamic_cast<ORX::ZavOFilter::SCRXFilter*>(f.get());
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(ORX::OfficeOpenXML::IsMacroEnabled(x->Kind()));
    for (const char* none : {kPages, "public.rtf", ""})
        EXPECT_EQ(d.CreateFilter(none), nullptr) << none;

    // A file no filter serves does not open.
    const std::string pages = m_dir + "/zip.pages";
    put(pages, "PK\x03\x04 not a package");
    try
    {
        ScribentDocument opened(pages);
        FAIL() << "opened";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 1006);
    }
}

// The base's password reaches the filter: all of it as text, the first 16
// units as bytes (the low byte, or the high one when the low is 0).
TEST_F(WpDocument, PasswordSingleByteForm)
{
    struct Exposed : ScribentDocument
    {
        using ScribentDocument::ScribentDocument;
        using ScribentDocument::FilterSetOpenPassword;
    };
    Exposed d(copyTo(kData + "wpdoc.doc", "p.doc"));
    ASSERT_NE(d.Filter(), nullptr);
    std::u16string password = u"\u0100bcdefghijklmnopqrst";
    password[2] = u'\u20ac';
    d.FilterSetOpenPassword(password);
    ASSERT_EQ(d.Filter()->OpenPassword().size(), 20u);
    EXPECT_EQ(d.Filter()->OpenPassword()[19], u't');
    const unsigned char expected[16] = {0x01, 'b', 0xac, 'd', 'e', 'f', 'g', 'h',
                                        'i',  'j', 'k',  'l', 'm', 'n', 'o', 'p'};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.Filter()->OpenPassword16()), 16),
              std::string(reinterpret_cast<const char*>(expected), 16));
}

TEST_F(WpDocument, LoadsInATransactionNeverCommitted)
{
    for (const char* name : {"wpdoc.doc", "wpdoc.docx"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<ScribentDocument> d = load(copyTo(kData + name, name));
        ORX::SCEngine::Scribent_DOM* dom = d->GetDom();
        ASSERT_NE(dom, nullptr);
        EXPECT_EQ(mainText(*dom).compare(0, 30, u"Zelvane word-processor fixture"), 0);
        // Heading, two paragraphs, three items, four cells, the pictures' and the last.
        EXPECT_EQ(dom->MainTextStory().ParagraphList().size(), 12u);
        EXPECT_EQ(pictureCount(*dom), 2u);
        EXPECT_FALSE(dom->CanUndo());
        EXPECT_FALSE(dom->GetTransactionManager().HasOpenTransaction());
        EXPECT_EQ(d->Filter(), nullptr);
        EXPECT_NE(dom->pictureAccessor(), nullptr);
        EXPECT_NE(d->file(), nullptr); // the pictures are read from it
    }
}

// A damaged file gives its code; a load that fails keeps the new model and
// lets the filter go.
TEST_F(WpDocument, DamagedFilesGiveTheirCode)
{
    const std::string doc = slurp(kData + "wpdoc.doc");
    const std::string docx = slurp(kData + "wpdoc.docx");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated.doc", doc.substr(0, 3000)},
        {"truncated.docx", docx.substr(0, docx.size() / 2)},
        // A zip named .doc reads as the package it claims to be.
        {"zip.doc", "PK\x03\x04 not a package"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        const std::string path = m_dir + "/" + c.first;
        put(path, c.second);
        int code = 0;
        try
        {
            ScribentDocument d(path);
            if (d.fileOpened())
            {
                Quiet quiet;
                try
                {
                    d.LoadFile(quiet);
                }
                catch (const CsException&)
                {
                    EXPECT_NE(d.GetDom(), nullptr);
                    EXPECT_EQ(d.Filter(), nullptr);
                    EXPECT_FALSE(d.GetDom()->GetTransactionManager().HasOpenTransaction());
                    throw;
                }
            }
        }
        catch (const CsException& e)
        {
            code = e.m_code ? e.m_code : -1;
        }
        EXPECT_NE(code, 0);
    }
}

// A filter that records which write the document asked of it.
class RecordingFilter : public iSCRFilter
{
public:
    RecordingFilter(iSCRFilter* inner, std::vector<std::string>& log) : m_inner(inner), m_log(log) {}
    void LoadFile(FILE* f, ORX::SCEngine::Scribent_DOM& d, iSCRFilterProgress& p) override { m_inner->LoadFile(f, d, p); }
    void WriteFile(FILE* out, FILE* source, ORX::SCEngine::Scribent_DOM& d, iSCRFilterProgress& p) override
    {
        m_log.push_back("over the source");
        m_inner->SetOpenPassword(OpenPassword());
        m_inner->WriteFile(out, source, d, p);
    }
    void WriteFile(FILE* out, ORX::SCEngine::Scribent_DOM& d, iSCRFilterProgress& p) override
    {
        m_log.push_back("from the model");
        m_inner->SetOpenPassword(OpenPassword());
        m_inner->WriteFile(out, d, p);
    }
    ORX::SCEngine::SC_PictureAccessor* createPictureAccessor(FILE* f) const override
    {
        return m_inner->createPictureAccessor(f);
    }

private:
    std::unique_ptr<iSCRFilter> m_inner;
    std::vector<std::string>& m_log;
};

class RecordingDocument : public ScribentDocument
{
public:
    using ScribentDocument::ScribentDocument;
    iSCRFilter* CreateFilter(const std::string& type) override
    {
        iSCRFilter* inner = ScribentDocument::CreateFilter(type);
        return inner ? new RecordingFilter(inner, log) : nullptr;
    }
    std::vector<std::string> log;
};

// Only a save in the opened kind, not to a .txt name, writes over the
// opened file; the model comes back as it was after every save.
TEST_F(WpDocument, SaveChoosesTheWriteAndRollsBack)
{
    struct Case
    {
        const char* source;
        const char* target;
        std::string type;
        const char* write;
    };
    const std::vector<Case> cases = {
        {"wpdoc.doc", "same.doc", kZVMSWordDocType, "over the source"},
        {"wpdoc.doc", "by-content.doc", "", "over the source"},
        {"wpdoc.doc", "other.docx", kZVMSWord2007DocType, "from the model"},
        {"wpdoc.doc", "named.txt", kZVMSWordDocType, "from the model"},
        {"wpdoc.doc", "text.txt", kZVPlainTextType, "from the model"},
        {"wpdoc.docx", "same.docx", kZVMSWord2007DocType, "over the source"},
        {"wpdoc.docx", "other.doc", kZVMSWordDocType, "from the model"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        const std::string source = copyTo(kData + c.source, std::string("src-") + c.source);
        RecordingDocument d(source);
        Quiet quiet;
        d.LoadFile(quiet);
        const std::u16string before = mainText(*d.GetDom());
        const uint32_t paragraphs = d.GetDom()->MainTextStory().ParagraphList().size();
        std::u16string message;
        const std::string target = m_dir + "/" + c.target;
        ASSERT_TRUE(d.SaveFile(target, source, quiet, message, c.type));
        EXPECT_EQ(message, u"");
        EXPECT_EQ(d.log, std::vector<std::string>{c.write});
        EXPECT_EQ(mainText(*d.GetDom()), before);
        EXPECT_EQ(d.GetDom()->MainTextStory().ParagraphList().size(), paragraphs);
        EXPECT_FALSE(d.GetDom()->CanUndo());
        EXPECT_FALSE(d.GetDom()->GetTransactionManager().HasOpenTransaction());
        // What was written opens again with the same text.
        std::unique_ptr<ScribentDocument> back = load(target);
        EXPECT_EQ(mainText(*back->GetDom()).compare(0, 30, u"Zelvane word-processor fixture"), 0);
    }
}

// A file whose name says another kind than it holds (a .docx renamed .doc,
// a .doc named .docx) opens by what it holds, and a save without a kind
// asked for writes what its name says, over the file: no package under a
// .doc name. Both read back with their text.
TEST_F(WpDocument, OpenedByContentSavedByName)
{
    struct Case
    {
        const char* source;
        const char* name;
        std::string opened;
        const char* head;
    } const cases[] = {
        {"wpdoc.docx", "renamed.doc", kZVMSWord2007DocType, "\xD0\xCF\x11\xE0"},
        {"wpdoc.doc", "named.docx", kZVMSWordDocType, "PK\x03\x04"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = copyTo(kData + c.source, c.name);
        RecordingDocument d(path);
        Quiet quiet;
        d.LoadFile(quiet);
        EXPECT_EQ(c.opened, d.documentType());
        const std::u16string before = mainText(*d.GetDom());
        EXPECT_EQ(before.compare(0, 30, u"Zelvane word-processor fixture"), 0);
        std::u16string message;
        ASSERT_TRUE(d.SaveFile(path, path, quiet, message, std::string()));
        EXPECT_EQ(d.log, std::vector<std::string>{"from the model"});
        EXPECT_EQ(slurp(path).compare(0, 4, c.head), 0);
        std::unique_ptr<ScribentDocument> back = load(path);
        EXPECT_EQ(mainText(*back->GetDom()), before);
    }
}

// Saving over the opened file twice: it is read while the new one is
// written beside it, nothing else is left in the folder, and the pictures
// survive both saves.
TEST_F(WpDocument, SavingOverTheOpenedFileKeepsItsPictures)
{
    for (const char* name : {"wpdoc.doc", "wpdoc.docx"})
    {
        SCOPED_TRACE(name);
        const std::string dir = zvtest::makeTempDir("zv-wpdoc-over");
        const std::string path = dir + "/" + name;
        put(path, slurp(kData + name));
        std::unique_ptr<ScribentDocument> d = load(path);
        Quiet quiet;
        std::u16string message;
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(d->SaveFile(path, path, quiet, message)) << i;
            EXPECT_EQ(entries(dir), std::set<std::string>{name});
            std::unique_ptr<ScribentDocument> back = load(path);
            EXPECT_EQ(pictureCount(*back->GetDom()), 2u) << i;
        }
        // Saved as another kind, the pictures still come from the opened file.
        const std::string copy = dir + "/copy.docx";
        ASSERT_TRUE(d->SaveFile(copy, path, quiet, message, kZVMSWord2007DocType));
        EXPECT_EQ(pictureCount(*load(copy)->GetDom()), 2u);
    }
}

// Another program saves over the opened file: a different document renamed
// over its path (what is saved still comes from the file as it was opened:
// its pictures, nothing of the other), or text written into the file itself
// (what only the file held is gone: the document is saved from the model,
// and says so). Either way a save to a new name succeeds and the other
// program's file is left as it wrote it.
TEST_F(WpDocument, AnotherProgramsSaveNeverReachesTheSaved)
{
    for (const char* ext : {"doc", "docx"})
        for (const bool intoTheFile : {false, true})
        {
            SCOPED_TRACE(std::string(ext) + (intoTheFile ? ", written into" : ", replaced"));
            const std::string dir = zvtest::makeTempDir("zv-wpdoc-other");
            const std::string path = dir + "/opened." + ext;
            put(path, slurp(kData + "wpdoc." + ext));
            std::unique_ptr<ScribentDocument> d = load(path);
            const std::u16string text = mainText(*d->GetDom());
            const std::string other = intoTheFile ? "This is not a document.." : slurp(kData + "wpedit." + ext);
            ASSERT_TRUE(intoTheFile ? zvtest::writeIntoFile(path, other) : zvtest::renameOver(path, other));
            Quiet quiet;
            std::u16string message;
            const std::string saved = dir + "/saved." + ext;
            ASSERT_TRUE(d->SaveFile(saved, path, quiet, message)) << std::string(message.begin(), message.end());
            EXPECT_EQ(other, slurp(path));
            std::unique_ptr<ScribentDocument> back = load(saved);
            // The pictures, read from the file when they are drawn, go with
            // the file's content: their places in the text too.
            const auto withoutPictures = [](std::u16string t) {
                t.erase(std::remove(t.begin(), t.end(), u'\u0001'), t.end());
                return t;
            };
            if (intoTheFile)
            {
                EXPECT_EQ(withoutPictures(text), withoutPictures(mainText(*back->GetDom())));
                EXPECT_EQ(ScribentLocalizedString(u"SavedWithoutLostParts"), message);
            }
            else
            {
                EXPECT_EQ(text, mainText(*back->GetDom()));
                EXPECT_EQ(u"", message);
                EXPECT_EQ(2u, pictureCount(*back->GetDom()));
            }
        }
}

// A save that cannot be made leaves the target as it was, nothing beside
// it, and the model able to save again.
TEST_F(WpDocument, FailedSavesLeaveTheTargetAlone)
{
    const std::string source = copyTo(kData + "wpdoc.doc", "source.doc");
    std::unique_ptr<ScribentDocument> d = load(source);
    Quiet quiet;
    std::u16string message;
    ORX::SaveFailure failure;

    // No filter for the type: nothing written.
    const std::string rtf = m_dir + "/out.rtf";
    EXPECT_FALSE(d->SaveFile(rtf, source, quiet, message, "public.rtf", &failure));
    EXPECT_EQ(message, u"The file " + std::u16string(rtf.begin(), rtf.end()) + u" cannot be saved.");
    EXPECT_FALSE(failure);

    // The finished file cannot be renamed over a folder that is not empty.
    const std::string folder = m_dir + "/out.doc";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    put(folder + "/kept", "kept");
    EXPECT_FALSE(d->SaveFile(folder, source, quiet, message, "", &failure));
    EXPECT_EQ(failure.step, ORX::SaveFailure::Step::Target);
    EXPECT_EQ(message, u"The file " + std::u16string(folder.begin(), folder.end()) +
                           u" cannot be saved. It is a folder, not a regular file.");
    EXPECT_EQ(slurp(folder + "/kept"), "kept");

    // The folder of the target is missing: the new file cannot be made.
    const std::string missing = m_dir + "/missing/out.doc";
    EXPECT_FALSE(d->SaveFile(missing, source, quiet, message, "", &failure));
    EXPECT_EQ(failure.step, ORX::SaveFailure::Step::Create);
    EXPECT_EQ(message.compare(0, 9, u"The file "), 0);

    EXPECT_EQ(entries(m_dir), (std::set<std::string>{"source.doc", "out.doc"}));
    // The pictures are still there for the next save.
    const std::string again = m_dir + "/again.doc";
    ASSERT_TRUE(d->SaveFile(again, source, quiet, message));
    EXPECT_EQ(pictureCount(*load(again)->GetDom()), 2u);
}

// A document with no file saves in every kind with no source; a model left
// empty (no blank document made in it) is refused or saved, never a crash.
TEST_F(WpDocument, BlankDocumentSaves)
{
    Quiet quiet;
    for (const std::string& type : {std::string(kZVMSWordDocType), std::string(kZVMSWord2007DocType),
                                    std::string(kZVPlainTextType)})
    {
        SCOPED_TRACE(type);
        ScribentDocument blank;
        blank.CreateEmptyDOM();
        blank.GetDom()->CreateNewDocument();
        std::u16string message;
        const std::string out = m_dir + "/blank." + (type == kZVPlainTextType ? "txt" : "out");
        ASSERT_TRUE(blank.SaveFile(out, "", quiet, message, type));
        // By what it holds: a package named .out is one too.
        EXPECT_EQ(ScribentDocument::GetDocumentTypeByFileContent(out), type);
        ScribentDocument empty;
        empty.CreateEmptyDOM();
        try
        {
            empty.SaveFile(m_dir + "/empty.out", "", quiet, message, type);
        }
        catch (const CsException&)
        {
        }
    }
    // Without a type and without a source there is no kind to write.
    ScribentDocument blank;
    blank.CreateEmptyDOM();
    std::u16string message;
    EXPECT_FALSE(blank.SaveFile(m_dir + "/untyped.doc", "", quiet, message));
    EXPECT_EQ(message.compare(0, 9, u"The file "), 0);
}

// A document opened with its password is saved in the clear, and says so.
TEST_F(WpDocument, ProtectedDocumentSavedWithoutProtection)
{
    const std::string path = copyTo(kWordData + "lo-rc4.doc", "rc4.doc");
    ScribentDocument d(path);
    ASSERT_TRUE(d.fileOpened());
    ASSERT_TRUE(d.NeedOpenPassword());
    EXPECT_FALSE(d.OpenAllowed(u"wrong"));
    EXPECT_EQ(d.LastRestrictionStatus(), -2);
    ASSERT_TRUE(d.OpenAllowed(u"\u00e4\u20ac-Zelvane"));
    Quiet quiet;
    d.LoadFile(quiet);
    std::u16string message;
    const std::string out = m_dir + "/clear.doc";
    ASSERT_TRUE(d.SaveFile(out, path, quiet, message));
    EXPECT_EQ(message, u"The document was saved without its password protection.");
    ScribentDocument back(out);
    EXPECT_FALSE(back.NeedOpenPassword());
}

// The dialog the progress object shows values on.
using Dialog = RecordingProgressDialog;

// Runs body on a load thread (cancelled first when asked) while the main
// thread turns its run loop.
void onWorkThread(bool cancelled, const std::function<void()>& body)
{
    pf::Ref<pf::Thread> thread = pf::Thread::create([&](pf::Thread&) { body(); });
    if (cancelled)
        thread->cancel();
    thread->start();
    while (!thread->isFinished())
        pf::RunLoop::main().runOnce(0.01);
    thread->join();
    pf::RunLoop::main().runUntilIdle();
}

// Runs body on a work thread while the main thread leaves its run loop
// alone; whether the body ended so (within a minute). The loop then serves
// what the thread handed it.
bool endsWithoutTheMainLoop(const std::function<void()>& body)
{
    pf::Ref<pf::Thread> thread = pf::Thread::create([&](pf::Thread&) { body(); });
    thread->start();
    for (int i = 0; i < 60000 && !thread->isFinished(); ++i)
        pf::Thread::sleepFor(0.001);
    const bool ended = thread->isFinished();
    while (!thread->isFinished())
        pf::RunLoop::main().runOnce(0.01);
    thread->join();
    pf::RunLoop::main().runUntilIdle();
    return ended;
}

// A work thread that holds the work lock and waits for main-thread work
// (the change observer's view updates during an operation) lends its hold
// for that work only; a thread without it lends nothing.
TEST(WpWorkLock, MainThreadWorkForAWaitingHolderCountsAsHeld)
{
    using ORX::SC_App::ScribentWorkLock;
    pf::RecursiveLock lock;
    const bool before = ScribentWorkLock::HeldByThisThread(lock);
    bool during = false, lent = true;
    onWorkThread(false, [&] {
        ScribentWorkLock held(lock);
        ORX::SC_App::ScribentPerformOnMainThread([&] { during = ScribentWorkLock::HeldByThisThread(lock); });
    });
    const bool after = ScribentWorkLock::HeldByThisThread(lock);
    onWorkThread(false, [&] {
        ORX::SC_App::ScribentPerformOnMainThread([&] { lent = ScribentWorkLock::HeldByThisThread(lock); });
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(during);
    EXPECT_FALSE(after);
    EXPECT_FALSE(lent);
}

TEST(WpProgress, ShowsOnTheMainThreadAndStopsACancelledThread)
{
    Dialog dialog;
    ORX::SC_App::ProgressObject progress(&dialog);
    CsString warning;
    warning.append("Fonts replaced");
    onWorkThread(false, [&] {
        for (uint32_t p : {0u, 50u, 100u, 150u})
            progress.Update(p);
        progress.Warn(warning);
    });
    EXPECT_EQ(dialog.values, (std::vector<double>{0.0, 0.5, 1.0, 1.5}));
    EXPECT_EQ(dialog.messages, std::vector<std::u16string>{u"Fonts replaced"});

    int code = -1;
    onWorkThread(true, [&] {
        progress.Warn(warning); // a warning still shows
        try
        {
            progress.Update(70);
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialog.values.size(), 4u);
    EXPECT_EQ(dialog.messages.size(), 2u);

    // Without a dialog only the cancellation counts.
    ORX::SC_App::ProgressObject silent(nullptr);
    silent.Update(40);
    silent.Warn(warning);
    code = -1;
    onWorkThread(true, [&] {
        try
        {
            silent.Update(40);
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
    });
    EXPECT_EQ(code, 0);
}

// A load's reports (many of them the same percentage) never wait for the
// main thread's turn; the dialog gets each new value once, in order, by
// the time the main thread hears the load end.
TEST_F(WpDocument, ProgressOfALoadNeverWaitsForTheMainThread)
{
    Dialog dialog;
    ORX::SC_App::ProgressObject progress(&dialog);
    std::unique_ptr<ScribentDocument> d(new ScribentDocument(copyTo(kData + "wpdoc.doc", "progress.doc")));
    ASSERT_TRUE(d->fileOpened());
    bool loaded = false;
    EXPECT_TRUE(endsWithoutTheMainLoop([&] {
        d->LoadFile(progress);
        for (int i = 0; i < 1000; ++i)
            progress.Update(100);
        loaded = true;
    }));
    EXPECT_TRUE(loaded);
    ASSERT_FALSE(dialog.values.empty());
    EXPECT_EQ(dialog.values.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(dialog.values.begin(), dialog.values.end()));
    EXPECT_EQ(std::adjacent_find(dialog.values.begin(), dialog.values.end()), dialog.values.end());
}

TEST_F(WpDocument, InsertedPictureIsStoredAsPng)
{
    // 7 by 5 pixels at scale 3: 2.33 by 1.67 points.
    std::vector<uint32_t> pixels(7 * 5, 0xFF336699u);
    pf::ImageRef image = pf::Image::withBitmap(
        pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(pixels.data()), 7, 5, 7 * 4), 3);
    ASSERT_TRUE(image);
    ORX::Smart_ptr<ORX::SC_App::SC_PictureDataiPhoneFile> picture(new ORX::SC_App::SC_PictureDataiPhoneFile(image));
    EXPECT_EQ(picture->getBlipType(), 6);
    EXPECT_EQ(picture->getWidth(), 2u);
    EXPECT_EQ(picture->getHeight(), 1u);
    const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(image);
    ASSERT_EQ(picture->getNumBytes(), png.size());
    EXPECT_EQ(std::vector<uint8_t>(picture->getData(), picture->getData() + png.size()), png);
    const pg::ImageRef decoded = pg::Image::fromPng(picture->getData(), picture->getNumBytes());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 7);
    EXPECT_EQ(decoded->pixel(3, 2), 0xFF336699u);

    // An image with no encoding shows the bundle's document picture.
    ORX::SC_App::SC_PictureDataiPhoneFile none{pf::ImageRef()};
    const std::string docFile = slurp(ZV_SOURCE_DIR "/apps/wordprocessor/resources/ScribentViewerRes/doc_file.png");
    const pg::ImageRef bundleImage =
        pg::Image::fromPng(reinterpret_cast<const unsigned char*>(docFile.data()), docFile.size());
    ASSERT_TRUE(bundleImage);
    EXPECT_EQ(none.getWidth(), uint32_t(bundleImage->width()));
    EXPECT_EQ(none.getHeight(), uint32_t(bundleImage->height()));
    EXPECT_EQ(none.getBlipType(), 6);
    const pg::ImageRef shown = pg::Image::fromPng(none.getData(), none.getNumBytes());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), bundleImage->width());
    EXPECT_EQ(shown->pixel(20, 14), bundleImage->pixel(20, 14));
    // reset drops the bytes and the type until the next getter.
    picture->reset();
    EXPECT_EQ(picture->getNumBytes(), none.getNumBytes());
}

// A numbered list read by the word processor shows its numbers: each item's
// number counts on within its level, a deeper level counts from its start,
// and paragraphs out of the list have none (the view draws these texts).
TEST_F(WpDocument, LoadedListsAreNumbered)
{
    const std::vector<std::u16string> expected = {u"", u"1.", u"2.", u"a)", u"3.", u""};
    for (const char* name : {"wpnumbers.doc", "wpnumbers.docx"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<ScribentDocument> d = load(copyTo(kData + name, name));
        ORX::SCEngine::Scribent_DOM* dom = d->GetDom();
        ASSERT_NE(dom, nullptr);
        std::vector<std::u16string> numbers;
        for (const auto& run : dom->MainTextStory().ParagraphList())
        {
            if (numbers.size() == expected.size())
                break;
            CsString text;
            ORX::SCEngine::SC_Numbering::GetNumbering(*dom, 0, run->Anchor(), text);
            numbers.emplace_back(reinterpret_cast<const char16_t*>(text.m_pBuffer), text.m_ulCount);
        }
        EXPECT_EQ(numbers, expected);
    }
}

} // namespace wp_document_test
