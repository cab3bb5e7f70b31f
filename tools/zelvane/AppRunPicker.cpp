/*
 * Drives the image picker from script lines: it opens one over the root navigation, lists its
 * entries, taps them and saves what was picked. AppRunPicker::command maps the word after "picker"
 * to a method of Impl, which keeps the presented navigation stack in page and the receiver of
 * pictures in editor. Actions that start loads or slides end in pickerSettle, so the next line
 * sees a finished level. Entry numbers are positions in the top picker's items, shared by the
 * listing and the tapping. rootTitles and pickSavedPhoto use the same helpers on a stack the
 * caller passes in.
 */
#include "tools/zelvane/AppRunPicker.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/assets/AssetsRepositoryItems.h"
#include "apps/shell/imagepicker/ImagePicker.h"
#include "apps/shell/imagepicker/ImagePickerDataSource.h"
#include "apps/shell/imagepicker/ImagePickerItem.h"
#include "apps/shell/imagepicker/ImagePickerRepositoriesManager.h"
#include "apps/shell/imagepicker/ImagePickerRowCell.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/preview/PreviewPresentation.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunScreens.h"
#include "tools/zelvane/UiScriptLine.h"

#include <chrono>
#include <thread>

namespace zelvane {

namespace {

// Bitmap pixels, or "none" for a missing image and for one without a bitmap.
std::string pickerSizeText(const pf::ImageRef& image)
{
    if (!image || !image->bitmap())
        return "none";
    return std::to_string(image->bitmap()->width()) + "x" + std::to_string(image->bitmap()->height());
}

// What an icon shows.
std::string pickerThumbnailState(const ImagePickerItem& item)
{
    if (item.itemType() != ImagePickerItem::kTypePicture)
        return "folder";
    // Failure is tested before the image, so a failed thumbnail does not read as "generating".
    // That word also covers an entry that has no presentation yet.
    if (item.thumbnailFailed())
        return "failed";
    return item.presentation() && item.presentation()->image() ? "image" : "generating";
}

// Null when the stack is empty or another kind of controller is on top, so callers test it before
// use.
ImagePicker* pickerOnTop(pf::NavigationController& nav)
{
    return dynamic_cast<ImagePicker*>(nav.topViewController());
}

// Whether the level's load, the thumbnails of its entries and its fetch
// have ended.
bool pickerSettled(ImagePicker& picker)
{
    // A data source of another class gives null here and its loading state is skipped; the pending
    // reload and the thumbnails still count.
    auto* source = dynamic_cast<ImagePickerDataSource*>(picker.dataSource().get());
    if (picker.reloadPending() || (source && (source->isGettingContent() || source->isGettingImage())))
        return false;
    // An entry without a presentation, such as one whose thumbnail was not asked for, does not
    // hold up the wait.
    for (const pf::Ref<ImagePickerItem>& item : picker.items())
        if (item->presentation() && item->presentation()->isRunning())
            return false;
    return true;
}

// Runs the driver until the top picker is settled and no slide is under way, or until no picker is
// on top. The wait is bounded: 60000 rounds with 500 microseconds of sleep come to at least 30
// seconds, after which it returns without an error.
void pickerSettle(pf::NavigationController& nav)
{
    // A slide under way gets the virtual time it takes, no more.
    double advanced = 0;
    for (int i = 0; i < 60000; ++i)
    {
        pf::Driver::runUntilIdle();
        // Looked up anew on each round, since the work just run can push, pop or close a level.
        ImagePicker* top = pickerOnTop(nav);
        // Slides move on virtual time, which advances in steps of 0.05 up to about 0.1 past the
        // slide's length. A transition still flagged after that no longer holds up the loop.
        const bool sliding = nav.isInTransition() && advanced < pf::NavigationController::kSlideDuration + 0.1;
        if (!top || (pickerSettled(*top) && !sliding))
            break;
        if (sliding)
        {
            pf::Driver::advance(0.05);
            advanced += 0.05;
        }
        // Real time passes here, which virtual time can't replace: loads and thumbnails made on
        // other threads need it.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    pf::Driver::runUntilIdle();
}

// Scrolls the row of entry n of the top level to the middle of the table,
// as a finger does, and answers the row (and the icon's column in it).
pf::IndexPath pickerScrollTo(ImagePicker& picker, size_t n, ScriptLine& line, size_t* column)
{
    if (n >= picker.items().size())
        line.error("no entry " + std::to_string(n) + " (" + std::to_string(picker.items().size()) + " entries)");
    // In a list, the entry's number is its row in section 0 and the column stays 0.
    pf::IndexPath path{0, int(n)};
    *column = 0;
    if (picker.isIconMode())
    {
        // In the grid, folders fill section 0 and pictures section 1, each counted from 0, which
        // relies on folders coming first in items. With 3 folders and, say, 4 icons per row, entry
        // 9 is picture 6: section 1, row 1, column 2.
        const size_t folders = size_t(picker.numberOfFolders());
        const size_t k = n < folders ? n : n - folders;
        path = pf::IndexPath{n < folders ? 0 : 1, int(k / ImagePicker::kIconsPerRow)};
        *column = k % ImagePicker::kIconsPerRow;
    }
    picker.tableView().scrollToRowAtIndexPath(path, pf::TableViewScrollPosition::Middle, false);
    // The table lays out its rows for the new position here; without it the cell looked up next
    // might not exist yet.
    pf::Driver::runUntilIdle();
    return path;
}

// Taps entry n of the top level as a finger does: its row, or its icon.
void pickerTap(pf::NavigationController& nav, ImagePicker& picker, size_t n, ScriptLine& line)
{
    // A pick may close the screen that holds the picker's stack.
    const pf::Ref<pf::Object> keepStack = nav.weak_from_this().lock();
    // Both references last until the end of the function, because the tap and the settling after
    // it still use the stack and the picker's table.
    const pf::Ref<pf::Object> keepPicker = picker.weak_from_this().lock();
    pf::TableView& table = picker.tableView();
    size_t column = 0;
    const pf::IndexPath path = pickerScrollTo(picker, n, line, &column);
    pf::TableViewCell* cell = table.cellForRowAtIndexPath(path);
    if (!cell)
        line.error("the entry's row is not shown");
    // A grid row holds several icons, so the button in the entry's column is tapped. A list row is
    // tapped as a whole.
    if (auto* row = dynamic_cast<ImagePickerRowCell*>(cell))
    {
        // A row that is not full can have fewer buttons or hidden ones, so the column is checked
        // before it is used as an index.
        if (column >= row->buttons().size() || row->buttons()[column]->isHidden())
            line.error("the entry's icon is not shown");
        AppRunScreens::tapView(line, *row->buttons()[column]);
    }
    else
        AppRunScreens::tapView(line, *cell);
    pf::Driver::runUntilIdle();
    // Gives a slide started by the tap its whole length at once; pickerSettle then waits for the
    // new level's content.
    pf::Driver::advance(pf::NavigationController::kSlideDuration + 0.05);
    pickerSettle(nav);
}

// The title must match exactly, and of several equal titles the first wins. There is no return
// after the loop, so this relies on line.error not returning.
size_t pickerEntryTitled(ImagePicker& picker, const std::u16string& title, ScriptLine& line)
{
    for (size_t i = 0; i < picker.items().size(); ++i)
        if (picker.items()[i]->title() == title)
            return i;
    line.error("the picker shows no \"" + shell_text::utf8(title) + "\"");
}

} // namespace

// The editor the picker hands its pictures to.
class PickerEditor : public pf::Object, public ZVImagePickerDelegate
{
public:
    // The picker gets a weak reference to this object, so Impl::editor has to keep it alive while
    // a picker is open.
    explicit PickerEditor(std::function<void(const std::string&)> s) : say(std::move(s)) {}
    void imagePickerDidFinishPickingImage(ZVImagePickerProtocol&, const pf::ImageRef& image) override
    {
        picked = image;
        say("picked " + pickerSizeText(image));
    }
    std::function<void(const std::string&)> say;
    // The last picture handed over; a new pick replaces it. It outlives the picker's closing, so
    // "picker save" works after "picker close" as well.
    pf::ImageRef picked;
};

struct AppRunPicker::Impl
{
    std::string out;
    std::function<void(const std::string&)> say;
    pf::Ref<PickerEditor> editor;
    // The presented stack, and the mark that a picker is open: while it is set, another open is
    // refused. A pick does not reset it, so the script has to close before it opens again.
    pf::Ref<pf::NavigationController> page;

