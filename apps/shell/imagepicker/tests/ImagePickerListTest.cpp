// The picker's folder list against tables of directory changes: folders in
// section 0, pictures in section 1, everything else left out, and the batch
// each change sends.
#include "apps/shell/imagepicker/ImagePickerList.h"
#include "apps/shell/models/tests/FileListTestSupport.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

namespace {

// The first flag is the direction: the "sort down" step builds the same descriptor with false
// there and the rows reverse. The "same" step builds an equal one anew, so that case rests on
// comparing descriptors by value.
const FileListSortDescriptor kPickerByName(FileListItemFileNameKeyPath, true, true);

struct PickerListCase
{
    const char* name;
    const char* initial;            // the directory's listing when the list takes it ("+N ...")
    std::vector<std::string> steps; // "+N -N" a listing change, "N>M" a new name and type, "sort down", "same", "switch +N ..."
    const char* batches;            // after the initial fill
    const char* contents;           // "folders | pictures" by URI
};

} // namespace

TEST(ImagePickerList, DirectoryChangesSplitIntoFoldersAndPictures)
{
    const PickerListCase cases[] = {
        {"folders first, pictures second, the rest left out", "", {"+b.png +z/ +a.pdf +c.jpg +m.txt +a/"},
         "{+a@0.0 +z@0.1 +b.png@1.0 +c.jpg@1.1}", "a z | b.png c.jpg"},
        {"only a PDF and a text file: no batch at all", "", {"+a.pdf +b.txt", "-a.pdf"}, "", " |"},
        {"a type that becomes known is one insertion", "+a.png +c.png +b.dat", {"b.dat>b.png"}, "{+b.dat@1.1}",
         " | a.png b.dat c.png"},
        {"a folder whose category comes again unchanged: nothing", "+f/ +a.png", {"f>f/"}, "", "f | a.png"},
        {"a picture that stops being one leaves its section", "+a.png +b.png", {"a.png>a.dat"}, "{-a.png@1.0}",
         " | b.png"},
        {"a picture that becomes a folder changes section", "+a.png +b/", {"a.png>c/"}, "{-a.png@1.0 +a.png@0.1}",
         "b a.png |"},
        {"a rename that sorts earlier is one move in its section", "+a.png +b.png +c.png +d/", {"c.png>0.png"},
         "{~c.png@1.2>1.0}", "d | c.png a.png b.png"},
        {"a rename that keeps the row: no batch", "+a.png +b.png +c.png", {"b.png>bb.png"}, "",
         " | a.png b.png c.png"},
        {"equal names under the case-blind order: later after earlier", "+ab.png", {"+AB.png", "+Ab.png"},
         "{+AB.png@1.1}{+Ab.png@1.2}", " | ab.png AB.png Ab.png"},
        {"removals at their old rows across both sections", "+a/ +b/ +c/ +a.png +b.png +c.png",
         {"-a/ -c/ -b.png -c.pdf"}, "{-a@0.0 -c@0.2 -b.png@1.1}", "b | a.png c.png"},
        {"the same directory or an equal descriptor: nothing", "+a.png", {"same"}, "", " | a.png"},
        {"replacing the directory is one batch", "+a/ +b.png", {"switch +c.png +d.txt"},
         "{-a@0.0 -b.png@1.0 +c.png@1.0}", " | c.png"},
        {"a new descriptor records every row's move", "+a/ +b/ +c.png", {"sort down"},
         "{~a@0.0>0.1 ~b@0.1>0.0 ~c.png@1.0>1.0}", "b a | c.png"},
    };
    for (const PickerListCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RVRepository repository("test");
        auto directory = pf::make<FileListTestDirectory>(&repository);
        directory->change(c.initial);
        auto list = ImagePickerList::createInstanceWithSortDescriptor(kPickerByName);
        FileListTestObserver observer;
        list->addFileListObserver(&observer);
        list->setDirectoryViewItem(directory);
        // Taking the directory has just sent the initial fill as a batch; dropping it leaves the
        // log with what the steps cause.
        observer.log.clear();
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
                // The new directory is filled before the list gets it, so its items arrive in the
                // same batch that removes the old ones.
                auto next = pf::make<FileListTestDirectory>(&repository);
                next->change(step.substr(7));
                list->setDirectoryViewItem(next);
                // Later steps in the case must change the directory the list now follows.
                directory = next;
            }
            else if (step.find('>') != std::string::npos)
                directory->replace(step.substr(0, step.find('>')), step.substr(step.find('>') + 1));
            else
                directory->change(step);
        }
        EXPECT_EQ(observer.log, c.batches);
        std::string contents = fileListTestContents(*list);
        EXPECT_EQ(contents, c.contents);
        // The observer is declared after the list and so is destroyed first. A list that ends
        // sends removals for its rows, which would then reach a dead observer.
        list->removeFileListObserver(&observer);
    }
}

TEST(ImagePickerList, QueriesAndTheEnd)
{
    RVRepository repository("test");
    auto directory = pf::make<FileListTestDirectory>(&repository);
    directory->change("+b.png +a/ +c.txt");
    auto list = ImagePickerList::createInstanceWithSortDescriptor(kPickerByName);
    FileListTestObserver observer;
    list->addFileListObserver(&observer);
    list->setDirectoryViewItem(directory);
    EXPECT_EQ(observer.log, "{+a@0.0 +b.png@1.0}");
    EXPECT_EQ(list->sectionCount(), 2u);
    EXPECT_EQ(list->allItems().size(), 2u);
    // An index path is section, then row: the first picture is {1, 0} even though folder a comes
    // before it.
    EXPECT_EQ(list->indexPathOfItem(*directory->find("b.png")), (pf::IndexPath{1, 0}));
    EXPECT_FALSE(list->indexPathOfItem(*directory->find("c.txt")));
    EXPECT_EQ(list->itemAtIndexPath(pf::IndexPath{0, 0}), directory->find("a/"));
    // Two sections make 0 and 1 the valid numbers, so 2 is the first one out of range.
    EXPECT_THROW(list->numberOfItemsInSection(2), CsException);
    // A file left out is still heard: once it becomes a picture it comes in.
    observer.log.clear();
    directory->replace("c.txt", "c.png");
    EXPECT_EQ(observer.log, "{+c.txt@1.1}");
    observer.log.clear();
    // The observer stays registered on purpose here, to catch the batch in which the ending list
    // gives up its three rows.
    list.reset();
    EXPECT_EQ(observer.log, "{-a@0.0 -b.png@1.0 -c.txt@1.1}");
    // The directory outlives the list. A list still registered with it would be called here after
    // its end, so getting through this line is the check.
    directory->replace("b.png", "b.txt");
}
