// The presentation document: the type and editability of a file by its
// name, the filter for each type, the load with its progress, cancellation
// and failures, and saves over the document's own file that fail without
// touching it or succeed and leave the document reading the new file.
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/core/ProgressObject.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/AnotherProgram.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/SaveBeside.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace prezmo_document_test {

using namespace ORX;
using PZ_App::PrezmoDocument;
using PZ_App::ProgressObject;
namespace fs = std::filesystem;

const std::string kMediaPpt = std::string(ZV_SOURCE_DIR) + "/formats/powerpoint/tests/data/media.ppt";
const std::string kTextPpt = std::string(ZV_SOURCE_DIR) + "/formats/powerpoint/tests/data/text.ppt";
const std::string kDeck = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/data/masters-4x3.pptx";

void putFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> folderEntries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

int32_t codeOf(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return -1;
}

// Records what the progress object hands to the main thread, and cancels
// a worker at the first report of cancelAt percent or more.
class Recorder : public PZ_App::ProgressReceiver
{
public:
    std::vector<float> fractions;
    std::vector<std::u16string> messages;
    float cancelAt = 2.0f;
    pf::Thread* worker = nullptr;

    void setPercentComplete(float fraction) override
    {
        EXPECT_TRUE(pf::RunLoop::isMainThread());
        fractions.push_back(fraction);
        if (worker && fraction >= cancelAt)
            worker->cancel();
    }
    void setStatusMessage(const std::u16string& message) override
    {
        EXPECT_TRUE(pf::RunLoop::isMainThread());
        messages.push_back(message);
    }
};

// Runs work on a pf::Thread, the main run loop serving its reports.
void onWorker(const std::function<void(pf::Thread&)>& work, Recorder* recorder = nullptr)
{
    pf::Ref<pf::Thread> thread = pf::Thread::create(work);
    if (recorder)
        recorder->worker = thread.get();
    thread->start();
    while (!thread->isFinished())
        pf::RunLoop::main().runOnce(0.05);
    thread->join();
    pf::RunLoop::main().runUntilIdle();
    if (recorder)
        recorder->worker = nullptr;
}

TEST(PrezmoDocument, TypeAndEditabilityByName)
{
    const std::string dir = zvtest::makeTempDir("prezmotypes");
    const std::string ppt = zvtest::readFile(kMediaPpt);
    const std::string pptx = zvtest::readFile(kDeck);
    const std::string ppt97 = kZVMSPowerpointPresentationType;
    const std::string pptx07 = kZVMSPowerpoint2007PresentationType;
    struct Case
    {
        const char* name;
        const std::string* bytes;
        std::string type;
        bool editable;
        const char* filter; // what opening chooses; null: refused with 1006
    };
    const std::vector<Case> cases = {
        {"upper.PPT", &ppt, ppt97, true, "ppt"},
        {"show.pps", &ppt, ppt97, true, "ppt"},
        {"template.pot", &ppt, ppt97, true, "ppt"},
        {"noextension", &ppt, ppt97, true, nullptr},
        {"deck.pptx", &pptx, pptx07, false, "pptx"},
        {"show.PPSX", &pptx, pptx07, false, "pptx"},
        {"package.ppt", &pptx, ppt97, true, nullptr},
    };
    PrezmoDocument probe;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        putFile(path, *c.bytes);
        EXPECT_EQ(c.type, probe.GetDocumentType(path, true));
        EXPECT_EQ(c.type, probe.GetDocumentType(path, false));
        EXPECT_EQ(c.editable, probe.IsFileEditable(path));
        EXPECT_EQ(ppt97, PrezmoDocument::GetDocumentTypeByFileContent(path));
        if (c.filter)
        {
            PrezmoDocument opened(path);
            ASSERT_TRUE(opened.DocumentFilterCreated());
            EXPECT_EQ(c.type, opened.documentType());
            const bool isPptx = dynamic_cast<PZX_Filter::PzmXFilter*>(opened.Filter()) != nullptr;
            EXPECT_EQ(std::string(c.filter), isPptx ? "pptx" : "ppt");
            EXPECT_NE(nullptr, opened.file());
        }
        else
            EXPECT_EQ(1006, codeOf([&] { PrezmoDocument opened(path); }));
    }
    // No file: no type by content; a .pptx name that cannot be read is
    // not editable.
    EXPECT_EQ("", PrezmoDocument::GetDocumentTypeByFileContent(dir + "/missing.ppt"));
    EXPECT_EQ("", PrezmoDocument::GetDocumentTypeByFileContent(""));
    EXPECT_FALSE(probe.IsFileEditable(dir + "/missing.pptx"));
}

