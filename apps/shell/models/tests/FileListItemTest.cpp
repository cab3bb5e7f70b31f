// The file list item: the change mask as a table, the order of the
// key-value and attribute notices around a replacement, equality, the
// derived texts and icons.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/types/ZVUniversalTypes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace file_list_item_test {

namespace {

using Attributes = FileListItem::Attributes;

// Both kinds of notice go into one log, which makes their order visible. A separate log for each
// would not show that the mask comes between the "will" and the "did" lines.
class Recorder : public FileListItemObserver, public ZVKeyValueObserver
{
public:
    void fileListItemChangedAttributes(FileListItem&, uint32_t mask) override
    {
        char text[32];
        // At least three hex digits are printed, so a mask of 0x1b appears as "mask 0x01b;". The
        // buffer has room for the largest 32-bit value.
        std::snprintf(text, sizeof text, "mask 0x%03x;", unsigned(mask));
        log += text;
    }
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        log += std::string(prior ? "will " : "did ") + keyPath + ";";
    }
    std::string log;
};

class FileListItemTest : public ::testing::Test
{
public:
    // Writes one file of 5 bytes and gives it two further names as hard links. The three names
    // share one inode, so size and dates are equal and a replacement differs in name and type
    // alone.
    void SetUp() override
    {
        folder = home.root + "/docs";
        ShellHome::write(folder + "/a.doc", "hello");
        ::link((folder + "/a.doc").c_str(), (folder + "/b.xls").c_str());
        ::link((folder + "/a.doc").c_str(), (folder + "/c.docx").c_str());
        repository = std::make_unique<RVLocalRepository>("local", folder);
    }
    // Asks the repository anew at each call, so the tests can get a second object with the same
    // values. A failed look-up is reported with its path.
    pf::Ref<RVRepositoryItem> item(const std::string& uri)
    {
        ZVError error;
        auto i = repository->itemAtRelativePath(uri, &error);
        EXPECT_TRUE(i) << uri;
        return i;
    }
    ShellHome home;
    std::string folder;
    std::unique_ptr<RVLocalRepository> repository;
};

TEST(FileListItemMask, TableOfChanges)
{
    const Attributes base{u"a.doc", std::string("com.microsoft.word.doc"), 5, 100.0, 200.0};
    struct Case
    {
        const char* what;
        Attributes after;
        uint32_t mask;
    };
    // Copies the base and lets the caller change one field, so each row of the table differs from
    // it in exactly what its label says.
    auto with = [&](auto change) {
        Attributes a = base;
        change(a);
        return a;
    };
    // A change of type sets three bits at once, 0x02, 0x08 and 0x10, which make 0x01A. The last
    // row combines the single masks: 0x001, 0x01A, 0x020, 0x040 and 0x080 give 0x0FB. A value that
    // disappears counts the same as one that changes.
    const Case cases[] = {
        {"same values", base, 0},
        {"name", with([](Attributes& a) { a.name = u"b.doc"; }), 0x001},
        {"type", with([](Attributes& a) { a.type = "public.plain-text"; }), 0x01A},
        {"type gone", with([](Attributes& a) { a.type.reset(); }), 0x01A},
        {"size", with([](Attributes& a) { a.size = 6; }), 0x020},
        {"created", with([](Attributes& a) { a.created = 101.0; }), 0x040},
        {"created gone", with([](Attributes& a) { a.created.reset(); }), 0x040},
        {"modified", with([](Attributes& a) { a.modified = 201.0; }), 0x080},
        {"all", Attributes{u"x", std::string("y"), 1, 1.0, 2.0}, 0x0FB},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.mask, FileListItem::changeMask(base, c.after)) << c.what;
        // The mask says what differs and not in which direction, so swapping the two sides must
        // give the same result.
        EXPECT_EQ(c.mask, FileListItem::changeMask(c.after, base)) << c.what << " (reversed)";
        EXPECT_EQ(0u, FileListItem::changeMask(c.after, c.after) & 0x004) << c.what;
    }
    // Two missing values are equal.
    Attributes none{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(0u, FileListItem::changeMask(none, none));
}

