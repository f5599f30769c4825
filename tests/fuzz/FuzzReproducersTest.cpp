// The inputs a fuzz target once found a fault with (tests/data/fuzz/<target>/),
// each run through its target: no round trip may differ now. (The fuzz
// build's sanitizers watch the memory faults and undefined behaviour among
// them when the fuzz programs run the same folders.) The inputs of findings
// whose mend is not in yet wait in tests/data/fuzz-pending/<target>/, which
// the fuzz programs leave out. And every target makes seeds that it runs
// without a finding.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz/FuzzHarness.h"
#include "support/DamagedFile.h"

namespace {

namespace fs = std::filesystem;

struct Reproducer {
  const char* target;
  const char* file;
  const char* found;
  // A finding whose mend is not in yet: the input (in fuzz-pending) still
  // shows it. (The row and its file move to fuzz when the mend comes; this
  // test then fails.)
  bool pending = false;
};

constexpr Reproducer kReproducers[] = {
    {"project_text", "empty_choice_value.jva", "a choice of an empty value read by a copy from no data (the sanitizers)"},
    {"object_library", "group_member_sizes.jvl",
     "the objects of an inserted group counted, and not counted after the project was opened again"},
    {"block_template", "group_member_sizes.jvt",
     "the grouped objects of a block made from a template counted, and not after the project was opened again"},
    {"tag_settings", "server_project_keys_the_configuration_lacks.txt",
     "a server project's driver path and terminal lost when the project's texts are handed back"},
    {"project_archive", "time_beyond_its_four_digits.jvb",
     "a time channel's time read whole from an archive and cut to its four digits from the text save"},
    {"paste_blocks", "text_object_dropped_while_read.rec",
     "a text block's object its reading dropped as inconsistent, named later in the record: a freed pointer"},
    {"paste_blocks", "object_placed_as_read.rec",
     "a pasted block's object left outside the screen, where opening the project again places it"},
    {"paste_time_channels", "time_with_a_nul.rec",
     "a time holding a NUL kept whole from the record, and cut at the NUL by the text file"},
    {"received_records", "choice_beyond_16_bits.rec",
     "a received choice number the binary file cannot hold, read back as another number"},
    {"name_list", "oid_node_with_a_nul.txt",
     "an OID node's name put whole before its names, whose texts end at a NUL: an export that reads back otherwise"},
    {"name_list", "control_character_in_a_comment.txt",
     "a comment holding a control character exported into a file its reading refuses as binary data"},
    {"name_list", "ansi_address_blank_after_conversion.txt",
     "an ANSI address trimmed before its conversion made a blank of a character, and after its reading again"},
    {"received_records", "function_key_a_reading_drops.rec",
     "a received function key that an opened file's removal pass drops, kept until the project was opened again"},
    {"old_text_project", "key_field_sizes.prj",
     "the key fields of the system blocks hold another size after a binary save and reopen"},
    {"old_text_project", "system_blocks_of_the_first_terminal.prj",
     "an imported project of a terminal without time channels keeps the time channel block the copy made for the "
     "terminal the project had before"},
    {"old_text_project", "alarm_text_with_a_nul.prj",
     "an alarm's text holding a NUL, written to the text file without the rest of its line and its closing quote"},
    {"paste_alarm_groups", "group_name_in_lower_case.rec",
     "a pasted alarm group's name kept in lower case, which the project's next opening makes upper case"},
    {"received_records", "summer_time_hour_beyond_16_bits.rec",
     "a received summer time hour beyond the 16 bits the binary file keeps, read back from it as another number"},
    {"received_records", "key_field_sizes.rec",
     "the key fields of a received system block hold another size after a binary save and reopen"},
    {"block_template", "key_field_sizes.jvt",
     "the key fields of a block made from a template hold another size after a binary save and reopen"},
    {"project_archive", "speedometer_moving_at_every_opening.jvb",
     "a speedometer of a negative stored width moves 16 pixels to the left at every opening of the file"},
    {"paste_graphic", "speedometer_moving_at_every_opening.rec",
     "a pasted speedometer of a negative width moves 16 pixels to the left at every opening of the project"},
    {"paste_blocks", "text_objects_a_reading_drops.rec",
     "a pasted text block keeps text objects that the project's next opening drops"},
    {"paste_text", "new_block_width.rec",
     "a new text block of a terminal that keeps no block width has width 0, which reading the file makes the "
     "screen's width"},
};

// The targets whose first seed shows a pending finding.
constexpr std::array<const char*, 0> kPendingSeeds{};

void ThrowFinding(const std::string& what) { throw fuzz::FindingThrown{what}; }

class FuzzReproducers : public testing::Test {
 protected:
  void SetUp() override {
    fuzz::EnsureWorld();
    fuzz::SetFindingHandler(&ThrowFinding);
  }
  void TearDown() override { fuzz::SetFindingHandler(nullptr); }
  // Runs one input; the finding, if any.
  static std::string Run(const fuzz::Target& target, const std::string& input) {
    try {
      fuzz::BeginInput();
      target.run(input);
    } catch (const fuzz::FindingThrown& f) {
      return f.what;
    }
    return {};
  }
};

TEST_F(FuzzReproducers, EachRunsThroughItsTargetWithoutAFinding) {
  for (const Reproducer& r : kReproducers) {
    SCOPED_TRACE(std::string(r.target) + "/" + r.file + ": " + r.found);
    const fuzz::Target* target = fuzz::FindTarget(r.target);
    ASSERT_NE(target, nullptr);
    const std::string path =
        testsupport::TestDataFilePath((r.pending ? "fuzz-pending/" : "fuzz/") + std::string(r.target), r.file);
    ASSERT_TRUE(fs::exists(path));
    const std::string finding = Run(*target, testsupport::ReadFileText(path));
    if (r.pending)
      EXPECT_NE(finding, "") << "mended now: make the row a plain one, the file one of fuzz/";
    else
      EXPECT_EQ(finding, "");
  }
}

// No file of either folder is left out of the table.
TEST_F(FuzzReproducers, EveryKeptInputIsInTheTable) {
  std::set<std::string> listed;
  for (const Reproducer& r : kReproducers)
    listed.insert(std::string(r.pending ? "fuzz-pending/" : "fuzz/") + r.target + "/" + r.file);
  const fs::path data = testsupport::TestDataFilePath("", "");
  for (const char* kept : {"fuzz", "fuzz-pending"}) {
    if (!fs::exists(data / kept)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(data / kept)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = fs::relative(entry.path(), data).generic_string();
      EXPECT_TRUE(listed.count(name)) << name;
      EXPECT_NE(fuzz::FindTarget(entry.path().parent_path().filename().string()), nullptr) << name;
    }
  }
}

// Every target makes seeds, and its first seed goes through it without a
// finding (the fuzz programs start from all of them).
TEST_F(FuzzReproducers, EveryTargetRunsItsFirstSeed) {
  EXPECT_GE(fuzz::Targets().size(), 19u);
  for (const fuzz::Target& target : fuzz::Targets()) {
    SCOPED_TRACE(target.name);
    fuzz::BeginInput();
    const fuzz::Seeds seeds = target.seeds();
    ASSERT_FALSE(seeds.empty());
    const std::string finding = Run(target, seeds.front().bytes);
    bool pending = false;
    for (const char* p : kPendingSeeds) pending = pending || target.name == p;
    if (pending)
      EXPECT_NE(finding, "") << "mended now: the target leaves the pending list";
    else
      EXPECT_EQ(finding, "") << seeds.front().name;
  }
}

}  // namespace
