/*
 * Checks how the server's catalogue of storage services is read, from single option members up to
 * a request over HTTP. Most cases feed JSON text through read(), which returns either the ordered
 * services or nothing with an error filled in. The reader is expected to skip entries it cannot
 * use, while a reply without a service list fails as a whole. The last test fetches the catalogue
 * from a local RvStandIn and waits for the request to end before it looks at the response.
 */
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "platform/network/PfJson.h"

namespace storage_services_test {

pf::Value json(const std::string& text)
{
    return pf::Json::parse(text);
}

std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(RVStorageServiceSharingOptions, ReadsOnlyExactMembers)
{
    // Words must match exactly: "required" gives 2 and "optional" gives 1, but "Required" or the
    // number 3 gives 0. Flags accept true or 1 and treat the string "yes" as false. A password of
    // "auto" gives 1, and "always" counts as nothing. The condition has to be an object and
    // privacy an array; recipients given as an array are ignored with their content, and a top
    // level that is no object leaves the defaults.
    const struct
    {
        std::string json;
        int sender;
        bool required;
        int message, invite;
        bool condition, folders;
        int password;
        bool privacy;
    } cases[] = {
        {"[1,2]", 0, false, 0, 0, false, false, 0, false},
        {"\"share\"", 0, false, 0, 0, false, false, 0, false},
        {"{\"sender\":\"required\",\"recipients\":{\"required\":1,\"message\":\"optional\",\"invite\":\"required\","
         "\"condition\":{\"max\":3}},\"folder\":1,\"password\":\"auto\",\"privacy\":[\"public\"]}",
         2, true, 1, 2, true, true, 1, true},
        {"{\"sender\":\"Required\",\"recipients\":[{\"required\":1}],\"folder\":\"yes\",\"password\":\"none\"}", 0,
         false, 0, 0, false, false, 0, false},
        {"{\"sender\":\"optional\",\"recipients\":{\"required\":0,\"condition\":[1]},\"folder\":false,"
         "\"password\":\"always\",\"privacy\":{}}",
         1, false, 0, 0, false, false, 0, false},
        {"{\"sender\":3,\"folder\":true}", 0, false, 0, 0, false, true, 0, false},
    };
    for (const auto& c : cases)
    {
        RVStorageServiceSharingOptions o(json(c.json));
        EXPECT_EQ(c.sender, o.sender) << c.json;
        EXPECT_EQ(c.required, o.recipientsRequired) << c.json;
        EXPECT_EQ(c.message, o.recipientsMessage) << c.json;
        EXPECT_EQ(c.invite, o.recipientsInvite) << c.json;
        EXPECT_EQ(c.condition, o.recipientsCondition.has_value()) << c.json;
        EXPECT_EQ(c.folders, o.canShareFolders) << c.json;
        EXPECT_EQ(c.password, o.password) << c.json;
        EXPECT_EQ(c.privacy, o.privacy.has_value()) << c.json;
    }
}

TEST(RVStorageService, ActionsCredentialsAndOrder)
{
    RVStorageService s("box");
    EXPECT_FALSE(s.isExploreAvailable());
    EXPECT_FALSE(s.isSharingAvailable());
    EXPECT_FALSE(s.canPerformAction("delete"));
    // Lower case applies to the whole entry, including the part after a dot or a bar, so later
    // lookups have to use lower case names.
    s.setRequiredCredentials(std::vector<std::string>{"Email", "PASSWORD.optional", "member|Email"});
    EXPECT_EQ((std::vector<std::string>{"email", "password.optional", "member|email"}), *s.requiredCredentials());
    // An unset list is different from an empty one, so clearing it has to give no value at all.
    s.setRequiredCredentials(std::nullopt);
    EXPECT_FALSE(s.requiredCredentials().has_value());
    // A guest action is enough to make exploring available, but it does not grant the action to a
    // signed-in user: canPerformAction stays false while the guest variant is true.
    s.guestActions = std::vector<std::string>{"preview"};
    EXPECT_TRUE(s.isExploreAvailable());
    EXPECT_FALSE(s.canPerformAction(ServiceAction_PreviewFiles));
    EXPECT_TRUE(s.canPerformActionAsGuest(ServiceAction_PreviewFiles));
    // Options with nothing set are enough: sharing depends on whether the object exists.
    s.guestSharingOptions = pf::make<RVStorageServiceSharingOptions>();
    EXPECT_TRUE(s.isSharingAvailable());
    s.name = u"Box";
    EXPECT_EQ(u"RVStorageService : { name: Box }", s.description());

    std::vector<pf::Ref<RVStorageService>> list;
    // The largest 32-bit value catches a comparison by signed subtraction: 0xFFFFFFFF minus 0
    // would turn into -1 and sort this service to the front, where it has to come last.
    for (uint32_t p : {2u, 0u, 1u, 0xFFFFFFFFu})
    {
        list.push_back(pf::make<RVStorageService>(std::to_string(p)));
        list.back()->desiredPosition = p;
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->desiredPositionRelativeTo(*b) < 0;
    });
    EXPECT_EQ("0", list[0]->serviceID());
    EXPECT_EQ("1", list[1]->serviceID());
    EXPECT_EQ("2", list[2]->serviceID());
    EXPECT_EQ(1, list[3]->desiredPositionRelativeTo(*list[0]));
    EXPECT_EQ(0, list[0]->desiredPositionRelativeTo(*list[0]));
}

