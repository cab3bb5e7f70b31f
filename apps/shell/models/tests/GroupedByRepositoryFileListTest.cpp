// The repository-grouped list: sections placed in the array's order and
// kept exactly while they have items, titles from the display names,
// sections moved with the array, a new order, a new directory; every batch
// checked by applying it to a table of the old rows.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/models/GroupedByRepositoryFileList.h"
#include "apps/shell/models/SearchResultsDirectoryViewItem.h"
#include "apps/shell/models/tests/SectionedListTestSupport.h"
#include "foundation/base/CsException.h"

#include <regex>

namespace {

class GroupedTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        for (const char* id : {"A", "B", "C", "D"})
        {
            repos.push_back(std::make_unique<NamedTestRepository>(id, RVUtf16(std::string("Repo ") + id)));
            directory->repositories[id] = repos.back().get();
        }
        for (size_t i = 0; i < 3; ++i) // D is not in the array yet
            array.insertRepository(repos[i].get());
        list = std::make_unique<GroupedByRepositoryFileList>(&array, FileListSortDescriptor(FileListItemFileNameKeyPath));
        list->addFileListObserver(&observer);
        list->setDirectoryViewItem(directory);
        table.load(*list);
        observer.take();
    }
    void TearDown() override
    {
        list->removeFileListObserver(&observer);
        list.reset();
    }
    // Plays one directory change; checks the batch against the table.
    std::string change(const std::string& words)
    {
        const size_t before = observer.changes.size();
        directory->change(words);
        return checked(before);
    }
    std::string checked(size_t before)
    {
        for (size_t i = before; i < observer.changes.size(); ++i)
            EXPECT_TRUE(table.apply(observer.changes[i])) << observer.log;
        EXPECT_EQ(sectionedTestContents(*list), table.contents()) << observer.log;
        return observer.take();
    }
    std::string titles() const
    {
        std::string out;
        for (size_t s = 0; s < list->sectionCount(); ++s)
        {
            out += s ? "," : "";
            const std::u16string title = list->titleForSection(s).value_or(u"");
            for (char16_t c : title)
                out += char(c); // the names here are ASCII
        }
        return out;
    }

    ShellHome home;
    std::vector<std::unique_ptr<NamedTestRepository>> repos;
    MutableRepositoriesArray array;
    pf::Ref<MultiRepositoryDirectory> directory = pf::make<MultiRepositoryDirectory>();
    std::unique_ptr<GroupedByRepositoryFileList> list;
    SectionedTestObserver observer;
    SectionedTestTable table;
};

TEST_F(GroupedTest, SectionsComeAndGoWithTheirItems)
{
    const struct
    {
        const char* change;
        const char* batch;
        const char* contents;
    } steps[] = {
        {"+A/a2 +C/c1 +A/a1", "{+[0] +a1@0.0 +a2@0.1 +[1] +c1@1.0}", "a1 a2 | c1"},
        // B's first item: section 1; C's section moves only implicitly.
        {"+B/b1", "{+[1] +b1@1.0}", "a1 a2 | b1 | c1"},
        // A section losing all its items but gaining new ones stays.
        {"-B/b1 +B/b0 +B/b2", "{-b1@1.0 +b0@1.0 +b2@1.1}", "a1 a2 | b0 b2 | c1"},
        // The last item of C goes while a new repository's first comes.
        {"-C/c1 -A/a1 +A/a0", "{-a1@0.0 -[2] -c1@2.0 +a0@0.0}", "a0 a2 | b0 b2"},
        {"-A/a0 -A/a2 -B/b0 +C/c5", "{-[0] -a0@0.0 -a2@0.1 -b0@1.0 +[1] +c5@1.0}", "b2 | c5"},
        {"", "", "b2 | c5"},
    };
    for (const auto& step : steps)
    {
        EXPECT_EQ(step.batch, change(step.change)) << step.change;
        EXPECT_EQ(step.contents, sectionedTestContents(*list)) << step.change;
    }
    EXPECT_EQ("Repo B,Repo C", titles());
    auto path = list->indexPathOfItem(*directory->find("C/c5"));
    ASSERT_TRUE(path);
    EXPECT_EQ(1, path->section);
    EXPECT_EQ(0, path->row);
    EXPECT_FALSE(list->indexPathOfItem(*directory->make("A/a0")));
    EXPECT_EQ(2u, list->allItems().size());
}

