#pragma once
// Entry functions that read the two package parts every open-XML package has:
// "[Content_Types].xml" and ".rels" parts. The tests, the fuzz target and
// the package object read them through these.

class ContentTypes;

namespace ORX { namespace OfficeOpenXML {

class MsoxRelationshipList;
class XmlByteSource;

// Appends the relationships of the part to the list (which is not cleared).
// Takes the source and frees it. Not well-formed XML or a TargetMode other
// than "External"/"Internal" throws CsException 1; the relationships read
// before that stay in the list.
void ReadRelationshipsPart(XmlByteSource* source, MsoxRelationshipList& list);

// Merges the Default and Override entries of the part into the tables.
// Takes the source and frees it. Not well-formed XML throws CsException 1;
// a Default or Override without both its attributes throws CsException -1.
// Entries read before a failure stay.
void ReadContentTypesPart(XmlByteSource* source, ContentTypes& contentTypes);

} } // namespace ORX::OfficeOpenXML
