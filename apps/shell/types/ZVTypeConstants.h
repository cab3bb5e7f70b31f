/*
 * Offers one set of names for the identifier strings that the type tables and their callers
 * exchange. The names are pointers to C strings, so they must be compared by content, which
 * comparing with a std::string does. Comparing two of the names with each other would compare
 * addresses.
 */
#pragma once

// The type identifiers the suite names documents by, the platform's type
// constants it uses, and the two tag classes.

extern const char* const kUTTagClassFilenameExtension; // "public.filename-extension"
// Selects the MIME list of a type, as the constant above selects the extension list; a declared
// type has no tags in other classes.
extern const char* const kUTTagClassMIMEType;          // "public.mime-type"

// Several of these serve as conformance targets in categoryForType, so they stand for whole
// families of types, not just for the type named.
extern const char* const kUTTypeFolder;
extern const char* const kUTTypeDirectory;
extern const char* const kUTTypePackage;
extern const char* const kUTTypeData;
extern const char* const kUTTypeText;
extern const char* const kUTTypePlainText;
extern const char* const kUTTypeRTF;
extern const char* const kUTTypeHTML;
extern const char* const kUTTypeImage;
extern const char* const kUTTypeJPEG;
extern const char* const kUTTypeJPEG2000;
extern const char* const kUTTypePNG;
extern const char* const kUTTypeICO;
extern const char* const kUTTypeAudio;
extern const char* const kUTTypeVideo;
extern const char* const kUTTypeArchive;

// Some of these repeat an identifier from the group above under a second name, so different names
// do not imply different types.
extern const char* const kZVCSSTextType;
extern const char* const kZVPlainTextType;
extern const char* const kZVMSWordDocType;
extern const char* const kZVMSWord2007DocType;
extern const char* const kZVMSWord2007MacroEnabledDocType;
extern const char* const kZVMSExcelSpreadsheetType;
extern const char* const kZVMSExcel2007SpreadsheetType;
extern const char* const kZVMSExcel2007MacroEnabledSpreadsheetType;
extern const char* const kZVMSExcel2007TemplateType;
extern const char* const kZVMSPowerpointPresentationType1;
extern const char* const kZVMSPowerpointPresentationType;
extern const char* const kZVMSPowerpointPresentationTypePps;
extern const char* const kZVMSPowerpointPresentationTypePot;
extern const char* const kZVMSPowerpoint2007PresentationType;
extern const char* const kZVMSPowerpoint2007SlideshowType;
extern const char* const kZVKeynotePackageDocumentType;
extern const char* const kZVPagesPackageDocumentType;
extern const char* const kZVNumbersPackageDocumentType;
extern const char* const kZVWebDocType;
extern const char* const kZVPDFType;
extern const char* const kZVHTMLType;
extern const char* const kZVXHTMLType;
extern const char* const kZVWebArchiveType;
