#include "apps/shell/neighbours/FileManagerScreens.h"
#include "apps/shell/neighbours/StorageServices.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

#include <algorithm>

FileListViewController::FileListViewController(const pf::Ref<RVRepositoryItem>& folder,
                                               NavigationDelegate* navigationDelegate)
    : pf::ViewController("FileList"), m_folder(folder), m_navigationDelegate(navigationDelegate)
{
}

pf::Ref<FileListViewController> FileListViewController::initForDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                         NavigationDelegate* navigationDelegate)
{
    auto list = pf::make<FileListViewController>(folder, navigationDelegate);
    list->refreshContent(nullptr);
    return list;
}

void FileListViewController::refreshContent(pf::Object*)
{
    if (!m_folder || !m_folder->repository())
        return;
    if (m_request)
        m_request->terminate();
    pf::Ref<RVRequestDelegate> self = std::dynamic_pointer_cast<RVRequestDelegate>(shared_from_this());
    m_request = m_folder->repository()->requestContentsOfDirectory(m_folder, self, nullptr);
}

void FileListViewController::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    m_request.reset();
    std::vector<pf::Ref<RVRepositoryItem>> found = request.repositoryItemListResponse();
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a->isDirectory() != b->isDirectory())
            return a->isDirectory();
        return a->searchFileName() < b->searchFileName();
    });
    m_items.clear();
    for (const auto& item : found)
        m_items.push_back(FileListItem::fileListItemForRepositoryItem(item));
    m_loaded = true;
    ShellLog::line("list: " + RepositoriesManager::shortNameOf(*m_folder->repository()) + " " + m_folder->itemURI() + ", " +
                   std::to_string(m_items.size()) + " items");
    int n = 0;
    for (const auto& item : m_items)
        ShellLog::line("  " + std::to_string(n++) + " " + shell_text::utf8(item->repositoryItem()->displayName()) +
                       (item->isDirectory() ? "/" : " " + item->fileUTI()));
    if (isViewLoaded())
        loadView();
}

void FileListViewController::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>&)
{
    m_request.reset();
    m_loaded = true;
    ShellLog::line("list: " + m_folder->itemURI() + " failed, " + error.domain + " " + std::to_string(error.code));
}

void FileListViewController::loadView()
{
    pf::Ref<pf::View> view = isViewLoaded() ? viewRef() : pf::View::create(pg::Rect{0, 0, 320, 416});
    for (const auto& sub : std::vector<pf::Ref<pf::View>>(view->subviews()))
        sub->removeFromSuperview();
    view->setBackgroundColor(pf::Color::white(1));
    double y = 0;
    for (const auto& item : m_items)
    {
        pf::Ref<pf::Label> row = pf::View::create<pf::Label>(pg::Rect{12, y, 296, 44});
        row->setText(item->repositoryItem()->displayName());
        row->setFont(pf::Font::boldSystemFontOfSize(17));
        row->setBackgroundColor(pf::Color::clear());
        view->addSubview(row);
        pf::Ref<pf::View> line = pf::View::create(pg::Rect{0, y + 43, 320, 1});
        line->setBackgroundColor(pf::Color::white(0.85));
        view->addSubview(line);
        y += 44;
    }
    if (!isViewLoaded())
        setView(view);
}

void FileListViewController::finishAddOperation(const pf::Ref<FileListItem>& added)
{
    m_adding = false;
    ShellLog::line("list: added " + (added ? shell_text::utf8(added->repositoryItem()->displayName()) : std::string("-")));
    refreshContent(nullptr);
}

void FileListViewController::cancelAddOperation()
{
    m_adding = false;
    ShellLog::line("list: add cancelled");
}

void FileListViewController::willResignTopOfNavController(pf::ViewController&)
{
    ShellLog::line("list: resigns top " + m_folder->itemURI());
}

void SaveAsViewController::answer(const pf::Ref<RVRepositoryItem>& folder, const std::u16string& fileName)
{
    if (m_delegate)
        m_delegate->saveAsViewDidSelectFolder(*this, folder, fileName);
    if (m_delegate)
        m_delegate->selectFolderViewDidDisappear(*this);
}

void SaveAsViewController::cancelButtonAction(pf::Object*)
{
    if (m_delegate)
        m_delegate->selectFolderViewDidDisappear(*this);
}
