// Lists from outside: the PLC tool's name files (read by the name-file
// library, which never writes them), the name list text import (in its
// plain OEM, plain ANSI and OID forms, as the name list view imports it,
// then exported and imported again), the driver list of the driver update
// (signed, from disk, as its dialog reads it) and the driver cabinets (each
// file where its kind goes, nothing anywhere else).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drivers/update/CDriverDownloadDialog.h"
#include "drivers/update/DriverInstaller.h"
#include "fuzz/FuzzHarness.h"
#include "fuzz/FuzzTargets.h"
#include "model/contents/IONaming.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "modules/namefiles/NmVinta.h"
#include "modules/support/NameFileWriter.h"
#include "platform/CabinetLibrary.h"
#include "platform/Profile.h"
#include "support/CabinetWriter.h"
#include "support/SigningKeyPair.h"
#include "views/NameListFile.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// ---- name files ----

// Every look-up and walk the I/O naming module makes of a file.
void RunNameFile(const std::string& input) {
  const std::string path = WriteScratchFile("names.dat", input);
  const int handle = nmVintaOpen(path.c_str());
  if (handle < 0) return;
  char io[NM_VINTA_IO_SIZE], name[NM_VINTA_NAME_SIZE], comment[NM_VINTA_COMMENT_SIZE];
  char ioBack[NM_VINTA_IO_SIZE], nameBack[NM_VINTA_NAME_SIZE];
  using Step = int (*)(int, char*, char*);
  const struct Walk {
    Step first, next;
  } walks[] = {{&nmVintaIOFindFirst, &nmVintaIOFindNext},  {&nmVintaIOFindLast, &nmVintaIOFindPrev},
               {&nmVintaNameFindFirst, &nmVintaNameFindNext}, {&nmVintaNameFindLast, &nmVintaNameFindPrev}};
  for (const Walk& w : walks) {
    int steps = 0;
    for (int ok = w.first(handle, io, name); ok && steps < 5000; ok = w.next(handle, io, name), ++steps) {
      nmVintaIOToName(handle, io, nameBack);
      nmVintaIOToComment(handle, io, comment);
      nmVintaNameToIO(handle, name, ioBack);
      nmVintaIOFindCurr(handle, io, name);
      nmVintaNameFindCurr(handle, io, name);
    }
  }
  nmVintaIOFindGE(handle, "M", io, name);
  nmVintaNameFindGE(handle, "P", io, name);
  nmVintaClose(handle);
}

Seeds NameFileSeeds() {
  const std::vector<namefiletest::Signal> signals = {
      {"X12", "START", "start button"}, {"Y3", "MOTOR", "main motor"}, {"M123", "READY", ""},
      {"D100", "SPEED", "motor speed in rpm"}, {"D101", "LEVEL", "tank level"}, {"T5", "DELAY", "start delay"},
  };
  Seeds seeds;
  const struct {
    const char* name;
    namefiletest::Layout layout;
  } layouts[] = {{"one-leaf", {}}, {"three-levels", {3, 2, 250}}, {"pieces", {150, 150, 4}}};
  for (const auto& l : layouts) {
    const namefiletest::Image image = namefiletest::Build(namefiletest::NameFileRecords(signals), l.layout);
    seeds.push_back({l.name, std::string(image.bytes.begin(), image.bytes.end())});
  }
  return seeds;
}

// ---- name lists ----

struct NameListForm {
  const char* name;
  bool ansi;
  bool oid;
  int commentPosition;
};
constexpr NameListForm kNameListForms[] = {{"oem", false, false, 3}, {"ansi", true, false, 3}, {"oid", false, true, 5}};

DIONamingContainer* NamesOf(DProject& project) {
  return dynamic_cast<DIONamingContainer*>(project.GetMember(DProject::kIONaming));
}

// Reads the file as the view imports it, with the separator the view
// proposes (the one it detects) or the one given; the separator read with.
char ImportNames(const std::string& path, const NameListForm& form, DProject& project, char separator = 0) {
  NameListFile file;
  if (!file.OpenRead(path)) return 0;
  if (!separator) file.DetectSeparator(separator);
  if (!separator) separator = '\t';
  file.SetSeparator(separator);
  file.SetColumns(1, 2, form.commentPosition);
  file.SetAnsiFormat(form.ansi);
  file.ImportNameList(NamesOf(project), form.oid, project.GetDriver(), true);
  file.Close();
  return separator;
}

std::string ExportNames(const std::string& path, const NameListForm& form, char separator, DProject& project) {
  NameListFile file;
  if (!file.OpenWrite(path)) return {};
  file.SetSeparator(separator);
  file.SetColumns(1, 2, form.commentPosition);
  file.SetAnsiFormat(form.ansi);
  const bool written = file.ExportNameList("JVQ", "4.0", NamesOf(project)) != 0;
  if (!file.Close() || !written) return {};
  return ReadWholeFile(path);
}

