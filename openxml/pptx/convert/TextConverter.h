#pragma once
// A .pptx text body as .ppt text: one UTF-16 string with paragraph and
// character runs covering it by length (plus one character for the final
// paragraph mark), slide-number and date-time meta characters, the body's
// own list style and autofit choice. Runs are completed from the inherited
// level styles once the page's colours are known.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/ParaPropsConverter.h"
#include "openxml/pptx/model/PZX_Base.h"

class EshObject;
class PptCharRun;
class PptParaRun;
class PptStyleTextPropertyAtom;
class PptTextCharsAtom;
class PptInteractiveInfoAtom;
class PptTextHeaderAtom;
class PptTxInteracInfoAtom;
class PptTxBulletStyleAtom;
class PptTextRulerAtom;

namespace ORX {
namespace PZEngine {
class PZ_Object;
class PZ_Presentation;
} // namespace PZEngine
namespace PZX_Engine {
class PZX_TextBody;
class PZX_TextAutofitChoice;
}
namespace PZX_Engine_Conv {

class PptSlideJumps;

// A slide number (kind 0) or a date-time (kinds 1-13, the format index
// plus one) on one character of the text.
struct MetaChar
{
    int32_t kind;
    uint16_t position;
};

// A click hyperlink on characters [begin, end) of the text, with the
// target its relationship names.
struct TextLink
{
    uint32_t begin;
    uint32_t end;
    zvstring target;
};

class PptCharRunInfoProvider : public PZX_Base
{
public:
    virtual std::unique_ptr<PptCharRun> CreatePptCharRun() const = 0;
};

class PptCharRunInfoProviderImpl : public PptCharRunInfoProvider
{
public:
    std::unique_ptr<PptCharRun> CreatePptCharRun() const override;
    PptCharPropsProviderImpl props;
    uint32_t length = 0;
};

class PptParaRunInfoProvider : public PZX_Base
{
public:
    virtual std::unique_ptr<PptParaRun> CreatePptParaRun() const = 0;
    // The paragraph's automatic numbering: its .ppt scheme (0 to 15) with
    // the first number in start, or -1 when it is not numbered.
    virtual int32_t GetAutoNumber(int32_t& /*start*/) const { return -1; }
};

class PptParaRunInfoProviderImpl : public PptParaRunInfoProvider
{
public:
    std::unique_ptr<PptParaRun> CreatePptParaRun() const override;
    int32_t GetAutoNumber(int32_t& start) const override;
    uint32_t length = 0;
    uint8_t level = 0;
    PptParaPropsProviderImpl props;
};

class PptTextStyleInfoProvider : public PZX_Base
{
public:
    virtual unsigned GetParaRunsCount() const = 0;
    virtual const PptParaRunInfoProvider& GetParaRun(unsigned index) const = 0;
    virtual unsigned GetCharRunsCount() const = 0;
    virtual const PptCharRunInfoProvider& GetCharRun(unsigned index) const = 0;
};

class PptTextStyleInfoProviderImpl : public PptTextStyleInfoProvider
{
public:
    PptTextStyleInfoProviderImpl() = default;
    PptTextStyleInfoProviderImpl(const PptTextStyleInfoProviderImpl& other);
    PptTextStyleInfoProviderImpl& operator=(const PptTextStyleInfoProviderImpl& other);

    unsigned GetParaRunsCount() const override { return unsigned(paraRuns.size()); }
    const PptParaRunInfoProvider& GetParaRun(unsigned index) const override { return *paraRuns[index]; }
    unsigned GetCharRunsCount() const override { return unsigned(charRuns.size()); }
    const PptCharRunInfoProvider& GetCharRun(unsigned index) const override { return *charRuns[index]; }

    // Walks paragraph and character runs together by cumulative length and
    // completes each from the level pair of its paragraph's indent level.
    void Postprocess(const PptMasterTextStyleInfoProviderImpl& levels,
                     PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors,
                     PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit);

    std::vector<boost::shared_ptr<PptParaRunInfoProviderImpl>> paraRuns;
    std::vector<boost::shared_ptr<PptCharRunInfoProviderImpl>> charRuns;
};

class PptTextInfoProvider : public PZX_Base
{
public:
    virtual const zvstring& GetPlainText() const = 0;
    virtual const std::vector<MetaChar>& GetMetaText() const = 0;
    virtual const PptTextStyleInfoProvider& GetTextStyleInfo() const = 0;
    virtual const std::vector<TextLink>& GetLinks() const = 0;
};

class PptTextInfoProviderImpl : public PptTextInfoProvider
{
public:
    struct Text
    {
        zvstring plain;
        std::vector<MetaChar> meta;
        PptTextStyleInfoProviderImpl style;
        std::vector<TextLink> links;
        bool hasDateTime = false;
        bool hasSlideNumber = false;
        bool IsNull() const { return plain.empty(); }
    };
    struct PptTextInfoProviderMergeParam
    {
        // The text itself takes part in a copy or merge.
        bool withText;
    };

