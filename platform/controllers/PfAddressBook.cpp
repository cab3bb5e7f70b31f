/*
 * Loads contacts from a property list into memory, keeps them sorted by composite name, and
 * answers lookups by name or by number. Loading parses the file into people, numbers them and
 * sorts them; adding a person numbers the newcomer and sorts again. Changes reach the disk when
 * save() is called, which rebuilds the property list from the people in memory. Record numbers are
 * not written out, so they identify a person only within one AddressBook object.
 */
#include "platform/controllers/PfAddressBook.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/PfStoreFiles.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace pf {

// These are the label spellings kept in the file. labelKind and labelFromName translate between
// them and plain words by exact comparison.
const char16_t* const AddressBook::kWorkLabel = u"_$!<Work>!$_";
const char16_t* const AddressBook::kHomeLabel = u"_$!<Home>!$_";
const char16_t* const AddressBook::kOtherLabel = u"_$!<Other>!$_";

namespace {

// Lets unique_ptr release the ICU handle on each return path; a null handle is never passed to the
// closer.
struct CollatorCloser
{
    void operator()(UCollator* c) const { ucol_close(c); }
};
struct ElementsCloser
{
    void operator()(UCollationElements* e) const { ucol_closeElements(e); }
};
using CollatorRef = std::unique_ptr<UCollator, CollatorCloser>;
using ElementsRef = std::unique_ptr<UCollationElements, ElementsCloser>;

// The root collation at the strength given (null when ICU has none).
CollatorRef addressBookCollator(UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    CollatorRef c(ucol_open("", &status));
    // U_FAILURE is true for errors only, so an ICU warning status still yields a usable collator.
    if (U_FAILURE(status))
        return nullptr;
    ucol_setStrength(c.get(), strength);
    return c;
}

ElementsRef addressBookElements(UCollator* c, const std::u16string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    ElementsRef e(ucol_openElements(c, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status));
    return U_FAILURE(status) ? nullptr : std::move(e);
}

// The next primary weight that is not ignorable, or UCOL_NULLORDER at the end.
int32_t nextPrimaryWeight(UCollationElements* e)
{
    // Ignorable elements are skipped here, so a combining accent, whose primary weight is 0, does
    // not put the two texts in primaryMatch out of step. An ICU error ends the walk just as the
    // end of the text does.
    for (;;)
    {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t order = ucol_next(e, &status);
        if (U_FAILURE(status) || order == UCOL_NULLORDER)
            return UCOL_NULLORDER;
        const int32_t primary = ucol_primaryOrder(order);
        if (primary != 0)
            return primary;
    }
}

// Whether the name begins with the pattern (or is it, when whole) by primary
// weights: letters alike whatever their case and accents.
bool primaryMatch(UCollator* c, const std::u16string& pattern, const std::u16string& name, bool whole)
{
    ElementsRef p = addressBookElements(c, pattern), n = addressBookElements(c, name);
    if (!p || !n)
        return false;
    // Both texts advance one weight per round, the pattern first. With pattern "jo" and name
    // "José", j and o agree and then the pattern ends: a prefix match succeeds, while a whole
    // match fails because s is still left. A name that runs out first yields UCOL_NULLORDER, which
    // differs from the pattern's weight, so it fails too.
    for (;;)
    {
        const int32_t pw = nextPrimaryWeight(p.get());
        if (pw == UCOL_NULLORDER)
            return !whole || nextPrimaryWeight(n.get()) == UCOL_NULLORDER;
        if (nextPrimaryWeight(n.get()) != pw)
            return false;
    }
}

// Puts the space in only when both parts exist, so a single name gets no stray blank and two empty
// ones give an empty result.
std::u16string joinedName(const std::u16string& first, const std::u16string& last)
{
    if (first.empty())
        return last;
    if (last.empty())
        return first;
    return first + u" " + last;
}

} // namespace

