// The address book: a contacts file written by Python's plistlib read back
// whole, the name search (prefix with "*", case and accents alike, first,
// last or composite name, whole names without "*"), ordering, labels,
// saving, and damaged, mistyped and large files.
#include "foundation/base/tests/TempFolders.h"
#include "platform/controllers/PfAddressBook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace address_book_test {

// Gives each test a folder of its own and deletes it with everything inside when the test's scope
// ends, early exits by a failed ASSERT included. It creates no contacts file: file() only names
// one, so a test that writes nothing there opens a book on a missing file.
struct BookFolder
{
    BookFolder()
    {
        // mkdtemp puts the folder's final name into the characters it is handed, so it needs a
        // writable string, which then holds the real path.
        std::string pattern = zvtest::tempPattern("zv-book-");
        path = mkdtemp(&pattern[0]) ? pattern : "";
    }
    ~BookFolder() { std::filesystem::remove_all(path); }
    std::string file() const { return path + "/contacts.plist"; }
    std::string path;
};

// Keeps the order of the list, so a comparison with its result checks sorting as well as content.
std::vector<std::u16string> names(const std::vector<pf::AddressBook::Person>& people)
{
    std::vector<std::u16string> out;
    for (const auto& p : people)
        out.push_back(p.compositeName);
    return out;
}

TEST(AddressBookTest, ReadsWhatPlistlibWrites)
{
    BookFolder folder;
    // The three people cover different inputs: an e-mail without a label, a composite name of its
    // own that wins over first and last name, and a person without e-mails. Zoë is written first
    // but sorts last, so index 2 below also proves the reordering.
    const std::string script =
        "import plistlib, sys\n"
        "people = [\n"
        " {'FirstName': 'Zoë', 'LastName': 'Ångström', 'Email': [\n"
        "   {'Value': 'zoe@work.example', 'Label': '_$!<Work>!$_'},\n"
        "   {'Value': 'zoe@home.example', 'Label': '_$!<Home>!$_'},\n"
        "   {'Value': 'zoe@else.example'}]},\n"
        " {'FirstName': 'adam', 'LastName': 'Best', 'CompositeName': 'Adam Best (Sales)', 'Email': [\n"
        "   {'Value': 'a@b.example', 'Label': 'custom'}]},\n"
        " {'FirstName': 'No', 'LastName': 'Mail'}]\n"
        "with open(sys.argv[1], 'wb') as f:\n"
        "    plistlib.dump({'People': people}, f)\n";
    const std::string py = folder.path + "/w.py";
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before Python runs it.
    std::ofstream(py) << script;
    ASSERT_EQ(0, std::system((std::string(ZV_PYTHON) + " " + py + " " + folder.file()).c_str()));
    pf::AddressBook book(folder.file());
    ASSERT_EQ(3u, book.people().size());
    // By composite name.
    EXPECT_EQ((std::vector<std::u16string>{u"Adam Best (Sales)", u"No Mail", u"Zoë Ångström"}), names(book.people()));
    const auto& zoe = book.people()[2];
    EXPECT_EQ(u"Zoë", zoe.firstName);
    ASSERT_EQ(3u, zoe.emails.size());
    EXPECT_EQ(u"zoe@home.example", zoe.emails[1].value);
    EXPECT_EQ(u"work", pf::AddressBook::labelKind(zoe.emails[0].label));
    EXPECT_EQ(u"home", pf::AddressBook::labelKind(zoe.emails[1].label));
    EXPECT_EQ(u"other", pf::AddressBook::labelKind(zoe.emails[2].label));
    // A label that is neither work nor home counts as other, just like a missing one.
    EXPECT_EQ(u"other", pf::AddressBook::labelKind(book.people()[0].emails[0].label));
    // The file gives no identifiers; the second e-mail gets 1, its position counted from zero.
    EXPECT_EQ(1, zoe.emails[1].identifier);
}

