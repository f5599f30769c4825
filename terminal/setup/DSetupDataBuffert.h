#pragma once
// The terminal's data buffer: the controller register block that controls
// it, the register it is read from, and its size.

#include "terminal/setup/SetupPart.h"


class DSetupDataBuffert : public SetupPart<DSetupDataBuffert, CodecGetter::DSetupDataBuffertCodec> {
  JV_DECLARE_DATA_CLASS(DSetupDataBuffert)

 public:
  static constexpr int kTypeId = 70;
  DSetupDataBuffert() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();
  // The older text project file's "Datalog" section at the reader: its three
  // keys fill the three properties, other keys are ignored; 0 (nothing read)
  // at another section, else the result of the last line read. Defined in
  // OldSetupImport.h over the reader's interface.
  template <class Reader>
  int ImportOldDatalogSection(Reader& reader);

  IOProperty& IOControl() { return m_IOControl; }
  UIntProperty& Size() { return m_Size; }
  IOProperty& IORead() { return m_IORead; }

  static const PropertyDesc kIOControl, kSize, kIORead;

 private:
  IOProperty m_IOControl{kIOControl};
  UIntProperty m_Size{kSize};
  IOProperty m_IORead{kIORead};
};
