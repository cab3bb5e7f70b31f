// The exclusive-section list over a backend whose sections and batches
// the test writes: choosing one section and going back to all, the
// backend's changes re-told in the list's numbering (the exclusive section
// shifting, moving, removed), the titles as filter entries; every batch
// applied to a table of the old rows.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/models/ExclusiveSectionFileList.h"
#include "apps/shell/models/tests/SectionedListTestSupport.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// A list whose sections the test sets and whose batches it sends.
class ScriptedSectionsList : public FileList
{
public:
    // A missing title is kept apart from an empty one: titleForSection passes the optional on
    // unchanged.
    struct Section
    {
        std::optional<std::u16string> title;
        std::vector<pf::Ref<FileListItem>> rows;
    };
    // Editing this tells nobody. A test first brings the sections to their new state and then
    // calls send with the batch describing the step, because the observers read the new rows while
    // they handle it.
    std::vector<Section> sections;

    std::vector<pf::Ref<FileListItem>> allItems() const override
    {
        std::vector<pf::Ref<FileListItem>> all;
        for (const auto& s : sections)
            all.insert(all.end(), s.rows.begin(), s.rows.end());
        return all;
    }
    size_t sectionCount() const override { return sections.size(); }
    // at() throws for a section past the end, so a wrong section number coming from the list under
    // test shows up as an exception.
    std::optional<std::u16string> titleForSection(size_t s) const override { return sections.at(s).title; }
    size_t numberOfItemsInSection(size_t s) const override { return sections.at(s).rows.size(); }
    std::vector<pf::Ref<FileListItem>> allItemsInSection(size_t s) const override { return sections.at(s).rows; }
    pf::Ref<FileListItem> itemAtIndexInSection(size_t row, size_t s) const override { return sections.at(s).rows.at(row); }
    // Searches by equality and not by address, so a new item made for the same name is found. The
    // first match wins, and a missing item gives nullopt.
    std::optional<pf::IndexPath> indexPathOfItem(const FileListItem& item) const override
    {
        for (size_t s = 0; s < sections.size(); ++s)
            for (size_t r = 0; r < sections[s].rows.size(); ++r)
                if (sections[s].rows[r]->isEqualToFileListItem(item))
                    return fileListRowPath(s, r);
        return std::nullopt;
    }
    void addFileListObserver(FileListObserver* o) override { observers.push_back(o); }
    void removeFileListObserver(FileListObserver* o) override
    {
        observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
    }
    // Goes through a copy of the observers, so one that adds or removes itself while being told
    // does not disturb the loop.
    void send(const FileListChange& change)
    {
        for (FileListObserver* o : std::vector<FileListObserver*>(observers))
            o->fileListChanged(*this, change);
    }
    void sendTitle(size_t s)
    {
        for (FileListObserver* o : std::vector<FileListObserver*>(observers))
            o->fileListChangedTitleForSection(*this, s);
    }
    std::vector<FileListObserver*> observers;
};

// Keeps the low byte of each character, which is enough for the plain ASCII names and titles of
// these tests.
std::string ascii(const std::u16string& t)
{
    std::string out;
    for (char16_t c : t)
        out += char(c);
    return out;
}

// Writes the filter's batches and the key-value notices into one log, so their order relative to
// each other can be compared.
class FilterLog : public FileManagerItemsFilterObserver, public ZVKeyValueObserver
{
public:
    void filterChanged(FileManagerItemsFilter&, const FileManagerItemsFilterChange& change) override
    {
        std::string out;
        // An entry with both paths is a move and is printed here as "~name@old>new", for instance
        // "~N@0>1". One without a new path is a removal and gets "-name@old".
        for (const auto& e : change.removedItems())
            out += std::string(out.empty() ? "" : " ") + (e->newIndexPath() ? "~" : "-") + ascii(e->object()) + "@" +
                   std::to_string(e->oldIndexPath()->row) +
                   (e->newIndexPath() ? ">" + std::to_string(e->newIndexPath()->row) : "");
        for (const auto& e : change.insertedItems())
            if (!e->oldIndexPath())
                out += std::string(out.empty() ? "" : " ") + "+" + ascii(e->object()) + "@" +
                       std::to_string(e->newIndexPath()->row);
        log += "{" + out + "}";
    }
    void filterChangedItemAtIndex(FileManagerItemsFilter&, size_t index) override
    {
        log += "item " + std::to_string(index) + ";";
    }
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        // Reacts to the selected index alone; notices for other key paths leave no trace in the
        // log.
        if (std::strcmp(keyPath, FileManagerItemsFilterIndexOfSelectedItemKeyPath) == 0)
            log += prior ? "will;" : "did;";
    }
    std::string take()
    {
        std::string out;
        out.swap(log);
        return out;
    }
    std::string log;
};

