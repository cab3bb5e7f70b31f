/*
 * Drives a sectioned list with directory changes and checks what it reports in two independent
 * ways. A test changes the directory, the list under test turns that into a batch, and the
 * observer writes the batch as text and keeps a copy. The table is loaded from the list before the
 * change and then given the kept batches in the order they came. Its contents() and
 * sectionedTestContents() write the same format, so the replayed rows and the list's own rows can
 * be compared as strings.
 */
#pragma once
// For the sectioned lists' checks: repositories with a name that changes,
// a directory of items from several repositories ("A/x" is item "/x" of
// repository A), a log of batches with section entries, and a table that
// applies each batch as a table view would, to compare with the list.
#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/FileList.h"
#include "apps/shell/models/FileListSections.h"
#include "apps/shell/models/tests/FileListTestSupport.h"
#include "apps/shell/neighbours/RVRepository.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class NamedTestRepository : public RVRepository
{
public:
    NamedTestRepository(std::string id, std::u16string name) : RVRepository(std::move(id)), m_name(std::move(name)) {}
    std::u16string displayName() const override { return m_name; }
    void setDisplayName(const std::u16string& name)
    {
        // The first call comes while displayName() still gives the old name, the second once it
        // gives the new one, so an observer that reads the name in either call finds the matching
        // state.
        tellKeyPathObservers(RVRepositoryDisplayNameKeyPath, true);
        m_name = name;
        tellKeyPathObservers(RVRepositoryDisplayNameKeyPath, false);
    }

private:
    std::u16string m_name;
};

class MultiRepositoryDirectory : public AbstractDirectoryViewItem
{
public:
    std::map<std::string, NamedTestRepository*> repositories;
    FileListItemSet directoryContents() const override { return m_contents; }
    bool isEmpty() const override { return m_contents.empty(); }

    // Splits at the first slash: "A/x" looks up repository "A" and gives an item named "x" with
    // the URI "/x". The repository must be in the map beforehand, since at() throws for an unknown
    // key.
    pf::Ref<FileListItem> make(const std::string& word) const
    {
        const size_t slash = word.find('/');
        const std::string name = word.substr(slash + 1);
        return FileListItem::fileListItemForRepositoryItem(pf::make<FileListTestItem>(
            repositories.at(word.substr(0, slash)), "/" + name, name, FileListTestItem::typeOfName(name)));
    }
    pf::Ref<FileListItem> find(const std::string& word) const
    {
        // A freshly made item serves as the search key, so a match rests on the set's ordering,
        // not on object identity. The stored object is what comes back, or null.
        const pf::Ref<FileListItem> probe = make(word);
        auto it = m_contents.find(probe);
        return it == m_contents.end() ? nullptr : *it;
    }
    // "+A/x" comes, "-A/x" goes; one notification.
    void change(const std::string& words)
    {
        // Both sets are filled before the contents change, so a "-" word is looked up among the
        // items held before the call: "+A/x -A/x" on an empty directory just inserts. A "-" word
        // for an item not held is skipped and not reported.
        FileListItemSet removed, inserted;
        std::istringstream in(words);
        for (std::string w; in >> w;)
        {
            if (w[0] == '+')
                inserted.insert(make(w.substr(1)));
            else if (pf::Ref<FileListItem> i = find(w.substr(1)))
                removed.insert(i);
        }
        for (const auto& i : removed)
            m_contents.erase(i);
        for (const auto& i : inserted)
            m_contents.insert(i);
        // Sent last, so an observer that reads directoryContents() from the notification gets the
        // new contents.
        nofityObserversThatRemovedItemsInsertedItems(removed, inserted);
    }
    // The item takes a new display name (its URI stays).
    void rename(const std::string& word, const std::string& newName)
    {
        // The word must name an item the directory holds. The same FileListItem stays in the set
        // and is given a new repository item, so this method sends no removal or insertion itself.
        pf::Ref<FileListItem> i = find(word);
        i->setRepositoryItem(pf::make<FileListTestItem>(i->repository(), i->itemURI(), newName,
                                                        FileListTestItem::typeOfName(newName)));
    }

private:
    FileListItemSet m_contents;
};

inline std::string sectionedTestName(const pf::Ref<FileListItem>& item)
{
    // Taken from the URI without its leading slash, so an item keeps its name in logs and contents
    // after rename().
    return item ? item->itemURI().substr(1) : std::string("?");
}

inline std::string sectionedTestPath(const pf::IndexPath& p)
{
    return fileListIsSectionPath(p) ? "[" + std::to_string(p.section) + "]"
                                    : std::to_string(p.section) + "." + std::to_string(p.row);
}

