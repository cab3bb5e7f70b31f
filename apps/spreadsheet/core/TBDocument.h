#pragma once
// The kit's document over one spreadsheet file filter: the filter is made
// for the file when it is opened, answers the protection questions and is
// let go when the file closes.
#include "apps/kit/document/ZVDocument.h"

#include <memory>
#include <string>

namespace ORX {
namespace TB_Engine {
class iTblFilter;
}
} // namespace ORX

class TBDocument : public ZVDocument
{
public:
    TBDocument();
    ~TBDocument() override;

    ORX::TB_Engine::iTblFilter* Filter() const { return m_filter.get(); }
    // What the filter's last protection check answered: 0 opens, -1 a
    // password is needed, -2 it is wrong, other negative values its failure.
    int LastRestrictionStatus() const { return m_lastStatus; }

    // A new filter for the file at path that the caller owns, or null; with
    // contentTest, chosen by what the file holds, else by its extension.
    virtual ORX::TB_Engine::iTblFilter* CreateFilter(const std::string& path, bool contentTest) = 0;

protected:
    // CsException 1006 when no filter fits the file.
    void DocumentCreateFilter(const std::string& path) override;
    void DocumentReleaseFilter() override;
    int DocumentFilterCheckRestrictions(FILE** file, bool& modifyProtected, bool& readOnlyRecommended) override;
    bool DocumentFilterCreated() override;

    std::unique_ptr<ORX::TB_Engine::iTblFilter> m_filter;

private:
    int m_lastStatus = 0;
};