class ExclusiveTest : public ::testing::Test
{
public:
    // Fills the backend and registers the observers, but leaves the list without its backend. The
    // first test needs that state, and the others call attach.
    void SetUp() override
    {
        // Sections 0 to 3 with 1, 2, 5 and 1 rows; section 2 untitled.
        const std::vector<std::pair<const char*, std::vector<const char*>>> layout = {
            {"S0", {"a0"}}, {"S1", {"b0", "b1"}}, {nullptr, {"c0", "c1", "c2", "c3", "c4"}}, {"S3", {"d0"}}};
        for (const auto& [title, rows] : layout)
        {
            ScriptedSectionsList::Section s;
            if (title)
                s.title = RVUtf16(title);
            for (const char* r : rows)
                s.rows.push_back(item(r));
            backend.sections.push_back(s);
        }
        list.addFileListObserver(&observer);
        list.addObserver(&filter);
        list.addKeyValueObserver(&filter);
    }
    void TearDown() override
    {
        // Detaches the backend while the observers are still alive, since the members are
        // destroyed after TearDown. What the list announces here still reaches valid objects.
        list.setBackendFileList(nullptr);
        list.removeKeyValueObserver(&filter);
    }
    // Returns a new object at each call. Items for the same name count as equal, because they
    // share the repository and the path, so the tests can look up a row without keeping its item.
    pf::Ref<FileListItem> item(const std::string& name)
    {
        return FileListItem::fileListItemForRepositoryItem(
            pf::make<FileListTestItem>(&repository, "/" + name, name, "public.data"));
    }
    // Runs the step; checks the list's batches against the table.
    std::string checked(const std::function<void()>& step)
    {
        // Marks where this step's batches begin, so earlier ones are not applied to the table
        // again.
        const size_t before = observer.changes.size();
        step();
        for (size_t i = before; i < observer.changes.size(); ++i)
            EXPECT_TRUE(table.apply(observer.changes[i])) << observer.log;
        // The table knows the new rows only through the batches. If it differs from the list's
        // real contents, a batch was incomplete or used wrong indices, even if its text looked
        // right.
        EXPECT_EQ(sectionedTestContents(list), table.contents()) << observer.log;
        return observer.take();
    }
    // Joins the entries with commas. An untitled section shows as nothing between two commas, as
    // in "S0,S1,,S3".
    std::string entries() const
    {
        std::string out;
        for (size_t i = 0; i < list.itemsCount(); ++i)
            out += (i ? "," : "") + ascii(list.itemAtIndex(i));
        return out;
    }
    void attach()
    {
        list.setBackendFileList(&backend);
        // Loads the table straight from the list, so the checks start from equal contents. The
        // batch sent by attaching is then dropped together with the filter's log.
        table.load(list);
        observer.take();
        filter.take();
    }

    ShellHome home;
    NamedTestRepository repository{"R", u"R"};
    // Declared before the list, which holds a pointer to it, so the list is destroyed first. The
    // repository stands before both because the items point to it.
    ScriptedSectionsList backend;
    ExclusiveSectionFileList list;
    SectionedTestObserver observer;
    FilterLog filter;
    SectionedTestTable table;
};

