/*
 * Makes test inputs in code and lets a test play the provider's part in a preview request by hand.
 * A test asks StandInProvider for a preview, takes the recorded request out of its vectors and
 * answers it with answerFetch or answerGeneration. An Outcome passed as the delegate records the
 * report, and its wait turns the main run loop until one arrives.
 */
#pragma once
// Pictures, PDF pages and waits for the preview tests.
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVRequest.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfImage.h"

#include <cstring>
#include <fstream>
#include <chrono>
#include <memory>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

namespace preview_test {

// A picture of one colour, as a PNG file.
inline void writePng(const std::string& path, int w, int h, pg::Rgba colour = pg::Rgba{0.2, 0.4, 0.8, 1})
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    c->setFillColor(colour);
    c->fillRect(pg::Rect{0, 0, double(w), double(h)});
    c->savePng(path);
}

// The same picture as writePng draws, but kept in memory: the snapshot is wrapped directly, with
// no PNG encoding or file in between.
inline pf::ImageRef solidImage(int w, int h, pg::Rgba colour = pg::Rgba{0.2, 0.4, 0.8, 1})
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    c->setFillColor(colour);
    c->fillRect(pg::Rect{0, 0, double(w), double(h)});
    return pf::Image::withBitmap(c->snapshot());
}

// A one-page PDF of the media box, its page filled with one black square.
inline std::string pdfBytes(double width, double height)
{
    std::ostringstream content;
    // A quarter of the page stays free on every side. A page of 200 by 100 gives "50 25 100 50
    // re", which is x, y, width and height.
    content << "0 0 0 rg " << width / 4 << " " << height / 4 << " " << width / 2 << " " << height / 2 << " re f";
    const std::string stream = content.str();
    // Entry 0 becomes object 1, entry 1 object 2 and so on. The references between the objects and
    // /Root in the trailer rely on this order, so a new object belongs at the end.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
            "] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream"};
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // Taken before the object is appended, so it points at the object's number. The first
        // offset is 9, the length of the header line.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref must give the position of the word xref itself, so the size is read before the
    // table is added.
    const size_t xref = out.size();
    // The count includes the free entry 0: four objects give "0 5".
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets)
    {
        char line[32];
        // A cross-reference entry is exactly 20 bytes, so the blank before the newline is part of
        // the format. Offset 9 becomes "0000000009 00000 n " and the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps newlines as single bytes, which the offsets from pdfBytes count on. The
    // temporary stream closes at the end of the statement, so the data is flushed before the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the main loop (on a virtual clock too) until the condition holds,
// at most about two minutes of real time.
template <class F> bool runMainLoopUntil(F done)
{
    // The limit counts turns of one millisecond's sleep rather than reading a clock. The condition
    // is called several times, so it must bear repetition.
    for (int i = 0; i < 120000 && !done(); ++i)
    {
        pf::RunLoop::main().runOnce(0);
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Records the one report of a request.
class Outcome : public RVRequestDelegate
{
public:
    enum State
    {
        Waiting,
        Completed,
        Failed,
        Cancelled
    };
    // No callback sets this back to Waiting, so an Outcome serves one request; reused, its wait
    // would return at once.
    State state = Waiting;
    // Counts every callback, so a test can notice a second report that the state alone would hide.
    int reports = 0;
    ZVError error;
    pf::Ref<pf::Object> response;
    pf::Ref<pf::Object> info;
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>& i) override
    {
        state = Completed, ++reports, response = r.response(), info = i;
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>& i) override
    {
        state = Failed, ++reports, error = e, info = i;
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>& i) override { state = Cancelled, ++reports, info = i; }
    // Runs the main loop until the report came (a bounded number of turns).
    bool wait()
    {
        return runMainLoopUntil([this] { return state != Waiting; });
    }
};

inline std::u16string reasonOf(const ZVError& e)
{
    // Missing user info and a missing reason both give an empty string, so a test can compare the
    // result without checking for null.
    if (!e.userInfo)
        return std::u16string();
    const auto it = e.userInfo->find(ZVError::kLocalizedFailureReasonKey);
    return it == e.userInfo->end() ? std::u16string() : it->second.string();
}

// ---- A file-list item's previews against a stand-in ----

class StubRepository : public RVRepository
{
public:
    StubRepository() : RVRepository("stub") {}
    bool previews = true;
    bool canGeneratePreviewForItem(const RVRepositoryItem&) const override { return previews; }
};

class StubItem : public RVRepositoryItem
{
public:
    StubItem(RVRepository* r, std::string uri, double modified) : RVRepositoryItem(r, std::move(uri)), m_modified(modified)
    {
        m_name = u"pic.png";
    }
    const std::u16string& displayName() const override { return m_name; }
    const std::string& fileUTI() const override { return m_type; }
    double fileModificationDate() const override { return m_modified; }

private:
    std::u16string m_name;
    std::string m_type = "public.png";
    double m_modified;
};

// Hands out requests that the test answers by hand.
class StandInProvider : public FilePreviewProvider
{
public:
    explicit StandInProvider(std::shared_ptr<pf::OperationQueue> q) : FilePreviewProvider(nullptr, 512, 512, std::move(q)) {}
    // Both vectors are in order of asking, and their refs keep each request alive until the test
    // answers it.
    std::vector<pf::Ref<RVRequest>> fetches;
    std::vector<pf::Ref<FilePreviewRequest>> generations;
    pf::Ref<FilePreviewRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                      const pf::Ref<RVRequestDelegate>& delegate,
                                                      const pf::Ref<pf::Object>& info) override
    {
        generations.push_back(pf::make<FilePreviewRequest>(delegate, info, nullptr, item, 512, 512));
        return generations.back();
    }
    pf::Ref<RVRequest> requestCachedPreviewForItem(const pf::Ref<RVRepositoryItem>&,
                                                   const pf::Ref<RVRequestDelegate>& delegate,
                                                   const pf::Ref<pf::Object>& info) override
    {
        fetches.push_back(pf::make<RVRequest>(delegate, info));
        return fetches.back();
    }
    bool canGeneratePreviewForItem(const RVRepositoryItem& item) const override
    {
        // StubRepository's previews flag therefore decides the answer for its items; an item
        // without a repository gets false.
        return item.repository() && item.repository()->canGeneratePreviewForItem(item);
    }
};

inline void answerFetch(RVRequest& r, pf::ImageRef image, bool dirty)
{
    // The response is set before the notification because Outcome reads it from the request inside
    // requestCompleted.
    r.setResponse(pf::make<PreviewResponse>(std::move(image), dirty));
    r.notifyDelegateThatRequestSucceeded();
}
inline void answerGeneration(RVRequest& r, pf::ImageRef image)
{
    r.setResponse(pf::make<RVImageResponse>(std::move(image)));
    r.notifyDelegateThatRequestSucceeded();
}

} // namespace preview_test
