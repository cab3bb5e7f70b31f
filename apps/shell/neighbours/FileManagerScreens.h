#pragma once
#include <string>
#include <vector>

#include "apps/shell/attachments/AttachmentDetailsViewController.h"
#include "apps/shell/attachments/AttachmentsListViewController.h"
#include "apps/shell/browser/FileDetailsViewController.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/browser/SelectFolderViewController.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/controllers/PfViewController.h"

// The screens the root navigation pushes and answers: the file list, the
// details of a file and the save-as chooser are apps/shell/browser's; the
// mail's list of received attachments and the details of one are
// apps/shell/attachments'.
