#pragma once
// Printer Settings (113): the printer part of the terminal setup, edited
// on a copy that OK assigns back; the printer type decides whether the
// graphic size or the text orientation applies.

#include <memory>
#include <string>

#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"

class DSetupPrinter;
class IOSignalFieldGroup;

class CDiaPrinterSettings : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 113;
  enum : int {
    kTypeLabel = 904, kType = 905, kLengthLabel = 217, kLength = 207, kPaperLabel = 895, kPaper = 898,
    kGrOrientationLabel = 220, kGrOrientation = 536, kTextOrientationLabel = 899, kTextOrientation = 900,
    kGrSizeLabel = 219, kGrSize = 535, kHandshakeGroup = 216, kXonXoff = 214, kCtsRts = 215, kDumpGroup = 901,
    kDumpNormal = 902, kDumpInverted = 903, kNewLineGroup = 209, kNewLineNone = 196, kCrLf = 211, kCr = 212,
    kLf = 213, kDisableLabel = 998, kDisable = 999, kDisableButton = 1000, kDisableComment = 1001,
  };
  static constexpr uint32_t kStandardText = 10241;

  explicit CDiaPrinterSettings(DSetupPrinter& live, QWidget* parent = nullptr);
  ~CDiaPrinterSettings() override;

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override;
  bool Validate() override;
  void Store() override;
  void AfterStore() override;

  // The graphic size for the standard text printer, the text orientation
  // for the others.
  void ApplyPrinterTypeRule();
  const DSetupPrinter& Copy() const { return *copy_; }

 private:
  DSetupPrinter& live_;
  std::unique_ptr<DSetupPrinter> copy_;
  std::unique_ptr<IOSignalFieldGroup> disable_;
  int32_t handshake_ = -1, newLine_ = -1, dump_ = -1;
  uint32_t length_ = 0;
  std::string grSize_, grOrientation_, textOrientation_, type_, paper_;
};
