#pragma once
// The attachments account's settings and editor live with the attachments
// screens.
#include "apps/shell/attachments/AttachmentsAccountPrefs.h"
#include "apps/shell/attachments/EditAttachmentsAccountController.h"
