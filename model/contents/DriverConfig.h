#pragma once
// The PLC driver's own settings kept in the project: an ordered list of
// (key, value) texts that only the driver interprets. Filled from the driver
// after its settings changed and before an export, stored in both project
// files, and handed back to the driver when a project is loaded.

#include <memory>
#include <vector>

#include "drivers/host/DPLCDriver.h"
#include "model/core/DBase.h"

class DDriverConfig : public DBase {
  JV_DECLARE_DATA_CLASS(DDriverConfig)

 public:
  DDriverConfig() = default;
  DDriverConfig(const DDriverConfig& other);
  ~DDriverConfig() override;

  void Serialize(Archive& ar) override;
  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool IsSupported() const override { return true; }
  int GetTypeId() const override { return 103; }
  bool Compare(const DBase& other) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  DBase* CreateSameType() const override { return new DDriverConfig; }
  std::string GetDisplayName() const override { return "Driver configuration"; }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  void Clear();
  uint16_t GetCount() const { return static_cast<uint16_t>(entries_.size()); }
  const DriverConfigEntry& GetAt(size_t i) const { return *entries_[i]; }
  void Append(std::string key, std::string value);
  // Takes the driver's present configuration strings; the active document's
  // views get the hint 40.
  bool LoadFromDriver(DPLCDriver& driver);
  // Hands every entry to the driver in one configuration batch.
  bool ApplyToDriver(DPLCDriver& driver);
  DDriverConfig* Assign(const DDriverConfig& other);

 private:
  std::vector<std::unique_ptr<DriverConfigEntry>> entries_;
};

// The view update hint that tells the views the configuration was reloaded.
constexpr int kHintDriverConfigReloaded = 40;
