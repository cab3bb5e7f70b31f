#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controllers/PfAddressBook.h"
#include "platform/controllers/PfNavigationController.h"

namespace pf {

class PeoplePicker;

// The property a picker shows: e-mail addresses.
constexpr int kPersonEmailProperty = 4;

// What a people picker asks and tells its delegate: whether to go on to the
// person's addresses once a person is chosen, whether to do anything more
// once an address is chosen (the identifier is the address's), and that the
// user cancelled.
class PeoplePickerNavigationControllerDelegate
{
public:
    virtual ~PeoplePickerNavigationControllerDelegate() = default;
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(PeoplePicker& picker,
                                                                                  const AddressBook::Person& person) = 0;
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        PeoplePicker& picker, const AddressBook::Person& person, int property, int32_t identifier) = 0;
    virtual void peoplePickerNavigationControllerDidCancel(PeoplePicker& picker) = 0;
};

// The contacts as a navigation of two tables: the people of the address
// book by composite name (with Cancel), then the chosen person's e-mail
// addresses with their labels ("work", "home", "other").
class PeoplePicker : public NavigationController
{
public:
    // Over the application's address book, or the one given.
    static Ref<PeoplePicker> create(std::shared_ptr<AddressBook> book = nullptr);
    explicit PeoplePicker(const Ref<ViewController>& root);
    const char* className() const override { return "PeoplePicker"; }

    void setPeoplePickerDelegate(const Weak<PeoplePickerNavigationControllerDelegate>& d) { m_delegate = d; }
    const Weak<PeoplePickerNavigationControllerDelegate>& peoplePickerDelegate() const { return m_delegate; }
    int displayedProperty() const { return m_property; }
    void setDisplayedProperty(int property) { m_property = property; }
    const std::shared_ptr<AddressBook>& addressBook() const { return m_book; }

    // What the two tables do when a row is chosen or Cancel is pressed.
    void personChosen(const AddressBook::Person& person);
    void addressChosen(const AddressBook::Person& person, int32_t identifier);
    void cancelled();

private:
    Weak<PeoplePickerNavigationControllerDelegate> m_delegate;
    std::shared_ptr<AddressBook> m_book;
    int m_property = kPersonEmailProperty;
};

} // namespace pf