    RootNavigationController& root(ScriptLine& line, bool running)
    {
        RootNavigationController* r = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
        if (!r)
            line.error("the picker needs a running application (launch first)");
        return *r;
    }

    // Guards the commands that need a picker: after it returns, pickerOnTop(*page) is not null,
    // and the callers dereference it without a test.
    pf::NavigationController& shown(ScriptLine& line)
    {
        if (!page || !pickerOnTop(*page))
            line.error("no picker is open (picker open first)");
        return *page;
    }

    // With a repository name, the picker starts at that repository's root as a grid; without one
    // it is the picker that RootNavigationController makes.
    void open(ScriptLine& line, bool running)
    {
        RootNavigationController& r = root(line, running);
        if (page)
            line.error("a picker is open already");
        pf::Ref<ImagePicker> picker;
        if (line.more())
        {
            const std::string name = line.name("repository");
            RVRepository* repository = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(name);
            if (!repository)
                line.error("no repository '" + name + "'");
            pf::Ref<RVRepositoryItem> top = repository->requestRootItemSyncReturningError(nullptr);
            if (!top)
                line.error("the repository's root is not there");
            pf::Ref<ImagePickerItem> item = ImagePickerItem::initWithTypeAndViewMode(
                ImagePickerItem::kTypeFolder, ImagePickerItem::kViewModeGrid,
                FileListItem::fileListItemForRepositoryItem(top));
            // The item stands for the repository's root folder, so it is given the repository's
            // display name as its title.
            item->setTitle(repository->displayName());
            std::shared_ptr<ImagePickerRepositoriesManager> repositories =
                ImagePickerRepositoriesManager::initWithRepositoriesManager(RepositoriesManager::sharedRepositoriesManager());
            picker = ImagePicker::initWithDataSource(ImagePickerDataSource::initWithRootItem(item, repositories));
        }
        else
            picker = RootNavigationController::newImagePicker();
        // Made once and used again by later opens, so an earlier pick stays there until another
        // one replaces it.
        if (!editor)
            editor = pf::make<PickerEditor>(say);
        picker->setDelegate(pf::Weak<ZVImagePickerDelegate>(editor));
        page = pf::make<pf::NavigationController>(picker);
        // Presented without animation, so there is no slide to wait for and the settling below is
        // about the content.
        r.presentModalViewController(page, false);
        pickerSettle(*page);
        say("picker: open \"" + shell_text::utf8(picker->title()) + "\"");
    }