std::string reply(const std::string& services)
{
    return "{\"status\":\"info\",\"services\":" + services + "}\n";
}

// Returns no value for a failed list and an empty vector for a valid list without services, so
// callers can tell the two apart.
std::optional<std::vector<pf::Ref<RVStorageService>>> read(const std::string& body, ZVError* error)
{
    return RVStorageServicesServerResponse::storageServicesFromNetworkData(bytesOf(body), "utf-8", error);
}

TEST(RVStorageServicesServerResponse, ListsTable)
{
    // The smallest usable entry has an address and one list of actions; the table varies the rest
    // around it.
    const std::string explore = "\"uri\":\"https://h\",\"actions\":{\"explore\":[\"delete\"]}";
    // Codes tell the failures apart: -100 for a reply whose services are missing or no object, the
    // server's own ccode such as 19 for a refusal, and -4343 for an empty or unreadable body. In
    // the second row an index given as the text "7" still puts a last, and -3 does not wrap to a
    // huge unsigned position: b stays in front, ahead of c, which has no index. A service with
    // guest actions alone is kept.
    const struct
    {
        std::string body;
        std::string ids;   // in order; "!" for a failed list
        int64_t code = 0;
    } cases[] = {
        {reply("{\"a\":{\"index\":2," + explore + "},\"b\":{\"index\":1," + explore + "}}"), "b,a"},
        {reply("{\"a\":{\"index\":\"7\"," + explore + "},\"b\":{\"index\":-3," + explore + "},\"c\":{" + explore +
               "}}"),
         "b,c,a"},
        // No usable actions, no address, or not an object: left out.
        {reply("{\"a\":{\"uri\":\"https://h\",\"actions\":{\"explore\":\"x\",\"share\":[]}},\"b\":{" + explore +
               "},\"c\":{\"uri\":\"nohost\",\"actions\":{\"explore\":[]}},\"d\":{\"actions\":{\"explore\":[]}},"
               "\"e\":[1],\"f\":\"text\"}"),
         "b"},
        {reply("{\"g\":{\"uri\":\"https://h\",\"guest.actions\":{\"share\":{}}}}"), "g"},
        {reply("{}"), ""},
        {reply("[]"), "!", -100},
        {"{\"status\":\"info\"}\n", "!", -100},
        {"{\"status\":\"err\",\"ccode\":19}\n", "!", 19},
        {"", "!", -4343},
        {"not json", "!", -4343},
    };
    for (const auto& c : cases)
    {
        // A fresh error for each case matters, as a successful read is expected to leave its code
        // at 0.
        ZVError error;
        const auto services = read(c.body, &error);
        std::string ids;
        if (!services)
            ids = "!";
        else
            for (const auto& s : *services)
                ids += (ids.empty() ? "" : ",") + s->serviceID();
        EXPECT_EQ(c.ids, ids) << c.body;
        EXPECT_EQ(c.code, error.code) << c.body;
    }
    ZVError error;
    read("{\"status\":\"info\"}\n", &error);
    EXPECT_EQ("The server did not return the list of supported storage services", rvReasonOf(error));
}

