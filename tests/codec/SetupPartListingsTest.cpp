// The disk, online and no-protocol setup parts on real models: what their
// listings print and what the text file carries of them.

#include <memory>
#include <string>

#include "model/core/PrintOptions.h"
#include "model/core/TextFileContext.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "tests/codec/SetupCodecFixture.h"
#include "tests/support/PrintToText.h"

namespace {

using namespace setupcodectest;
using enum ModelId;

// Each row builds a part on its model, prints it and exports it, then searches both texts. The two
// outputs are judged separately, because labels and keys differ: the listing says "Time channels"
// where the text file says OnlineTimeCh.
class SetupPartListings : public SetupCodecTest {};

// Writes to memory, so no file is left behind. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
std::string Exported(DBase& object) {
  TextFileContext out;
  out.OpenMemory();
  EXPECT_TRUE(object.ExportText(out));
  return out.TakeText();
}

std::string Printed(DBase& object, const std::string& name) {
  PrintOptions options;
  options.printSetup = 1;
  return testprint::PrintObjectToText(object, options, name);
}

// The first two lists are searched for in the listing, the last two in the exported text.
struct ListingCase {
  ModelId model;
  std::unique_ptr<DBase> (*make)();
  std::vector<std::string> present;
  std::vector<std::string> absent;
  std::vector<std::string> exported;
  std::vector<std::string> notExported;
};

TEST_F(SetupPartListings, PrintAndTextFileCarryTheActiveValues) {
  const ListingCase cases[] = {
      // The separator is a number, not a character; an empty extension is
      // not printed.
      {R300V1,
       [] {
         auto d = std::make_unique<DSetupDisk>();
         // Overrides the default extension, which the next row shows to be SKV, to reach the case
         // where the listing drops the line.
         d->Extension().Set("");
         return std::unique_ptr<DBase>(std::move(d));
       },
       {"SETUP DISK", "Size", "128", "Separator", "59"},
       {"Extension", ";"},
       {"[SetupDisk]", "Size=128", "Separator=59"},
       {"Separator=;"}},
      {R300V1, [] { return std::unique_ptr<DBase>(std::make_unique<DSetupDisk>()); },
       {"Extension", "SKV"}, {}, {"Extension=SKV"}, {}},
      // Only the time channels are used by this model.
      {R700V1, [] { return std::unique_ptr<DBase>(std::make_unique<DSetupOnline>()); },
       {"ONLINE SETTINGS", "Time channels", "YES"},
       {"Function keys", "Objects", "LEDs"},
       {"OnlineTimeCh=TRUE"},
       {"OnlineFKeys", "OnlineObjects", "OnlineLEDs"}},
      {QOV90_100, [] { return std::unique_ptr<DBase>(std::make_unique<DSetupOnline>()); },
       {"Time channels", "YES", "Function keys", "NO", "Objects", "LEDs"},
       {},
       {"OnlineTimeCh=TRUE", "OnlineFKeys=FALSE", "OnlineLEDs=FALSE"},
       {}},
      {R710V1_10, [] { return std::unique_ptr<DBase>(std::make_unique<DSetupOnline>()); },
       {"ONLINE SETTINGS"}, {"Time channels"}, {}, {"OnlineTimeCh"}},
  };
  // Numbers the rows, so that each listing gets a name of its own, from setup_part_0 on.
  int n = 0;
  for (const ListingCase& c : cases) {
    Use(c.model);
    std::unique_ptr<DBase> object = c.make();
    const std::string printed = Printed(*object, "setup_part_" + std::to_string(n++));
    const std::string text = Exported(*object);
    const std::string where = GetModelClassName(c.model);
    // These are plain substring searches, so a match anywhere counts. That makes the absent lists
    // strict: ";" for the disk part means no semicolon in the entire listing, not just none beside
    // Separator.
    for (const std::string& s : c.present) EXPECT_NE(printed.find(s), std::string::npos) << where << " " << s << "\n" << printed;
    for (const std::string& s : c.absent) EXPECT_EQ(printed.find(s), std::string::npos) << where << " " << s << "\n" << printed;
    for (const std::string& s : c.exported) EXPECT_NE(text.find(s), std::string::npos) << where << " " << s << "\n" << text;
    for (const std::string& s : c.notExported) EXPECT_EQ(text.find(s), std::string::npos) << where << " " << s << "\n" << text;
  }
}

}  // namespace
