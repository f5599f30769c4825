#pragma once
// Databuffer Setting: the size of the terminal's data buffer and its two
// registers, the control block and the read register.

#include <cstdint>
#include <memory>

#include "ui/CDiaGeneral.h"

class DSetupDataBuffert;
class IOSignalFieldGroup;

class CDiaDatabufferSetting : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 183;
  enum : int {
    kSize = 208,
    kSizeLabel = 218,
    kControlLabel = 483,
    kControl = 485,
    kControlButton = 486,
    kControlName = 487,
    kReadLabel = 484,
    kRead = 488,
    kReadButton = 489,
    kReadName = 490,
  };
  // Each unit of buffer costs the project two bytes.
  static constexpr int32_t kBytesPerUnit = 2;

  explicit CDiaDatabufferSetting(DSetupDataBuffert& buffer, QWidget* parent = nullptr);
  ~CDiaDatabufferSetting() override;

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override;
  bool Validate() override;
  void Store() override;

 private:
  DSetupDataBuffert& buffer_;
  uint32_t size_ = 0;
  std::unique_ptr<IOSignalFieldGroup> control_;
  std::unique_ptr<IOSignalFieldGroup> read_;
};