TEST_F(FileListItemTest, ReplacementTellsKeyValueObserversAroundTheMaskInOrder)
{
    auto doc = item("/a.doc");
    auto entry = FileListItem::fileListItemForRepositoryItem(doc);
    EXPECT_EQ(2, entry->typeCategory());
    Recorder r;
    entry->addObserver(&r);
    entry->addKeyValueObserver(&r);

    // The same object again, and an identical copy: nothing.
    entry->setRepositoryItem(doc);
    // A different object with equal values: the decision to stay silent rests on the attributes
    // and not on the object's identity.
    entry->setRepositoryItem(item("/a.doc"));
    EXPECT_EQ("", r.log);

    // Another name and type of another category (the same file's inode, so
    // size and dates are equal): category first, then the name.
    entry->setRepositoryItem(item("/b.xls"));
    // Name and type give 0x01b as in the table, and the change of category from 2 to 3 adds 0x100.
    // The bits 0x020, 0x040 and 0x080 stay clear because the linked names share size and dates.
    EXPECT_EQ("will typeCategory;will fileName;mask 0x11b;did typeCategory;did fileName;", r.log);
    EXPECT_EQ(3, entry->typeCategory());
    EXPECT_EQ(u"b.xls", entry->fileName());

    // A type change within the category: no category notice.
    r.log.clear();
    // Goes back to category 2 first and discards those notices, so the next replacement starts and
    // ends in the same category.
    entry->setRepositoryItem(item("/a.doc"));
    r.log.clear();
    entry->setRepositoryItem(item("/c.docx"));
    // The type still differs, so its bits remain in 0x01b, but 0x100 is missing and the
    // "typeCategory" pair with it.
    EXPECT_EQ("will fileName;mask 0x01b;did fileName;", r.log);

    // An observer that leaves while being told is not told again.
    class Leaver : public FileListItemObserver
    {
    public:
        void fileListItemChangedAttributes(FileListItem& i, uint32_t) override
        {
            ++calls;
            // Removes itself from within the call, so the item has to cope with its observers
            // changing while it tells them.
            i.removeObserver(this);
        }
        int calls = 0;
    } leaver;
    entry->addObserver(&leaver);
    entry->setRepositoryItem(item("/a.doc"));
    entry->setRepositoryItem(item("/b.xls"));
    // The first replacement reaches the leaver and the second does not, so the count stays at 1.
    EXPECT_EQ(1, leaver.calls);
    // The recorder is declared after the entry and destroyed before it, so both registrations are
    // taken back here.
    entry->removeObserver(&r);
    entry->removeKeyValueObserver(&r);
}

TEST_F(FileListItemTest, EqualityExistenceAndTexts)
{
    auto one = FileListItem::fileListItemForRepositoryItem(item("/a.doc"));
    auto two = FileListItem::fileListItemForRepositoryItem(item("/a.doc"));
    EXPECT_NE(one, two); // a plain factory
    // Two objects for the same file are equal without being identical, and equal items must also
    // have equal hashes to work as keys.
    EXPECT_TRUE(one->isEqualToFileListItem(*two));
    EXPECT_EQ(one->hash(), two->hash());
    // The same URI in another repository object is another item.
    RVLocalRepository other("local", folder);
    auto elsewhere = FileListItem::fileListItemForRepositoryItem(other.itemAtRelativePath("/a.doc", nullptr));
    EXPECT_FALSE(one->isEqualToFileListItem(*elsewhere));
    // No repository item gives no list item, so the factory passes a null on instead of throwing.
    EXPECT_EQ(nullptr, FileListItem::fileListItemForRepositoryItem(nullptr));

    Recorder r;
    one->addKeyValueObserver(&r);
    one->becomeNonExisting();
    // The second call changes nothing and must stay silent; the log below holds a single pair.
    one->becomeNonExisting();
    EXPECT_FALSE(one->exists());
    EXPECT_EQ("will exists;did exists;", r.log);
    one->removeKeyValueObserver(&r);

    EXPECT_EQ(u"doc", one->extension());
    // The file contains "hello", hence 5 bytes.
    EXPECT_EQ(u"5 bytes", one->sizeFormatted());
    EXPECT_TRUE(one->isLocal());
    EXPECT_FALSE(one->isRemote());
    EXPECT_FALSE(one->isDirectory());
    EXPECT_FALSE(one->kind().empty());
    EXPECT_TRUE(one->isViewable());
    // Without a bundle the date texts are the keys themselves.
    FolderRemoteRepository remote("r", folder, "svc");
    // Lists an entry for which the folder has no file. The item made from it has no dates to show
    // and a name without an extension, which the checks below need.
    remote.addListedItem("/", u"ghost", "/missing");
    ZVError error;
    RVSyncRepositoryItemAccess access(remote);
    access.requestContentsOfDirectory(remote.itemAtRelativePath("/", nullptr), pf::Ref<RVRequestDelegate>(), nullptr);
    // The request has to be finished before its response is read. The assertion ends the test here
    // if it is not.
    ASSERT_TRUE(access.runUntilComplete());
    pf::Ref<RVRepositoryItem> ghost;
    for (const auto& i : access.lastRequest()->repositoryItemListResponse())
        if (i->itemURI() == "/missing")
            ghost = i;
    // Makes sure the listing really contained "/missing", because the loop leaves a null reference
    // when nothing matches.
    ASSERT_TRUE(ghost);
    auto g = FileListItem::fileListItemForRepositoryItem(ghost);
    EXPECT_TRUE(g->isRemote());
    EXPECT_EQ(u"Modification Date Unknown", g->modifiedDateFormatted(1, 1));
    EXPECT_EQ(u"Creation Date Unknown", g->createdDateFormatted(1, 1));
    EXPECT_EQ(u"", g->extension());
    // The counterpart for a real file: its date text is neither empty nor the text for an unknown
    // date.
    EXPECT_FALSE(one->modifiedDateFormatted(1, 1).empty());
    EXPECT_NE(u"Modification Date Unknown", one->modifiedDateFormatted(1, 1));
}

