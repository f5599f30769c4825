/*
 * Keeps a driver's configuration as an ordered list of key and value strings and carries it
 * between the driver, the archive and the project text file. The list owns its entries, and copies
 * are deep. Loading from any of the three sources empties the list first, so old and new strings
 * never mix. Nothing here merges entries with equal keys; they stay separate and in order.
 */
#include "model/contents/DriverConfig.h"

#include "model/contents/ListPartServices.h"

#include "print/PrintContext.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"

JV_IMPLEMENT_DATA_CLASS(DDriverConfig)

namespace {
// Keys of the text file are read into a buffer of this size.
constexpr size_t kMaxKeyLength = 254;
}  // namespace

DDriverConfig::DDriverConfig(const DDriverConfig& other) : DBase(other) { Assign(other); }

DDriverConfig::~DDriverConfig() { Clear(); }

void DDriverConfig::Clear() { entries_.clear(); }

void DDriverConfig::Append(std::string key, std::string value) {
  entries_.push_back(std::make_unique<DriverConfigEntry>(std::move(key), std::move(value)));
}

void DDriverConfig::Reset() {
  DBase::Reset();
  Clear();
}

// The test for self-assignment is needed because Clear would otherwise empty the source before its
// entries are copied.
DDriverConfig* DDriverConfig::Assign(const DDriverConfig& other) {
  if (&other == this) return this;
  CopyBaseProperties(other);
  Clear();
  for (const auto& e : other.entries_) entries_.push_back(std::make_unique<DriverConfigEntry>(*e));
  return this;
}

// An object of another class gives only its base properties; the entries here then stay as they
// are.
DBase* DDriverConfig::CopyFrom(const DBase& other) {
  if (auto* o = dynamic_cast<const DDriverConfig*>(&other)) return Assign(*o);
  return CopyBaseProperties(other);
}

// The count is written ahead of the entries and tells the loading branch how many to read, so both
// branches must keep the same order.
void DDriverConfig::Serialize(Archive& ar) {
  DBase::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteU16(GetCount());
    for (const auto& e : entries_) e->Serialize(ar);
    return;
  }
  Clear();
  uint16_t count = ar.ReadU16();
  for (uint16_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<DriverConfigEntry>();
    entry->Serialize(ar);
    entries_.push_back(std::move(entry));
  }
}

bool DDriverConfig::LoadFromDriver(DPLCDriver& driver) {
  Clear();
  int16_t count = driver.GetNoOfConfigurationStrings();
  for (int16_t i = 0; i < count; ++i) {
    std::string key, value;
    // A string the driver does not deliver is skipped, so the list can end up shorter than the
    // driver's count.
    if (driver.GetConfigurationString(i, key, value)) Append(std::move(key), std::move(value));
  }
  // The views are told only after the list is complete.
  UpdateActiveDocumentViews(kHintDriverConfigReloaded);
  return true;
}

// The strings are passed in list order, between the driver's start and end calls.
bool DDriverConfig::ApplyToDriver(DPLCDriver& driver) {
  driver.StartConfigurationStrings();
  for (const auto& e : entries_) driver.SetConfigurationString(e->GetKey(), e->GetValue());
  driver.EndConfigurationStrings();
  return true;
}

bool DDriverConfig::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DDriverConfig*>(&other);
  if (!o || o->GetTypeId() != GetTypeId()) return false;
  bool result = true;
  // Outside a verify the lists must agree entry by entry in the same order, transferable or not.
  if (!IsVerifyReporting()) {
    if (entries_.size() != o->entries_.size()) return ReportValidation(false, "Configuration string count differs");
    for (size_t i = 0; i < entries_.size() && result; ++i)
      if (!entries_[i]->Equals(*o->entries_[i])) result = false;
    return ReportValidation(result, nullptr);
  }
  auto transferable = [](const DDriverConfig& c) {
    size_t n = 0;
    for (const auto& e : c.entries_) n += e->IsTransferable() ? 1 : 0;
    return n;
  };
  if (transferable(*this) != transferable(*o)) {
    AddVerifyDifference("Configuration string count differs", GetDisplayName(), this);
    result = false;
  }
  // In a verify, entries are matched by key, whatever their position, and each differing value is
  // reported: "A=1" here against "A=2" there gives "A=1 != A=2".
  for (const auto& theirs : o->entries_) {
    if (!theirs->IsTransferable()) continue;
    for (const auto& mine : entries_) {
      if (mine->GetKey() != theirs->GetKey() || mine->GetValue() == theirs->GetValue()) continue;
      std::string message = mine->GetKey() + "=" + mine->GetValue() + " != " + theirs->GetKey() + "=" +
                            theirs->GetValue();
      AddVerifyDifference(message.c_str(), GetDisplayName(), this);
      result = false;
    }
  }
  return ReportValidation(result, nullptr);
}

bool DDriverConfig::ExportText(TextFileContext& ctx) {
  DBase::ExportText(ctx);
  for (const auto& e : entries_) ctx.WriteKeyValue(e->GetKey(), e->GetValue());
  return true;
}

// Stops at the next section line without passing it, so the caller finds the reader standing
// there. ImportLine has the first try at each key; only keys it does not take become entries.
bool DDriverConfig::ImportText(TextFileContext& ctx) {
  Clear();
  while (!ctx.IsAtEnd() && !ctx.IsSectionLine()) {
    if (ctx.IsKeyLine() && !ImportLine(ctx)) {
      std::string_view key = ctx.GetKey();
      Append(std::string(key.substr(0, kMaxKeyLength)), std::string(ctx.GetValue()));
    }
    if (!ctx.NextLine()) break;
  }
  return true;
}

// The strings printed are those of the current driver, not entries_. Without a driver nothing is
// printed and the result is still true; a print call that answers false ends the method at once.
bool DDriverConfig::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return true;
  if (!ctx.PrintThinSeparator(false)) return false;
  if (!ctx.PrintSectionValueById(12010, "")) return false;
  int16_t count = driver->GetNoOfConfigurationStrings();
  for (int16_t i = 0; i < count; ++i) {
    std::string key, value;
    if (!driver->GetConfigurationString(i, key, value)) continue;
    if (!ctx.PrintLabelValue(key, value)) return false;
  }
  return true;
}
