#pragma once
// Disk settings: the terminal disk's size, file extension and field
// separator code of the current setup.

#include <string>

#include "ui/CDiaGeneral.h"

class DSetupDisk;

class CDiaDiskSettings : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 349;
  enum : int {
    kSizeLabel = 560,
    kSize = 561,
    kExtensionLabel = 562,
    kExtension = 563,
    kSeparatorLabel = 564,
    kSeparator = 565
  };
  static constexpr int kExtensionLimit = 3;

  explicit CDiaDiskSettings(DSetupDisk& disk, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override { PrepareAllFields(); }
  bool Validate() override;
  void Store() override { StoreAllFields(); }

 private:
  DSetupDisk& disk_;
  uint32_t size_ = 0;
  std::string extension_;
  uint32_t separator_ = 0;
};
