/*
 * Throws the given reason under one fixed name, never returning.
 */
#include "foundation/zip/ApplicationException.h"

void ThrowApplicationException(const std::string& reason)
{
    throw ApplicationException("MiniZipWrapper", reason);
}
