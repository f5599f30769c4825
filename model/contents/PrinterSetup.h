#pragma once
// The print layout of the document header: its size, where it goes on the
// page and whether prompts print bold. Kept with the project, never sent to
// the terminal.

#include "model/core/DataLevel.h"
#include "model/core/EnumProperty.h"

class DJVPrinterSetup : public DataLevel<DJVPrinterSetup, DBase> {
  JV_DECLARE_DATA_CLASS(DJVPrinterSetup)

 public:
  DJVPrinterSetup();
  DJVPrinterSetup(const DJVPrinterSetup& other);

  void Reset() override;
  bool Validate(Property** failing) override { return true; }
  int GetTypeId() const override { return 90; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DJVPrinterSetup; }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  EnumProperty m_HeaderSize;      // 1 "Small", 2 "Large"
  EnumProperty m_HeaderLocation;  // 1 "Top", 2 "Bottom", 3 "None"
  // Two members share the keyword; the file holds both lines in this order.
  BoolProperty m_BoldPrompt;
  BoolProperty m_BoldPrompt2;

 private:
  void ApplyDefaults();
};
