// The old text project file, read into the temporary project of
// DProject::ImportOldTextProject: the header lines of its project part, the
// text blocks, the lists (alarms, time channels, function keys, LEDs), the
// setup and data-log sections and the document header.

#include <memory>

#include "model/blocks/DBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/LegacyProjectReader.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/DocHeader.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/project/ProjectMembers.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/OldSetupImport.h"

namespace {

// The numbers the keyword table answers for a header key or a section name. Several have no case
// in the switches below: such keys are ignored and such sections skipped, just like unknown words.
enum OldKeyword : int {
  kProject = 0,
  kProjectName,
  kVintaName,
  kQOVType,
  kPLCType,
  kSize,
  kCreatedBy,
  kCreateDate,
  kCreateTime,
  kModifiedBy,
  kModifyDate,
  kModifyTime,
  kQOVVersion,
  kProjectNameCL,
  kJVVersion,
  kTextBlock,
  kAlarms,
  kTimeChannels,
  kFunctionKeys,
  kLEDs,
  kSetup,
  kXNSetup,
  kXNMaster,
  kModem,
  kDatalog,
  kLinkWave,
  kHeader,
};

constexpr KeywordRow kOldKeywords[] = {
    {"Project", kProject},         {"ProjectName", kProjectName},   {"VintaName", kVintaName},
    {"QOVType", kQOVType},         {"PLCType", kPLCType},           {"Size", kSize},
    {"CreatedBy", kCreatedBy},     {"CreateDate", kCreateDate},     {"CreateTime", kCreateTime},
    {"ModifiedBy", kModifiedBy},   {"ModifyDate", kModifyDate},     {"ModifyTime", kModifyTime},
    {"QOVVersion", kQOVVersion},   {"ProjectNameCL", kProjectNameCL}, {"JVVersion", kJVVersion},
    {"TextBlock", kTextBlock},     {"Alarms", kAlarms},             {"TimeChannels", kTimeChannels},
    {"FunctionKeys", kFunctionKeys}, {"LEDs", kLEDs},               {"Setup", kSetup},
    {"XNSetup", kXNSetup},         {"XNMaster", kXNMaster},         {"Modem", kModem},
    {"Datalog", kDatalog},         {"LinkWave", kLinkWave},         {"Header", kHeader},
};

// Reads on to the next section line (or the end); false at the end.
bool ToSection(LegacyProjectReader& reader) {
  // Does not move when the reader already stands on a header, so a caller can use it after a
  // section reader that stopped on the next header without losing that section.
  while (!reader.IsSection())
    if (!reader.ReadLine()) return false;
  return true;
}

// Skips the section the reader stands on with its sub-sections.
void SkipSection(LegacyProjectReader& reader) {
  // Taken before reading on, as the depth changes with the line. From a section at depth 1,
  // headers at depth 2 are passed over and the next one at depth 1 ends the skip. The reader is
  // left standing on that header, not behind it, for the caller to handle.
  const int depth = reader.GetDepth();
  while (reader.ReadLine())
    if (reader.IsSection() && reader.GetDepth() <= depth) return;
}

// The items of a list section ("[Alarms]" holding "[[Alarm]]" sections):
// each one read into a fresh work item and handed to `store`.
template <class Item, class Store>
void ReadItems(LegacyProjectReader& reader, const char* itemSection, Store store) {
  const int depth = reader.GetDepth();
  // The first read leaves the list's own header, on which ToSection would otherwise stay. In an
  // empty list the next header is no deeper than the list, so neither loop runs and the reader is
  // left on it.
  if (!reader.ReadLine() || !ToSection(reader)) return;
  while (reader.IsSection() && reader.GetDepth() > depth && crt::EqualsNoCase(reader.GetSection(), itemSection)) {
    // Made anew for each item, so values missing from one item cannot carry over from the one
    // before.
    Item work;
    // A failed item is not stored and ends the list; the items before it are kept.
    if (!work.ReadLegacy(reader)) return;
    store(work);
    if (reader.AtEnd()) return;
  }
  // What else the list section holds is passed over.
  while (reader.IsSection() && reader.GetDepth() > depth)
    if (!reader.ReadLine() || !ToSection(reader)) return;
}

}  // namespace

// Looks for the first Setup section alone and passes over everything before it. It answers true
// even when the file has no such section or the project has no setup member.
bool ProjectMembers::ReadOldSetupPass(std::istream& stream) {
  LegacyProjectReader reader(stream);
  DSetup* setup = GetSetup();
  while (reader.ReadLine()) {
    if (!reader.IsSection() || !crt::EqualsNoCase(reader.GetSection(), "Setup")) continue;
    if (setup) setup->ImportOldSetupSection(reader);
    break;
  }
  return true;
}

