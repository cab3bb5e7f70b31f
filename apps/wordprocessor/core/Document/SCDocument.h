#pragma once
// The kit's document over one word-processor file filter: the filter is made
// for the file by its content when the file is opened, answers the
// protection questions, and is let go when the load ends or the file closes.
// It also owns the engine document the filter fills.
#include "apps/kit/document/ZVDocument.h"

#include <memory>
#include <string>

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
namespace Scribent_Symbian {
class iSCRFilter;
}
} // namespace ORX

class SCDocument : public ZVDocument
{
public:
    SCDocument();
    ~SCDocument() override;

    ORX::Scribent_Symbian::iSCRFilter* Filter() const { return m_filter.get(); }
    // What the filter's last protection check answered: 0 opens, -1 a
    // password is needed, -2 it is wrong, other negative values its failure.
    int LastRestrictionStatus() const { return m_lastStatus; }

    // The type identifier of the file at path, by its content or by its
    // extension; empty when none fits.
    virtual std::string GetDocumentType(const std::string& path, bool byContent) = 0;
    // A new filter for the type that the caller owns, or null.
    virtual ORX::Scribent_Symbian::iSCRFilter* CreateFilter(const std::string& type) = 0;

protected:
    // The type by content becomes the document type; CsException 1006 when
    // no filter serves it.
    void DocumentCreateFilter(const std::string& path) override;
    // Deletes the filter and forgets the document type.
    void DocumentReleaseFilter() override;
    int DocumentFilterCheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended) override;
    bool DocumentFilterCreated() override;

    std::unique_ptr<ORX::Scribent_Symbian::iSCRFilter> m_filter;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> m_dom;

private:
    int m_lastStatus = 0;
};
