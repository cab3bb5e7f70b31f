#pragma once
// Items and a directory made in memory for the file lists' tests: an item
// is named "NAME.EXT" (its type from the extension, "NAME/" a folder), and
// the directory tells its observers each change as a folder listing would.
#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/FileList.h"
#include "apps/shell/neighbours/RVRepository.h"

#include <sstream>
#include <string>
#include <vector>

class FileListTestItem : public RVRepositoryItem
{
public:
    FileListTestItem(RVRepository* r, const std::string& uri, const std::string& name, std::string uti)
        : RVRepositoryItem(r, uri), m_name(RVUtf16(name)), m_uti(std::move(uti))
    {
    }
    const std::u16string& displayName() const override { return m_name; }
    const std::string& fileUTI() const override { return m_uti; }

    // The type of a test name: "a/" a folder, ".png" ".jpg" pictures, ".pdf",
    // ".txt", ".mp3", anything else plain data.
    static std::string typeOfName(const std::string& name)
    {
        auto ends = [&](const char* e) {
            const std::string s(e);
            return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        if (ends("/"))
            return "public.folder";
        if (ends(".png"))
            return "public.png";
        if (ends(".jpg"))
            return "public.jpeg";
        if (ends(".pdf"))
            return "com.adobe.pdf";
        if (ends(".txt"))
            return "public.plain-text";
        if (ends(".mp3"))
            return "public.mp3";
        return "public.data";
    }

private:
    std::u16string m_name;
    std::string m_uti;
};

class FileListTestDirectory : public AbstractDirectoryViewItem
{
public:
    explicit FileListTestDirectory(RVRepository* repository) : m_repository(repository) {}
    FileListItemSet directoryContents() const override { return m_contents; }
    bool isEmpty() const override { return m_contents.empty(); }

    // A new item whose URI is its first name ("a/" keeps its slash off).
    pf::Ref<FileListItem> make(const std::string& name) const
    {
        const std::string display = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
        return FileListItem::fileListItemForRepositoryItem(
            pf::make<FileListTestItem>(m_repository, "/" + display, display, FileListTestItem::typeOfName(name)));
    }
    pf::Ref<FileListItem> find(const std::string& name) const
    {
        const std::string display = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
        for (const auto& i : m_contents)
            if (i->itemURI() == "/" + display)
                return i;
        return nullptr;
    }
    // One listing change: "+NAME" comes, "-NAME" goes, separated by spaces.
    void change(const std::string& words)
    {
        FileListItemSet removed, inserted;
        std::istringstream in(words);
        std::string w;
        while (in >> w)
        {
            const std::string name = w.substr(1);
            if (w[0] == '+')
                inserted.insert(make(name));
            else if (pf::Ref<FileListItem> i = find(name))
                removed.insert(i);
        }
        for (const auto& i : removed)
            m_contents.erase(i);
        for (const auto& i : inserted)
            m_contents.insert(i);
        nofityObserversThatRemovedItemsInsertedItems(removed, inserted);
    }
    // The item takes a new name and type, as a listing that finds it
    // renamed in place gives it.
    void replace(const std::string& uriName, const std::string& newName)
    {
        pf::Ref<FileListItem> i = find(uriName);
        const std::string display = newName.back() == '/' ? newName.substr(0, newName.size() - 1) : newName;
        i->setRepositoryItem(
            pf::make<FileListTestItem>(m_repository, i->itemURI(), display, FileListTestItem::typeOfName(newName)));
    }

private:
    RVRepository* m_repository;
    FileListItemSet m_contents;
};

// Writes each batch a list sends as "{-NAME@S.R ... +NAME@S.R ... ~NAME@S.R>S.R}":
// removals in their order, then insertions; a move is written once, where
// it stands among the removals.
class FileListTestObserver : public FileListObserver
{
public:
    void fileListChanged(FileList&, const FileListChange& change) override
    {
        log += "{";
        std::string sep;
        auto at = [](const pf::IndexPath& p) { return std::to_string(p.section) + "." + std::to_string(p.row); };
        auto name = [](const pf::Ref<FileListItem>& i) { return std::string(i->itemURI().substr(1)); };
        for (const auto& e : change.removedItems())
        {
            log += sep + (e->newIndexPath() ? "~" + name(e->object()) + "@" + at(*e->oldIndexPath()) + ">" +
                                                  at(*e->newIndexPath())
                                            : "-" + name(e->object()) + "@" + at(*e->oldIndexPath()));
            sep = " ";
        }
        for (const auto& e : change.insertedItems())
            if (!e->oldIndexPath())
            {
                log += sep + "+" + name(e->object()) + "@" + at(*e->newIndexPath());
                sep = " ";
            }
        log += "}";
    }
    std::string log;
};

// The names of a list's items, section by section: "a b | c".
inline std::string fileListTestContents(const FileList& list)
{
    std::string out;
    for (size_t s = 0; s < list.sectionCount(); ++s)
    {
        if (s)
            out += " |";
        for (const auto& i : list.allItemsInSection(s))
            out += (out.empty() ? "" : " ") + i->itemURI().substr(1);
    }
    return out;
}