void RunNameList(const std::string& input) {
  const std::string path = WriteScratchFile("names.txt", input);
  for (const NameListForm& form : kNameListForms) {
    std::unique_ptr<DProject> project = NewProject(TerminalTypes().front());
    if (!project || !NamesOf(*project)) return;
    CurrentProjectScope current(project.get());
    const char separator = ImportNames(path, form, *project);
    if (!separator || NamesOf(*project)->GetChildCount() == 0) continue;
    ExpectProjectRoundTrips(*project);
    // Exported, imported (as a plain list of the same columns and
    // separator) and exported again: the same file.
    const std::string first = ExportNames(ScratchFolder() + "/first.txt", form, separator, *project);
    if (first.empty()) continue;
    std::unique_ptr<DProject> other = NewProject(TerminalTypes().front());
    CurrentProjectScope again(other.get());
    NameListForm plain = form;
    plain.oid = false;
    ImportNames(ScratchFolder() + "/first.txt", plain, *other, separator);
    ExpectSameBytes(first, ExportNames(ScratchFolder() + "/again.txt", form, separator, *other),
                    (std::string("name list, ") + form.name).c_str());
  }
}

Seeds NameListSeeds() {
  return {
      {"tabs", "// JVQ 4.0\r\n// Name\tAddress\tComment\r\nPump\tD100\tmain pump\r\nValve\tM3\t\r\n\r\nK\x81hler\tD2\tcooler\r\n"},
      {"semicolons", "; names\r\n; Name;Address;Comment\r\nStart;X12;start button\r\nStop;X13;\r\n"},
      {"commas", "Motor,Y3,main motor\nLevel,D101,tank level\n"},
      {"oid", "node:N1\r\nchecksum:77\r\nMotor\tI\t0\t1\tfan\r\nHeater\tQ\t1\t2\theater\r\n"},
  };
}

// ---- driver lists ----

// The list read from disk as the driver update reads it: signed by the key
// the profile names, shown with the versions installed, the newer marked.
void RunDriverList(const std::string& input) {
  static const testsupport::SigningKeyPair* keys = new testsupport::SigningKeyPair;
  Profile::App().WriteProfileString("Driver update", "SigningKey", keys->PublicKeyText());
  const std::string path = WriteScratchFile("drivers.jvd", input);
  WriteScratchFile("drivers.jvd.sig", keys->Sign(input));
  CCabinetLibrary cabinets;
  CDriverDownloadDialog dialog(path, &cabinets, nullptr);
  DriverUpdate::TargetFolders folders;
  folders.drivers = ScratchFolder() + "/drivers";
  folders.manual = ScratchFolder() + "/manual";
  folders.demo = ScratchFolder() + "/demo";
  folders.staging = ScratchFolder() + "/staging";
  dialog.SetTargetFolders(folders);
  dialog.OnInitDialog();
  dialog.OnMarkNewer();
}

Seeds DriverListSeeds() {
  return {
      {"two", "test_drv\tThe test driver\t2.1\ttest_drv.cab\r\nmodbus_drv\tMODBUS master\t1.04\tsub/modbus.cab\r\n"},
      {"odd", "\r\nonly_name\r\nname\tdescription\r\nname\tdescription\tNot installed\tplace\twith\ttabs\n"},
  };
}

// ---- driver cabinets ----

// The cabinet extracted into folders of its own: whatever it holds, every
// file it installs is in the folder of its kind, nothing lands anywhere
// else, and an extraction that fails installs nothing.
void RunCabinet(const std::string& input) {
  const std::string path = WriteScratchFile("update.cab", input);
  const std::string root = ScratchFolder() + "/install";
  DriverUpdate::TargetFolders folders{root + "/drivers", root + "/manual", root + "/demo", root + "/data"};
  for (const std::string* f : {&folders.drivers, &folders.manual, &folders.demo}) fs::create_directories(*f);
  static const CCabinetLibrary* cabinets = new CCabinetLibrary;
  const DriverUpdate::InstallResult result = DriverUpdate::InstallCabinet(path, *cabinets, folders, nullptr);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ScratchFolder(), ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = it->path().string();
    if (file == path) continue;
    const std::string folder = it->path().parent_path().string();
    if (folder != folders.drivers && folder != folders.manual && folder != folders.demo)
      Finding("a cabinet left " + file + " outside the folders of its kinds");
    if (!result.ok) Finding("a cabinet that failed to install left " + file);
  }
}

Seeds CabinetSeeds() {
  const std::vector<testsupport::CabinetFile> files = {
      {"test_drv.so", std::string(300, 'D')},  {"test_drv.hlp", "help"},    {"test_drv.cnt", "contents"},
      {"MANUAL.PDF", "%PDF-1.4"},              {"demo/Line.jva", "; demo"}, {"demo/Line.jvb", "binary"},
      {"old.dll", "skipped"},                  {"readme.txt", "skipped"},   {"..\\up\\escape.so", "base name only"},
  };
  const std::vector<uint8_t> all = testsupport::MakeCabinet(files);
  const std::vector<uint8_t> one = testsupport::MakeCabinet({{"drv.so", "ELF"}});
  return {{"all-kinds", std::string(all.begin(), all.end())}, {"one-driver", std::string(one.begin(), one.end())}};
}

}  // namespace

std::vector<Target> ListFileTargets() {
  return {
      {"name_file", &RunNameFile, &NameFileSeeds},
      {"name_list", &RunNameList, &NameListSeeds},
      {"driver_list", &RunDriverList, &DriverListSeeds},
      {"driver_cabinet", &RunCabinet, &CabinetSeeds},
  };
}

}  // namespace fuzz