TEST(PrezmoDocument, FilterForEachType)
{
    PrezmoDocument document;
    const std::vector<std::pair<std::string, const char*>> cases = {
        {kZVMSPowerpointPresentationType, "ppt"},      {kZVMSPowerpointPresentationType1, "ppt"},
        {kZVMSPowerpointPresentationTypePps, "ppt"},   {kZVMSPowerpointPresentationTypePot, "ppt"},
        {kZVMSPowerpoint2007PresentationType, "pptx"}, {kZVMSPowerpoint2007SlideshowType, "pptx"},
        {"", nullptr},                                 {"public.plain-text", nullptr},
        {kZVMSWordDocType, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        std::unique_ptr<PZEngine::iPZMFilter> filter(document.CreateFilter(c.first));
        if (!c.second)
        {
            EXPECT_EQ(nullptr, filter);
            continue;
        }
        ASSERT_NE(nullptr, filter);
        if (std::string(c.second) == "pptx")
            EXPECT_NE(nullptr, dynamic_cast<PZX_Filter::PzmXFilter*>(filter.get()));
        else
            EXPECT_NE(nullptr, dynamic_cast<PptFilter::PptFilter*>(filter.get()));
    }
}

TEST(ProgressObject, FractionsTruncatedToWholePercentages)
{
    Recorder recorder;
    ProgressObject progress(&recorder);
    const std::vector<std::pair<double, float>> cases = {
        {1.0, 1.0f}, {0.005, 0.0f}, {0.999, 0.99f}, {-0.5, 0.0f}, {0.5, 0.5f}, {0.2599, 0.25f},
    };
    // On the main thread the reports are handed over at once.
    for (const auto& c : cases)
        progress.getProgressUpdate().updateProgress(c.first);
    ASSERT_EQ(cases.size(), recorder.fractions.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FLOAT_EQ(cases[i].second, recorder.fractions[i]) << cases[i].first;
    CsString warning;
    warning.append("repaired ");
    warning.append(static_cast<unsigned short>(0x20AC));
    progress.Warn(warning);
    ASSERT_EQ(1u, recorder.messages.size());
    EXPECT_EQ(u"repaired \u20AC", recorder.messages[0]);

    // Without a receiver nothing is reported and nothing fails.
    ProgressObject silent(nullptr);
    silent.Update(40);
    silent.Warn(warning);
}

TEST(ProgressObject, CancelledThreadThrowsZeroAtTheNextReport)
{
    for (const bool withReceiver : {true, false})
    {
        SCOPED_TRACE(withReceiver ? "with a receiver" : "without a receiver");
        Recorder recorder;
        ProgressObject progress(withReceiver ? &recorder : nullptr);
        std::vector<int32_t> codes;
        onWorker([&](pf::Thread& self) {
            codes.push_back(codeOf([&] { progress.Update(10); }));
            CsString warning;
            warning.append("from the work thread");
            progress.Warn(warning);
            self.cancel();
            codes.push_back(codeOf([&] { progress.Update(20); }));
            codes.push_back(codeOf([&] { progress.getProgressUpdate().updateProgress(0.3); }));
        });
        EXPECT_EQ((std::vector<int32_t>{-1, 0, 0}), codes);
        if (withReceiver)
        {
            EXPECT_EQ(std::vector<float>{0.1f}, recorder.fractions);
            EXPECT_EQ(std::vector<std::u16string>{u"from the work thread"}, recorder.messages);
        }
    }
}

// A .ppt of the fixtures, opened and loaded.
struct Loaded
{
    explicit Loaded(const std::string& path) : document(path)
    {
        ProgressObject progress(nullptr);
        document.LoadFile(progress);
        document.Postconstruct(960, 720);
    }
    PrezmoDocument document;
};

TEST(PrezmoDocument, LoadReportsAndReleasesTheFilter)
{
    const std::string dir = zvtest::makeTempDir("prezmoload");
    Recorder recorder;
    ProgressObject progress(&recorder);
    {
        PrezmoDocument document(kMediaPpt);
        ASSERT_TRUE(document.DocumentFilterCreated());
        onWorker([&](pf::Thread&) { document.LoadFile(progress); });
        EXPECT_FALSE(document.DocumentFilterCreated());
        ASSERT_NE(nullptr, document.GetDom());
        EXPECT_TRUE(document.GetDom()->IsCacheBufferEnabled());
        EXPECT_EQ(2, document.GetDom()->GetDocSlideCount());
        EXPECT_NE(nullptr, document.file());
        ASSERT_FALSE(recorder.fractions.empty());
        EXPECT_FLOAT_EQ(1.0f, recorder.fractions.back());
        document.Postconstruct(960, 720);
    }

    // Cancelled at the first report of half or more: code 0, no filter,
    // the model kept.
    recorder.fractions.clear();
    recorder.cancelAt = 0.5f;
    {
        PrezmoDocument document(kMediaPpt);
        int32_t code = -1;
        onWorker([&](pf::Thread&) { code = codeOf([&] { document.LoadFile(progress); }); }, &recorder);
        EXPECT_EQ(0, code);
        EXPECT_FALSE(document.DocumentFilterCreated());
        EXPECT_NE(nullptr, document.GetDom());
        ASSERT_FALSE(recorder.fractions.empty());
        EXPECT_GE(recorder.fractions.back(), 0.5f);
        EXPECT_LT(recorder.fractions.back(), 1.0f);
    }

    // Damaged files fail with their codes and release the filter; the
    // second load of a document has no filter any more (1006).
    const std::string whole = zvtest::readFile(kTextPpt);
    const std::string truncated = dir + "/truncated.ppt";
    putFile(truncated, whole.substr(0, whole.size() * 3 / 4));
    const std::string variants = std::string(ZV_SOURCE_DIR) + "/engines/presentation/ppt/tests/data/";
    const std::string reader = std::string(ZV_SOURCE_DIR) + "/formats/powerpoint/tests/data/reader/";
    const std::vector<std::pair<std::string, int32_t>> damaged = {
        {truncated, 4},
        {variants + "no_fonts.ppt", 23554},
        {variants + "two_roots.ppt", 23554},
        {reader + "other_token.ppt", 8003},
        {reader + "encrypted.ppt", 8006},
    };
    for (const auto& c : damaged)
    {
        SCOPED_TRACE(c.first);
        int32_t code = -1;
        try
        {
            PrezmoDocument document(c.first);
            code = codeOf([&] { document.LoadFile(progress); });
            EXPECT_FALSE(document.DocumentFilterCreated());
        }
        catch (const CsException& e)
        {
            ADD_FAILURE() << "refused when opened: " << e.m_code;
        }
        EXPECT_EQ(c.second, code);
    }
    Loaded again(kMediaPpt);
    EXPECT_EQ(1006, codeOf([&] { again.document.LoadFile(progress); }));
}

// Takes away root's right to write where the permissions say no, for the
// calling thread while it lives.
class NoPermissionOverride
{
public:
    NoPermissionOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_data) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_data[0], m_data[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~NoPermissionOverride()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_data);
    }

private:
    __user_cap_header_struct m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_data[2] = {};
    bool m_dropped = false;
};