    void rows(ScriptLine& line)
    {
        ImagePicker& p = *pickerOnTop(shown(line));
        say("picker: \"" + shell_text::utf8(p.title()) + "\" " + (p.isIconMode() ? "grid " : "list ") +
            std::to_string(p.items().size()) + " entries");
        // Goes by the table's own sections and rows, so a grid row prints all of its titles on one
        // line.
        pf::TableView& t = p.tableView();
        for (int s = 0; s < t.numberOfSections(); ++s)
            for (int r = 0; r < t.numberOfRowsInSection(s); ++r)
            {
                std::string text = "  section " + std::to_string(s) + " row " + std::to_string(r) + ":";
                for (const pf::Ref<ImagePickerItem>& i : p.itemsInRow(s, r))
                    text += " " + scriptQuoted(i->title());
                say(text);
            }
    }

    void grid(ScriptLine& line)
    {
        ImagePicker& p = *pickerOnTop(shown(line));
        if (!p.isIconMode())
            line.error("the top level is a list (picker rows)");
        const size_t folders = size_t(p.numberOfFolders());
        say("picker grid: \"" + shell_text::utf8(p.title()) + "\" " + std::to_string(folders) + " folders, " +
            std::to_string(p.items().size() - folders) + " pictures" +
            (p.showsEmptyFolderLabel() ? ", \"This folder is empty.\"" : ""));
        pf::TableView& t = p.tableView();
        // Counts on through both sections, so the icon number is the one tap and scroll take: with
        // 3 folders the first picture is icon 3.
        size_t n = 0;
        for (int s = 0; s < t.numberOfSections(); ++s)
            for (int r = 0; r < t.numberOfRowsInSection(s); ++r)
                for (const pf::Ref<ImagePickerItem>& i : p.itemsInRow(s, r))
                    say("  section " + std::to_string(s) + " row " + std::to_string(r) + " icon " +
                        std::to_string(n++) + " " + scriptQuoted(i->title()) + " " + pickerThumbnailState(*i));
    }

