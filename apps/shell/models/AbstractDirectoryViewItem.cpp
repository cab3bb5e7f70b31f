/*
 * Keeps a directory's observers and tells each of them which items left and which came in.
 * Subclasses hold the contents and report their changes through the notifying method; the content
 * operations here just assert. Registration asserts the main thread.
 */
#include "apps/shell/models/AbstractDirectoryViewItem.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "platform/runtime/PfRunLoop.h"

AbstractDirectoryViewItem::~AbstractDirectoryViewItem() = default;

void AbstractDirectoryViewItem::addObserver(DirectoryViewItemObserver* observer)
{
    ZV_ASSERT(pf::RunLoop::isMainThread(), "Directory observers are kept on the main thread");
    m_observers.addObject(observer);
}

void AbstractDirectoryViewItem::removeObserver(DirectoryViewItemObserver* observer)
{
    ZV_ASSERT(pf::RunLoop::isMainThread(), "Directory observers are kept on the main thread");
    m_observers.removeObject(observer);
}

void AbstractDirectoryViewItem::nofityObserversThatRemovedItemsInsertedItems(const FileListItemSet& removed,
                                                                            const FileListItemSet& inserted)
{
    // An observer may drop the last reference to this directory. Being declared before round, keep
    // is released after it, so m_observers still exists when the enumeration is closed.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    struct Round
    {
        ZVObserverSet<DirectoryViewItemObserver>& set;
        // Closes the enumeration on every way out, an exception from an observer included.
        ~Round() { set.endEnumeration(); }
    };
    const auto& members = m_observers.beginEnumeration();
    Round round{m_observers};
    for (DirectoryViewItemObserver* o : members)
        o->directoryRemovedFilesInsertedFiles(*this, removed, inserted);
}

void AbstractDirectoryViewItem::deleteFile(const pf::Ref<FileListItem>&)
{
    ZVAssert(__func__, __FILE__, "Method [AbstractDirectoryViewItem deleteFile:] is abstract");
}

void AbstractDirectoryViewItem::insertFile(const pf::Ref<FileListItem>&)
{
    ZVAssert(__func__, __FILE__, "Method [AbstractDirectoryViewItem insertFile:] is abstract");
}

bool AbstractDirectoryViewItem::isEmpty() const
{
    // There is no return value, so this relies on ZVAssert not coming back.
    ZVAssert(__func__, __FILE__, "Method of abstract class can not be called");
}

FileListItemSet AbstractDirectoryViewItem::directoryContents() const
{
    ZVAssert(__func__, __FILE__, "Method [AbstractDirectoryViewItem directoryContents] is abstract");
}

std::vector<pf::Ref<AbstractDirectoryViewItem>> AbstractDirectoryViewItem::directoriesPath()
{
    ZVAssert(__func__, __FILE__, "Method [AbstractDirectoryViewItem directoriesPath] is abstract");
}
