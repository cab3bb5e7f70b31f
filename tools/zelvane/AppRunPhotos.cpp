/*
 * Runs the photo library's script commands and prints their results. AppRunPhotos::command checks
 * the name and the running flag and hands over to Impl, which makes the repositories manager on
 * first need and registers itself as observer of the manager, its albums and the held preview
 * presentation. Requests answer through the main loop, so a command starts one, spins
 * photoRunUntil until PhotoRequestWait or the item reports the end, and then reads the result.
 * Observer lines can therefore appear between a command's own lines. Impl::drop unregisters the
 * observers before it lets the objects go.
 */
#include "tools/zelvane/AppRunPhotos.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/assets/AssetsRepositoriesManager.h"
#include "apps/shell/assets/AssetsRepository.h"
#include "apps/shell/assets/AssetsRepositoryItems.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/PreviewPresentation.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/UiScriptLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zelvane {

namespace {

// The size is in bitmap pixels. An image without a bitmap reads "none", just like a missing image.
std::string photoSizeText(const pf::ImageRef& image)
{
    if (!image || !image->bitmap())
        return "none";
    return std::to_string(image->bitmap()->width()) + "x" + std::to_string(image->bitmap()->height());
}

// An error without user info, without the reason key or with a value that is not a string gives an
// empty quoted text, so the printed line keeps its number of fields.
std::string photoReasonOf(const ZVError& e)
{
    std::u16string reason;
    if (e.userInfo)
    {
        const auto it = e.userInfo->find(ZVError::kLocalizedFailureReasonKey);
        if (it != e.userInfo->end() && it->second.kind() == pf::Value::Kind::String)
            reason = it->second.string();
    }
    return scriptQuoted(reason);
}

} // namespace

// Waits for one request's report.
class PhotoRequestWait : public RVRequestDelegate
{
public:
    // True once the request has ended in whichever way; failed then tells success from the rest. A
    // cancelled request counts as failed but leaves error as it was constructed.
    bool done = false;
    bool failed = false;
    ZVError error;
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>&) override { done = true; }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        done = failed = true;
        error = e;
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { done = failed = true; }
};

namespace {

// Runs the main loop until the condition holds; work on the preview queue
// and the generator's thread answers through it.
template <class F> void photoRunUntil(F done)
{
    // The wait is bounded: 600000 rounds with a sleep of 200 microseconds come to at least 120
    // seconds. After that it returns without a word, so a caller can't take the condition as met.
    for (int i = 0; i < 600000 && !done(); ++i)
    {
        pf::RunLoop::main().runOnce(0);
        // The condition is tested again before the sleep, so an answer delivered by this round
        // ends the wait without a delay.
        if (!done())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

// The state behind the commands. The script's output goes through say, and this object is
// registered by raw address with the manager, the albums and the presentation, so it must
// unregister from them before it dies.
struct AppRunPhotos::Impl : RepositoriesArrayObserver, ZVKeyValueObserver
{
    std::string out;
    std::function<void(const std::string&)> say;
    std::unique_ptr<AssetsRepositoriesManager> manager;
    pf::NotificationCenter::TokenRef changesToken;
    // The albums this object observes, as plain pointers kept in step by the added and removed
    // reports. They must not be used once the manager is gone, so drop clears the list before
    // resetting it.
    std::vector<AssetsRepository*> observed;
    // Survives "item-preview release" and is reused by the next item-preview; drop lets it go.
    pf::Ref<FileListItem> item;
    pf::Ref<PreviewPresentation> presentation;
    // The last line printed for the presentation, used to leave out repeats.
    std::string lastPresentationLine;

    ~Impl() override { drop(); }

    // Runs at the process's end and again from the destructor, so each step accepts state that is
    // already empty. Observers are removed before the objects are reset, which keeps the teardown
    // from printing reports.
    void drop()
    {
        // The hold is a static switch of the library, not part of the manager, so it has to be
        // lifted here or it would outlast this object.
        pf::PhotoLibrary::holdEnumerations(false);
        if (presentation)
            presentation->removeKeyValueObserver(this);
        presentation.reset();
        item.reset();
        if (manager)
        {
            for (AssetsRepository* r : observed)
                r->removeKeyValueObserver(this);
            observed.clear();
            manager->removeRepositoryObserver(this);
            manager.reset();
        }
        if (changesToken)
            pf::NotificationCenter::defaultCenter().removeObserver(changesToken);
        changesToken.reset();
    }

    static std::string nameOf(const RVRepository& r) { return shell_text::utf8(r.displayName()); }

    void repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository& r, size_t index) override
    {
        say("photos: added " + nameOf(r) + " at " + std::to_string(index));
        auto& assets = static_cast<AssetsRepository&>(r);
        // The static_cast above is unchecked: it relies on the observed manager holding nothing
        // but AssetsRepository objects.
        assets.addKeyValueObserver(this);
        observed.push_back(&assets);
    }
    void repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository& r, size_t index) override
    {
        say("photos: removed " + nameOf(r) + " at " + std::to_string(index));
        auto& assets = static_cast<AssetsRepository&>(r);
        assets.removeKeyValueObserver(this);
        observed.erase(std::remove(observed.begin(), observed.end(), &assets), observed.end());
    }
    void repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository& r, size_t from, size_t to) override
    {
        say("photos: moved " + nameOf(r) + " from " + std::to_string(from) + " to " + std::to_string(to));
    }
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override
    {
        // The call made before a change carries the old value; the line is printed for the call
        // after it.
        if (prior)
            return;
        // object is an untyped address, so the presentation is converted to its ZVKeyValueSubject
        // base before the comparison. With several bases that part can lie at another address than
        // the object itself.
        if (presentation && object == static_cast<const ZVKeyValueSubject*>(presentation.get()))
        {
            presentationLine();
            return;
        }
        for (AssetsRepository* r : observed)
            if (object == static_cast<const ZVKeyValueSubject*>(r))
                say("photos: " + nameOf(*r) + " " + keyPath);
    }

