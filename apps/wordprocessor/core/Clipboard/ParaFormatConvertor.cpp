#include "apps/wordprocessor/core/Clipboard/ParaFormatConvertor.h"

#include "apps/kit/text/ClipRichTextBase.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"

namespace ORX {
namespace SC_App {

pf::Ref<ClipParaFormat> ParaFormatConvertor::createWithParaProps(const SCEngine::SC_ParagraphProperties* props,
                                                                 uint32_t start, uint32_t length)
{
    pf::Ref<ClipParaFormat> f = pf::make<ClipParaFormat>();
    f->setStartPos(start);
    f->setNumChars(length);
    if (!props)
        return f;
    f->set_justificationOverridden(props->JustificationOverridden());
    if (props->JustificationOverridden())
        f->set_justification(props->GetJustification());
    f->set_baseStyleIndexOverridden(props->BaseStyleIndexOverridden());
    if (props->BaseStyleIndexOverridden())
        f->set_baseStyleIndex(props->GetBaseStyleIndex());
    f->set_listFormatOverridenIndex(props->GetListFormatOverrideIndex());
    f->set_listLevel(props->GetListLevel());
    f->set_spaceBeforeOverridden(props->IsSpaceBeforeOverridden());
    if (props->IsSpaceBeforeOverridden())
        f->set_spaceBefore(static_cast<int32_t>(props->GetSpaceBefore()));
    f->set_spaceAfterOverridden(props->IsSpaceAfterOverridden());
    if (props->IsSpaceAfterOverridden())
        f->set_spaceAfter(static_cast<int32_t>(props->GetSpaceAfter()));
    f->set_lineSpacingOverridden(props->IsLineSpacingOverridden());
    if (props->IsLineSpacingOverridden())
    {
        f->set_lineSpacingMethod(props->LineSpacingMethod());
        f->set_lineSpacing(static_cast<int32_t>(props->GetLineSpacing()));
    }
    f->set_innerTableCell(props->GetInnerTableCell());
    f->set_firstLineLeadingIndentOverridden(props->IsFirstLineLeadingIndentOverridden());
    if (props->IsFirstLineLeadingIndentOverridden())
        f->set_firstLineLeadingIndent(props->GetFirstLineLeadingIndent());
    f->set_leadingIndentOverridden(props->IsLeadingIndentOverridden());
    if (props->IsLeadingIndentOverridden())
        f->set_leadingIndent(props->GetLeadingIndent());
    return f;
}

void ParaFormatConvertor::UpdateProps(SCEngine::SC_ParaUpdateProps& props, const ClipParaFormat& format)
{
    if (format.justificationOverridden())
        props.SetJustification(format.justification());
    if (format.baseStyleIndexOverridden())
        props.SetStyleIndex(format.baseStyleIndex());
    if (format.spaceBeforeOverridden())
        props.SetSpaceBefore(static_cast<uint32_t>(format.spaceBefore()));
    if (format.spaceAfterOverridden())
        props.SetSpaceAfter(static_cast<uint32_t>(format.spaceAfter()));
    if (format.lineSpacingOverridden())
        props.SetLineSpacing(format.lineSpacingMethod(), static_cast<int16_t>(format.lineSpacing()));
    props.SetInnerTableCell(format.innerTableCell());
    if (format.firstLineLeadingIndentOverridden())
        props.SetFirstLineLeadingIndent(format.firstLineLeadingIndent());
    if (format.leadingIndentOverridden())
        props.SetLeadingIndent(format.leadingIndent());
}

} // namespace SC_App
} // namespace ORX
