#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "apps/kit/document/ZVOpenedFile.h"

namespace pf {
class Coder;
class SecretStore;
}

// Restore-data keys of a document's protection state.
extern const char* const kDocumentIsProtectedKey; // "Document_IsProtected"
extern const char* const kDocumentPasswordKey;    // "Document_Password"

// The portable base of the editors' document objects: the open file, the
// protection state its filter reports, the passwords the user gave and the
// read-only flag. The subclass owns the filter and implements the hooks;
// its constructor calls OpenFile and its destructor CloseFile. Main thread.
//
// The open password never goes into the restore archive: the archive holds
// a random token naming a secret-store item that holds the password, and
// the item goes when the document is closed.
class ZVDocument
{
public:
    ZVDocument();
    virtual ~ZVDocument();
    ZVDocument(const ZVDocument&) = delete;
    ZVDocument& operator=(const ZVDocument&) = delete;

    // Creates the filter, opens the file and checks its restrictions; false
    // when the file does not open. A CsException of the check closes the
    // file and is thrown again with its code.
    bool OpenFile(const std::string& path);
    // Releases the filter and closes the file; always true. The passwords
    // stay until the document goes.
    bool CloseFile();
    // Whether the filter can read the file with the password it has; the
    // first answer is recorded. Anything the filter's check throws becomes
    // CsException 1006.
    bool CheckRestrictions();
    bool NeedOpenPassword();
    bool OpenAllowed(const std::u16string& password);
    bool ModifyAllowed(const std::u16string& password);

    virtual void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    virtual void LoadStateWithCoder(pf::Coder& coder);
    virtual void SaveStateWithCoder(pf::Coder& coder);

    bool readOnly() const { return m_readOnly; }
    FILE* file() const { return m_file; }
    // The file as it was opened, held until the document goes (CloseFile,
    // which a load may call once it has read the file, keeps it): what a
    // save carries over from the source comes from here.
    const ZVOpenedFile& openedFile() const { return m_opened; }
    const std::optional<std::u16string>& openPassword() const { return m_openPassword; }
    const std::optional<std::u16string>& modifyPassword() const { return m_modifyPassword; }
    const std::string& documentType() const { return m_documentType; }
    bool openPasswordProtected() const { return m_openPasswordProtected; }
    bool modifyPasswordProtected() const { return m_modifyPasswordProtected; }
    bool restrictionsChecked() const { return m_restrictionsChecked; }
    bool protectionFromState() const { return m_protectionFromState; }
    // The token of the secret-store item holding the open password for the
    // restore archive; empty when there is none.
    const std::string& stateToken() const { return m_stateToken; }
    // Leaves the item of the last saved state in the store when the document
    // closes: for a process that ends in the background, as one the system
    // stops there would, so that the next launch can restore it.
    void keepStateItemOnClose() { m_stateToken.clear(); }

    // The secret-store item that keeps a restore archive's password.
    static const char* const kRestoreService; // "com.zelvane.viewer-restore"
    static const char* const kRestoreAccount; // "document"

    // The filters' answer for an encrypted package whose encryption they do
    // not decrypt (agile encryption, what current Office writes, among them).
    static constexpr int kEncryptionNotHandled = -46;

protected:
    // The subclass's filter for the file; may record the document type.
    virtual void DocumentCreateFilter(const std::string& path) = 0;
    virtual void DocumentReleaseFilter() = 0;
    // Zero when the filter can read the open file with its password;
    // kEncryptionNotHandled for an encrypted file that no password opens
    // here, which the check turns into CsException 1006; any other value
    // asks for a password. The filter may replace the handle. Sets modifyProtected for a file with a
    // password to modify, readOnlyRecommended when it recommends read-only.
    virtual int DocumentFilterCheckRestrictions(FILE** file, bool& modifyProtected, bool& readOnlyRecommended) = 0;
    virtual bool DocumentFilterCreated() = 0;
    virtual void FilterSetOpenPassword(const std::u16string& password) = 0;
    virtual bool FilterModifyAllowed(const std::u16string& password) = 0;
    // Where restore passwords are kept (the user's store; tests give their own).
    virtual pf::SecretStore& secretStore();
    // Puts file in place of the open file, which is closed: a save that
    // moved a new file over the old one reopens it.
    void replaceFile(FILE* file);

    std::string m_documentType;
    ZVOpenedFile m_opened;

private:
    void removeStateItem();

    FILE* m_file = nullptr;
    std::optional<std::u16string> m_openPassword;
    bool m_openPasswordProtected = false;
    bool m_modifyPasswordProtected = false;
    bool m_restrictionsChecked = false;
    std::optional<std::u16string> m_modifyPassword;
    bool m_readOnly = false;
    bool m_protectionFromState = false;
    std::string m_stateToken;
};

// Overwrites the text's units with zeros, then empties it.
void ZVWipeText(std::u16string& text);
void ZVWipeText(std::optional<std::u16string>& text);
