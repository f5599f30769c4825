/*
 * Supplies the print header settings with their keywords, choice texts and defaults, and lists
 * them for the property walker. Construction and Reset both end in ApplyDefaults, which gives a
 * large header at the bottom and bold prompts.
 */
#include "model/contents/PrinterSetup.h"

JV_IMPLEMENT_DATA_CLASS(DJVPrinterSetup)

namespace {
const EnumChoiceTable kHeaderSizeChoices{{1, "Small", 0, nullptr}, {2, "Large", 0, nullptr}};
const EnumChoiceTable kHeaderLocationChoices{
    {1, "Top", 0, nullptr}, {2, "Bottom", 0, nullptr}, {3, "None", 0, nullptr}};
const PropertyDesc kHeaderSize{.key = "HeaderSize", .choices = &kHeaderSizeChoices};
const PropertyDesc kHeaderLocation{.key = "HeaderLocation", .choices = &kHeaderLocationChoices};
const PropertyDesc kBoldPrompt{.key = "BoldPrompt"};
}  // namespace

DJVPrinterSetup::DJVPrinterSetup()
    : m_HeaderSize(kHeaderSize), m_HeaderLocation(kHeaderLocation), m_BoldPrompt(kBoldPrompt),
      m_BoldPrompt2(kBoldPrompt) {
  ApplyDefaults();
}

// The default constructor runs first, so that CopyFrom finds properties that already have their
// descriptors and defaults.
DJVPrinterSetup::DJVPrinterSetup(const DJVPrinterSetup& other) : DJVPrinterSetup() { CopyFrom(other); }

void DJVPrinterSetup::ApplyDefaults() {
  m_HeaderSize.SetValue(2);
  m_HeaderLocation.SetValue(2);
  m_BoldPrompt.Set(true);
  m_BoldPrompt2.Set(true);
}

void DJVPrinterSetup::Reset() {
  DBase::Reset();
  ApplyDefaults();
}

bool DJVPrinterSetup::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DJVPrinterSetup;
  // The two bold rows carry the same key, so only their order tells them apart; keep it when
  // adding rows.
  static constexpr WalkerRow rows[] = {
      Prop<S, &S::m_HeaderSize>(),
      Prop<S, &S::m_HeaderLocation>(),
      Prop<S, &S::m_BoldPrompt>(),
      Prop<S, &S::m_BoldPrompt2>(),
  };
  return WalkRows(rows, object, index, entry);
}

bool DJVPrinterSetup::Compare(const DBase& other) { return ReportValidation(DataLevel::Compare(other), nullptr); }
