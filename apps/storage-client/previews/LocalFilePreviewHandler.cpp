/*
 * Defines the error domain string that the header declares extern.
 */
#include "apps/storage-client/previews/LocalFilePreviewHandler.h"

const char* const LocalFilePreviewHandlerErrorDomain = "LocalFilePreviewHandlerErrorDomain";
