// Opens arbitrary bytes as a binary project file (JV_FUZZ_KIND 0) or as an
// import/export text file (1). Every outcome but a file error, an aborted
// binding or a project is a finding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectFile.h"
#include "platform/FileException.h"
#include "support/ProjectTestHardware.h"

namespace {

struct World {
  World() {
    testsupport::RegisterProjectClasses();
    root = std::make_unique<DMain>();
  }
  testsupport::DefaultAnswerPrompt prompt;
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ProjectFileKind kind = DetectProjectFileKind(data, size);
#if JV_FUZZ_KIND == 0
  if (kind != ProjectFileKind::Binary) return 0;
#else
  if (kind != ProjectFileKind::ImportExport) bytes = "; Velodan import/export file, format 2\n" + bytes;
#endif
  try {
    OpenProjectBytes(bytes, "fuzz");
  } catch (const FileException&) {
  } catch (const UserAbortException&) {
  }
  return 0;
}
