// The simple file list against tables of directory changes: the batch of
// index-path removals, insertions and moves each change sends, and the
// order the list keeps.
#include "apps/shell/models/SimpleFileList.h"
#include "apps/shell/models/tests/FileListTestSupport.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

namespace {

const FileListSortDescriptor kByName(FileListItemFileNameKeyPath, true, true);

struct SimpleListCase
{
    const char* name;
    const char* initial;             // names in the directory when the list takes it
    std::vector<std::string> steps;  // "+N -N" a listing change, "N>M" a rename, "sort down", "same", "switch NAMES"
    const char* batches;             // what the observer hears after the initial fill
    const char* contents;            // the list's items at the end, by URI
};

std::string namesToWords(const std::string& names)
{
    std::istringstream in(names);
    std::string w, out;
    while (in >> w)
        out += (out.empty() ? "+" : " +") + w;
    return out;
}

} // namespace

TEST(SimpleFileList, DirectoryChangesBecomeOneBatchEach)
{
    const SimpleListCase cases[] = {
        {"rows 1, 4 and 7 removed at their old rows", "a b c d e f g h i", {"-b -e -h"}, "{-b@0.1 -e@0.4 -h@0.7}",
         "a c d f g i"},
        {"insertions in order, each at its row after the change", "b d", {"+e +a +c"}, "{+a@0.0 +c@0.2 +e@0.4}",
         "a b c d e"},
        {"removals and insertions in one batch", "a b c", {"-a +d -c"}, "{-a@0.0 -c@0.2 +d@0.1}", "b d"},
        {"equal names land after their equals, later after earlier", "a Ab c", {"+ab", "+AB"},
         "{+ab@0.2}{+AB@0.3}", "a Ab ab AB c"},
        // The removed items' order among equals is not the list's: each row
        // is the one the item had before the change, in either order.
        {"names equal but for case removed together, each at its old row", "a c", {"+Ab", "+ab", "+AB", "-AB -ab -Ab"},
         "{+Ab@0.1}{+ab@0.2}{+AB@0.3}{-Ab@0.1 -ab@0.2 -AB@0.3}", "a c"},
        {"the same names come in the other order", "a c", {"+AB", "+ab", "+Ab", "-AB -ab -Ab"},
         "{+AB@0.1}{+ab@0.2}{+Ab@0.3}{-AB@0.1 -ab@0.2 -Ab@0.3}", "a c"},
        {"a rename that moves the item is one move", "a b c d e f g", {"f>bb"}, "{~f@0.5>0.2}", "a b f c d e g"},
        {"a rename that keeps the row sends nothing", "a b c d e f g", {"f>ff"}, "", "a b c d e f g"},
        {"an empty change sends nothing", "a b", {""}, "", "a b"},
        {"the same directory or an equal descriptor sends nothing", "a b", {"same"}, "", "a b"},
        {"switching directories is one change", "a b", {"switch c"}, "{-a@0.0 -b@0.1 +c@0.0}", "c"},
        {"a new descriptor removes and inserts every row", "a b c", {"sort down"},
         "{-a@0.0 -b@0.1 -c@0.2 +c@0.0 +b@0.1 +a@0.2}", "c b a"},
        // "\xc3\xa9" is a precomposed e acute, "e\xcc\x81" an e and a
        // combining acute: both sort among the e's, not after z.
        {"names in either Unicode form sort as the same text", "d f z", {"+\xc3\xa9", "+e\xcc\x81x"},
         "{+\xc3\xa9@0.1}{+e\xcc\x81x@0.2}", "d \xc3\xa9 e\xcc\x81x f z"},
        {"items of the old directory are no longer heard", "a b", {"switch c", "old a>z"}, "{-a@0.0 -b@0.1 +c@0.0}",
         "c"},
    };
    for (const SimpleListCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RVRepository repository("test");
        auto directory = pf::make<FileListTestDirectory>(&repository);
        directory->change(namesToWords(c.initial));
        auto list = SimpleFileList::createInstanceWithSortDescriptor(kByName);
        FileListTestObserver observer;
        list->addFileListObserver(&observer);
        list->setDirectoryViewItem(directory);
        EXPECT_EQ(fileListTestContents(*list), c.initial);
        observer.log.clear();
        pf::Ref<FileListTestDirectory> old;
        for (const std::string& step : c.steps)
        {
            if (step == "same")
            {
                list->setDirectoryViewItem(directory);
                list->setSortDescriptor(FileListSortDescriptor(FileListItemFileNameKeyPath, true, true));
            }
            else if (step == "sort down")
                list->setSortDescriptor(FileListSortDescriptor(FileListItemFileNameKeyPath, false, true));
            else if (step.compare(0, 7, "switch ") == 0)
            {
                old = directory;
                directory = pf::make<FileListTestDirectory>(&repository);
                directory->change(namesToWords(step.substr(7)));
                list->setDirectoryViewItem(directory);
            }
            else if (step.find('>') != std::string::npos)
            {
                const bool onOld = step.compare(0, 4, "old ") == 0;
                const std::string s = onOld ? step.substr(4) : step;
                (onOld ? old : directory)->replace(s.substr(0, s.find('>')), s.substr(s.find('>') + 1));
            }
            else
                directory->change(step);
        }
        EXPECT_EQ(observer.log, c.batches);
        EXPECT_EQ(fileListTestContents(*list), c.contents);
        list->removeFileListObserver(&observer);
    }
}

TEST(SimpleFileList, WithoutDirectoryOneEmptySectionAndTheEndRemovesEveryRow)
{
    auto list = SimpleFileList::createInstanceWithSortDescriptor(kByName);
    EXPECT_EQ(list->sectionCount(), 1u);
    EXPECT_EQ(list->numberOfItemsInSection(0), 0u);
    EXPECT_TRUE(list->allItems().empty());
    EXPECT_FALSE(list->titleForSection(0));

    RVRepository repository("test");
    auto directory = pf::make<FileListTestDirectory>(&repository);
    directory->change("+b +a");
    FileListTestObserver observer;
    list->addFileListObserver(&observer);
    list->setDirectoryViewItem(directory);
    EXPECT_EQ(observer.log, "{+a@0.0 +b@0.1}");
    EXPECT_EQ(list->indexPathOfItem(*directory->find("b")), (pf::IndexPath{0, 1}));
    EXPECT_FALSE(list->indexPathOfItem(*directory->make("zz")));
    EXPECT_EQ(list->itemAtIndexPath(pf::IndexPath{0, 1}), directory->find("b"));
    observer.log.clear();
    list.reset();
    EXPECT_EQ(observer.log, "{-a@0.0 -b@0.1}");
    // The directory no longer tells the list anything.
    directory->change("+c");
}

TEST(SimpleFileList, BrokenContractsAreAssertions)
{
    RVRepository repository("test");
    auto directory = pf::make<FileListTestDirectory>(&repository);
    directory->change("+a");
    SimpleFileList list(kByName);
    list.setDirectoryViewItem(directory);
    EXPECT_THROW(list.itemAtIndexInSection(0, 1), CsException);
    EXPECT_THROW(list.allItemsInSection(1), CsException);
    // A directory that reports the removal of an item the list never held.
    EXPECT_THROW(list.directoryRemovedFilesInsertedFiles(*directory, {directory->make("stranger")}, {}), CsException);
    EXPECT_EQ(fileListTestContents(list), "a");
}
