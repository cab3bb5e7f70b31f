#pragma once
// The kit's document object over the landed filters, for `zelvane kit-open`
// and its tests only (the editors build their own documents): the Word and
// Excel binary filters, the .docx, .xlsx and presentation (.ppt, .pptx)
// filters, chosen by the file's content.
#include "apps/kit/document/ZVDocument.h"

#include <memory>
#include <string>

namespace zelvane {

class KitHostFilter;

class KitHostDocument : public ZVDocument
{
public:
    KitHostDocument();
    ~KitHostDocument() override;

protected:
    // Chooses the filter from the file's content (ZVDocumentKindOfContent:
    // a compound file by its streams, an encrypted package by the name's
    // extension, a zip package by its main part, else by the extension). A
    // file none takes gets no filter, and its check fails with 1006.
    void DocumentCreateFilter(const std::string& path) override;
    void DocumentReleaseFilter() override;
    // Zero when the filter reads the file with the password it has, one for
    // a missing or wrong password; anything else (a damaged file, an
    // encryption the filter cannot open, a presentation the filter refuses
    // as encrypted, no filter) throws.
    int DocumentFilterCheckRestrictions(FILE** file, bool& modifyProtected, bool& readOnlyRecommended) override;
    bool DocumentFilterCreated() override { return m_created; }
    void FilterSetOpenPassword(const std::u16string& password) override;
    // The filter's answer for the file's write reservation.
    bool FilterModifyAllowed(const std::u16string& password) override;

private:
    bool m_created = false;
    std::unique_ptr<KitHostFilter> m_filter;
};

} // namespace zelvane