std::string pictureBytes(PZEngine::Prezmo_DOM& dom)
{
    std::string all;
    for (const auto& entry : dom.GetPresentation().GetImageList().getImages())
    {
        Smart_ptr<PZEngine::PZ_Image> image = entry.second ? entry.second->getImage() : Smart_ptr<PZEngine::PZ_Image>();
        if (image)
            all.append(reinterpret_cast<const char*>(image->getBuffer()), image->getSize());
        all += '|';
    }
    return all;
}

TEST(PrezmoDocument, FailedSavesOverItselfLeaveTheFileAsItWas)
{
    const std::string dir = zvtest::makeTempDir("prezmosavefail");
    const std::string path = dir + "/deck.ppt";
    const std::string original = zvtest::readFile(kMediaPpt);
    putFile(path, original);
    Loaded loaded(path);
    PrezmoDocument& document = loaded.document;
    FILE* const openFile = document.file();
    const std::set<std::string> before = folderEntries(dir);
    const std::u16string cantSave = PrezmoLocalizedString(u"Can't save file");
    EXPECT_EQ(u"Can't save file", cantSave);

    // A write error half way: the file may grow no further than half the
    // size of the old one.
    {
        std::u16string message;
        SaveFailure failure;
        struct rlimit old;
        ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit half = old;
        half.rlim_cur = original.size() / 2;
        ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &half));
        ProgressObject progress(nullptr);
        const bool saved = document.SaveFile(path, path, progress, &message, "", &failure);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(saved);
        // The message says why.
        EXPECT_EQ(cantSave + u". The file would be larger than the disk allows.", message);
        EXPECT_TRUE(bool(failure));
    }
    EXPECT_EQ(original, zvtest::readFile(path));
    EXPECT_EQ(before, folderEntries(dir));

    // Cancelled at the first report of half or more, on a work thread.
    {
        Recorder recorder;
        recorder.cancelAt = 0.5f;
        ProgressObject progress(&recorder);
        std::u16string message;
        int32_t code = -1;
        bool saved = true;
        onWorker([&](pf::Thread&) { saved = document.SaveFile(path, path, progress, &message, "", nullptr, &code); },
                 &recorder);
        EXPECT_FALSE(saved);
        EXPECT_EQ(0, code);
        EXPECT_EQ(cantSave, message);
        ASSERT_FALSE(recorder.fractions.empty());
        EXPECT_GE(recorder.fractions.back(), 0.5f);
    }
    EXPECT_EQ(original, zvtest::readFile(path));
    EXPECT_EQ(before, folderEntries(dir));

    // A read-only folder: the new file cannot be made beside the target.
    {
        ASSERT_EQ(0, ::chmod(dir.c_str(), 0555));
        std::u16string message;
        SaveFailure failure;
        bool saved = true;
        {
            NoPermissionOverride noOverride;
            ProgressObject progress(nullptr);
            saved = document.SaveFile(path, path, progress, &message, "", &failure);
        }
        ::chmod(dir.c_str(), 0755);
        EXPECT_FALSE(saved);
        EXPECT_EQ(SaveFailure::Step::Create, failure.step);
        EXPECT_EQ(u"Can't create file '" + std::u16string(path.begin(), path.end()) +
                      u"'. There is no permission to write in its folder.",
                  message);
    }
    EXPECT_EQ(original, zvtest::readFile(path));
    EXPECT_EQ(before, folderEntries(dir));

    // A folder is never replaced by a file: refused before writing.
    {
        const std::string folderTarget = dir + "/folder.ppt";
        fs::create_directory(folderTarget);
        putFile(folderTarget + "/kept", "kept");
        std::u16string message;
        SaveFailure failure;
        ProgressObject progress(nullptr);
        EXPECT_FALSE(document.SaveFile(folderTarget, path, progress, &message, "", &failure));
        EXPECT_EQ(SaveFailure::Step::Target, failure.step);
        EXPECT_EQ(cantSave + u". It is a folder, not a regular file.", message);
        EXPECT_EQ("kept", zvtest::readFile(folderTarget + "/kept"));
        fs::remove_all(folderTarget);
    }
    EXPECT_EQ(before, folderEntries(dir));

    // The 2007 types are refused before any byte is written.
    {
        std::u16string message;
        int32_t code = -1;
        ProgressObject progress(nullptr);
        EXPECT_FALSE(document.SaveFile(path, path, progress, &message, kZVMSPowerpoint2007PresentationType, nullptr,
                                       &code));
        EXPECT_EQ(23560, code);
        EXPECT_EQ(u"a .pptx presentation is read-only: it is viewed and presented, never saved", message);
    }
    EXPECT_EQ(original, zvtest::readFile(path));
    EXPECT_EQ(before, folderEntries(dir));
    // The document still reads from the file it had.
    EXPECT_EQ(openFile, document.file());

    // No type, no file to copy from: nothing written.
    {
        PrezmoDocument empty;
        empty.CreateEmptyDOM();
        std::u16string message;
        ProgressObject progress(nullptr);
        EXPECT_FALSE(empty.SaveFile(dir + "/new.ppt", "", progress, &message, kZVMSPowerpointPresentationType));
        EXPECT_EQ(cantSave, message);
    }
    EXPECT_EQ(before, folderEntries(dir));
}

