#pragma once
// The kit's document object over the binary Word and Excel readers'
// password check, for `zelvane kit-open` and its tests only (the editors
// build their own documents).
#include "apps/kit/document/ZVDocument.h"

#include <string>

namespace zelvane {

class KitHostDocument : public ZVDocument
{
public:
    KitHostDocument() = default;
    ~KitHostDocument() override;

protected:
    void DocumentCreateFilter(const std::string& path) override;
    void DocumentReleaseFilter() override;
    // Zero for a file the readers take with the password given (or one
    // without a password), one for a wrong or missing password; a damaged
    // or unsupported encryption, or a file of another kind, throws.
    int DocumentFilterCheckRestrictions(FILE** file, bool& modifyProtected, bool& readOnlyRecommended) override;
    bool DocumentFilterCreated() override { return m_filter; }
    void FilterSetOpenPassword(const std::u16string& password) override;
    // Passwords to modify are not read from these files yet: none is asked.
    bool FilterModifyAllowed(const std::u16string&) override { return true; }

private:
    bool m_filter = false;
    std::u16string m_password;
};

} // namespace zelvane