TEST_F(ExclusiveTest, WithoutABackendAndWithOne)
{
    EXPECT_EQ(0u, list.sectionCount());
    EXPECT_EQ(0u, list.itemsCount());
    EXPECT_TRUE(list.allItems().empty());
    EXPECT_FALSE(list.indexPathOfItem(*item("a0")));
    EXPECT_EQ(FileManagerItemsFilter::kNotFound, list.indexOfSelectedItem());

    list.setBackendFileList(&backend);
    // Attaching is told as one batch that inserts each section followed by its rows. An empty list
    // therefore needs no separate reload.
    EXPECT_EQ("{+[0] +a0@0.0 +[1] +b0@1.0 +b1@1.1 +[2] +c0@2.0 +c1@2.1 +c2@2.2 +c3@2.3 +c4@2.4 +[3] +d0@3.0}",
              observer.take());
    // An untitled section is an empty entry, not a missing one.
    EXPECT_EQ("{+S0@0 +S1@1 +@2 +S3@3}", filter.take());
    EXPECT_EQ("S0,S1,,S3", entries());
    EXPECT_EQ(4u, list.sectionCount());
    EXPECT_EQ(u"S1", list.titleForSection(1).value_or(u"?"));
    EXPECT_EQ(9u, list.allItems().size());
    // Setting the same backend again must announce nothing. Joining both logs checks the rows and
    // the filter in one go.
    list.setBackendFileList(&backend);
    EXPECT_EQ("", observer.take() + filter.take());
    // With four sections the valid numbers are 0 to 3, so 4 is the first one refused.
    EXPECT_THROW(list.titleForSection(4), CsException);
}

TEST_F(ExclusiveTest, ChoosingASectionAndGoingBack)
{
    attach();
    // The removals use the old numbering and leave out section 2, which survives as section 0 with
    // its rows untouched. It is followed by a title notice for its new number.
    EXPECT_EQ("{-[0] -a0@0.0 -[1] -b0@1.0 -b1@1.1 -[3] -d0@3.0}title 0;",
              checked([&] { list.setIndexOfSelectedItem(2); }));
    EXPECT_EQ("will;did;", filter.take());
    EXPECT_EQ(1u, list.sectionCount());
    EXPECT_FALSE(list.titleForSection(0));
    // Maps the list's number back to the backend's: the one visible section, 0, is the backend's
    // 2.
    EXPECT_EQ(2u, list.backendSectionIndexForSectionIndex(0));
    ASSERT_TRUE(list.indexPathOfItem(*item("c3")));
    EXPECT_EQ(3, list.indexPathOfItem(*item("c3"))->row);
    // A row of a hidden section has no path, although the backend still has it.
    EXPECT_FALSE(list.indexPathOfItem(*item("b0")));
    EXPECT_EQ(5u, list.allItems().size());
    EXPECT_EQ("", checked([&] { list.setIndexOfSelectedItem(2); }));

    // The way back mirrors the choice: the insertions use the new numbering, so section 2 is not
    // inserted, and its title notice now carries the number 2.
    EXPECT_EQ("{+[0] +a0@0.0 +[1] +b0@1.0 +b1@1.1 +[3] +d0@3.0}title 2;",
              checked([&] { list.setIndexOfSelectedItem(FileManagerItemsFilter::kNotFound); }));
    EXPECT_EQ(4u, list.sectionCount());

    checked([&] { list.setIndexOfSelectedItem(1); });
    // Going from one single section to another keeps no row, so section 0 is removed and inserted
    // anew. No title notice follows.
    EXPECT_EQ("{-[0] -b0@0.0 -b1@0.1 +[0] +d0@0.0}", checked([&] { list.setIndexOfSelectedItem(3); }));
    // Three pairs for three changes: back to all, to section 1 and to section 3. The repeated
    // choice of section 2 above has added none.
    EXPECT_EQ("will;did;will;did;will;did;", filter.take());
    EXPECT_THROW(list.setIndexOfSelectedItem(4), CsException);
}

