// Writes the seeds of the project file targets into a folder: a new project
// of every terminal type, as a binary file into <folder>/archive and as an
// import/export text file into <folder>/text.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "codec/setup/SetupCodecSupport.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "support/ProjectTestHardware.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder / "archive");
  std::filesystem::create_directories(folder / "text");
  testsupport::RegisterProjectClasses();
  RegisterSetupCodecFamilies();
  testsupport::DefaultAnswerPrompt prompt;
  testsupport::ProjectTestHardware hardware;
  auto root = std::make_unique<DMain>();
  TerminalListEntry entry;
  int written = 0;
  for (int i = 0; GetTerminalListEntry(i, entry); ++i) {
    if (!root->CreateProjectFor(entry.typeNumber, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) continue;
    DProject& project = *GetCurrentProject();
    if (DBase* setup = project.GetMember(DProject::kSetup)) setup->Reset();
    project.RecomputeSize();
    const std::string name = "new-" + std::to_string(entry.typeNumber);
    std::ofstream(folder / "archive" / (name + ".jvq"), std::ios::binary) << ProjectFileBytes(project, ProjectFileKind::Binary);
    std::ofstream(folder / "text" / (name + ".jva"), std::ios::binary)
        << ProjectFileBytes(project, ProjectFileKind::ImportExport);
    ++written;
  }
  std::printf("%d terminal types\n", written);
  return written > 0 ? 0 : 1;
}