    void tap(ScriptLine& line)
    {
        pf::NavigationController& nav = shown(line);
        ImagePicker& p = *pickerOnTop(nav);
        const int n = line.integer("entry", 0, 10000000);
        pickerTap(nav, p, size_t(n), line);
        // A folder leaves a new picker on top, which is reported; after a picked picture the
        // editor has already spoken. The old picker may be gone by now, so just its address is
        // compared.
        if (ImagePicker* top = pickerOnTop(nav))
            if (top != &p)
                say("picker: pushed \"" + shell_text::utf8(top->title()) + "\"");
    }

    // The rows around entry N come into view and their thumbnails are made.
    void scroll(ScriptLine& line)
    {
        pf::NavigationController& nav = shown(line);
        const int n = line.integer("entry", 0, 10000000);
        size_t column = 0;
        // The column is required by the helper but not needed here, since nothing is tapped.
        pickerScrollTo(*pickerOnTop(nav), size_t(n), line, &column);
        pickerSettle(nav);
        say("picker: scrolled to " + std::to_string(n));
    }

    void back(ScriptLine& line)
    {
        pf::NavigationController& nav = shown(line);
        // The root is the last level left, and popping needs one below the top.
        if (nav.viewControllers().size() < 2)
            line.error("the picker's root cannot go back");
        nav.popViewControllerAnimated(false);
        pickerSettle(nav);
        say("picker: back to \"" + shell_text::utf8(pickerOnTop(nav)->title()) + "\"");
    }

    void save(ScriptLine& line)
    {
        const std::string name = line.name("picture name");
        // Looks at the editor and not at the open picker, so no picker has to be on screen.
        if (!editor || !editor->picked || !editor->picked->bitmap())
            line.error("nothing was picked");
        const pg::Image& bitmap = *editor->picked->bitmap();
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(bitmap.width(), bitmap.height());
        if (!c)
            line.error("cannot draw the picture");
        c->drawImage(pg::Rect{0, 0, double(bitmap.width()), double(bitmap.height())}, &bitmap);
        if (!c->savePng(out + "/" + name + ".png"))
            line.error("cannot write " + name + ".png");
        say("picker save: " + name + ".png " + pickerSizeText(editor->picked));
    }

