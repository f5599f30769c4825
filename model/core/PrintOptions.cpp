/*
 * Drives copying, loading and saving of the print selection from one table that pairs a profile
 * key, a member pointer and a default. The assignment operator walks the table and so leaves the
 * unstored members alone; Assign adds those three by hand. A new stored field therefore needs a
 * row in the table, or it is neither copied, loaded nor saved.
 */
#include "model/core/PrintOptions.h"

#include <iterator>

#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "Settings";

// The stored fields, in record order, with their profile keys and the
// defaults of missing keys.
struct StoredField {
  const char* key;
  int32_t PrintOptions::*member;
  // Counts only in Load; a fresh record holds 0 instead, so printTo is 0 before Load and 999 after
  // it when the key is missing.
  int32_t defaultValue;
};

constexpr StoredField kStoredFields[] = {
    {"PrintAll", &PrintOptions::printAll, 0},
    {"PrintFrom", &PrintOptions::printFrom, 0},
    {"PrintTo", &PrintOptions::printTo, 999},
    {"PrintBlockList", &PrintOptions::printBlockList, 1},
    {"PrintAlarms", &PrintOptions::printAlarms, 1},
    {"PrintTimeChannels", &PrintOptions::printTimeChannels, 1},
    {"PrintFunctionKeys", &PrintOptions::printFunctionKeys, 1},
    {"PrintLeds", &PrintOptions::printLeds, 1},
    {"PrintSymbol", &PrintOptions::printSymbol, 1},
    {"PrintSetup", &PrintOptions::printSetup, 1},
    {"PrintTextLibrary", &PrintOptions::printTextLibrary, 1},
    {"PrintBlockDiagram", &PrintOptions::printBlockDiagram, 1},
    {"BlockDiagramScale", &PrintOptions::blockDiagramScale, 0},
    {"PrintTextStrips", &PrintOptions::printTextStrips, 1},
    {"PrintXRef", &PrintOptions::printXRef, 1},
    {"PrintXRefAsView", &PrintOptions::printXRefAsView, 0},
    {"PrintBDiaAsView", &PrintOptions::printBDiaAsView, 0},
    {"PrintIONameList", &PrintOptions::printIONameList, 1},
    {"PrintPasswords", &PrintOptions::printPasswords, 1},
    {"PrintContents", &PrintOptions::printContents, 1},
    {"PrintFlyLeaf", &PrintOptions::printFlyLeaf, 1},
    {"PrintDoc", &PrintOptions::printDoc, 1},
    {"PrintDates", &PrintOptions::printDates, 1},
    {"PrintTestList", &PrintOptions::printTestList, 1},
    {"FillTextstripPage", &PrintOptions::fillTextstripPage, 0},
    {"PrintCompact", &PrintOptions::printCompact, 0},
};
// Stops the build when a row is added or dropped without this count being changed too.
static_assert(std::size(kStoredFields) == 26);

}  // namespace

PrintOptions& PrintOptions::operator=(const PrintOptions& other) {
  for (const StoredField& f : kStoredFields) this->*f.member = other.*f.member;
  return *this;
}

void PrintOptions::Assign(const PrintOptions& other) {
  *this = other;
  locked = other.locked;
  xrefView = other.xrefView;
  blockDiagramView = other.blockDiagramView;
}

void PrintOptions::Load() {
  const Profile& profile = Profile::App();
  for (const StoredField& f : kStoredFields) this->*f.member = profile.GetProfileInt(kSection, f.key, f.defaultValue);
}

bool PrintOptions::Save() const {
  Profile& profile = Profile::App();
  IniFile::Batch batch(profile.File());
  bool written = true;
  // The write stands left of the &&, so one failed key does not keep the later ones from being
  // written.
  for (const StoredField& f : kStoredFields) written = profile.WriteProfileInt(kSection, f.key, this->*f.member) && written;
  // Flush stands first for the same reason: it runs even after a failed write.
  return batch.Flush() && written;
}