TEST(RVStorageServicesServerResponse, ReadsEveryMember)
{
    ZVError error;
    // One entry carries each member in a usable form mixed with bad values; the other has wrong
    // types or nothing, to show the defaults.
    const auto services = read(
        reply("{\"box\":{\"name\":\"Box\",\"index\":4,\"uri\":\"https://box.example/api://x\",\"login\":[\"Email\",3,"
              "\"Password\"],\"icon\":{\"path\":\"/i.png\",\"lastmodified\":\"2011-05-01T10:00:00Z\"},"
              "\"banner\":{\"path\":\"/b.png\",\"lastmodified\":\"yesterday\"},\"info\":{\"label\":\"More\","
              "\"href\":\"https://box.example/about\"},\"restrictionsonupload\":{\"*\":1000,\"application/pdf\":5},"
              "\"actions\":{\"explore\":[\"addFolder\",\"preview\"],\"share\":{\"sender\":\"optional\"}},"
              "\"guest.actions\":{\"explore\":[\"preview\"]},\"maxitemsonupload\":12,\"maxlengthsharemessage\":\"9\","
              "\"metadataonupload\":[\"title\"],\"message.setup\":\"Set up\"},"
              "\"bare\":{\"name\":null,\"uri\":\"http://b\",\"icon\":\"x\",\"restrictionsonupload\":\"none\","
              "\"actions\":{\"explore\":[]},\"maxitemsonupload\":\"12\",\"maxlengthsharemessage\":1e20}}"),
        &error);
    ASSERT_TRUE(services) << error.code;
    ASSERT_EQ(2u, services->size());
    // The order follows the index and not the text: bare has none and counts as 0, so it comes
    // before box with 4.
    const RVStorageService& bare = *(*services)[0];
    const RVStorageService& box = *(*services)[1];
    EXPECT_EQ(u"Box", box.name);
    EXPECT_EQ(4u, box.desiredPosition);
    EXPECT_EQ("https", box.serviceScheme);
    // The address is split at the first "://", so the second one stays part of the host text.
    EXPECT_EQ("box.example/api://x", box.serviceHostName);
    // The number 3 in the login list is dropped, and the names around it are kept in order and put
    // in lower case.
    EXPECT_EQ((std::vector<std::string>{"email", "password"}), *box.requiredCredentials());
    EXPECT_EQ(1304244000.0, box.iconInfo->at(u"lastmodified").dateSeconds());
    EXPECT_EQ(u"/i.png", box.iconInfo->at(u"path").string());
    // A date that cannot be read removes that one key; the banner's dictionary itself remains.
    EXPECT_EQ(0u, box.bannerInfo->count(u"lastmodified"));
    EXPECT_EQ(u"More", box.learnMoreInfo->at(u"label").string());
    ASSERT_TRUE(box.acceptableUTIsAndSizes);
    EXPECT_EQ(1000, box.acceptableUTIsAndSizes->at("*").toInt());
    // The MIME type is replaced by the identifiers that belong to it, each with the same limit,
    // while "*" stays as it is. The size check below then shows that the MIME name was not kept as
    // an extra key.
    for (const std::string& uti : RVServerTypes::allUTIsForMimeType("application/pdf"))
        EXPECT_EQ(5, box.acceptableUTIsAndSizes->at(uti).toInt()) << uti;
    EXPECT_EQ(1 + RVServerTypes::allUTIsForMimeType("application/pdf").size(), box.acceptableUTIsAndSizes->size());
    EXPECT_TRUE(box.canPerformAction(ServiceAction_AddNewFolders));
    EXPECT_FALSE(box.canPerformAction(ServiceAction_DeleteItems));
    EXPECT_TRUE(box.canPerformActionAsGuest("preview"));
    ASSERT_TRUE(box.sharingOptions);
    EXPECT_EQ(RVSharingOptionOptional, box.sharingOptions->sender);
    // The guest actions of box list explore but not share, so there are no guest sharing options.
    EXPECT_FALSE(box.guestSharingOptions);
    EXPECT_EQ(12u, box.maxItemsOnUpload);
    // A limit has to be a number: the text "9" leaves the message length unlimited, although the
    // index accepts a number as text.
    EXPECT_EQ(RVStorageService::kNoLimit, box.maxShareMessageLength);
    EXPECT_EQ(1u, box.metaDataOnUpload->size());
    EXPECT_EQ(u"Set up", box.messageSetup);

    // A null name falls back to a fixed title, so the interface has something to show.
    EXPECT_EQ(u"Untitled", bare.name);
    EXPECT_EQ(0u, bare.desiredPosition);
    EXPECT_FALSE(bare.iconInfo);
    EXPECT_FALSE(bare.acceptableUTIsAndSizes);
    EXPECT_EQ(RVStorageService::kNoLimit, bare.maxItemsOnUpload);
    // 1e20 is a number but too large for the field, and it is read as no limit instead of being
    // cut to some smaller value.
    EXPECT_EQ(RVStorageService::kNoLimit, bare.maxShareMessageLength);
    EXPECT_EQ(u"", bare.messageSetup);
    EXPECT_FALSE(bare.requiredCredentials());
    // What the request URLs take of it.
    EXPECT_EQ("box.example/api://x", box.address().serviceHostName);
    EXPECT_EQ((std::vector<std::string>{"email", "password"}), box.address().requiredCredentials);
}

