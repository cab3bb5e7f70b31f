/*
 * Feeds hand-written JSON to remote items and to the directory listing reader, and checks what is
 * kept, defaulted or refused. The first test builds items straight from parsed JSON. The second
 * passes whole reply bodies through RVRemoteItemsFromListingData, which returns either items or an
 * error code. The last checks how credentials and a path are quoted in a request string. No server
 * runs here; the repository is a local stub that supplies a display name.
 */
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/server/RVServerItemRequests.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "platform/network/PfJson.h"

namespace remote_items_test {

std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

class NamedRepository : public RVRepository
{
public:
    NamedRepository() : RVRepository("acct") {}
    // Differs from every name in the JSON below, so an item showing it must have taken it from the
    // repository.
    std::u16string displayName() const override { return u"My Account"; }
};

TEST(RVRemoteRepositoryItem, ReadsTheServiceDescription)
{
    NamedRepository repo;
    // Wrongly typed members count as absent and do not fail the item. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so the size has to stay an integer all the way. The size
    // written with an exponent parses, but is above the 64-bit range and gives no size. A null
    // name reads as the text "null", a numeric one as empty. With a missing or empty parent the
    // repository's name is shown, even over the item's own "x".
    const struct
    {
        std::string json;
        std::string uri, parent;
        std::u16string shown;
        std::string uti;
        int64_t size; // -1: none
        // Seconds since 1970: 10:00 UTC on 1 May 2011 is 1304244000.
        double modified; // 0: none
    } cases[] = {
        {"{\"uri\":\"/a\",\"parent\":\"/\",\"name\":\"report.docx\",\"type\":\"application/x-none\",\"size\":12}",
         "/a", "/", u"report.docx", "org.openxmlformats.wordprocessingml.document", 12, 0},
        {"{\"uri\":\"/b\",\"parent\":\"/\",\"size\":9007199254740993}", "/b", "/", u"", "", 9007199254740993, 0},
        {"{\"uri\":\"/c\",\"parent\":\"/\",\"name\":null,\"size\":1.180591620717411303424e21}", "/c", "/", u"null", "", -1,
         0},
        {"{\"uri\":\"/d\",\"parent\":\"/\",\"name\":7,\"size\":\"12\",\"lastmodified\":\"2011-05-01T10:00:00Z\","
         "\"created\":\"yesterday\"}",
         "/d", "/", u"", "", -1, 1304244000},
        {"{\"uri\":\"/\",\"name\":\"root\"}", "/", "", u"My Account", "", -1, 0},
        {"{\"uri\":\"/e\",\"parent\":\"\",\"name\":\"x\",\"size\":-4,\"lastmodified\":3}", "/e", "", u"My Account", "",
         -1, 0},
    };
    for (const auto& c : cases)
    {
        RVRemoteRepositoryItem item(&repo, pf::Json::parse(c.json));
        EXPECT_EQ(c.uri, item.itemURI()) << c.json;
        EXPECT_EQ(c.parent, item.parentItemURI()) << c.json;
        EXPECT_EQ(u8of(c.shown), u8of(item.displayName())) << c.json;
        // An empty uti in a row means the type is not checked, not that it must be empty.
        if (!c.uti.empty())
        {
            EXPECT_EQ(c.uti, item.fileUTI()) << c.json;
        }
        EXPECT_EQ(c.size >= 0, item.hasFileSize()) << c.json;
        if (c.size >= 0)
        {
            EXPECT_EQ(uint64_t(c.size), item.fileSize()) << c.json;
        }
        EXPECT_EQ(c.modified != 0, item.hasModificationDate()) << c.json;
        EXPECT_EQ(c.modified, item.fileModificationDate()) << c.json;
        EXPECT_FALSE(item.hasCreationDate()) << c.json;
        EXPECT_FALSE(item.isLocalItem());
    }
    // A MIME type the table knows gives its type identifier.
    RVRemoteRepositoryItem pdf(&repo, pf::Json::parse("{\"uri\":\"/p\",\"parent\":\"/\",\"name\":\"x.txt\","
                                                      "\"type\":\"application/pdf\"}"));
    // The name ends in .txt, so the MIME type wins over the extension. In the first row above the
    // MIME type gives nothing and .docx decides.
    EXPECT_EQ(RVServerTypes::utiForMimeType("application/pdf"), pdf.fileUTI());
    // Items are equal by repository and URI.
    NamedRepository other;
    RVRemoteRepositoryItem a(&repo, pf::Json::parse("{\"uri\":\"/a\",\"name\":\"1\"}"));
    RVRemoteRepositoryItem b(&repo, pf::Json::parse("{\"uri\":\"/a\",\"name\":\"2\"}"));
    RVRemoteRepositoryItem c(&other, pf::Json::parse("{\"uri\":\"/a\"}"));
    EXPECT_TRUE(a.isEqualToItem(b));
    // Both repositories were built with the id "acct", so it is the repository object that counts,
    // not its id.
    EXPECT_FALSE(a.isEqualToItem(c));
    // A name from the service is one plain component.
    RVRemoteRepositoryItem slashes(&repo, pf::Json::parse("{\"uri\":\"/s\",\"parent\":\"/\",\"name\":\"../../etc/x\"}"));
    EXPECT_EQ(std::u16string::npos, slashes.baseFilename().find(u'/'));
}

TEST(RVServerDirectoryListing, ListingsTable)
{
    NamedRepository repo;
    std::string many = "{\"status\":\"info\",\"list\":[";
    // The comma goes before each entry but the first, since JSON allows no trailing one.
    for (int i = 0; i < 100000; ++i)
        many += (i ? "," : "") + std::string("{\"uri\":\"/f") + std::to_string(i) + "\",\"name\":\"f\"}";
    many += "]}\n";
    const struct
    {
        // A missing list, or one that is not an array, is an empty folder and not a failure.
        // Entries without a string uri are skipped, while a bad size or name does not cost an
        // entry its place: seven elements leave /a and /b.
        std::string body;
        int count; // -1: failed
        int64_t code;
    } cases[] = {
        {"{\"status\":\"info\",\"list\":[]}\n", 0, 0},
        {"{\"status\":\"info\"}\n", 0, 0},
        {"{\"status\":\"info\",\"list\":{\"uri\":\"/a\"}}\n", 0, 0},
        {"{\"status\":\"info\",\"list\":[{\"uri\":\"/a\"},1,\"x\",null,{\"name\":\"no uri\"},{\"uri\":3},"
         "{\"uri\":\"/b\",\"size\":true,\"name\":[1]}]}\n",
         2, 0},
        {"{\"status\":\"err\",\"ccode\":19,\"ctext\":\"No folder\"}\n", -1, 19},
        {"", -1, -4343},
        {many, 100000, 0},
        // A size beyond 64 bits does not read as JSON: the reply has no list.
        {"{\"status\":\"info\",\"list\":[{\"uri\":\"/a\",\"size\":1180591620717411303424}]}\n", -1, -4343},
    };
    for (const auto& c : cases)
    {
        // New for each row, so an expected code of 0 shows that success left the error untouched.
        ZVError error;
        auto items = RVRemoteItemsFromListingData(&repo, "/dir", bytesOf(c.body), "utf-8", &error);
        EXPECT_EQ(c.count, items ? int(items->size()) : -1) << c.body.substr(0, 60);
        EXPECT_EQ(c.code, error.code) << c.body.substr(0, 60);
        if (items)
        {
            // No entry names a parent, so it must come from the "/dir" argument.
            for (const auto& item : *items)
                EXPECT_EQ("/dir", item->parentItemURI());
        }
    }
}

} // namespace remote_items_test

namespace remote_items_test {

TEST(RVServerUrls, DestinationQuotesEscaped)
{
    RVStorageServiceAddress service;
    service.requiredCredentials = {"email", "password"};
    RVCredentials creds{{"email", u"plain@x.y"}, {"password", u"it's\\"}};
    RVRepositoryAddress folder;
    // The address holds plain pointers, so service and creds must outlive it.
    folder.storageService = &service;
    folder.credentials = &creds;
    EXPECT_EQ("{'mediaset':[{'authentication':[{'key':'email','value':'plain@x.y'},{'key':'password','value':'it\\'s"
              "\\\\'}],'media':{'ref':'/a\\'b'}}]}",
              RequestGenerationHelper::queryAuthentificationMediasetFromRepositoryItem(folder, "/a'b"));
}

} // namespace remote_items_test