TEST_F(GroupedTest, TitlesArrayMovesAndOrder)
{
    change("+A/a1 +B/b1 +B/b3 +C/c1");
    // A display name: the title of its section and nothing else.
    repos[1]->setDisplayName(u"Renamed");
    EXPECT_EQ("title 1;", observer.take());
    EXPECT_EQ("Repo A,Renamed,Repo C", titles());
    // Adding and removing repositories changes no section.
    array.insertRepository(repos[3].get(), 0);
    array.removeRepository(repos[3].get());
    EXPECT_EQ("", observer.take());
    // A move past a repository with a section: one section move.
    array.moveRepository(0, 2); // B C A
    EXPECT_EQ("{~[0]>[2]}", checked(observer.changes.size() - 1));
    EXPECT_EQ("b1 b3 | c1 | a1", sectionedTestContents(*list));
    // Past a repository without a section: nothing.
    array.insertRepository(repos[3].get(), 0); // D B C A
    array.moveRepository(0, 1);                // B D C A
    EXPECT_EQ("", observer.take());
    // An item renamed moves within its section.
    const size_t before = observer.changes.size();
    directory->rename("B/b1", "b5");
    EXPECT_EQ("{~b1@0.0>0.1}", checked(before));
    directory->rename("B/b1", "b4"); // stays after b3: nothing
    EXPECT_EQ("", observer.take());
    // A new order: every row of every section out and in, sections stay.
    const size_t sorted = observer.changes.size();
    list->setSortDescriptor(FileListSortDescriptor(FileListItemFileNameKeyPath, false));
    EXPECT_EQ("{-b3@0.0 -b1@0.1 -c1@1.0 -a1@2.0 +b1@0.0 +b3@0.1 +c1@1.0 +a1@2.0}", checked(sorted));
    list->setSortDescriptor(FileListSortDescriptor(FileListItemFileNameKeyPath, false));
    EXPECT_EQ("", observer.take());
    // No directory: every section in one change.
    const size_t gone = observer.changes.size();
    list->setDirectoryViewItem(nullptr);
    EXPECT_EQ("{-[0] -b1@0.0 -b3@0.1 -[1] -c1@1.0 -[2] -a1@2.0}", checked(gone));
    EXPECT_EQ(0u, list->sectionCount());
    // Another directory's change is a programming error.
    auto other = pf::make<MultiRepositoryDirectory>();
    EXPECT_THROW(list->directoryRemovedFilesInsertedFiles(*other, {}, {}), CsException);
}

TEST_F(GroupedTest, ItemsThatSortEqualAreRemovedFromTheRowsTheyHad)
{
    // Names differing only in case sort equal; the removed set's order
    // among them is not the section's, in one of the two orders at least.
    list->setSortDescriptor(FileListSortDescriptor(FileListItemFileNameKeyPath, true, true));
    for (const char* order : {"+A/c|+A/ab|+A/AB|+A/Ab", "+A/c|+A/Ab|+A/AB|+A/ab"})
    {
        SCOPED_TRACE(order);
        std::string words = order;
        for (size_t at = 0; (at = words.find('|')) != std::string::npos;)
        {
            change(words.substr(0, at));
            words.erase(0, at + 1);
        }
        change(words);
        EXPECT_EQ("a? a? a? c", std::regex_replace(sectionedTestContents(*list), std::regex("[aA][bB]"), "a?"));
        change("-A/ab -A/AB -A/Ab");
        EXPECT_EQ("c", sectionedTestContents(*list));
        change("-A/c");
    }
}

TEST_F(GroupedTest, OverASearchWithManyResults)
{
    // 10,000 results arriving one by one, then cleared by a new search.
    list->setDirectoryViewItem(nullptr);
    auto search = SearchResultsDirectoryViewItem::initWithRepositoriesArray(&array);
    list->setDirectoryViewItem(search);
    table.load(*list);
    class Scripted : public NamedTestRepository
    {
    public:
        using NamedTestRepository::NamedTestRepository;
        pf::Ref<RVRequest> requestSearchForKeywordsInName(const std::u16string&, const Delegate& d,
                                                          const Info& info) override
        {
            request = pf::make<RVRequest>(d, info);
            return request;
        }
        pf::Ref<RVRequest> request;
    } scripted("S", u"Scripted");
    array.insertRepository(&scripted, 1);
    search->startSearch(u"x");
    for (int i = 0; i < 10000; ++i)
        scripted.request->notifyDelegateThatRequestFoundNewItems(
            {pf::make<FileListTestItem>(&scripted, "/f" + std::to_string(i), "f" + std::to_string(i), "public.data")});
    EXPECT_EQ(1u, list->sectionCount());
    EXPECT_EQ(10000u, list->numberOfItemsInSection(0));
    observer.take();
    search->startSearch(u"y");
    EXPECT_EQ(0u, list->sectionCount());
    ASSERT_FALSE(observer.changes.empty());
    EXPECT_EQ(10001u, observer.changes.back().removedItems().size());
    list->setDirectoryViewItem(nullptr);
    array.removeRepository(&scripted);
}

} // namespace