// "{-[0] -x@0.1 ~y@1.0>1.2 +[2] +z@2.0}"; titles as "title S".
class SectionedTestObserver : public FileListObserver
{
public:
    void fileListChanged(FileList&, const FileListChange& change) override
    {
        std::string out;
        // A move carries both paths. It is written here as "~" and passed over among the
        // insertions below, so it shows once.
        for (const auto& e : change.removedItems())
        {
            const pf::IndexPath& old = *e->oldIndexPath();
            const bool section = fileListIsSectionPath(old);
            std::string w = (e->newIndexPath() ? "~" : "-") + (section ? "" : sectionedTestName(e->object()) + "@") +
                            sectionedTestPath(old);
            if (e->newIndexPath())
                w += ">" + sectionedTestPath(*e->newIndexPath());
            out += (out.empty() ? "" : " ") + w;
        }
        for (const auto& e : change.insertedItems())
            if (!e->oldIndexPath())
            {
                const pf::IndexPath& now = *e->newIndexPath();
                out += std::string(out.empty() ? "" : " ") + "+" +
                       (fileListIsSectionPath(now) ? "" : sectionedTestName(e->object()) + "@") + sectionedTestPath(now);
            }
        log += "{" + out + "}";
        changes.push_back(change);
    }
    void fileListChangedTitleForSection(FileList&, size_t section) override
    {
        log += "title " + std::to_string(section) + ";";
    }
    // Leaves the log empty, so the next call gives what was heard since this one. The kept changes
    // are not cleared.
    std::string take()
    {
        std::string out;
        out.swap(log);
        return out;
    }
    std::string log;
    std::vector<FileListChange> changes;
};

// Contents section by section: "a b | c"; an empty section shows as "-".
inline std::string sectionedTestContents(const FileList& list)
{
    std::string out;
    for (size_t s = 0; s < list.sectionCount(); ++s)
    {
        if (s)
            out += " |";
        const auto rows = list.allItemsInSection(s);
        if (rows.empty())
            out += s ? " -" : "-";
        for (const auto& i : rows)
            out += (out.empty() ? "" : " ") + sectionedTestName(i);
    }
    return out;
}

// A table's rows as a table view keeps them: a batch applied with every
// removal and move taken against the old rows, every insertion placed in
// the new ones.
class SectionedTestTable
{
public:
    using Sections = std::vector<std::vector<std::string>>;
    Sections sections;

    void load(const FileList& list)
    {
        sections.clear();
        for (size_t s = 0; s < list.sectionCount(); ++s)
        {
            sections.emplace_back();
            for (const auto& i : list.allItemsInSection(s))
                sections.back().push_back(sectionedTestName(i));
        }
    }
    // False (with a message) when the batch cannot apply to the rows.
    ::testing::AssertionResult apply(const FileListChange& change)
    {
        std::set<int> goneSections;
        std::map<int, int> movedSections; // new -> old
        std::map<int, std::set<int>> goneRows;
        for (const auto& e : change.removedItems())
        {
            const pf::IndexPath& old = *e->oldIndexPath();
            if (old.section < 0 || size_t(old.section) >= sections.size())
                return ::testing::AssertionFailure() << "no section " << old.section;
            if (fileListIsSectionPath(old))
            {
                // A moved section counts as gone from its old index, and its old index is noted
                // under the new one so that its rows can be fetched when it is inserted.
                if (e->newIndexPath())
                    movedSections[e->newIndexPath()->section] = old.section;
                goneSections.insert(old.section);
            }
            else
            {
                if (size_t(old.row) >= sections[size_t(old.section)].size())
                    return ::testing::AssertionFailure() << "no row " << sectionedTestPath(old);
                goneRows[old.section].insert(old.row);
            }
        }
        // The rows of an old section that no removal or move took away, in their old order. Reads
        // the untouched old rows, so it also works for a section that moves.
        auto remaining = [&](int s) {
            std::vector<std::string> rows;
            for (size_t r = 0; r < sections[size_t(s)].size(); ++r)
                if (!goneRows[s].count(int(r)))
                    rows.push_back(sections[size_t(s)][r]);
            return rows;
        };
        Sections next;
        for (size_t s = 0; s < sections.size(); ++s)
            if (!goneSections.count(int(s)))
                next.push_back(remaining(int(s)));
        for (const auto& e : change.insertedItems())
        {
            const pf::IndexPath& now = *e->newIndexPath();
            if (fileListIsSectionPath(now))
            {
                // An index equal to the size is allowed and appends. A negative index becomes a
                // huge size_t and is refused by the same test.
                if (size_t(now.section) > next.size())
                    return ::testing::AssertionFailure() << "cannot insert section " << now.section;
                auto moved = movedSections.find(now.section);
                next.insert(next.begin() + now.section,
                            moved == movedSections.end() ? std::vector<std::string>() : remaining(moved->second));
                continue;
            }
            if (size_t(now.section) >= next.size() || size_t(now.row) > next[size_t(now.section)].size())
                return ::testing::AssertionFailure() << "cannot insert row " << sectionedTestPath(now);
            auto& rows = next[size_t(now.section)];
            rows.insert(rows.begin() + now.row, sectionedTestName(e->object()));
        }
        // Assigned once everything has been placed, so a refused batch leaves the table's rows as
        // they were.
        sections = next;
        return ::testing::AssertionSuccess();
    }
    std::string contents() const
    {
        std::string out;
        for (size_t s = 0; s < sections.size(); ++s)
        {
            if (s)
                out += " |";
            if (sections[s].empty())
                out += s ? " -" : "-";
            for (const auto& r : sections[s])
                out += (out.empty() ? "" : " ") + r;
        }
        return out;
    }
};
