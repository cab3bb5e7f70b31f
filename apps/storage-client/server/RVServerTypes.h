#pragma once
#include <string>
#include <vector>

// Between the type identifiers that name file types in the suite and the
// MIME types of the web service, with the fixed list of the MIME types the
// service knows (built into a table on first use, kept for the process).
class RVServerTypes
{
public:
    // Every identifier the type table ties to the MIME type (sorted).
    static std::vector<std::string> allUTIsForMimeType(const std::string& mimeType);
    // The table's preferred identifier; empty for none.
    static std::string utiForMimeType(const std::string& mimeType);
    // The service's MIME type for the identifier (the first listed MIME
    // type that claims it), else the type table's preferred one, else
    // "application/octet-stream".
    static std::string mimeTypeForUTI(const std::string& uti);
    static void initServerMimeTypes();
    // The service's list, in order (49 entries).
    static const std::vector<std::string>& serverMimeTypes();
    RVServerTypes() = delete;
};