    PptTextInfoProviderImpl() = default;
    PptTextInfoProviderImpl(const PptTextInfoProviderImpl& other, const PptTextInfoProviderMergeParam& param);
    void Merge(const PptTextInfoProviderImpl& other, bool override, const PptTextInfoProviderMergeParam& param);
    void Postprocess(const PptMasterTextStyleInfoProviderImpl& levels,
                     PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors);

    const zvstring& GetPlainText() const override { return text.plain; }
    const std::vector<MetaChar>& GetMetaText() const override { return text.meta; }
    const PptTextStyleInfoProvider& GetTextStyleInfo() const override { return text.style; }
    const std::vector<TextLink>& GetLinks() const override { return text.links; }

    Text text;
    boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> listStyle;
    boost::shared_ptr<PZX_Engine::PZX_TextAutofitChoice> autofit;
};

class PptTextInfoConverter : public PZX_Base
{
public:
    static const int32_t NoMetaChar = 14;

    explicit PptTextInfoConverter(PptFontInfoProviderBuilder& fontBuilder) : m_fontBuilder(fontBuilder) {}
    boost::shared_ptr<PptTextInfoProviderImpl> Convert(const PZX_Engine::PZX_TextBody& body);
    void InitText(const PZX_Engine::PZX_TextBody& body, PptTextInfoProviderImpl& out);

    // "slidenum" 0, "datetimefigureout" and "datetime" 1, "datetimeN" N
    // (1-13), any other date-time form 1; anything else 14. Letter case is
    // ignored.
    static int32_t ConvertFieldType(const zvstring& type);
    // "1".."9" and "10".."13" give their number; anything else 0.
    static int32_t ParseDatetimeFormatNumber(const zvstring& s);

private:
    PptFontInfoProviderBuilder& m_fontBuilder;
};

// The records of one converted text, in the order they are written.
struct PptTextRecords
{
    PptTextRecords();
    PptTextRecords(PptTextRecords&&);
    ~PptTextRecords();
    std::unique_ptr<PptTextHeaderAtom> header;
    std::unique_ptr<PptTextCharsAtom> chars;
    std::unique_ptr<PptStyleTextPropertyAtom> style;
    // A slide-number or date-time record per meta character, in text order.
    std::vector<std::unique_ptr<EshObject>> fields;
    // The numbering styles the character runs name (style bits 10 to 13),
    // style 0 plain; null when no paragraph is numbered.
    std::unique_ptr<PptTxBulletStyleAtom> bulletStyles;
    // A hyperlink's action (its container's first record) and the range of
    // characters it covers, per link in text order.
    struct Link
    {
        std::unique_ptr<PptInteractiveInfoAtom> action;
        std::unique_ptr<PptTxInteracInfoAtom> range;
    };
    std::vector<Link> links;
    // The text's tab stops where a paragraph has its own (the first such
    // paragraph's): a .ppt reader takes a text's stops from its ruler.
    std::unique_ptr<PptTextRulerAtom> ruler;
};

// Writes a converted text into a shape object as its client text box: the
// text header of the text type, the characters, the style record with the
// paragraph and character runs, then a slide-number or date-time record
// per meta character, then a hyperlink container and range per link, then
// the ruler of its tab stops;
// numbering styles go into the shape's client data.
// An empty text writes nothing. A link's action names the entry of its
// target in the presentation's hyperlink table (made on first use, its id
// taken from the external objects' ids); without a presentation it names
// id 0, which no entry has. A link to a slide of the presentation (its
// part) is kept aside in the slide jumps given, which give it its entry
// once every slide is converted.
class PptTextInitializer
{
public:
    static void AppendClientTextBox(PZEngine::PZ_Object& shape, const PptTextInfoProvider& text, int32_t textType,
                                    PZEngine::PZ_Presentation* presentation = nullptr,
                                    PptSlideJumps* slideJumps = nullptr);
    // The records AppendClientTextBox writes (for a text kept elsewhere,
    // such as a slide's outline).
    static PptTextRecords CreateTextRecords(const PptTextInfoProvider& text, int32_t textType,
                                            PZEngine::PZ_Presentation* presentation = nullptr,
                                            PptSlideJumps* slideJumps = nullptr);

private:
    static void AppendBulletStyles(PZEngine::PZ_Object& shape, std::unique_ptr<PptTxBulletStyleAtom> styles);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
