#pragma once
// The DrawingML elements an inline drawing holds under the prefix "wp": its
// extent, its drawing properties and its graphic-frame properties, written by
// the DrawingML writers through the namespace wrapper.
#include "openxml/wordprocessingml/WPD_WritingState.h"

#include "openxml/drawingml/DmlWriters.h"

#include "foundation/xml/ReplaceNamespace.h"

namespace ZavO { namespace WPD {

typedef ::ORX::OfficeOpenXML::ReplaceNamespace<WPD_WritingState, ::DML::DrawMain::CT_PositiveSize2D_Writer,
                                               ::DML::DrawMain::iCT_PositiveSize2D_Generator>
    WPD_Extent_Writer;
typedef ::ORX::OfficeOpenXML::ReplaceNamespace<WPD_WritingState, ::DML::DrawMain::CT_NonVisualDrawingProps_Writer,
                                               ::DML::DrawMain::iCT_NonVisualDrawingProps_Generator>
    WPD_DocPr_Writer;
typedef ::ORX::OfficeOpenXML::ReplaceNamespace<WPD_WritingState,
                                               ::DML::DrawMain::CT_NonVisualGraphicFrameProperties_Writer,
                                               ::DML::DrawMain::iCT_NonVisualGraphicFrameProperties_Generator>
    WPD_GraphicFramePr_Writer;

} } // namespace ZavO::WPD
