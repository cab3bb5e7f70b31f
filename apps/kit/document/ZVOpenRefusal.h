#pragma once
// Why an editor cannot open a file, told in place of a bare "cannot open"
// when the reason is one the user can act on: an item that is not a regular
// file, an encrypted package whose encryption is not decrypted here, or a
// file that holds another kind of document than its name says.
#include <string>

// The kind of document a file holds, from its content: "doc", "xls" or "ppt"
// for a compound file with a Word, Excel or PowerPoint main stream; "docx",
// "xlsx" or "pptx" for a zip package by its main part (else by the name's
// ending) and for an encrypted package (its content says nothing before it
// is decrypted) by the name's ending; empty for anything else. Only a
// regular file is opened (a pipe never is, so nothing blocks); never throws.
std::string ZVDocumentKindOfContent(const std::string& path);

// The kind a name's ending says, in the same words; empty for any other.
std::string ZVDocumentKindOfName(const std::string& path);

// Whether something other than a regular file (a pipe, a device, a folder)
// is at path; asked without opening it.
bool ZVIsNonRegularItem(const std::string& path);

// The shared bundle's text for the reason the file at path cannot be opened,
// when it is one of those above; empty otherwise (the editor then says what
// it says for a damaged file or for what it names itself).
std::u16string ZVOpenRefusalMessage(const std::string& path);
