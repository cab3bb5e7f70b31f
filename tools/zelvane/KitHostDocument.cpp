#include "tools/zelvane/KitHostDocument.h"

#include "engines/presentation/ppt/PptFilter.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/wordprocessing/filters/SCRFilter.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/docx/SCRXFilter.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "openxml/xlsx/TblXFilter.h"

#include <cstring>
#include <strings.h>

namespace zelvane {

// The few questions the document asks, over one engine's filter interface
// (the spreadsheet, word-processing and presentation filters answer them
// with the same signatures).
class KitHostFilter
{
public:
    virtual ~KitHostFilter() = default;
    virtual void setPassword(const ORX::zvstring& password) = 0;
    virtual int check(FILE** file, bool& reserved, bool& readOnly) = 0;
    virtual bool modifyAllowed(FILE* file, const ORX::zvstring& password) = 0;
};

namespace {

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
        const int r = KitHostFilterOf::check(file, reserved, readOnly);
        if (r != 0 || !file || !*file)
            return r;
        std::rewind(*file);
        PptObjectFactory factory;
        PptBinaryReader reader(factory);
        reader.start(*file, nullptr);
        reader.finish();
        std::rewind(*file);
        return 0;
    }
};

bool hasExtension(const std::string& path, const char* const* extensions)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    for (; *extensions; ++extensions)
        if (strcasecmp(path.c_str() + dot + 1, *extensions) == 0)
            return true;
    return false;
}

const char* const kWordPackages[] = {"docx", "dotx", "docm", "dotm", nullptr};
const char* const kSheetPackages[] = {"xlsx", "xltx", "xlsm", "xltm", "xlam", nullptr};
const char* const kSlidePackages[] = {"pptx", "ppsx", nullptr};

// The kind of document in the file, from its content (and, for an encrypted
// package, whose content says nothing before it is decrypted, from its
// name); empty for none.
std::string kitHostKindOf(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::rewind(f);
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::string kind;
    try
    {
        if (got == sizeof head && std::memcmp(head, kCompound, sizeof head) == 0)
        {
            SsrwOORootStorage root;
            root.openInStream(f, STG_READ);
            if (root.findChild("WordDocument") == 1)
                kind = "doc";
            else if (root.findChild("Workbook") == 1 || root.findChild("Book") == 1)
                kind = "xls";
            else if (root.findChild("PowerPoint Document") == 1)
                kind = "ppt";
            else if (root.findChild("EncryptedPackage") == 1)
                kind = hasExtension(path, kWordPackages)    ? "docx"
                       : hasExtension(path, kSheetPackages) ? "xlsx"
                       : hasExtension(path, kSlidePackages) ? "pptx"
                                                            : "";
            root.close(true);
        }
        else if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4)
        {
            ORX::minizip::ZipReader zip(f);
            auto has = [&zip](const char* name) {
                try
                {
                    zip.GetMemberInfo(name);
                    return true;
                }
                catch (const CsException&)
                {
                    return false;
                }
            };
            kind = has("word/document.xml") ? "docx"
                   : has("xl/workbook.xml") ? "xlsx"
                   : has("ppt/presentation.xml") ? "pptx"
                   : hasExtension(path, kWordPackages) ? "docx"
                   : hasExtension(path, kSheetPackages) ? "xlsx"
                   : hasExtension(path, kSlidePackages) ? "pptx"
                                                        : "";
        }
    }
    catch (const CsException&)
    {
        // A damaged container: no filter takes it.
        kind.clear();
    }
    std::fclose(f);
    return kind;
}

ORX::zvstring kitHostUnits(const std::u16string& text)
{
    return ORX::zvstring(text.begin(), text.end());
}

void kitHostWipe(ORX::zvstring& text)
{
    for (auto& unit : text)
        unit = 0;
}

} // namespace

KitHostDocument::KitHostDocument() = default;

KitHostDocument::~KitHostDocument()
{
    CloseFile();
}

void KitHostDocument::DocumentCreateFilter(const std::string& path)
{
    DocumentReleaseFilter();
    m_documentType = kitHostKindOf(path);
    const std::string& kind = m_documentType;
    if (kind == "doc")
        m_filter.reset(new KitHostFilterOf<ORX::Scribent_Symbian::iSCRFilter>(new ORX::WrdFilter::SCRFilter));
    else if (kind == "xls")
        m_filter.reset(new KitHostFilterOf<ORX::TB_Engine::iTblFilter>(new ORX::XlsFilter::TblFilter));
    else if (kind == "ppt")
        m_filter.reset(new KitHostPptFilter);
    else if (kind == "docx")
    {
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
    if (!file || !*file)
        throw CsException(1004);
    std::rewind(*file);
    const int r = m_filter->check(file, modifyProtected, readOnlyRecommended);
    if (*file)
        std::rewind(*file);
    if (r == 0)
        return 0;
    if (r == -1 || r == -2)
        return 1;
    // An encryption the filter cannot open, or another failure it reports
    // by its result.
    throw CsException(1006);
}

bool KitHostDocument::FilterModifyAllowed(const std::u16string& password)
{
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