TEST(PrezmoDocument, SavedOverItselfReadsPicturesFromTheNewFile)
{
    const std::string dir = zvtest::makeTempDir("prezmosave");
    const std::string path = dir + "/deck.ppt";
    putFile(path, zvtest::readFile(kMediaPpt));
    std::string expected;
    {
        Loaded fresh(kMediaPpt);
        expected = pictureBytes(*fresh.document.GetDom());
    }
    ASSERT_NE(std::string::npos, expected.find_first_not_of('|'));

    Loaded loaded(path);
    PrezmoDocument& document = loaded.document;
    struct stat old;
    ASSERT_EQ(0, ::stat(path.c_str(), &old));
    Recorder recorder;
    ProgressObject progress(&recorder);
    std::u16string message;
    bool saved = false;
    onWorker([&](pf::Thread&) { saved = document.SaveFile(path, path, progress, &message); });
    ASSERT_TRUE(saved) << std::string(message.begin(), message.end());
    EXPECT_FLOAT_EQ(1.0f, recorder.fractions.back());
    EXPECT_EQ(std::set<std::string>{"deck.ppt"}, folderEntries(dir));
    struct stat now;
    ASSERT_EQ(0, ::stat(path.c_str(), &now));
    EXPECT_NE(old.st_ino, now.st_ino);
    struct stat open;
    ASSERT_EQ(0, ::fstat(fileno(document.file()), &open));
    EXPECT_EQ(now.st_ino, open.st_ino);

    // Saved as another file, the first one gone: the pictures come from the
    // new one.
    const std::string copy = dir + "/copy.ppt";
    ASSERT_TRUE(document.SaveFile(copy, path, progress, &message));
    ASSERT_EQ(0, ::unlink(path.c_str()));
    EXPECT_EQ(expected, pictureBytes(*document.GetDom()));
    EXPECT_EQ(2, document.GetDom()->GetDocSlideCount());
    Loaded reread(copy);
    EXPECT_EQ(expected, pictureBytes(*reread.document.GetDom()));
}

