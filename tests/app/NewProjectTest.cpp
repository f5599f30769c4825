// A new project of every terminal type as the program makes it, with every
// codec of the build: the binary file gives it back equal and byte for byte,
// the text file gives back the objects of its default screens byte for byte
// (the symbols where the terminal puts them, the texts with a font name and
// a size), and its controller uses a port the terminal has.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "support/ShellProjectFixture.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"

namespace {

class NewProject : public testsupport::ShellProjectFixture {};

// The sections of the graphic objects of a project's text file, in order.
std::string GraphicObjectSections(const std::string& text) {
  std::string out;
  bool inObject = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const size_t open = line.find_first_not_of(' ');
    if (open != std::string::npos && line[open] == '[') inObject = line.find("[Gr") != std::string::npos;
    if (inObject) out += line + "\n";
    at = end + 1;
  }
  return out;
}

// Every font of the objects of the project's blocks.
void ExpectNamedFonts(DProject& project) {
  DBlockContainer* blocks = ProjectAccess::Find(&project)->GetBlockContainer();
  ASSERT_NE(blocks, nullptr);
  blocks->ForEachChild([&](DBase& block) {
    auto* objects = dynamic_cast<DContainer*>(&block);
    if (!objects) return;
    objects->ForEachChild([&](DBase& object) {
      object.VisitProperties([&](Property& property, const PropertyWalkerEntry&) {
        if (auto* font = dynamic_cast<FontProperty*>(&property)) {
          EXPECT_EQ(font->GetFontName(), "Standard") << object.GetDisplayName();
          EXPECT_NE(font->GetWidth(), 0u) << object.GetDisplayName() << " " << font->GetSizeText();
        }
        return DBase::Visit::Next;
      });
    });
  });
}

TEST_F(NewProject, OfEveryTerminalTypeKeepsItsScreensAndPorts) {
  TerminalListEntry entry;
  for (int i = 0; GetTerminalListEntry(i, entry); ++i) {
    SCOPED_TRACE(entry.name);
    ASSERT_TRUE(root->CreateProjectFor(entry.typeNumber, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    DProject& p = *GetCurrentProject();
    ExpectNamedFonts(p);
    // The binary file gives back the whole project.
    const std::string binary = ProjectFileBytes(p, ProjectFileKind::Binary);
    std::unique_ptr<DProject> fromBinary = OpenProjectBytes(binary, "new.jvq");
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_TRUE(ProjectFileBytes(*fromBinary, ProjectFileKind::Binary) == binary);
    EXPECT_TRUE(fromBinary->CompareMembers(p));
    ReplaceCurrentProject(&p);
    // The text file gives back the objects of the default screens: fonts,
    // and symbols where the terminal puts them.
    const std::string text = ProjectFileBytes(p, ProjectFileKind::ImportExport);
    std::unique_ptr<DProject> fromText = OpenProjectBytes(text, "new.jva");
    ASSERT_NE(fromText, nullptr);
    ExpectNamedFonts(*fromText);
    const std::string again = ProjectFileBytes(*fromText, ProjectFileKind::ImportExport);
    EXPECT_EQ(GraphicObjectSections(again), GraphicObjectSections(text));
    ReplaceCurrentProject(&p);
    DSetup* setup = ProjectAccess::Find(&p)->GetSetup();
    DPortSel* ports = setup ? setup->GetPortSel() : nullptr;
    ASSERT_NE(ports, nullptr);
    if (ports->PLCPort().IsActive()) {
      EXPECT_TRUE(ports->PLCPort().IsValidValue(ports->PLCPort().GetValue())) << ports->PLCPort().GetValue();
    }
  }
}

}  // namespace
