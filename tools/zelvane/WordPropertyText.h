#pragma once
// Text of Word property sets for the host's listings: the overridden
// properties as Name=value in declaration order, separated by spaces.
#include <string>

class WrdCharacterProperties;
class WrdParagraphProperties;
class WrdSectionProperties;
class WrdTableProperties;

namespace zelvane {

// Colours as #RRGGBB or auto, borders and shadings by their fields
// (Border.type=...), date-times as YYYY-MM-DDTHH:MM; prefix goes before every
// name ("rev." for the set a property revision gives).
std::string characterPropertiesText(const WrdCharacterProperties& properties, const std::string& prefix = "");

// Records as Name=value pairs of their fields; tab stops as Tabs=POS/ALIGN/LEADER,...
// and TabsDeleted=POS~TOLERANCE,...
std::string paragraphPropertiesText(const WrdParagraphProperties& properties, const std::string& prefix = "");
// Borders as TYPE/WIDTH/COLOUR, shadings as PATTERN/FOREGROUND/BACKGROUND,
// the boundaries as Bounds=X0,X1,..., each cell's properties as cN.Name=value.
std::string tablePropertiesText(const WrdTableProperties& properties, const std::string& prefix = "");
// Borders as TYPE/WIDTH/COLOUR, column widths and gaps as ColumnWidth.N and ColumnGap.N.
std::string sectionPropertiesText(const WrdSectionProperties& properties, const std::string& prefix = "");

} // namespace zelvane
