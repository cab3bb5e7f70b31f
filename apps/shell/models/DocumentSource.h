#pragma once
#include <memory>
#include <string>

#include "apps/shell/models/ZVKeyValueObserving.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Image;
}
class RVRepository;
class RVRemoteRepository;
class RVRemoteRepositoryAccount;

// The categories of document sources, in the order the lists show them
// (see documentSourceCategoryDisplayOrder). Unknown never holds a source:
// it is what a screen answers for a section past the categories in use.
extern const char* const kDocumentSourceCategory_Repositories;      // "DocumentSourceCategory_Repositories"
extern const char* const kDocumentSourceCategory_EmailAttachments;  // "DocumentSourceCategory_EmailAttachments"
extern const char* const kDocumentSourceCategory_AccountManagement; // "DocumentSourceCategory_AccountManagement"
extern const char* const kDocumentSourceCategory_LocalRepository;   // "DocumentSourceCategory_LocalRepository"
extern const char* const kDocumentSourceCategory_Assets;            // "DocumentSourceCategory_Assets"
extern const char* const kDocumentSourceCategory_Utilities;         // "DocumentSourceCategory_Utilities"
extern const char* const kDocumentSourceCategory_Unknown;           // "DocumentSourceCategory_Unknown"

// The observable key paths of a source.
extern const char* const kDocumentSourceNameKeyPath; // "name"
extern const char* const kDocumentSourceIconKeyPath; // "icon"

// One entry of the root lists: a place documents come from, or an action
// ("Add Account"), with a name and an icon, in a category. Name and icon
// changes are told to key-value observers (before and after). Main thread.
class DocumentSource : public pf::Object, public ZVKeyValueSubject
{
public:
    explicit DocumentSource(std::string category) : m_category(std::move(category)) {}
    const std::string& category() const { return m_category; }
    virtual std::u16string name() const = 0;
    virtual std::shared_ptr<const pf::Image> icon() const = 0;

protected:
    // Sets an observable field inside its key's change notices.
    template <class T> void changeValue(T& field, const T& value, const char* keyPath)
    {
        willChangeValueForKey(keyPath);
        field = value;
        didChangeValueForKey(keyPath);
    }

private:
    std::string m_category;
};

// A source that stands for an action: name and icon as set (none at first).
class CustomDocumentSource : public DocumentSource
{
public:
    explicit CustomDocumentSource(std::string category) : DocumentSource(std::move(category)) {}
    std::u16string name() const override { return m_name; }
    std::shared_ptr<const pf::Image> icon() const override { return m_icon; }
    void setName(const std::u16string& name);
    void setIcon(const std::shared_ptr<const pf::Image>& icon);

private:
    std::u16string m_name;
    std::shared_ptr<const pf::Image> m_icon;
};

// The source of a repository: its name and icon follow the repository's
// display name and icon while the source lives. The repository is not
// owned; a source made over it stops following it when it ends first.
class RepositoryDocumentSource : public DocumentSource
{
public:
    RepositoryDocumentSource(RVRepository* repository, std::string category);
    ~RepositoryDocumentSource() override;
    RepositoryDocumentSource(const RepositoryDocumentSource&) = delete;
    RepositoryDocumentSource& operator=(const RepositoryDocumentSource&) = delete;

    RVRepository* repository() const { return m_repository; }
    std::u16string name() const override { return m_name; }
    std::shared_ptr<const pf::Image> icon() const override { return m_icon; }
    void setName(const std::u16string& name);
    void setIcon(const std::shared_ptr<const pf::Image>& icon);

private:
    void repositoryChanged(const char* keyPath, bool prior);
    RVRepository* m_repository;
    std::weak_ptr<const bool> m_repositoryAlive;
    int m_observation = 0;
    std::u16string m_name;
    std::shared_ptr<const pf::Image> m_icon;
};

// The source of a storage-service account: its repository is remote, and
// its account is read from and written to that repository (writing it
// makes the remote repositories manager store the accounts).
class AccountDocumentSource : public RepositoryDocumentSource
{
public:
    AccountDocumentSource(RVRepository* repository, std::string category)
        : RepositoryDocumentSource(repository, std::move(category))
    {
    }
    // Raises (a programming error) when the repository is not remote.
    RVRemoteRepository& remoteRepository() const;
    RVRemoteRepositoryAccount account() const;
    void setAccount(const RVRemoteRepositoryAccount& account);
};
