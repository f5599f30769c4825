/*
 * Holds the password settings, which are passwords, names and confirmation texts by level, the
 * login signals, a timeout and the RUN->PROG password, and copies, validates, compares and prints
 * them. OwnPropertyWalker is the common list of these properties, and Assign, Compare and
 * RemoveUnsupported run over it. Length limits, defaults and the level count come from the current
 * terminal's codec for type 10, asked at each use, so they change with the terminal. Printing
 * shows passwords masked.
 */
#include "model/contents/Password.h"

#include <algorithm>

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/PrintOptions.h"
#include "model/core/TextFileContext.h"

namespace {

const DPasswordCodecRules* Rules() { return contents::CurrentRules<DPasswordCodecRules>(10); }
// The properties get this function rather than a value, so their limit follows a change of
// terminal; it is 0 when the current codec offers no password rules.
uint32_t MaxPasswordLength() { return Rules() ? static_cast<uint32_t>(Rules()->GetMaxPasswordLength()) : 0; }
uint32_t MaxConfirmTextLength() { return Rules() ? static_cast<uint32_t>(Rules()->GetMaxConfirmTextLength()) : 0; }

}  // namespace

namespace passwordprops {
const PropertyDesc kIOLogin{.key = "IOLogin", .ownerType = 10};
const PropertyDesc kIOLogout{.key = "IOLogout", .ownerType = 10};
const PropertyDesc kPassword{.key = "Password", .keywordKind = kKindPassword, .ownerType = 10};
const PropertyDesc kName{.key = "Name", .keywordKind = kKindName, .ownerType = 10, .maxLength = DPassword::kMaxNameLength};
const PropertyDesc kTimeoutLimit{.key = "TimeoutLimit", .ownerType = 10};
const PropertyDesc kConfirmText{.key = "ConfirmText", .oldKey = "ConfirmText", .ownerType = 10};
const PropertyDesc kIOCurrentLevel{.key = "IOCurrentLevel", .ownerType = 10};
const PropertyDesc kPasswordRunProg{.key = "PasswordRunProg", .ownerType = 10};
}  // namespace passwordprops

// Two keys can fill an element: the key with its own index, or the old key at index 0, which each
// index from 0 to kLevels - 1 accepts. Element 3 thus takes ConfirmText for index 3 and for index
// 0. When neither matches, the value stays as it was.
bool ConfirmTextProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  bool own = ctx.KeyMatches(GetKey(), arrayIndex);
  bool older = arrayIndex >= 0 && arrayIndex < DPassword::kLevels && ctx.KeyMatches(GetOldKey(), 0);
  if (!own && !older) return false;
  value_.assign(ctx.GetValue());
  return true;
}

JV_IMPLEMENT_DATA_CLASS(DPassword)

DPassword::DPassword()
    : m_Password{PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength),
                 PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength),
                 PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength),
                 PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength),
                 PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength),
                 PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength),
                 PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength),
                 PasswordTextProperty(passwordprops::kPassword, &MaxPasswordLength)},
      m_Name{StringProperty(passwordprops::kName), StringProperty(passwordprops::kName),
             StringProperty(passwordprops::kName), StringProperty(passwordprops::kName),
             StringProperty(passwordprops::kName), StringProperty(passwordprops::kName),
             StringProperty(passwordprops::kName), StringProperty(passwordprops::kName)},
      m_ConfirmText{ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength),
                    ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength),
                    ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength),
                    ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength),
                    ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength),
                    ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength),
                    ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength),
                    ConfirmTextProperty(passwordprops::kConfirmText, &MaxConfirmTextLength)},
      m_PasswordRunProg(passwordprops::kPasswordRunProg, &MaxPasswordLength) {
  // Runs after the members are built, since the codec sets its defaults on them; without a codec
  // they keep their initial values.
  contents::ApplyCodecDefaults(*this);
}

// The default constructor runs first because the properties need their descriptors and limit
// functions; Assign then copies the values over the codec defaults.
DPassword::DPassword(const DPassword& other) : DPassword() { Assign(other); }

bool DPassword::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // A property missing here would be neither copied by Assign nor seen by Compare. The row order
  // is also the order in which differences are reported.
  static constexpr WalkerRow rows[] = {
      Prop<DPassword, &DPassword::m_IOLogin>(),
      Prop<DPassword, &DPassword::m_IOLogout>(),
      PropArray<DPassword, &DPassword::m_Password, kLevels>(),
      PropArray<DPassword, &DPassword::m_Name, kLevels>(),
      Prop<DPassword, &DPassword::m_TimeoutLimit>(),
      PropArray<DPassword, &DPassword::m_ConfirmText, kLevels>(),
      Prop<DPassword, &DPassword::m_IOCurrentLevel>(),
      Prop<DPassword, &DPassword::m_PasswordRunProg>(),
  };
  return WalkRows(rows, object, index, entry);
}