// The pixels of a slide drawn 480 pixels wide.
std::string slidePixels(PZEngine::Prezmo_DOM& dom, int index)
{
    int width = 0, height = 0;
    dom.GetDocNativeSlideSize(width, height);
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(480, 480.0 * height / width)));
    dom.GetDocSlide(index, *driver, false);
    pg::Context& context = *driver->GetContext();
    return std::string(reinterpret_cast<const char*>(context.data()), size_t(context.stride()) * context.height());
}

// How far two drawings of the same size differ: the pixels in which any
// channel differs by more than a rounding step.
size_t differingPixels(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return SIZE_MAX;
    size_t count = 0;
    for (size_t i = 0; i + 4 <= a.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(static_cast<unsigned char>(a[i + c])) - int(static_cast<unsigned char>(b[i + c]))) > 2)
            {
                ++count;
                break;
            }
    return count;
}

// A .pptx is saved as a .ppt (over the blank presentation its load started
// from, the package holding no .ppt records): what the package shows and
// what was edited since is in the file, which reads back as it was drawn,
// and saves again in place as a .ppt. The decks: LibreOffice's with two
// pictures, and a 16:9 one with a gradient background, a group whose members
// lie in a space of its own and a text box with a link.
TEST(PrezmoDocument, PackageSavedAsPpt)
{
    const std::string dir = zvtest::makeTempDir("prezmopackage");
    const std::string decks[] = {std::string(ZV_SOURCE_DIR) + "/openxml/pptx/convert/tests/data/open-deck.pptx",
                                 std::string(ZV_SOURCE_DIR) + "/apps/presentation/core/tests/data/package-deck.pptx"};
    for (const std::string& deck : decks)
    {
        SCOPED_TRACE(deck);
        const std::string path = dir + "/deck.pptx";
        const std::string target = dir + "/deck.ppt";
        putFile(path, zvtest::readFile(deck));
        std::remove(target.c_str());
        Loaded loaded(path);
        PrezmoDocument& document = loaded.document;
        PZEngine::Prezmo_DOM& dom = *document.GetDom();
        EXPECT_FALSE(document.IsFileEditable(path));
        // An edit after opening: the last slide goes.
        ASSERT_EQ(3, dom.GetDocSlideCount());
        dom.GetPresentation().DeleteSlide(2);
        int width = 0, height = 0;
        dom.GetDocNativeSlideSize(width, height);
        const std::string pictures = pictureBytes(dom), first = slidePixels(dom, 0), second = slidePixels(dom, 1);

        std::u16string message;
        int32_t code = 0;
        ProgressObject progress(nullptr);
        ASSERT_TRUE(document.SaveFile(target, path, progress, &message, kZVMSPowerpointPresentationType, nullptr,
                                      &code))
            << code;
        EXPECT_EQ(-1, code);
        EXPECT_EQ(std::set<std::string>({"deck.ppt", "deck.pptx"}), folderEntries(dir));
        EXPECT_EQ(zvtest::readFile(deck), zvtest::readFile(path));
        {
            Loaded reread(target);
            PZEngine::Prezmo_DOM& saved = *reread.document.GetDom();
            EXPECT_EQ(kZVMSPowerpointPresentationType, reread.document.documentType());
            EXPECT_EQ(2, saved.GetDocSlideCount());
            int savedWidth = 0, savedHeight = 0;
            saved.GetDocNativeSlideSize(savedWidth, savedHeight);
            EXPECT_EQ(width, savedWidth);
            EXPECT_EQ(height, savedHeight);
            EXPECT_EQ(pictures, pictureBytes(saved));
            // Drawn as before, within a pixel row of a link's underline
            // (of 129,600 pixels; a shape out of place differs in
            // thousands).
            EXPECT_GT(100u, differingPixels(first, slidePixels(saved, 0)));
            EXPECT_GT(100u, differingPixels(second, slidePixels(saved, 1)));
        }
        // The document is the .ppt now: saved in place in its own type.
        ASSERT_TRUE(document.SaveFile(target, target, progress, &message)) << std::string(message.begin(), message.end());
        Loaded again(target);
        EXPECT_EQ(2, again.document.GetDom()->GetDocSlideCount());
        EXPECT_EQ(pictures, pictureBytes(*again.document.GetDom()));
        EXPECT_GT(100u, differingPixels(first, slidePixels(*again.document.GetDom(), 0)));
    }
}

