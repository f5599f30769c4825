// Opens arbitrary bytes as a binary project file (JV_FUZZ_KIND 0) or as an
// import/export text file (1). Every outcome but a file error, an aborted
// binding or a project is a finding. A project that opens is the user's
// work from then on: saved and opened again, in either kind, it must be the
// same project (save, open and save again gives the same bytes, binary and
// text, and the binary save opened and saved as text gives the direct text
// save); a difference, or a save this program cannot open again, is a
// finding too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "codec/setup/SetupCodecSupport.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectFile.h"
#include "platform/FileException.h"
#include "support/ProjectTestHardware.h"

namespace {

struct World {
  World() {
    testsupport::RegisterProjectClasses();
    // The setup parts' own codecs, as the program has them.
    RegisterSetupCodecFamilies();
    root = std::make_unique<DMain>();
  }
  testsupport::DefaultAnswerPrompt prompt;
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
};

// With JV_FUZZ_DUMP=<folder>, the saves of a run are kept whole there.
void Dump(const char* name, const std::string& bytes) {
  const char* folder = std::getenv("JV_FUZZ_DUMP");
  if (!folder) return;
  if (FILE* out = std::fopen((std::string(folder) + "/" + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

// Stops the run with the first difference of two saves.
void ExpectSameBytes(const std::string& first, const std::string& again, const char* what) {
  if (first == again) return;
  size_t at = 0;
  while (at < first.size() && at < again.size() && first[at] == again[at]) ++at;
  const size_t from = at > 80 ? at - 80 : 0;
  // JV_FUZZ_DUMP=<folder> keeps both saves whole, for a diff.
  Dump("first", first);
  Dump("again", again);
  std::fprintf(stderr, "%s: the saves differ at byte %zu\n--- first:\n%s\n--- again:\n%s\n", what, at,
               first.substr(from, 160).c_str(), again.substr(from, 160).c_str());
  std::abort();
}

// Our own save opens again; anything else is a finding.
std::unique_ptr<DProject> Reopen(const std::string& bytes, const char* what) {
  try {
    if (std::unique_ptr<DProject> project = OpenProjectBytes(bytes, "again")) return project;
  } catch (const FileException&) {
  } catch (const UserAbortException&) {
  }
  std::fprintf(stderr, "%s: the program's own save does not open again\n", what);
  std::abort();
}

// A project saves as its document saves it: current while it is written.
std::string Save(DProject& project, ProjectFileKind kind) {
  CurrentProjectScope current(&project);
  return ProjectFileBytes(project, kind);
}

void ExpectRoundTrips(DProject& project) {
  const std::string binary = Save(project, ProjectFileKind::Binary);
  const std::string text = Save(project, ProjectFileKind::ImportExport);
  Dump("text", text);
  std::unique_ptr<DProject> fromBinary = Reopen(binary, "binary");
  ExpectSameBytes(binary, Save(*fromBinary, ProjectFileKind::Binary), "binary");
  // A text save marks the project with the file version: it comes after
  // the binary one.
  const std::string binaryThenText = Save(*fromBinary, ProjectFileKind::ImportExport);
  Dump("binary-text", binaryThenText);
  ExpectSameBytes(text, binaryThenText, "binary, then text");
  std::unique_ptr<DProject> fromText = Reopen(text, "text");
  ExpectSameBytes(text, Save(*fromText, ProjectFileKind::ImportExport), "text");
}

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
  std::unique_ptr<DProject> project;
  try {
    project = OpenProjectBytes(bytes, "fuzz");
  } catch (const FileException&) {
  } catch (const UserAbortException&) {
  }
  if (project) ExpectRoundTrips(*project);
  return 0;
}
