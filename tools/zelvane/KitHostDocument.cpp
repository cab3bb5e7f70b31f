/*
 * Puts a document's questions about passwords and restrictions to whichever engine filter suits
 * the file's content. DocumentCreateFilter comes first and stores an adapter in m_filter, to which
 * the password, check and modify calls are passed on until DocumentReleaseFilter drops it. The
 * password has to be set before the check, as the check takes none itself. The calls share one
 * open file, so its position is put back to the start around them.
 */
#include "tools/zelvane/KitHostDocument.h"

#include "apps/kit/document/ZVOpenRefusal.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/wordprocessing/filters/SCRFilter.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"
#include "openxml/docx/SCRXFilter.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "openxml/xlsx/TblXFilter.h"

namespace zelvane {

// The few questions the document asks, over one engine's filter interface
// (the spreadsheet, word-processing and presentation filters answer them
// with the same signatures).
class KitHostFilter
{
public:
    // KitHostDocument deletes the adapter through this base, so the destructor must stay virtual.
    virtual ~KitHostFilter() = default;
    virtual void setPassword(const ORX::zvstring& password) = 0;
    virtual int check(FILE** file, bool& reserved, bool& readOnly) = 0;
    virtual bool modifyAllowed(FILE* file, const ORX::zvstring& password) = 0;
};

namespace {

// Takes ownership of the filter it is given. Filter is the engine's interface while the object may
// be a class derived from it, so that interface needs a virtual destructor for the deletion here.
template <class Filter>
class KitHostFilterOf : public KitHostFilter
{
public:
    explicit KitHostFilterOf(Filter* filter) : m_filter(filter) {}
    void setPassword(const ORX::zvstring& password) override { m_filter->SetOpenPassword(password); }
    int check(FILE** file, bool& reserved, bool& readOnly) override
    {
        return m_filter->CheckRestrictions(file, reserved, readOnly);
    }
    bool modifyAllowed(FILE* file, const ORX::zvstring& password) override
    {
        return m_filter->ModifyAllowed(file, password);
    }

protected:
    std::unique_ptr<Filter> m_filter;
};

// The binary presentation filter checks nothing before its load; its reader
// refuses an encrypted presentation when it starts (8006), so the check
// starts one.
class KitHostPptFilter : public KitHostFilterOf<ORX::PZEngine::iPZMFilter>
{
public:
    KitHostPptFilter() : KitHostFilterOf(ORX::PptFilter::PptFilter::NewPptL()) {}
    int check(FILE** file, bool& reserved, bool& readOnly) override
    {
        // The general check runs first, and its nonzero result is returned before a reader is
        // started. A refusal by the reader leaves as an exception, so it passes through
        // DocumentFilterCheckRestrictions and does not become the result 1 for a password.
        const int r = KitHostFilterOf::check(file, reserved, readOnly);
        if (r != 0 || !file || !*file)
            return r;
        std::rewind(*file);
        // The factory is declared before the reader that refers to it, so it is destroyed after
        // it.
        PptObjectFactory factory;
        PptBinaryReader reader(factory);
        reader.start(*file, nullptr);
        reader.finish();
        std::rewind(*file);
        return 0;
    }
};

ORX::zvstring kitHostUnits(const std::u16string& text)
{
    return ORX::zvstring(text.begin(), text.end());
}

// Clears a temporary copy of a password in place. The filter gets that copy by reference, so this
// must wait until the filter's call has returned.
void kitHostWipe(ORX::zvstring& text)
{
    for (auto& unit : text)
        unit = 0;
}

} // namespace

// Defined here and not in the header, where KitHostFilter is only declared: the unique_ptr needs
// the complete type to delete it.
KitHostDocument::KitHostDocument() = default;

KitHostDocument::~KitHostDocument()
{
    // Closing here lets virtual calls still reach this class's overrides and a live m_filter; in
    // the base destructor they no longer would.
    CloseFile();
}

void KitHostDocument::DocumentCreateFilter(const std::string& path)
{
    // Releasing first also clears m_created, which is set again on the last line, so an exception
    // while a filter is being built leaves the document without one.
    DocumentReleaseFilter();
    m_documentType = ZVDocumentKindOfContent(path);
    const std::string& kind = m_documentType;
    if (kind == "doc")
        m_filter.reset(new KitHostFilterOf<ORX::Scribent_Symbian::iSCRFilter>(new ORX::WrdFilter::SCRFilter));
    else if (kind == "xls")
        m_filter.reset(new KitHostFilterOf<ORX::TB_Engine::iTblFilter>(new ORX::XlsFilter::TblFilter));
    else if (kind == "ppt")
        m_filter.reset(new KitHostPptFilter);
    else if (kind == "docx")
    {
        // Document is what the filter gets unless KindOfPath stores another kind; the call's own
        // result is not used.
        ORX::OfficeOpenXML::DocxKind docx = ORX::OfficeOpenXML::DocxKind::Document;
        ORX::ZavOFilter::SCRXFilter::KindOfPath(path.c_str(), docx);
        m_filter.reset(new KitHostFilterOf<ORX::Scribent_Symbian::iSCRFilter>(new ORX::ZavOFilter::SCRXFilter(docx)));
    }
    else if (kind == "xlsx")
    {
        ORX::XlsXFilter::XlsxKind xlsx = ORX::XlsXFilter::XlsxKind::Workbook;
        ORX::XlsXFilter::TblXFilter::KindOfPath(path.c_str(), xlsx);
        m_filter.reset(new KitHostFilterOf<ORX::TB_Engine::iTblFilter>(new ORX::XlsXFilter::TblXFilter(xlsx)));
    }
    else if (kind == "pptx")
        m_filter.reset(
            new KitHostFilterOf<ORX::PZEngine::iPZMFilter>(ORX::PZX_Filter::PzmXFilter::NewPptxL()));
    // A file no filter takes still gets a check, which refuses it.
    m_created = true;
}

void KitHostDocument::DocumentReleaseFilter()
{
    m_filter.reset();
    m_created = false;
}

void KitHostDocument::FilterSetOpenPassword(const std::u16string& password)
{
    if (!m_filter)
        return;
    ORX::zvstring units = kitHostUnits(password);
    m_filter->setPassword(units);
    kitHostWipe(units);
}

int KitHostDocument::DocumentFilterCheckRestrictions(FILE** file, bool& modifyProtected, bool& readOnlyRecommended)
{
    if (!m_filter)
        throw CsException(1006);
    // Tested after the filter, so with neither filter nor file the error is 1006, not 1004.
    if (!file || !*file)
        throw CsException(1004);
    std::rewind(*file);
    const int r = m_filter->check(file, modifyProtected, readOnlyRecommended);
    // The check receives the address of the handle and may change it, hence the second test before
    // rewinding.
    if (*file)
        std::rewind(*file);
    if (r == 0)
        return 0;
    // Both password results become 1, so the caller cannot tell a missing password from a wrong
    // one by this number.
    if (r == -1 || r == -2)
        return 1;
    // An encryption the filter cannot open, or another failure it reports
    // by its result.
    throw CsException(1006);
}

bool KitHostDocument::FilterModifyAllowed(const std::u16string& password)
{
    // Without a filter or an open file the answer is no, and nothing is thrown.
    if (!m_filter || !file())
        return false;
    ORX::zvstring units = kitHostUnits(password);
    std::rewind(file());
    const bool allowed = m_filter->modifyAllowed(file(), units);
    std::rewind(file());
    kitHostWipe(units);
    return allowed;
}

} // namespace zelvane