// Throws CsException when the data cannot be parsed or its root is not a dictionary, filling in
// why first if the caller passed it. A root without People is a valid empty book. The people
// returned have no record numbers yet; load() assigns them.
std::vector<AddressBook::Person> AddressBook::readPeople(const uint8_t* data, size_t size, std::string* why)
{
    std::string reason;
    Value root;
    try
    {
        root = PropertyList::read(data, size, &reason);
    }
    catch (const CsException&)
    {
        if (why)
            *why = reason.empty() ? "not a property list" : reason;
        throw;
    }
    if (root.kind() != Value::Kind::Dictionary)
    {
        if (why)
            *why = "not a dictionary";
        throw CsException(1);
    }
    std::vector<Person> found;
    const auto people = root.dictionary().find(u"People");
    if (people == root.dictionary().end())
        return found;
    for (const Value& entry : people->second.array())
    {
        // An entry of the wrong kind is dropped by itself and the rest of the book still loads.
        if (entry.kind() != Value::Kind::Dictionary)
            continue;
        const Value::Dictionary& d = entry.dictionary();
        auto text = [&d](const char16_t* key) {
            auto it = d.find(key);
            return it == d.end() ? std::u16string() : it->second.string();
        };
        Person person;
        person.firstName = text(u"FirstName");
        person.lastName = text(u"LastName");
        person.compositeName = text(u"CompositeName");
        auto emails = d.find(u"Email");
        if (emails != d.end())
            for (const Value& e : emails->second.array())
            {
                if (e.kind() != Value::Kind::Dictionary)
                    continue;
                auto value = e.dictionary().find(u"Value");
                if (value == e.dictionary().end() || value->second.kind() != Value::Kind::String)
                    continue;
                auto label = e.dictionary().find(u"Label");
                EmailValue email;
                email.value = value->second.string();
                if (label != e.dictionary().end())
                    email.label = label->second.string();
                // Numbers count the accepted addresses, not the file positions: if the second of
                // three is skipped, the third gets 1. The identifier thus equals the index in
                // emails.
                email.identifier = int32_t(person.emails.size());
                person.emails.push_back(std::move(email));
            }
        if (person.compositeName.empty())
            person.compositeName = joinedName(person.firstName, person.lastName);
        found.push_back(std::move(person));
    }
    return found;
}

std::string AddressBook::defaultPath()
{
    return Paths::root() + "/Library/AddressBook/contacts.plist";
}

AddressBook::AddressBook(std::string path) : m_path(std::move(path))
{
    load();
}

void AddressBook::load()
{
    std::vector<uint8_t> bytes;
    switch (readStoreFile(m_path, bytes, kMaxFileSize))
    {
    // No file yet is an ordinary empty book, so nothing is logged.
    case ReadResult::Missing:
        return;
    case ReadResult::Failed:
        logStoreLine(m_path + ": cannot be read; the address book is empty");
        return;
    case ReadResult::Read:
        break;
    }
    std::string why;
    try
    {
        // The assignment happens only once readPeople has returned, so after either exception
        // m_people is still empty.
        m_people = readPeople(bytes.data(), bytes.size(), &why);
    }
    catch (const CsException&)
    {
        moveDamagedAside(m_path, "damaged address book (" + why + ")");
        return;
    }
    catch (const std::bad_alloc&)
    {
        moveDamagedAside(m_path, "damaged address book (out of memory)");
        return;
    }
    // Numbering comes before sorting, so the numbers follow the order in the file, not the sorted
    // order.
    for (Person& p : m_people)
        p.recordID = m_nextID++;
    sort();
}

// Tertiary strength lets accents and case decide between otherwise equal names. The stable sort
// keeps full ties in their earlier order, so a newly added person lands after its equals. Without
// a collator the list stays as it was.
void AddressBook::sort()
{
    CollatorRef c = addressBookCollator(UCOL_TERTIARY);
    if (!c)
        return;
    std::stable_sort(m_people.begin(), m_people.end(), [&c](const Person& a, const Person& b) {
        return ucol_strcoll(c.get(), reinterpret_cast<const UChar*>(a.compositeName.data()),
                            int32_t(a.compositeName.size()), reinterpret_cast<const UChar*>(b.compositeName.data()),
                            int32_t(b.compositeName.size())) == UCOL_LESS;
    });
}