TEST_F(ExclusiveTest, TheBackendsChangesInTheListsNumbering)
{
    attach();
    checked([&] { list.setIndexOfSelectedItem(2); });
    filter.take();

    // Section 0 goes: the exclusive section is now 1; the table sees
    // nothing, the selector loses the entry.
    backend.sections.erase(backend.sections.begin());
    // The batch names the section and its row as well, in the numbering before the change, while
    // the backend has already lost both.
    FileListChange gone0;
    gone0.removeObject(nullptr, fileListSectionPath(0));
    gone0.removeObject(item("a0"), fileListRowPath(0, 0));
    EXPECT_EQ("", checked([&] { backend.send(gone0); }));
    // The selected index falls from 2 to 1 with the entry's removal, so the filter's batch lies
    // between the "will" and the "did".
    EXPECT_EQ("will;{-S0@0}did;", filter.take());
    EXPECT_EQ(1u, list.indexOfSelectedItem());

    // A section inserted before it pushes it on.
    backend.sections.insert(backend.sections.begin(), ScriptedSectionsList::Section{u"N", {item("n0")}});
    FileListChange new0;
    new0.insertObject(nullptr, fileListSectionPath(0));
    new0.insertObject(item("n0"), fileListRowPath(0, 0));
    EXPECT_EQ("", checked([&] { backend.send(new0); }));
    EXPECT_EQ("will;{+N@0}did;", filter.take());
    EXPECT_EQ(2u, list.indexOfSelectedItem());
    EXPECT_EQ("N,S1,,S3", entries());

    // Within the exclusive section: a move stays a move, a row leaving it
    // is a removal, a row coming into it an insertion.
    auto& c = backend.sections[2].rows;
    FileListChange within;
    // Recorded while c still has the old order c0 to c4, because the items are picked by their old
    // rows. The destinations are those of the finished state: c4 to row 1, d0 to row 3, and c0 to
    // row 1 of section 0.
    within.moveObject(c[4], fileListRowPath(2, 4), fileListRowPath(2, 1));
    within.moveObject(c[0], fileListRowPath(2, 0), fileListRowPath(0, 1));
    within.moveObject(backend.sections[3].rows[0], fileListRowPath(3, 0), fileListRowPath(2, 3));
    within.removeObject(nullptr, fileListSectionPath(3));
    {
        // Holds the three moved items before the rows are overwritten.
        const pf::Ref<FileListItem> c0 = c[0], c4 = c[4], d0 = backend.sections[3].rows[0];
        // The new rows are c1, c4, c2, d0, c3, in line with the batch. The reference c stays valid
        // after the erase below, since section 3 lies behind section 2.
        c = {c[1], c4, c[2], d0, c[3]};
        backend.sections[0].rows.push_back(c0);
        backend.sections.erase(backend.sections.begin() + 3);
    }
    // The backend's section 2 is told as section 0, with the rows unchanged. The removal of
    // section 3 does not appear, because that section was hidden.
    EXPECT_EQ("{-c0@0.0 ~c4@0.4>0.1 +d0@0.3}", checked([&] { backend.send(within); }));
    // The selected index stays 2 here, and yet the pair of notices surrounds the change of the
    // entries.
    EXPECT_EQ("will;{-S3@3}did;", filter.take());

    // A title of another section: only the selector hears it.
    backend.sections[1].title = u"S1 renamed";
    backend.sendTitle(1);
    EXPECT_EQ("", observer.take());
    EXPECT_EQ("item 1;", filter.take());
    EXPECT_EQ("N,S1 renamed,", entries());

    // The exclusive section itself goes: all sections show again.
    FileListChange gone2;
    gone2.removeObject(nullptr, fileListSectionPath(2));
    // The rows are taken from the backend before the section is erased in the next step.
    for (size_t r = 0; r < 5; ++r)
        gone2.removeObject(backend.sections[2].rows[r], fileListRowPath(2, r));
    backend.sections.erase(backend.sections.begin() + 2);
    // The five rows leave as section 0, and the backend's two remaining sections come in with
    // fresh numbers. The row c0, which moved to section 0 earlier, returns there as 0.1.
    EXPECT_EQ("{-[0] -c1@0.0 -c4@0.1 -c2@0.2 -d0@0.3 -c3@0.4 +[0] +n0@0.0 +c0@0.1 +[1] +b0@1.0 +b1@1.1}",
              checked([&] { backend.send(gone2); }));
    EXPECT_EQ("will;{-@2}did;", filter.take());
    EXPECT_EQ(FileManagerItemsFilter::kNotFound, list.indexOfSelectedItem());

    // With all sections shown the backend's batch passes unchanged and
    // titles reach both.
    FileListChange moved;
    moved.moveObject(nullptr, fileListSectionPath(0), fileListSectionPath(1));
    std::swap(backend.sections[0], backend.sections[1]);
    // Swapping two neighbours is told as one move of section 0 to 1; the other section gives way
    // without an entry of its own.
    EXPECT_EQ("{~[0]>[1]}", checked([&] { backend.send(moved); }));
    // No "will" or "did" this time: nothing is selected, so there is no index to follow.
    EXPECT_EQ("{~N@0>1}", filter.take());
    EXPECT_EQ("S1 renamed,N", entries());
    backend.sendTitle(0);
    EXPECT_EQ("title 0;", observer.take());
    EXPECT_EQ("item 0;", filter.take());
}

} // namespace