    void close(ScriptLine& line, bool running)
    {
        RootNavigationController& r = root(line, running);
        // Called for its check alone: it raises the error when no picker is open.
        shown(line);
        // A pick may have closed the screen already, or something else may be presented; only this
        // stack is dismissed.
        if (r.modalViewController() == page.get())
            r.dismissModalViewController(false);
        pf::Driver::runUntilIdle();
        page.reset();
        say("picker: closed");
    }
};

AppRunPicker::AppRunPicker(std::string out, std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->out = std::move(out);
    m_impl->say = std::move(say);
}

AppRunPicker::~AppRunPicker() = default;

// Works without a script line and so raises no errors: the root controller or the page may be
// missing. Resetting the editor drops the picked picture too, so a later save reports that nothing
// was picked.
void AppRunPicker::processEnded()
{
    // The picker goes before the repositories its entries belong to.
    if (RootNavigationController* root = ZelvaneAppDelegate::rootNavController())
        if (m_impl->page && root->modalViewController() == m_impl->page.get())
            root->dismissModalViewController(false);
    m_impl->page.reset();
    m_impl->editor.reset();
}

bool AppRunPicker::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd != "picker")
        return false;
    const int what =
        line.choice("picker command", {"open", "rows", "grid", "tap", "back", "save", "close", "scroll"});
    // The numbers are positions in the word list above, so a new word belongs at its end. "scroll"
    // is 7 and "close", at 6, takes the default branch.
    switch (what)
    {
    case 0: m_impl->open(line, running); break;
    case 1: m_impl->rows(line); break;
    case 2: m_impl->grid(line); break;
    case 3: m_impl->tap(line); break;
    case 4: m_impl->back(line); break;
    case 5: m_impl->save(line); break;
    case 7: m_impl->scroll(line); break;
    default: m_impl->close(line, running); break;
    }
    return true;
}

std::vector<std::u16string> AppRunPicker::rootTitles(pf::NavigationController& nav)
{
    pickerSettle(nav);
    std::vector<std::u16string> titles;
    // The bottom of the stack, not its top: the titles are the root's even when deeper levels are
    // open. An empty stack, or a root of another kind, gives an empty list.
    auto* root = nav.viewControllers().empty() ? nullptr : dynamic_cast<ImagePicker*>(nav.viewControllers().front().get());
    if (root)
        for (const pf::Ref<ImagePickerItem>& item : root->items())
            titles.push_back(item->title());
    return titles;
}

void AppRunPicker::pickSavedPhoto(pf::NavigationController& nav, const std::string& fileName, ScriptLine& line,
                                  const std::function<void(const std::string&)>& say, const std::string& prefix)
{
    const pf::Ref<pf::Object> keepStack = nav.weak_from_this().lock();
    pickerSettle(nav);
    // From the picker's root down to the library's own album.
    while (nav.viewControllers().size() > 1 && pickerOnTop(nav))
        nav.popViewControllerAnimated(false);
    // Null when the popping stopped at a controller that is no picker, which is reported before
    // any tap.
    ImagePicker* top = pickerOnTop(nav);
    if (!top)
        line.error("the picker is not shown");
    pickerTap(nav, *top, pickerEntryTitled(*top, u"Photo Albums", line), line);
    // The tap pushed a new level, so the top is fetched again; the titles of the next step belong
    // to that level.
    top = pickerOnTop(nav);
    pickerTap(nav, *top, pickerEntryTitled(*top, u"Saved Photos", line), line);
    top = pickerOnTop(nav);
    // The number of entries stands for "not found", as no valid index equals it. The loop runs to
    // the end to count the pictures, so of several files with the same name the last is taken.
    size_t found = top->items().size(), pictures = 0;
    for (size_t i = 0; i < top->items().size(); ++i)
    {
        const pf::Ref<FileListItem>& file = top->items()[i]->fileItem();
        auto* asset = file ? dynamic_cast<const AssetRepositoryItem*>(file->repositoryItem().get()) : nullptr;
        // Folders and entries without an asset are not counted as pictures.
        if (!asset || !asset->asset())
            continue;
        ++pictures;
        if (asset->asset()->fileName() == fileName)
            found = i;
    }
    // Printed before the check, so the count is in the output even when the named picture is
    // missing.
    say(prefix + ": photos " + std::to_string(pictures));
    if (found == top->items().size())
        line.error("the photo library has no picture '" + fileName + "'");
    say(prefix + ": tap photo " + fileName);
    pickerTap(nav, *top, found, line);
}

} // namespace zelvane