// A trailing * asks for a prefix match: "Jo*" finds John, while "Jo" finds only names that are Jo
// as a whole, in whatever case. A lone "*" leaves an empty pattern, which matches each person with
// a non-empty name. The results are copies, in the book's order.
std::vector<AddressBook::Person> AddressBook::peopleMatchingName(const std::u16string& text) const
{
    std::vector<Person> found;
    const bool prefix = !text.empty() && text.back() == u'*';
    const std::u16string pattern = prefix ? text.substr(0, text.size() - 1) : text;
    CollatorRef c = addressBookCollator(UCOL_PRIMARY);
    if (!c)
        return found;
    for (const Person& p : m_people)
        for (const std::u16string* name : {&p.firstName, &p.lastName, &p.compositeName})
            if (!name->empty() && primaryMatch(c.get(), pattern, *name, !prefix))
            {
                found.push_back(p);
                // One matching name is enough; going on could list the same person twice.
                break;
            }
    return found;
}

// The pointer refers into m_people, so do not keep it across addPerson, which may reallocate and
// reorder the list.
const AddressBook::Person* AddressBook::personWithID(int32_t recordID) const
{
    for (const Person& p : m_people)
        if (p.recordID == recordID)
            return &p;
    return nullptr;
}

int32_t AddressBook::addPerson(Person person)
{
    if (person.compositeName.empty())
        person.compositeName = joinedName(person.firstName, person.lastName);
    // Overwrites identifiers set by the caller, keeping them equal to the index as readPeople
    // does.
    for (size_t i = 0; i < person.emails.size(); ++i)
        person.emails[i].identifier = int32_t(i);
    person.recordID = m_nextID++;
    // Copied out now because person is moved from on the next line, and sorting then changes its
    // position.
    const int32_t id = person.recordID;
    m_people.push_back(std::move(person));
    sort();
    return id;
}

bool AddressBook::save() const
{
    Value::Array people;
    for (const Person& p : m_people)
    {
        Value::Dictionary d;
        d[u"FirstName"] = Value(p.firstName);
        d[u"LastName"] = Value(p.lastName);
        d[u"CompositeName"] = Value(p.compositeName);
        Value::Array emails;
        for (const EmailValue& e : p.emails)
        {
            Value::Dictionary v;
            v[u"Value"] = Value(e.value);
            v[u"Label"] = Value(e.label);
            emails.push_back(Value(std::move(v)));
        }
        d[u"Email"] = Value(std::move(emails));
        people.push_back(Value(std::move(d)));
    }
    Value::Dictionary root;
    root[u"People"] = Value(std::move(people));
    const std::string xml = PropertyList::write(Value(std::move(root)));
    const size_t slash = m_path.rfind('/');
    // Skipped when the path has no folder part or the file sits directly in the root.
    if (slash != std::string::npos && slash > 0)
    {
        // The folders down to the book, private to the user.
        std::string folder;
        size_t from = 1;
        // Makes one folder per round, outermost first. For "/a/b/c.plist" the last slash is at 4,
        // so "/a" and then "/a/b" are made, and from becomes 5 and ends the loop. The mkdir result
        // is ignored because a folder that already exists also reports an error.
        while (from <= slash)
        {
            const size_t next = m_path.find('/', from);
            folder = m_path.substr(0, next);
            ::mkdir(folder.c_str(), 0700);
            from = next + 1;
        }
    }
    // A short write makes the callback return false.
    return ORX::saveBeside(m_path, [&xml](FILE* f) { return std::fwrite(xml.data(), 1, xml.size(), f) == xml.size(); });
}

// Any label besides the work and home ones, including an empty or custom one, counts as "other".
std::u16string AddressBook::labelKind(const std::u16string& label)
{
    if (label == kWorkLabel)
        return u"work";
    if (label == kHomeLabel)
        return u"home";
    return u"other";
}

std::u16string AddressBook::labelFromName(const std::u16string& name)
{
    if (name == u"work")
        return kWorkLabel;
    if (name == u"home")
        return kHomeLabel;
    if (name == u"other")
        return kOtherLabel;
    // A custom name is kept as its own label, so "school" stays "school", although labelKind then
    // reports it as "other".
    return name;
}

} // namespace pf