void DPassword::Reset() {
  DBase::Reset();
  contents::ApplyCodecDefaults(*this);
}

DPassword* DPassword::Assign(const DPassword& source) {
  CopyBaseProperties(source);
  AssignProperties(*this, source, &DPassword::OwnPropertyWalker);
  // Comes after both copies, so the owner's total gets one correction for the whole change.
  contents::RecomputeSizeInOwner(*this);
  return this;
}

DBase* DPassword::CopyFrom(const DBase& other) {
  // An object of another class can supply only the base properties; the password settings then
  // keep their values.
  if (auto* password = dynamic_cast<const DPassword*>(&other)) return Assign(*password);
  return CopyBaseProperties(other);
}

int DPassword::GetLevelCount() const { return Rules() ? Rules()->GetLevelCount() : 0; }

bool DPassword::Validate(Property** failing) {
  // Without a codec the settings count as valid and `failing` is not written; ValidateWithCodec
  // alone would refuse them.
  if (!contents::CurrentCodec(10)) return true;
  return contents::ValidateWithCodec(*this, failing);
}

bool DPassword::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DPassword*>(&other);
  bool equal = o && GetTypeId() == other.GetTypeId();
  if (o && (equal || IsVerifyReporting())) {
    PropertyWalkerEntry a, b;
    auto* theirs = const_cast<DPassword*>(o);
    for (int i = 0;; ++i) {
      a.Init();
      b.Init();
      // Both objects are walked with the same index, so `a` and `b` stand for the same property on
      // each side.
      if (!OwnPropertyWalker(this, i, a) || !OwnPropertyWalker(theirs, i, b)) break;
      // The level names stay in the project: they never count as a difference.
      if (a.property->GetDesc().key == passwordprops::kName.key) continue;
      // The compare flag and the activity are taken from this object's side only.
      if (!a.compare || !a.property->IsActive() || a.property->Equals(*b.property)) continue;
      equal = false;
      // One difference settles the result; the walk goes on only to list the others for verify
      // reporting.
      if (!IsVerifyReporting()) break;
      // A PasswordTextProperty is reported by its key alone, such as Password_2, which keeps its
      // text out of the verify list. Other properties show both sides, as in ConfirmText_2:[A] !=
      // [B].
      bool secret = dynamic_cast<PasswordTextProperty*>(a.property) != nullptr;
      std::string message = std::string(a.property->GetKey());
      if (a.arrayIndex >= 0) message += "_" + std::to_string(a.arrayIndex);
      if (!secret) message += ":[" + a.property->ToString() + "] != [" + b.property->ToString() + "]";
      AddVerifyDifference(message.c_str(), GetDisplayName(), this);
    }
  }
  return ReportValidation(equal, nullptr);
}

bool DPassword::RemoveUnsupported(bool apply) {
  CheckAgainstTypeDefaults(apply, *this, &DPassword::OwnPropertyWalker);
  return false;
}

bool DPassword::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printPasswords != 0; }

bool DPassword::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  contents::PrintColumns columns(ctx, {9, 26, 13, 2});
  bool ok = ctx.PrintThickSeparator();
  // The call stands before `&& ok`, so it runs even after an earlier failure, and one check below
  // covers all three.
  ok = ctx.PrintCentredTitleById(14910) && ok;
  ok = ctx.PrintThinSeparator(false) && ok;
  if (!ok) return false;
  // The codec's count is capped at the array size, which keeps m_Password[level - 1] in range;
  // without password rules it is 0 and no level is printed.
  int levels = std::min(GetLevelCount(), kLevels);
  for (int level = 1; level <= levels; ++level) {
    PasswordTextProperty& password = m_Password[level - 1];
    if (!password.IsActive()) continue;
    if (!ctx.PrintLabelValue(AnsiToTerminalOem("Password sec. level") + contents::Format("%4d", level),
                             password.Masked()))
      return false;
  }
  if (!PrintIOProperty(ctx, AnsiToTerminalOem("Login signal"), m_IOLogin, "")) return false;
  if (!PrintIOProperty(ctx, AnsiToTerminalOem("Logout signal"), m_IOLogout, "")) return false;
  if (!PrintIOProperty(ctx, AnsiToTerminalOem("Current level reg"), m_IOCurrentLevel, "")) return false;
  if (m_TimeoutLimit.IsActive() &&
      !ctx.PrintLabelValueById(14913, m_TimeoutLimit.ToString() + " " + AnsiToTerminalOem("minutes")))
    return false;
  if (m_PasswordRunProg.IsActive() &&
      !ctx.PrintLabelValue(AnsiToTerminalOem("Password RUN->PROG"), m_PasswordRunProg.Masked()))
    return false;
  return true;
}