// Works in a fixed order: the header lines name the terminal and controller, these are created and
// put into the project, and only then are the sections read, since sorting text blocks into system
// and ordinary ones asks the new terminal. It answers false when the project part, the driver or
// the terminal cannot be had.
bool ProjectMembers::LoadOldTextProject(std::istream& stream) {
  LegacyProjectReader reader(stream);
  KeywordTable keywords(kOldKeywords);
  // Up to the project part.
  bool found = false;
  // The project part may begin with a section header or with a key line. Testing found first keeps
  // the loop from reading past that line.
  while (!found && reader.ReadLine())
    found = (reader.IsSection() && crt::EqualsNoCase(reader.GetSection(), "Project")) ||
            (reader.HasKey() && crt::EqualsNoCase(reader.GetKey(), "Project"));
  if (!found) return false;
  project_.SupportsLoadable().Set(false);
  // The header lines.
  while (reader.ReadLine() && !reader.IsSection()) {
    // The loop ends standing on the first section header, which the section loop below picks up
    // without reading on.
    if (!reader.HasKey()) continue;
    std::string value(reader.GetValue());
    switch (keywords.Find(reader.GetKey())) {
      case kVintaName: project_.IONaming().Set(value); break;
      case kQOVType: project_.Terminal().Set(value); break;
      case kPLCType: project_.CtrlUnit().Set(value); break;
      default: break;
    }
  }
  // The terminal (a display name or a type key) and its driver.
  const ProjectHardwareSource& hardware = GetProjectHardwareSource();
  TerminalListEntry entry;
  // The display name is tried first, then the type key. A type of 0 means that no terminal was
  // found and leads to the false answer below.
  int type = FindTerminalListEntryByName(project_.Terminal().Get(), entry)
                 ? entry.typeNumber
                 : hardware.findTerminalType(project_.Terminal().Get());
  std::unique_ptr<DPLCDriver> driver = hardware.loadLegacyModelName(project_.CtrlUnit().Get(), type);
  if (!driver) return false;
  // Terminal and driver are both made before either is handed over, so a failure leaves the
  // project with the ones it had.
  std::unique_ptr<TerminalModel> terminal = type ? hardware.createTerminal(type) : nullptr;
  if (!terminal) return false;
  std::string shownName = project_.Terminal().Get();
  project_.SetTerminal(std::move(terminal));
  project_.SetDriver(std::move(driver));
  project_.RemoveUnsupported(true);
  // SetTerminal stored the type key; the caller names the file's terminal.
  project_.Terminal().Set(shownName);

  DBlockContainer* blocks = GetBlockContainer();
  TerminalModel* model = project_.GetTerminal();
  // Each case has to move the reader off its header, because ToSection stays on a header it
  // already stands on.
  while (!reader.AtEnd() && ToSection(reader)) {
    const std::string section(reader.GetSection());
    KeywordTable sectionWords(kOldKeywords);
    switch (sectionWords.Find(section)) {
      case kTextBlock: {
        auto block = std::make_unique<DTextBlock>();
        // A block that runs up to the end of the file is accepted even if its reader answers 0.
        bool ok = block->ReadLegacy(reader) != 0 || reader.AtEnd();
        // Blocks with neither content nor a name are dropped. The break leaves only the switch,
        // and the unique_ptr frees the block.
        if (!ok || (block->IsEmpty() && block->Name().Get().empty()) || !blocks) break;
        uint32_t number = block->GetNumber();
        if (!model->IsSystemBlockNumber(static_cast<int>(number))) {
          blocks->AddTail(block.release());
          break;
        }
        // A system block number is filled in place: the block already in the container takes over
        // the content, and one is added only when it is missing. This avoids a second block with
        // the same number. The block just read is freed afterwards.
        auto* system = dynamic_cast<DBlock*>(blocks->FindBlock(number));
        if (!system) {
          system = new DSystemBlock(number);
          blocks->AddTail(system);
        }
        system->CopyBlock(*block);
        break;
      }
      case kAlarms:
        // The container is looked up inside the callback, so without one the items are still read
        // and the reader still moves on.
        ReadItems<DAlarm>(reader, "Alarm", [&](const DAlarm& a) {
          if (DAlarmContainer* alarms = GetAlarmContainer()) alarms->AppendAlarm(a);
        });
        break;
      case kTimeChannels:
        ReadItems<DTimeChannel>(reader, "TimeChannel", [&](const DTimeChannel& t) {
          if (DTimeChContainer* channels = GetTimeChContainer()) channels->AppendChannel(t);
        });
        break;
      case kFunctionKeys:
        // Keys are placed by their own number, not by their order in the file.
        ReadItems<DKey>(reader, "Key", [&](const DKey& k) {
          if (DKeyContainer* keys = GetKeyContainer()) keys->SetKey(k.No().Get(), k);
        });
        break;
      case kLEDs:
        ReadItems<DLED>(reader, "LED", [&](const DLED& l) {
          if (DLEDContainer* leds = GetLEDContainer()) leds->SetLED(l.No().Get(), l);
        });
        break;
      case kSetup:
        if (DSetup* setup = GetSetup()) {
          setup->ImportOldSetupSection(reader);
        } else {
          // Without this the loop would meet the same header again and never end.
          SkipSection(reader);
        }
        break;
      case kDatalog:
        if (DSetupDataBuffert* buffer = GetSetupDataBuffert()) {
          buffer->ImportOldDatalogSection(reader);
        } else {
          SkipSection(reader);
        }
        break;
      case kHeader:
        if (auto* header = Member<DDocHeader>(DProject::kDocHeader)) {
          header->ReadLegacy(reader);
        } else {
          SkipSection(reader);
        }
        break;
      default:
        // Skips the sub-sections as well, so a nested header named like a known section is not
        // taken for one.
        SkipSection(reader);
        break;
    }
  }
  project_.SyncDriverAndPorts(1);
  // The blocks were appended in file order, with missing system blocks added as they came up, so
  // they are put in number order at the end.
  if (blocks)
    blocks->Sort([](const DBase* a, const DBase* b) {
      // Compared rather than subtracted: the numbers are unsigned, and a large difference could
      // take the wrong sign as an int.
      uint32_t x = DBlockContainer::GetBlockNumber(*a), y = DBlockContainer::GetBlockNumber(*b);
      return x > y ? 1 : x < y ? -1 : 0;
    });
  return true;
}