// Another program saves over the opened presentation: another one renamed
// over its path (the save still carries the opened file's records and
// pictures, nothing of the other), or text written into the file itself
// (the presentation is saved from what the model holds, and says what was
// left out). A save to a new name succeeds either way, and the other
// program's file is left as it wrote it.
TEST(PrezmoDocument, AnotherProgramsSaveNeverReachesTheSaved)
{
    std::string pictures;
    {
        Loaded fresh(kMediaPpt);
        pictures = pictureBytes(*fresh.document.GetDom());
    }
    for (const bool intoTheFile : {false, true})
    {
        SCOPED_TRACE(intoTheFile ? "written into" : "replaced");
        const std::string dir = zvtest::makeTempDir("prezmoother");
        const std::string path = dir + "/deck.ppt";
        putFile(path, zvtest::readFile(kMediaPpt));
        Loaded loaded(path);
        const std::string other = intoTheFile ? "This is not a slide show" : zvtest::readFile(kTextPpt);
        ASSERT_TRUE(intoTheFile ? zvtest::writeIntoFile(path, other) : zvtest::renameOver(path, other));
        ProgressObject progress(nullptr);
        std::u16string message;
        const std::string saved = dir + "/saved.ppt";
        ASSERT_TRUE(loaded.document.SaveFile(saved, path, progress, &message))
            << std::string(message.begin(), message.end());
        EXPECT_EQ(other, zvtest::readFile(path));
        Loaded reread(saved);
        EXPECT_EQ(2, reread.document.GetDom()->GetDocSlideCount());
        if (intoTheFile)
            EXPECT_EQ(PrezmoLocalizedString(u"SavedWithoutLostParts"), message);
        else
        {
            EXPECT_EQ(u"", message);
            EXPECT_EQ(pictures, pictureBytes(*reread.document.GetDom()));
        }
    }
}

} // namespace prezmo_document_test
