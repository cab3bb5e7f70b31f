/*
 * Checks the text the client sends to its server: percent escaping, request URLs, signatures,
 * version strings and the MIME type table. Fixture builds a server and a repository address with
 * awkward characters in them, and the tests compare the URLs built from it with literal text.
 * Python serves as an independent reader: it recomputes the MD5 signatures and parses the query
 * strings back into fields. The service configuration has to be loaded before a signature is
 * computed, which Fixture does in its constructor.
 */
#include "apps/storage-client/server/RVServerTypes.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "apps/storage-client/server/StrongURLEncoding.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "formats/storage/EmD5.h"

#include <cstdio>

namespace server_url_test {

using namespace RequestGenerationHelper;
using StrongURLEncoding::EscapeSet;

// The repository address and the server hold pointers to members of this same object. A test can
// therefore change creds or the token after construction and the URL builders see the new value,
// but a copied Fixture would still point into the first one.
struct Fixture
{
    Fixture()
    {
        useTestServiceConfiguration();
        server = pf::make<RVServer>(u"rv.example", u"https");
        server->setCredentialsManager(&credentials);
        service.serviceScheme = "https";
        service.serviceHostName = "files.example";
        service.requiredCredentials = {"email", "password"};
        creds = {{"email", u"a b@c.d"}, {"password", u"p&q"}};
        repo.storageService = &service;
        repo.credentials = &creds;
        repo.repositoryRootURI = "/root dir";
    }
    MemoryCredentials credentials;
    pf::Ref<RVServer> server;
    RVStorageServiceAddress service;
    RVCredentials creds;
    RVRepositoryAddress repo;
};

TEST(RVServerUrls, EscapingSets)
{
    // Holds the space, the whole ASCII punctuation, a few letters and a digit, and one two-byte
    // UTF-8 character. That character is escaped byte by byte, so C3 A9 becomes %C3%A9.
    const std::string all = " \\\"!#$%&'()*+,-./:;<=>?@[]^_`{|}~aZ9\xc3\xa9";
    // The sets differ in what they leave alone. Standard keeps "&", "+", ";" and "=", which would
    // split or change a query value; QueryValue escapes those four but keeps "/", "?", ":" and
    // "@"; Strong escapes these too, with "$" and ",". Credential leaves letters and digits alone
    // and escapes all the punctuation. The two email sets give the same text here and keep "(",
    // ")", ",", ":" and ";".
    const struct
    {
        EscapeSet set;
        const char* expected;
    } cases[] = {
        {EscapeSet::Standard, "%20%5C%22!%23$%25&'()*+,-./:;%3C=%3E?@%5B%5D%5E_%60%7B%7C%7D~aZ9%C3%A9"},
        {EscapeSet::QueryValue, "%20%5C%22!%23$%25%26'()*%2B,-./:%3B%3C%3D%3E?@%5B%5D%5E_%60%7B%7C%7D~aZ9%C3%A9"},
        {EscapeSet::Strong, "%20%5C%22!%23%24%25%26'()*%2B%2C-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5D%5E_%60%7B%7C%7D~aZ9%C3%A9"},
        {EscapeSet::Credential,
         "%20%5C%22%21%23%24%25%26%27%28%29%2A%2B%2C%2D%2E%2F%3A%3B%3C%3D%3E%3F%40%5B%5D%5E%5F%60%7B%7C%7D%7EaZ9%C3%A9"},
        {EscapeSet::SignInEmail, "%20%5C%22%21%23%24%25%26%27()%2A%2B,%2D%2E%2F:;%3C%3D%3E%3F%40%5B%5D%5E%5F%60%7B%7C%7D%7EaZ9%C3%A9"},
        {EscapeSet::RegistrationEmail,
         "%20%5C%22%21%23%24%25%26%27()%2A%2B,%2D%2E%2F:;%3C%3D%3E%3F%40%5B%5D%5E%5F%60%7B%7C%7D%7EaZ9%C3%A9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, StrongURLEncoding::escape(all, c.set)) << int(c.set);
    EXPECT_EQ("a%2Fb%3F.doc", StrongURLEncoding::stringByAddingCommonRVPercentEscapes(u"a/b?.doc"));
}

TEST(RVServerUrls, EveryBuilder)
{
    Fixture f;
    const RVServer& s = *f.server;
    // The key of the share URL is expected to sign this token, so it must be set before the table
    // below calls the builders.
    f.credentials.token = u"T0K";
    const std::string cred = "login[0]=a%20b%40c%2Ed&login[1]=p%26q";
    const std::string b = "https://rv.example";
    // The copy and move target is one JSON-like text with single quotes, carrying the target's raw
    // credentials. It is escaped as a whole with Strong, so the "&" in "p&q" cannot end the dest
    // field.
    const std::string dest = StrongURLEncoding::escape(
        std::string("{'mediaset':[{'authentication':[{'key':'email','value':'a b@c.d'},{'key':'password','value':'p&q'}"
                    "],'media':{'ref':'/to'}}]}"),
        EscapeSet::Strong);
    // The uri field is escaped in two ways: upload, rename, copy and move turn "/d/e" into
    // %2Fd%2Fe, while the other item requests keep the slashes. Login and root send the service's
    // scheme and host as the uri, and search sends the repository's root. An empty continuation
    // mark drops the next field, and "x+y/z=&w" goes out as x%2By/z%3D%26w. The new folder's name
    // travels in the path, so its slash has to be escaped there.
    const struct
    {
        std::string url, expected;
    } cases[] = {
        {URLStringToRepositoriesList(s), b + "/service/list"},
        {URLStringToSignInToAccountWithEmail(s, u"a.b+c@d.e", u"0AF"), b + "/user/login?email=a%2Eb%2Bc%40d%2Ee&password=0AF"},
        {URLStringToCreateUserAccountForEmail(s, u"a@b.c", u"PW"),
         b + "/user/register?email=a%40b%2Ec&password=PW&key=" + SecretKeyForParams({u"a@b.c", u"PW"}, false)},
        {URLStringToServiceLogin(s, f.service, f.creds), b + "/service/login?" + cred + "&uri=https://files.example"},
        {URLStringToGetRootURIOfRepository(s, f.repo), b + "/explorer/root?" + cred + "&uri=https://files.example"},
        {URLStringToGetItemInfo(s, f.repo, "/a b"), b + "/explorer/info?" + cred + "&uri=/a%20b"},
        {URLStringToGetDirectoryContentsInRepository(s, f.repo, "/d"), b + "/explorer/list?" + cred + "&uri=/d"},
        {URLStringToDownloadItem(s, f.repo, "/x?y"), b + "/explorer/get?" + cred + "&uri=/x?y"},
        {URLStringToReplaceItem(s, f.repo, "/x"), b + "/explorer/replace?" + cred + "&uri=/x"},
        {URLStringToDeleteItem(s, f.repo, "/x"), b + "/explorer/delete?" + cred + "&uri=/x"},
        {URLStringToUploadFileIntoRepository(s, f.repo, "/d/e", u"a/b?.doc"),
         b + "/explorer/add?" + cred + "&uri=%2Fd%2Fe&filename=a%2Fb%3F.doc"},
        {URLStringToCreateDirectoryInRepository(s, f.repo, "/p", u"n/m"),
         b + "/explorer/addfolder/foldername/n%2Fm?" + cred + "&uri=/p"},
        {URLStringToRenameItem(s, f.repo, "/x", u"y z"), b + "/explorer/rename?" + cred + "&uri=%2Fx&filename=y%20z"},
        {URLStringToCopyFile(s, f.repo, "/x", f.repo, "/to"), b + "/explorer/copy?" + cred + "&uri=%2Fx&dest=" + dest},
        {URLStringToMoveFile(s, f.repo, "/x", f.repo, "/to"), b + "/explorer/move?" + cred + "&uri=%2Fx&dest=" + dest},
        {URLStringToSearchFilesInRepository(s, f.repo, u"a&b", ""),
         b + "/explorer/search?" + cred + "&name=a%26b&uri=/root%20dir"},
        {URLStringToSearchFilesInRepository(s, f.repo, u"a", "abc"),
         b + "/explorer/search?" + cred + "&name=a&uri=/root%20dir&next=abc"},
        {URLStringToSearchFilesInRepository(s, f.repo, u"a", "x+y/z=&w"),
         b + "/explorer/search?" + cred + "&name=a&uri=/root%20dir&next=x%2By/z%3D%26w"},
        {URLStringToGetPreviewForList(s), b + "/previewer/covers?"},
        {URLStringToGetPreviewInputTypes(s), b + "/previewer/inputtypes?"},
        {URLStringToShareItems(s), b + "/publisher/share?key=" + SecretKeyForParams({u"T0K"}, false)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.url);

    // An empty credential leaves a gap in the numbering.
    RVCredentials gap{{"email", u""}, {"password", u"p&q"}};
    EXPECT_EQ("login[1]=p%26q", queryFieldsForCredentials(&gap, &f.service));
    // Null credentials give an empty query text.
    EXPECT_EQ("", queryFieldsForCredentials(nullptr, &f.service));
    // The version follows a bare "?" directly; tokens follow with "&".
    std::string url = URLStringToGetPreviewForList(s);
    RVServer::concatURLString(url, "version=1.5.0");
    RVServer::concatURLString(url, "token=T");
    EXPECT_EQ(b + "/previewer/covers?version=1.5.0&token=T", url);
    // This URL has no "?" yet, so concatURLString has to add one before the first field.
    std::string list = URLStringToRepositoriesList(s);
    RVServer::concatURLString(list, "version=1.5.0");
    EXPECT_EQ(b + "/service/list?version=1.5.0", list);
}

TEST(RVServerUrls, SignaturesAndVersions)
{
    // No Fixture is built here, so the configuration is loaded directly before the first
    // signature.
    useTestServiceConfiguration();
    // MD5 of the fields' UTF-8 and the 8 bytes "testphon" / "testtabl",
    // as Python's hashlib computes it.
    const std::string phone = SecretKeyForParams({u"a@b.c", u"\u00e9"}, false);
    const std::string tablet = SecretKeyForParams({u"a@b.c", u"\u00e9"}, true);
    EXPECT_NE(phone, tablet);
    // Pastes the key into a Python byte literal, so it must hold no quotes or backslashes. The
    // result is upper case to match the signatures and ends with the newline of print, which the
    // comparisons add on their side. If the command cannot be started the text stays empty and the
    // comparison fails.
    auto hashlib = [](const char* key) {
        const std::string command = std::string(ZV_PYTHON) +
                                    " -c 'import hashlib; print(hashlib.md5(\"a@b.c\\u00e9\".encode()+b\"" + key +
                                    "\").hexdigest().upper())'";
        std::string out;
        if (FILE* p = popen(command.c_str(), "r"))
        {
            char line[128] = {0};
            if (fgets(line, sizeof line, p))
                out = line;
            pclose(p);
        }
        return out;
    };
    EXPECT_EQ(phone + "\n", hashlib("testphon"));
    EXPECT_EQ(tablet + "\n", hashlib("testtabl"));
    // The number packs two decimal digits each for major, minor and patch: 40201 gives 4, 2 and 1.
    // A patch of zero is dropped, a minor of zero is kept, and the major is cut to two digits, so
    // 1234567 gives 23.45.67 and not 123.45.67.
    const struct
    {
        unsigned v;
        const char* text;
    } versions[] = {{40300, "iPhone OS/4.3"}, {40201, "iPhone OS/4.2.1"}, {50000, "iPhone OS/5.0"},
                    {0, "iPhone OS/0.0"},     {1234567, "iPhone OS/23.45.67"}};
    for (const auto& c : versions)
        EXPECT_EQ(c.text, RVServerConnectConvertVersion(c.v));
    const pf::Value& ua = RVServerConnectUserAgentDictionary();
    EXPECT_EQ(u"rvlib/2.0.0", ua[u"agent"].string());
    EXPECT_EQ(u"iPhone OS/4.3", ua[u"build_os"].string());
    EXPECT_EQ(u"iPhone", ua[u"model"].string());
    // Finding the text at position 0 pins the start of the string and leaves the rest of the JSON
    // open.
    EXPECT_EQ(0u, RVServerConnectUserAgentString().find("com.zv.rv.ua {\"agent\":\"rvlib/2.0.0\""));
}

// The fields of a URL's query as Python's urllib reads them, one per line.
std::string pythonQueryFields(const std::string& url)
{
    // Without a "?" find returns npos, and adding 1 wraps to 0, so the whole text is then read as
    // the query.
    const std::string query = url.substr(url.find('?') + 1);
    // The query stands in single quotes on the shell's command line, so callers must pass URLs
    // without an apostrophe. keep_blank_values makes a field with an empty value show up too; by
    // default parse_qsl would drop it.
    const std::string command = std::string(ZV_PYTHON) +
                                " -c 'import sys,urllib.parse; [print(k + \"=\" + v) for k, v in "
                                "urllib.parse.parse_qsl(sys.argv[1], keep_blank_values=True)]' '" +
                                query + "'";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r"))
    {
        char buffer[1024];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

TEST(RVServerUrls, PythonReadsTheQueryFieldsBack)
{
    Fixture f;
    // parse_qsl reads a bare "+" as a space and splits at "&", so these values come back whole
    // just when the builder has escaped both.
    f.creds = {{"email", u"x+y z@\u00e9.d"}, {"password", u"p&q=r;%#\"\\"}};
    EXPECT_EQ("login[0]=x+y z@\xc3\xa9.d\nlogin[1]=p&q=r;%#\"\\\nuri=/f?g&h\nfilename=a/b?.doc & x=y+z\n",
              pythonQueryFields(URLStringToUploadFileIntoRepository(*f.server, f.repo, "/f?g&h", u"a/b?.doc & x=y+z")));

    // Item URIs hold the user's names: "&", "+", ";" and "=" in them come
    // back whole in every request that names an item.
    f.creds = {{"email", u"e"}};
    // The name holds the literal text "%2B". It must return as those three characters and not as
    // "+", which requires its "%" to go out as %25.
    const std::string uri = "/A&B/x+y;z=1 &%2B\xc3\xa9.doc";
    const std::string expected = "login[0]=e\nuri=" + uri + "\n";
    const RVServer& s = *f.server;
    const std::string urls[] = {
        URLStringToGetItemInfo(s, f.repo, uri),
        URLStringToGetDirectoryContentsInRepository(s, f.repo, uri),
        URLStringToDownloadItem(s, f.repo, uri),
        URLStringToReplaceItem(s, f.repo, uri),
        URLStringToDeleteItem(s, f.repo, uri),
        URLStringToCreateDirectoryInRepository(s, f.repo, uri, u"n"),
    };
    for (const std::string& url : urls)
        EXPECT_EQ(expected, pythonQueryFields(url)) << url;
}

TEST(RVServerTypes, MimeTypes)
{
    // Pins the size of the table, so adding or removing a type has to change this number as well.
    EXPECT_EQ(49u, RVServerTypes::serverMimeTypes().size());
    EXPECT_EQ("application/octet-stream", RVServerTypes::mimeTypeForUTI("org.example.unknown-type"));
    // Every identifier maps to the first listed MIME type that claims it.
    for (const std::string& mime : RVServerTypes::serverMimeTypes())
        for (const std::string& uti : RVServerTypes::allUTIsForMimeType(mime))
        {
            const std::string chosen = RVServerTypes::mimeTypeForUTI(uti);
            const auto& list = RVServerTypes::serverMimeTypes();
            // Compares positions in the list: the chosen type must not stand behind any type that
            // claims the identifier. A chosen type that is missing from the list gets the end
            // position, which is larger than that of a listed type, and so fails too.
            EXPECT_LE(std::find(list.begin(), list.end(), chosen) - list.begin(),
                      std::find(list.begin(), list.end(), mime) - list.begin())
                << uti;
        }
    EXPECT_EQ("application/pdf", RVServerTypes::mimeTypeForUTI("com.adobe.pdf"));
}

} // namespace server_url_test
