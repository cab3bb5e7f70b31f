#include "formats/excel/XlPublishingRecords.h"

#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"

XlPub::~XlPub()
{
    delete publishedArea;
    delete section;
    delete[] alias;
}

void XlPub::setPublishedArea(XlRef* r)
{
    replaceOwned(publishedArea, r);
}

void XlPub::setSection(XlSec* s)
{
    replaceOwned(section, s);
}

void XlPub::setAlias(unsigned char* p)
{
    replaceOwnedArray(alias, p);
}

XlSub::~XlSub()
{
    delete subscribedArea;
    delete section;
    delete[] alias;
    delete publisherPath;
}

void XlSub::setSubscribedArea(XlRef* r)
{
    replaceOwned(subscribedArea, r);
}

void XlSub::setSection(XlSec* s)
{
    replaceOwned(section, s);
}

void XlSub::setPubPath(XlString* s)
{
    replaceOwned(publisherPath, s);
}

void XlSub::setAlias(unsigned char* p)
{
    replaceOwnedArray(alias, p);
}

XlLpr::~XlLpr()
{
    delete printerName;
}

void XlLpr::setPrinterStr(XlString* s)
{
    replaceOwned(printerName, s);
}

XlSound::~XlSound()
{
    delete[] soundData;
}

void XlSound::setSoundData(unsigned char* p, unsigned long n)
{
    replaceOwnedArray(soundData, p);
    soundLength = p ? static_cast<uint32_t>(n) : 0;
}

XlObjProj::~XlObjProj()
{
    delete[] project;
}

void XlObjProj::setVbProj(unsigned char* p, unsigned short n)
{
    replaceOwnedArray(project, p);
    projectLength = p ? n : 0;
}

XlOleSize::~XlOleSize()
{
    delete oleArea;
}

void XlOleSize::setOleArea(XlRef* r)
{
    replaceOwned(oleArea, r);
}

ZV_XL_ACCEPT(XlPub)
ZV_XL_ACCEPT(XlSub)
ZV_XL_ACCEPT(XlEdg)
ZV_XL_ACCEPT(XlLpr)
ZV_XL_ACCEPT(XlSound)
ZV_XL_ACCEPT(XlObjProj)
ZV_XL_ACCEPT(XlOleSize)
