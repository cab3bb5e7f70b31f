/*
 * Gives the tag class and type identifier constants their values. They are pointers to string
 * literals, initialized at compile time, so code that runs during static initialization can
 * already use them.
 */
#include "apps/shell/types/ZVTypeConstants.h"

// The header has to be included above: without its extern declarations, const objects at namespace
// scope would be private to this file and the users would not link. DeclaredTypes compares the tag
// class exactly, case included.
const char* const kUTTagClassFilenameExtension = "public.filename-extension";
const char* const kUTTagClassMIMEType = "public.mime-type";

const char* const kUTTypeFolder = "public.folder";
const char* const kUTTypeDirectory = "public.directory";
// Conforming to this keeps a type out of the folder category even when it also conforms to
// kUTTypeDirectory.
const char* const kUTTypePackage = "com.apple.package";
const char* const kUTTypeData = "public.data";
const char* const kUTTypeText = "public.text";
const char* const kUTTypePlainText = "public.plain-text";
const char* const kUTTypeRTF = "public.rtf";
const char* const kUTTypeHTML = "public.html";
const char* const kUTTypeImage = "public.image";
const char* const kUTTypeJPEG = "public.jpeg";
const char* const kUTTypeJPEG2000 = "public.jpeg-2000";
const char* const kUTTypePNG = "public.png";
const char* const kUTTypeICO = "com.microsoft.ico";
const char* const kUTTypeAudio = "public.audio";
const char* const kUTTypeVideo = "public.video";
const char* const kUTTypeArchive = "public.archive";

const char* const kZVCSSTextType = "public.css";
// Same identifier as kUTTypePlainText; kZVHTMLType and kUTTypeHTML form another such pair. A
// change to one value of a pair has to be made to the other.
const char* const kZVPlainTextType = "public.plain-text";
// categoryForType sorts the office types by the start of these strings, for example
// "com.microsoft.word", so a changed prefix also changes the category.
const char* const kZVMSWordDocType = "com.microsoft.word.doc";
const char* const kZVMSWord2007DocType = "org.openxmlformats.wordprocessingml.document";
const char* const kZVMSWord2007MacroEnabledDocType = "org.openxmlformats.wordprocessingml.document.macroenabled";
const char* const kZVMSExcelSpreadsheetType = "com.microsoft.excel.xls";
const char* const kZVMSExcel2007SpreadsheetType = "org.openxmlformats.spreadsheetml.sheet";
const char* const kZVMSExcel2007MacroEnabledSpreadsheetType = "org.openxmlformats.spreadsheetml.sheet.macroenabled";
const char* const kZVMSExcel2007TemplateType = "org.openxmlformats.spreadsheetml.template";
const char* const kZVMSPowerpointPresentationType1 = "com.microsoft.powerpoint.plugin";
const char* const kZVMSPowerpointPresentationType = "com.microsoft.powerpoint.ppt";
const char* const kZVMSPowerpointPresentationTypePps = "com.microsoft.powerpoint.pps";
const char* const kZVMSPowerpointPresentationTypePot = "com.microsoft.powerpoint.pot";
// savedTypeForType replaces this type with kZVMSPowerpointPresentationType by exact comparison.
const char* const kZVMSPowerpoint2007PresentationType = "org.openxmlformats.presentationml.presentation";
const char* const kZVMSPowerpoint2007SlideshowType = "org.openxmlformats.presentationml.slideshow";
const char* const kZVKeynotePackageDocumentType = "com.apple.iwork.keynote.key";
const char* const kZVPagesPackageDocumentType = "com.apple.iwork.pages.pages";
const char* const kZVNumbersPackageDocumentType = "com.apple.iwork.numbers.numbers";
const char* const kZVWebDocType = "com.boxnet.webdoc";
const char* const kZVPDFType = "com.adobe.pdf";
const char* const kZVHTMLType = "public.html";
const char* const kZVXHTMLType = "public.xhtml";
const char* const kZVWebArchiveType = "com.apple.webarchive";
