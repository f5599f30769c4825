/*
 * Expands the data-class implementation macro once for each shared sample class.
 */
#include "CoreFixtures.h"

namespace coretest {
JV_IMPLEMENT_DATA_CLASS(Sample)
JV_IMPLEMENT_DATA_CLASS(SampleList)
}  // namespace coretest