TEST(AddressBookTest, NameSearch)
{
    BookFolder folder;
    pf::AddressBook book(folder.file());
    // Leaves compositeName unset, so the names expected below also show that addPerson builds it
    // from first and last name.
    auto person = [&book](const char16_t* first, const char16_t* last) {
        pf::AddressBook::Person p;
        p.firstName = first;
        p.lastName = last;
        book.addPerson(p);
    };
    person(u"Zoë", u"Ångström");
    person(u"Adam", u"Best");
    person(u"Bea", u"Adams");
    person(u"Chris", u"Zola");
    // "ad*" finds Adam by first name and Adams by last name, while "chris z*" can match only the
    // composite name. "adam" without a star leaves out Adams, and "est*" finds nothing because a
    // prefix must start the name, not sit inside Best. A lone star has an empty prefix and matches
    // everyone.
    struct Case
    {
        const char16_t* text;
        std::vector<std::u16string> found;
    } cases[] = {
        {u"ad*", {u"Adam Best", u"Bea Adams"}},
        {u"ZO*", {u"Chris Zola", u"Zoë Ångström"}},
        {u"zoe*", {u"Zoë Ångström"}},
        {u"angs*", {u"Zoë Ångström"}},
        {u"chris z*", {u"Chris Zola"}},
        {u"*", {u"Adam Best", u"Bea Adams", u"Chris Zola", u"Zoë Ångström"}},
        {u"adam", {u"Adam Best"}},
        {u"ada", {}},
        {u"x*", {}},
        {u"est*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, names(book.peopleMatchingName(c.text)));
}

TEST(AddressBookTest, SavesAndReadsBack)
{
    BookFolder folder;
    // Only the temporary folder exists at this point, so save has to create Library and
    // AddressBook itself.
    const std::string file = folder.path + "/Library/AddressBook/contacts.plist";
    {
        // This book is gone before the second one opens, so what is read back can come only from
        // the file.
        pf::AddressBook book(file);
        pf::AddressBook::Person p;
        p.firstName = u"Jane";
        p.lastName = u"Doe";
        p.emails = {{u"jane@work.example", pf::AddressBook::kWorkLabel, 0}, {u"j@x.example", u"", 1}};
        book.addPerson(p);
        ASSERT_TRUE(book.save());
    }
    pf::AddressBook again(file);
    ASSERT_EQ(1u, again.people().size());
    EXPECT_EQ(u"Jane Doe", again.people()[0].compositeName);
    ASSERT_EQ(2u, again.people()[0].emails.size());
    EXPECT_EQ(u"j@x.example", again.people()[0].emails[1].value);
    EXPECT_EQ(u"", again.people()[0].emails[1].label);
    // Python reads the same.
    const std::string check = std::string(ZV_PYTHON) +
                              " -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                              "sys.exit(0 if d['People'][0]['Email'][0]['Value']=='jane@work.example' else 1)\" " +
                              file;
    // Python exits with 0 only if the file loads and the first address matches; an exception while
    // loading also gives a nonzero status.
    EXPECT_EQ(0, std::system(check.c_str()));
}

TEST(AddressBookTest, MissingDamagedAndMistypedFiles)
{
    BookFolder folder;
    EXPECT_TRUE(pf::AddressBook(folder.file()).people().empty());
    std::ofstream(folder.file()) << "<plist><dict><key>People</key><array><dict>";
    EXPECT_TRUE(pf::AddressBook(folder.file()).people().empty());
    EXPECT_TRUE(std::filesystem::exists(folder.file() + ".damaged"));
    // The damaged file was moved aside, not copied.
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
    // Wrong types are skipped, the rest read.
    std::ofstream(folder.file())
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>People</key><array>"
           "<string>not a person</string>"
           "<dict><key>FirstName</key><integer>7</integer><key>LastName</key><string>Seven</string>"
           "<key>Email</key><array><integer>1</integer><dict><key>Value</key><true/></dict>"
           "<dict><key>Value</key><string>s@x.org</string><key>Label</key><array/></dict></array></dict>"
           "<dict><key>Email</key><string>no list</string></dict>"
           "</array></dict></plist>";
    pf::AddressBook book(folder.file());
    // The string entry is dropped and both dictionaries count as people. The one without any name
    // has an empty composite name and sorts first, which puts Seven at index 1.
    ASSERT_EQ(2u, book.people().size());
    const pf::AddressBook::Person& seven = book.people()[1];
    EXPECT_EQ(u"Seven", seven.compositeName);
    // Of the three entries, the integer and the one whose value is a boolean are dropped; the last
    // stays, its mistyped label read as empty.
    ASSERT_EQ(1u, seven.emails.size());
    EXPECT_EQ(u"s@x.org", seven.emails[0].value);
    EXPECT_EQ(u"", seven.emails[0].label);
    // A root that is not a dictionary is damaged too.
    std::ofstream(folder.file()) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
    EXPECT_TRUE(pf::AddressBook(folder.file()).people().empty());
    // The name ending in .damaged is still taken by the first damaged file, so this one gets a
    // number and both are kept.
    EXPECT_TRUE(std::filesystem::exists(folder.file() + ".damaged.1") ||
                std::filesystem::exists(folder.file() + ".damaged.2"));
}

// Ten MiB of people: read, searched and ordered without a fault.
TEST(AddressBookTest, TenMebibytesOfPeople)
{
    BookFolder folder;
    {
        // The inner scope closes the stream, so the whole file is written before the book reads
        // it.
        std::ofstream out(folder.file());
        out << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>People</key><array>";
        size_t written = 0;
        for (int i = 0; written < 10u * 1024 * 1024; ++i)
        {
            std::ostringstream p;
            // Multiplying by 7919 modulo the prime 100003 scatters the names without repeats for
            // the indexes used: 1 gives P7919, 2 gives P15838, 13 gives P2944. The book therefore
            // has real sorting to do.
            p << "<dict><key>FirstName</key><string>P" << (i * 7919 % 100003) << "</string><key>LastName</key>"
              << "<string>Name</string><key>Email</key><array><dict><key>Value</key><string>p" << i
              << "@example.org</string><key>Label</key><string>_$!&lt;Work&gt;!$_</string></dict></array></dict>";
            out << p.str();
            written += p.str().size();
        }
        out << "</array></dict></plist>";
    }
    pf::AddressBook book(folder.file());
    // A record takes about 240 bytes, so ten MiB hold some 43000 people.
    ASSERT_GT(book.people().size(), 40000u);
    EXPECT_FALSE(book.peopleMatchingName(u"p1*").empty());
    EXPECT_TRUE(book.peopleMatchingName(u"q*").empty());
}

} // namespace address_book_test