    // Several notices can leave size, dirty and running as they were; comparing with the last line
    // prints one line per visible change. The caller must make sure a presentation is held.
    void presentationLine()
    {
        const std::string line = "item-preview image " + photoSizeText(presentation->image()) +
                                 " dirty=" + (presentation->isDirty() ? "1" : "0") +
                                 " running=" + (presentation->isRunning() ? "1" : "0");
        if (line != lastPresentationLine)
            say(line);
        lastPresentationLine = line;
    }

    AssetsRepositoriesManager& photos()
    {
        if (!manager)
        {
            // Subscribed before the manager is made, so a changes notification sent during its
            // construction is printed as well.
            changesToken = pf::NotificationCenter::defaultCenter().addObserver(
                AssetsRepositoriesChangesNotification, nullptr,
                [this](const pf::Notification&) { say("photos: changes notification"); });
            manager = std::make_unique<AssetsRepositoriesManager>();
            manager->addRepositoryObserver(this);
        }
        settle();
        return *manager;
    }

    // The folder's notices and the passes they start end before a command
    // reads the list.
    void settle()
    {
        // A fixed five rounds, not a test for an end: the short sleeps give other threads time to
        // post work that the next round then runs.
        for (int i = 0; i < 5; ++i)
        {
            pf::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Reads the album number from the line and refuses one past the end: with 2 albums, 0 and 1
    // are good and 2 is an error. The check comes after photos() has settled, so it uses the
    // current count.
    AssetsRepository& album(ScriptLine& line)
    {
        AssetsRepositoriesManager& m = photos();
        const int n = line.integer("album number", 0, 1000000);
        if (size_t(n) >= m.repositoryCount())
            line.error("no album " + std::to_string(n) + " (" + std::to_string(m.repositoryCount()) + " albums)");
        return m.assetsRepositoryAtIndex(size_t(n));
    }

    std::vector<pf::Ref<RVRepositoryItem>> itemsOf(AssetsRepository& repository)
    {
        // The request's answer arrives while the main loop runs, so the list is read after the
        // wait and not right after the call.
        auto wait = std::make_shared<PhotoRequestWait>();
        pf::Ref<RVRequest> request =
            repository.requestContentsOfDirectory(repository.requestRootItemSyncReturningError(nullptr), wait, nullptr);
        photoRunUntil([&] { return wait->done; });
        return request->repositoryItemListResponse();
    }

    void listAlbums()
    {
        AssetsRepositoriesManager& m = photos();
        // The count is read again on each round because itemsOf runs the main loop, where albums
        // can be added or removed.
        for (size_t i = 0; i < m.repositoryCount(); ++i)
        {
            AssetsRepository& r = m.assetsRepositoryAtIndex(i);
            say("photo " + std::to_string(i) + " " + r.assetsGroupPersistentID() + " " + scriptQuoted(r.displayName()) +
                " " + std::to_string(itemsOf(r).size()));
        }
        say("photos: " + std::to_string(m.repositoryCount()) + " albums, " + std::to_string(m.passCount()) + " passes");
    }

    void listItems(ScriptLine& line)
    {
        AssetsRepository& r = album(line);
        const auto items = itemsOf(r);
        for (size_t i = 0; i < items.size(); ++i)
        {
            // Entries of another kind are skipped but keep their number: if entry 1 is no picture,
            // 0 and 2 are printed. The numbers thus stay the ones pictureOf takes.
            const auto* picture = dynamic_cast<const AssetRepositoryItem*>(items[i].get());
            if (!picture)
                continue;
            say("photo-item " + std::to_string(i) + " " + scriptQuoted(picture->displayName()) + " " +
                picture->fileUTI() + " " + std::to_string(picture->fileSize()) + " " +
                std::to_string(picture->asset()->pixelWidth()) + "x" + std::to_string(picture->asset()->pixelHeight()));
        }
    }

    pf::Ref<RVRepositoryItem> pictureOf(ScriptLine& line, AssetsRepository& r)
    {
        const int m = line.integer("picture number", 0, 10000000);
        const auto items = itemsOf(r);
        if (size_t(m) >= items.size())
            line.error("no picture " + std::to_string(m) + " (" + std::to_string(items.size()) + " pictures)");
        return items[size_t(m)];
    }

    void photoPreview(ScriptLine& line)
    {
        // album and pictureOf move line.pos on as they read. The position is kept so that the
        // result line can repeat both numbers just as the script wrote them.
        const size_t before = line.pos;
        AssetsRepository& r = album(line);
        const std::string n = line.words[before];
        pf::Ref<RVRepositoryItem> picture = pictureOf(line, r);
        const std::string m = line.words[line.pos - 1];
        const std::string name = line.name("picture name");
        auto wait = std::make_shared<PhotoRequestWait>();
        pf::Ref<RVRequest> request = r.requestPreviewForItem(picture, 150, 150, wait, nullptr);
        photoRunUntil([&] { return wait->done; });
        const std::string head = "photo-preview " + n + " " + m + " ";
        if (wait->failed)
        {
            say(head + "failed " + wait->error.domain + " " + std::to_string(wait->error.code) + " " +
                photoReasonOf(wait->error));
            return;
        }
        pf::ImageRef image = request->imageResponse();
        if (!image || !image->bitmap())
            line.error("the preview has no picture");
        const pg::Image& bitmap = *image->bitmap();
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(bitmap.width(), bitmap.height());
        if (!c)
            line.error("cannot draw the preview");
        // The preview is drawn into a bitmap context of its own pixel size, since the context is
        // what writes the PNG; nothing is scaled.
        c->drawImage(pg::Rect{0, 0, double(bitmap.width()), double(bitmap.height())}, &bitmap);
        if (!c->savePng(out + "/" + name + ".png"))
            line.error("cannot write " + name + ".png");
        say(head + photoSizeText(image));
    }

    // Finds the target first, then swaps the presentation, then waits for the updates to end. An
    // unknown repository or item is thus reported while the earlier presentation is still held.
    void itemPreview(ScriptLine& line)
    {
        if (line.accept("release"))
        {
            if (presentation)
                presentation->removeKeyValueObserver(this);
            presentation.reset();
            say("item-preview: released");
            return;
        }
        const std::string repo = line.next("repository");
        pf::Ref<RVRepositoryItem> target;
        if (repo.compare(0, 6, "album:") == 0)
        {
            // The album number is packed into the word: "album:2" leaves "2" after its first six
            // characters. It gets a script line of its own so that album can parse it, with the
            // line number copied for error messages. The picture number still comes from the real
            // line.
            ScriptLine number;
            number.words = {repo.substr(6)};
            number.line = line.line;
            AssetsRepository& r = album(number);
            target = pictureOf(line, r);
        }
        else
        {
            RVRepository* repository = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(repo);
            if (!repository)
                line.error("no repository '" + repo + "'");
            const std::string uri = line.next("item URI");
            RVSyncRepositoryItemAccess access(*repository);
            access.requestItemAtURI(uri, pf::Ref<RVRequestDelegate>(), nullptr);
            access.runUntilComplete();
            target = access.lastRequest() ? access.lastRequest()->repositoryItemResponse() : nullptr;
            if (!target)
                line.error("no item " + uri + " in " + repo);
        }
        const double w = line.side("width"), h = line.side("height");
        const bool mask = line.choice("mask", {"nomask", "mask"}) == 1;
        const int option = line.choice("resizing", {"fit", "fill"}) == 1 ? 1 : 0;
        // The old presentation stops being observed before the item changes its file, so that
        // change prints no line for it.
        if (presentation)
            presentation->removeKeyValueObserver(this);
        presentation.reset();
        // The same file keeps its item (and its preview); another file is
        // given to it as a listing would.
        if (!item)
            item = FileListItem::fileListItemForRepositoryItem(target);
        else
            item->setRepositoryItem(target);
        // With the last line cleared, the state at the start is printed even if it equals the one
        // of the previous presentation.
        lastPresentationLine.clear();
        presentation = item->previewForSize(pf::Size{w, h}, mask, option);
        // Observing starts before the updates are enabled, so the first change they cause is not
        // missed.
        presentation->addKeyValueObserver(this);
        presentationLine();
        item->enablePreviewUpdate();
        // Fetching and generating are separate requests of the item, and the presentation has a
        // running state of its own; the preview is settled when none of the three is left.
        photoRunUntil([&] {
            return !item->fetchPreviewRequest() && !item->generatePreviewRequest() && !presentation->isRunning();
        });
        item->disablePreviewUpdate();
        // What the cache still stores ends before the next line.
        FilePreviewProvider::sharedFilePreviewProvider().operationQueue()->waitUntilAllOperationsAreFinished();
        // The wait above blocks this thread, so whatever the finished operations posted to the
        // main loop is run here.
        pf::RunLoop::main().runUntilIdle();
    }
};

AppRunPhotos::AppRunPhotos(std::string out, std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->out = std::move(out);
    m_impl->say = std::move(say);
}

// Defined here, where Impl is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
AppRunPhotos::~AppRunPhotos() = default;

// Impl itself stays, with out and say, so a later launch can use the commands again and gets a new
// manager.
void AppRunPhotos::processEnded()
{
    m_impl->drop();
}

bool AppRunPhotos::command(const std::string& cmd, ScriptLine& line, bool running)
{
    static const char* const kCommands[] = {"photos", "photo-items", "photo-preview", "photo-hold", "item-preview",
                                            "item-previews"};
    // An unknown name returns false before the running check, so the caller can offer it elsewhere
    // and no error is raised for it.
    if (std::find(std::begin(kCommands), std::end(kCommands), cmd) == std::end(kCommands))
        return false;
    if (!running)
        line.error(cmd + " needs a running application (launch first)");
    if (cmd == "photos")
        m_impl->listAlbums();
    else if (cmd == "photo-items")
        m_impl->listItems(line);
    else if (cmd == "photo-preview")
        m_impl->photoPreview(line);
    else if (cmd == "photo-hold")
    {
        const bool hold = line.choice("hold", {"off", "on"}) == 1;
        pf::PhotoLibrary::holdEnumerations(hold);
        m_impl->say(std::string("photo-hold: ") + (hold ? "on" : "off"));
        // After the hold is lifted, the waiting pass gets time to go on, so its reports tend to
        // come before the next command's output.
        if (!hold)
            m_impl->settle();
    }
    else if (cmd == "item-preview")
        m_impl->itemPreview(line);
    else
        m_impl->say("item-previews: " +
                    std::to_string(m_impl->item ? m_impl->item->previewPresentations().size() : 0) + " presentations");
    return true;
}

} // namespace zelvane
