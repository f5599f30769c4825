/*
 * Describes login accounts and finds them by user name, asking the current terminal's account
 * codec for defaults, validation and which of the four rights exist. A right the codec does not
 * support keeps its stored value but counts as inactive, so reading and printing pass over it. The
 * codec is looked up again at each use, so results follow the current terminal.
 */
#include "terminal/setup/network/DSetupNetAccounts.h"

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "terminal/setup/SetupRules.h"

namespace {
constexpr CodecGetter kGetter = CodecGetter::DSetupNetAccountCodec;
constexpr RulesGetter kRules = &SetupCodecOf<kGetter>;

// The listing labels of the rights by index.
constexpr uint32_t kRightLabels[DSetupNetAccount::kRights] = {17645, 17646, 17642, 17643};
}  // namespace

bool AccountRightProperty::IsActive() const {
  auto* rules = CurrentSetupRules<DSetupNetAccountRules>(kGetter);
  return rules && rules->SupportsAccountRight(index_);
}

using C = DSetupNetAccount;

const PropertyDesc C::kUsername{.key = "Username", .rules = kRules};
const PropertyDesc C::kPassword{.key = "Password", .keywordKind = kKindPassword, .rules = kRules};
const PropertyDesc C::kSerialConnectDesc{.key = "SerialConnect"};
const PropertyDesc C::kTerminalControllerDesc{.key = "TerminalController"};
const PropertyDesc C::kFTPWriteDesc{.key = "FTPWrite"};
const PropertyDesc C::kFTPReadDesc{.key = "FTPRead"};

JV_IMPLEMENT_DATA_CLASS(DSetupNetAccount)

DSetupNetAccount::DSetupNetAccount() {
  if (RecordCodec* codec = CurrentSetupCodec(kGetter)) codec->SetDefaults(*this);
}

bool C::AccountWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_Username>(),
      Prop<C, &C::m_Password>(),
      // Each right carries its own key.
      PropArray<C, &C::rights_, kRights>(),
  };
  if (!WalkRows(rows, object, index, entry)) return false;
  // Drops the array position, so a right appears as a single property under its own key, such as
  // FTPWrite.
  entry.arrayIndex = -1;
  return true;
}

bool C::Validate(Property** failing) {
  RecordCodec* codec = CurrentSetupCodec(kGetter);
  // No codec means failure here, whereas a network connection without rules passes its check.
  if (!codec) return ReportError(false);
  return ReportError(ErrorText(codec->ValidateObject(*this, failing)));
}

bool C::GetRight(int index, bool* value) const {
  // A refusal leaves *value untouched; false means out of range or inactive, not that the right is
  // switched off.
  if (index < 0 || index >= kRights || !rights_[index].IsActive()) return false;
  if (value) *value = rights_[index].Get();
  return true;
}

void C::SetRight(int index, bool value) {
  // Activity is not checked, so a value can be stored that GetRight refuses under the current
  // terminal.
  if (index >= 0 && index < kRights) rights_[index].Set(value);
}

bool C::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  // The password is never printed.
  if (!ctx.PrintSectionValue(GetDisplayName(), "", 0) || !ctx.PrintAttributeById(17640, m_Username)) return false;
  for (int i = 0; i < kRights; ++i) {
    if (!rights_[i].IsActive()) continue;
    if (!ctx.PrintLabelValueById(kRightLabels[i], LoadOemString(rights_[i].Get() ? 17648 : 17649))) return false;
  }
  return true;
}

JV_IMPLEMENT_DATA_CLASS(DSetupNetAccounts)

DSetupNetAccount* DSetupNetAccounts::FindByUsername(const std::string& name) const {
  DSetupNetAccount* found = nullptr;
  ForEachItem([&](DSetupNetAccount& a) {
    // The visitor cannot stop the walk, so !found keeps the first of several accounts with the
    // same name.
    if (!found && a.Username().Get() == name) found = &a;
  });
  return found;
}
