#pragma once
// Smart tags of a document: the binary formats neither read nor keep them,
// so the record holds nothing.
class OcSmartTags
{
public:
    OcSmartTags() {}
    virtual ~OcSmartTags() {}
};
