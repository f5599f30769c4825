// Projects that once came back other than they were opened, kept as files
// of tests/data/roundtrip, each as small as its fault allows. Each file is
// opened and saved in the kind its fault went through, and that save is
// opened again. What the fault changed is the same in the saved project and
// in the reopened one (and, where the row names it, what the file says).
// The reopened project then saves to the same bytes again.

#include <fstream>
#include <string>

#include "codec/setup/SetupCodecSupport.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/DContainer.h"
#include "model/core/TerminalFolderPath.h"
#include "support/DamagedFile.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

std::string PrinterChoices(DProject& p) {
  DSetupPrinter* printer = ProjectAccess::Find(&p)->GetSetup()->GetPrinter();
  return "PrinterType=" + std::to_string(printer->PrinterType().GetValue()) +
         " PaperType=" + std::to_string(printer->PaperType().GetValue());
}

// What the memory check counts.
std::string ProjectSize(DProject& p) { return std::to_string(p.GetSize()); }

std::string SymbolSizes(DProject& p) {
  const DSymbol* symbol = ProjectAccess::Find(&p)->GetSymbolContainer()->FindByName("EMPTY");
  if (!symbol) return "no symbol";
  return std::to_string(symbol->m_xSize.Get()) + "x" + std::to_string(symbol->m_ySize.Get());
}

std::string ColourScheme(DProject& p) { return "[" + p.ColorScheme().Get() + "]"; }

std::string TextPlaces(DProject& p) {
  auto* block = dynamic_cast<DContainer*>(ProjectAccess::Find(&p)->GetBlockContainer()->FindBlock(2));
  if (!block) return "no block";
  std::string places;
  block->ForEachChild([&](const DBase& child) {
    if (auto* text = dynamic_cast<const DGrStaticText*>(&child))
      places += std::to_string(text->GetRowOrX()) + "," + std::to_string(text->GetColOrY()) + " ";
  });
  return places;
}

struct KeptProject {
  const char* file;
  ProjectFileKind through;
  std::string (*probe)(DProject&);
  const char* expected;  // nullptr: only the same before and after the reopen
};

const KeptProject kKeptProjects[] = {
    // Choices that name no keyword (0 on a terminal whose defaults are
    // others) were left out of the text file and reopened as the defaults.
    {"printer_choices_without_a_keyword.jva", ProjectFileKind::ImportExport, PrinterChoices,
     "PrinterType=0 PaperType=0"},
    // A text project without its setup: the save lets the ports follow the
    // driver, and stored the sizes counted before, which the reopen counted
    // again.
    {"setup_without_its_ports.jva", ProjectFileKind::Binary, ProjectSize, nullptr},
    // A symbol without a bitmap lost its sizes in the binary file.
    {"symbol_6x0_without_bitmap.jva", ProjectFileKind::Binary, SymbolSizes, "6x0"},
    // A scheme named with a line end (the colour folder holds a file of that
    // name) was cut by the text file and lost on the reopen: it is never
    // taken.
    {"colour_scheme_ending_in_cr.jvb", ProjectFileKind::ImportExport, ColourScheme, "[]"},
    // Text objects without an extent (no text rules on the test terminal)
    // moved a pixel down and right at every text import, also on the
    // screen's edges.
    {"text_objects_without_extent.jva", ProjectFileKind::ImportExport, TextPlaces, "7,9 0,0 0,9 7,0 "},
};

class ProjectRoundTripFiles : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    RegisterSetupCodecFamilies();
  }
};

TEST_F(ProjectRoundTripFiles, EachKeptProjectComesBackAsItWasSaved) {
  // The scheme file the colour scheme row names.
  {
    DProject terminal(testsupport::ProjectTestTerminal::kType, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    TerminalFolderPath folder;
    ASSERT_GT(folder.BuildColorFolder(terminal.GetTerminal()), 0);
    std::ofstream(folder.GetPath() + "/Night\r.clr") << "[ColorScheme]\nNumberOfColors=16\n";
  }
  for (const KeptProject& k : kKeptProjects) {
    SCOPED_TRACE(k.file);
    const std::string bytes = testsupport::ReadRoundTripText(k.file);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<DProject> opened = OpenProjectBytes(bytes, k.file);
    ASSERT_NE(opened, nullptr);
    const std::string saved = ProjectFileBytes(*opened, k.through);
    const std::string before = k.probe(*opened);
    if (k.expected) { EXPECT_EQ(before, k.expected); }
    std::unique_ptr<DProject> reopened = OpenProjectBytes(saved, k.file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(k.probe(*reopened), before);
    EXPECT_TRUE(ProjectFileBytes(*reopened, k.through) == saved) << "the second save differs";
  }
}

}  // namespace
}  // namespace projecttest
