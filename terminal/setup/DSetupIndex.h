#pragma once
// The PLC registers the terminal uses as index registers (indexed addressing
// of signals): eight entries, numbered 0 to 7.

#include "terminal/setup/SetupPart.h"
#include "terminal/setup/SetupProperties.h"

// One index register; the codec tells by its number whether the terminal
// has it.
class IndexEntryProperty : public RegisterIOProperty {
 public:
  IndexEntryProperty(const PropertyDesc& desc, int number) : RegisterIOProperty(desc), number_(number) {}
  bool IsActive() const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<IndexEntryProperty>(*this); }
  // The register's number; the property's value as a number stays reachable.
  using RegisterIOProperty::GetNumber;
  int GetNumber() const { return number_; }

 private:
  int number_;
};

class DSetupIndex : public SetupPart<DSetupIndex, CodecGetter::DSetupIndexCodec> {
  JV_DECLARE_DATA_CLASS(DSetupIndex)

 public:
  static constexpr int kTypeId = 72;
  static constexpr int kEntries = 8;
  DSetupIndex() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // Entry 0 to 7.
  IndexEntryProperty& Entry(int number) { return m_IO[number]; }

  static const PropertyDesc kIO;

 private:
  IndexEntryProperty m_IO[kEntries]{{kIO, 0}, {kIO, 1}, {kIO, 2}, {kIO, 3}, {kIO, 4}, {kIO, 5}, {kIO, 6}, {kIO, 7}};
};
