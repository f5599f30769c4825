#pragma once
// What the data-model test fixtures share: the recording prompt, and putting
// the process-wide modes of the data model back to those of a freshly
// started program between tests.

#include "model/core/DBase.h"
#include "model/core/ErrorText.h"
#include "support/RecordingPrompt.h"

namespace testsupport {

// No report-all mode, no verify reporting or log, no current error text and
// no import cache left over from an earlier test.
inline void ResetDataModelModes() {
  DBase::ResetImportCache();
  SetErrorReporting(false, true);
  SetVerifyReporting(false);
  ClearVerifyLog();
  ClearErrorText();
}

}  // namespace testsupport
