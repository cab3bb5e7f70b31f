#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// The contacts of the device: people with names and labelled e-mail
// addresses, kept by the user in Library/AddressBook/contacts.plist (an XML
// property list: a dictionary whose "People" array holds one dictionary per
// person with "FirstName", "LastName", "CompositeName" (optional) and
// "Email", an array of dictionaries with "Value" and "Label"). A missing
// file is an empty book; a damaged one is moved aside as
// contacts.plist.damaged with one log line; entries of the wrong type are
// skipped. People are ordered by composite name.
class AddressBook
{
public:
    // The labels of the work and home addresses, and of others.
    static const char16_t* const kWorkLabel;  // "_$!<Work>!$_"
    static const char16_t* const kHomeLabel;  // "_$!<Home>!$_"
    static const char16_t* const kOtherLabel; // "_$!<Other>!$_"
    // The largest contacts file read (a longer one is damaged).
    static constexpr size_t kMaxFileSize = 64 * 1024 * 1024;

    struct EmailValue
    {
        std::u16string value;
        std::u16string label; // may be empty
        int32_t identifier = 0; // its position in the person's list
    };
    struct Person
    {
        int32_t recordID = 0;
        std::u16string firstName;
        std::u16string lastName;
        std::u16string compositeName; // first and last name when not given
        std::vector<EmailValue> emails;
    };

    // The entry function of the reader: the people of a contacts file, in
    // the file's order (entries of the wrong type skipped). Throws
    // CsException 1 for a file that is not a property list with a
    // dictionary at its root, with the reason in *why.
    static std::vector<Person> readPeople(const uint8_t* data, size_t size, std::string* why = nullptr);

    // The application's book (under pf::Paths::root()).
    static std::string defaultPath();
    // Reads the book at the path.
    explicit AddressBook(std::string path = defaultPath());

    const std::vector<Person>& people() const { return m_people; }
    // The people whose first, last or composite name matches the text,
    // case- and accent-insensitively: a trailing "*" matches every name the
    // rest begins with (an empty rest: everyone); without it the whole name
    // must match. In the book's order.
    std::vector<Person> peopleMatchingName(const std::u16string& text) const;
    const Person* personWithID(int32_t recordID) const;

    // Adds a person (the composite name made when empty) and answers its
    // record id; save writes the book beside itself atomically (false when
    // it could not).
    int32_t addPerson(Person person);
    bool save() const;

    // The label as a short text: "work", "home" or "other".
    static std::u16string labelKind(const std::u16string& label);
    // A label from a short name ("work", "home", "other"; any other text is
    // kept as it is).
    static std::u16string labelFromName(const std::u16string& name);

private:
    void load();
    void sort();

    std::string m_path;
    std::vector<Person> m_people;
    int32_t m_nextID = 1;
};

} // namespace pf
