#pragma once
// The pattern every part of the terminal setup is made from. A part is
//
//   class DSetupXyz : public SetupPart<DSetupXyz, CodecGetter::DSetupXyzCodec> {
//     JV_DECLARE_DATA_CLASS(DSetupXyz)
//    public:
//     static constexpr int kTypeId = 99;             // object-type table
//     DSetupXyz() { FinishConstruction(); }          // the codec's defaults
//     static bool OwnPropertyWalker(...);            // its property table
//     static std::span<const SetupListItem> ListingItems();  // optional
//     ... what really differs ...
//     UIntProperty m_Value{kValue};                  // one PropertyDesc per keyword
//   };
//
// with PropertyDescs whose rules getter is SetupCodecOf<the same getter>, so
// that every property asks the class's codec on the current terminal whether
// it is used and whether a value is acceptable. The getter is named, not
// derived from the type id: a few parts (the disk, the no-protocol mode) have
// no codec by type id and reach theirs only by name.
//
// The pattern gives the class its type id, a fresh object of its class, the
// codec's defaults after construction and on Reset, copy, compare with verify
// lines, archive, export and import over the class's walker (DataLevel), the
// supported query (the terminal hands out the codec), validation through the
// codec's check of the whole object, the terminal-change pass over its own
// walker, records and size through its codec, and the listing: its table of
// lines, or every active property (DBase::PrintAllProperties) without one.

#include <cstdint>
#include <functional>
#include <span>

#include "codec/RecordCodec.h"
#include "model/core/BlockObject.h"
#include "model/core/DataLevel.h"
#include "model/core/IOProperty.h"
#include "terminal/models/TerminalModel.h"

// The rules object of a setup part's properties: the class's codec on the
// terminal, by its getter.
template <CodecGetter G>
RecordCodec* SetupCodecOf(TerminalModel& terminal) {
  return terminal.GetCodec(G);
}

// The current terminal's codec of a getter; null without a terminal or codec.
RecordCodec* CurrentSetupCodec(CodecGetter getter);

// A rules interface (SetupRules.h) of the current terminal's codec; null
// without one.
template <class Rules>
const Rules* CurrentSetupRules(CodecGetter getter) {
  return dynamic_cast<const Rules*>(CurrentSetupCodec(getter));
}

// ---- Listings ----

enum class SetupListKind {
  Heading,     // an empty line, then the heading in the section font
  SubHeading,  // the heading alone, while the item's property is active
  Section,     // a thin separator, then the heading as a section line
  Value,       // "\tlabel\t:" and the display text, when active and not empty
  IO,          // "\tlabel\t: " and the I/O listing text, when active and not empty
  YesNo,       // while active: "\tlabel\t: " and "YES" or "NO"
  Choice,      // while active: "\tlabel\t: " and the text of trueId or falseId
  ChoiceText,  // always: "\tlabel\t: " and trueText or falseText
};

struct SetupListItem {
  SetupListKind kind;
  uint32_t labelId;
  Property* (*get)(DBase* object, int element) = nullptr;
  int element = 0;
  uint32_t trueId = 0;
  uint32_t falseId = 0;
  const char* trueText = nullptr;
  const char* falseText = nullptr;
};

constexpr SetupListItem ListHeading(uint32_t labelId) { return {SetupListKind::Heading, labelId}; }
constexpr SetupListItem ListSection(uint32_t labelId) { return {SetupListKind::Section, labelId}; }

template <class C, auto Member>
constexpr SetupListItem ListItem(SetupListKind kind, uint32_t labelId) {
  return {kind, labelId, &WalkerMember<C, Member>};
}
template <class C, auto Member>
constexpr SetupListItem ListChoice(uint32_t labelId, uint32_t trueId, uint32_t falseId) {
  return {SetupListKind::Choice, labelId, &WalkerMember<C, Member>, 0, trueId, falseId};
}
template <class C, auto Member>
constexpr SetupListItem ListChoiceText(uint32_t labelId, const char* trueText, const char* falseText) {
  return {SetupListKind::ChoiceText, labelId, &WalkerMember<C, Member>, 0, 0, 0, trueText, falseText};
}

namespace setuppart {

// The codec's check of the whole object through ErrorText; a terminal
// without the codec makes the object invalid. A failure goes to the error
// list in report-all mode.
bool ValidateWithCodec(DBase& object, RecordCodec* codec, Property** failing);
// The listing lines in order; false at the first line that fails.
bool PrintListing(DBase& object, PrintContext& ctx, std::span<const SetupListItem> items);
// One line of a listing.
bool PrintListItem(DBase& object, PrintContext& ctx, const SetupListItem& item);

// The text file's child sections of an object that holds its parts: writing
// one (an empty line, then the part's section one level deeper), and reading
// those at the cursor, each into the part `target` names for the section's
// type id. A section no part takes is skipped with its sub-sections. Reading
// stops at the end or at a header that is not deeper than the current
// section.
bool ExportPartSection(TextFileContext& ctx, DBase& part);
// The archive data of a part held inline (no object record of its own). The
// part's owner is written as none, as a container writes its children, and
// is the holder again afterwards.
void SerializePart(Archive& ar, DBase& part, DBase* holder);
void ImportPartSections(TextFileContext& ctx, const std::function<DBase*(int typeId)>& target);

}  // namespace setuppart

template <class Derived, CodecGetter Getter, class Base = DSetupObject>
class SetupPart : public DataLevel<Derived, Base> {
  using Level = DataLevel<Derived, Base>;

 public:
  using Level::Level;

  static constexpr CodecGetter kCodecGetter = Getter;
  // The class's codec on the current terminal.
  static RecordCodec* Codec() { return CurrentSetupCodec(Getter); }

  int GetTypeId() const override { return Derived::kTypeId; }
  DBase* CreateSameType() const override { return new Derived; }

  // The part stays with the object that holds it.
  void Reset() override {
    DBase* owner = this->GetOwner();
    Base::Reset();
    this->SetOwner(owner);
    ApplyCodecDefaults();
  }

  bool IsSupported() const override { return Codec() != nullptr; }

  bool Compare(const DBase& other) override { return this->ReportValidation(Level::Compare(other), nullptr); }

  bool Validate(Property** failing) override { return setuppart::ValidateWithCodec(*this, Codec(), failing); }

  bool RemoveUnsupported(bool remove) override {
    this->CheckAgainstTypeDefaults(remove, *this, &Derived::OwnPropertyWalker);
    return false;
  }

  bool SendRecord(TransferFrame& frame) override {
    RecordCodec* codec = Codec();
    return codec ? codec->Write(frame, *this) : true;
  }
  bool ReceiveRecord(TransferFrame& frame) override {
    RecordCodec* codec = Codec();
    return codec ? codec->Read(frame, *this) : true;
  }
  int32_t RecomputeSize() override {
    RecordCodec* codec = Codec();
    this->SetOwnSize(codec ? codec->GetRecordSize(*this) : 0);
    return this->GetOwnSize();
  }

  bool PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) override {
    if constexpr (requires { Derived::ListingItems(); })
      return setuppart::PrintListing(*this, ctx, Derived::ListingItems());
    else
      return this->PrintAllProperties(ctx);
  }

 protected:
  // The last step of every constructor of the class: the current terminal's
  // defaults for a new object.
  void FinishConstruction() { ApplyCodecDefaults(); }
  void ApplyCodecDefaults() {
    if (RecordCodec* codec = Codec()) codec->SetDefaults(*this);
  }
};