TEST(RVStorageServicesServerResponse, ManyEntries)
{
    std::string services = "{";
    // The index counts down from 100000 for s0 to 1 for s99999, so the sorted list has to be the
    // exact reverse of the text.
    for (int i = 0; i < 100000; ++i)
        services += (i ? "," : "") + std::string("\"s") + std::to_string(i) + "\":{\"index\":" +
                    std::to_string(100000 - i) + ",\"uri\":\"https://h\",\"actions\":{\"explore\":[]}}";
    services += "}";
    ZVError error;
    const auto list = read(reply(services), &error);
    ASSERT_TRUE(list);
    ASSERT_EQ(100000u, list->size());
    EXPECT_EQ("s99999", list->front()->serviceID());
    EXPECT_EQ("s0", list->back()->serviceID());
}

TEST(RVStorageServicesRequest, FetchesTheCatalogueFromTheStandIn)
{
    useTestServiceConfiguration();
    RvStandIn standIn;
    const std::string port = std::to_string(standIn.port());
    // The port consists of ASCII digits, so widening it character by character gives correct
    // UTF-16.
    auto server = pf::make<RVServer>(u"127.0.0.1:" + std::u16string(port.begin(), port.end()), u"http");
    auto log = pf::make<ServerLog>();
    pf::Ref<RVServerRequest> request = server->requestStorageServiceList(log, nullptr);
    ASSERT_TRUE(request);
    // The response may be read once the request has ended, and the loop has to run for it to get
    // there.
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    auto result = std::dynamic_pointer_cast<RVStorageServicesResult>(request->response());
    ASSERT_TRUE(result);
    // These two services and their order come from the catalogue RvStandIn serves without options;
    // a change there has to be repeated here.
    ASSERT_EQ(2u, result->storageServices.size());
    EXPECT_EQ("shares", result->storageServices[0]->serviceID());
    EXPECT_TRUE(result->storageServices[0]->sharingOptions->canShareFolders);
    EXPECT_EQ("files", result->storageServices[1]->serviceID());
    EXPECT_EQ((std::vector<std::string>{"email", "password"}), *result->storageServices[1]->requiredCredentials());
}

} // namespace storage_services_test