TEST(FileListItemTypes, IconsAndViewableByCategory)
{
    // The home sets the resources folder before anything asks for the main
    // bundle, which is made once per process.
    ShellHome home;
    // One type per category from 0 to 11, with a second one for 0 and 2. An empty small name means
    // that the type has no small icon.
    struct Case
    {
        const char* uti;
        int category;
        const char* icon;
        const char* small;
        bool viewable;
    };
    // Category and icon are not one to one: public.rtf is category 10 but shares both icons with
    // category 2. Of the categories listed, 0, 8 and 11 are not viewable when the item is no
    // bundle.
    const Case cases[] = {
        {"", 0, "DocumentIcon.png", "", false},
        {"public.data", 0, "DocumentIcon.png", "", false},
        {"public.folder", 1, "FolderIcon.png", "", true},
        {"com.microsoft.word.doc", 2, "WordProcessingIcon.png", "SmallWordProcessingIcon.png", true},
        {"public.plain-text", 2, "WordProcessingIcon.png", "SmallWordProcessingIcon.png", true},
        {"com.microsoft.excel.xls", 3, "SpreadsheetIcon.png", "SmallSpreadsheetIcon.png", true},
        {"org.openxmlformats.presentationml.presentation", 4, "PresentationIcon.png", "SmallPresentationIcon.png", true},
        {"com.adobe.pdf", 5, "PDFIcon.png", "SmallPDFIcon.png", true},
        {"public.png", 6, "ImageIcon.png", "", true},
        {"public.mp3", 7, "AudioIcon.png", "", true},
        {"public.mpeg-4", 8, "VideoIcon.png", "", false},
        {"public.html", 9, "WebIcon.png", "", true},
        {"public.rtf", 10, "WordProcessingIcon.png", "SmallWordProcessingIcon.png", true},
        {"public.zip-archive", 11, "ZipFileIcon.png", "", false},
    };
    // The types are shared by the whole process, so another test may have set them up already.
    // They are filled only when still empty, which lets this test run alone or after others.
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    if (types.customTypes().empty())
        types.setupUniversalTypes();
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.category, types.categoryForType(c.uti)) << c.uti;
        EXPECT_EQ(c.icon, FileListItem::iconFileNameForUTI(c.uti)) << c.uti;
        EXPECT_EQ(c.small, FileListItem::iconSmallFileNameForUTI(c.uti)) << c.uti;
        // The last argument is false for a plain file, so here the result comes from the category
        // and type alone.
        EXPECT_EQ(c.viewable, FileListItem::isViewable(c.category, c.uti, false)) << c.uti;
    }
    // A document bundle is viewable even of category 0 or 11.
    EXPECT_TRUE(FileListItem::isViewable(0, "com.example.bundle", true));
    // A zip archive is refused in the table above and accepted here; the bundle flag alone makes
    // the difference.
    EXPECT_TRUE(FileListItem::isViewable(11, "public.zip-archive", true));
}

} // namespace

} // namespace file_list_item_test
