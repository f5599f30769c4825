// A project's driver selection through both project files, with the build's
// drivers: on a terminal without loadable drivers the files also carry the
// older controller name, which binds the driver through the older controller
// table, and the protocol picks the variant of a name that several
// protocols share; the reopened project has the driver it was saved with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Application.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "support/ProgramStart.h"
#include "support/RecordingPrompt.h"
#include "terminal/models/TerminalModel.h"

namespace {

struct Selection {
  std::string driver, protocol, model;
  bool operator==(const Selection&) const = default;
  std::string Text() const { return driver + "/" + protocol + "/" + model; }
};

Selection SelectionOf(DProject& p) {
  Selection s;
  if (DPLCDriver* driver = p.GetDriver()) {
    s.driver = driver->GetName();
    driver->GetSelectedPLCModel(s.protocol, s.model);
  }
  return s;
}

TEST(ProjectDriverRoundTrip, BothFilesReopenWithTheSavedDriver) {
  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  testsupport::StartProgram(app, 23);
  if (HasFatalFailure()) return;
  // 12: without loadable drivers; 23: with them. The first three share the
  // older controller names of the H series.
  const Selection selections[] = {
      {"paldor_z24_drv", "Paldor H Z24", "PaldorH"},
      {"paldor_hdp_drv", "Paldor H DP", "PaldorH2N"},
      {"paldor_hcpu_drv", "Paldor H CPU", "PaldorH3A"},
      {"s7_dp_drv", "SIS7DP", "S7_SIMATIC_GER"},
  };
  for (int type : {12, 23}) {
    for (const Selection& selection : selections) {
      DProject p(type, DriverIdentity(selection.driver, selection.protocol, selection.model));
      ASSERT_NE(p.GetTerminal(), nullptr);
      ASSERT_TRUE(SelectionOf(p) == selection) << type << " " << SelectionOf(p).Text();
      ASSERT_TRUE(p.CreateMembers());
      for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport, ProjectFileKind::Binary}) {
        SCOPED_TRACE("type " + std::to_string(type) + " " + selection.protocol + " kind " +
                     std::to_string(static_cast<int>(kind)));
        const std::string bytes = ProjectFileBytes(p, kind);
        // A terminal without loadable drivers names the older controller.
        const bool older = !p.GetTerminal()->SupportsLoadableDrivers();
        if (kind == ProjectFileKind::ImportExport) {
          EXPECT_EQ(bytes.find("CtrlUnit=" + selection.model + "\n") != std::string::npos, older);
        }
        std::unique_ptr<DProject> back =
            OpenProjectBytes(bytes, kind == ProjectFileKind::Binary ? "p.jvq" : "p.jva");
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(SelectionOf(*back) == selection) << SelectionOf(*back).Text();
        EXPECT_TRUE(ProjectFileBytes(*back, kind) == bytes) << "the reopened project saves otherwise";
      }
    }
  }
  EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front().text;
}

}  // namespace
