/*
 * Gives the list items their shared steps: asking the current terminal's codec for defaults and
 * checks, finding properties by keyword, keeping an owner's size right and printing list headings.
 * The codec helpers start at CurrentCodec, which looks the terminal up on each call and caches
 * nothing.
 */
#include "model/contents/ListItemRules.h"

#include <cstdarg>
#include <cstdio>

#include "print/PrintContext.h"
#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/ErrorText.h"
#include "model/core/PropertyPlaces.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

namespace contents {

RecordCodec* CurrentCodec(int typeId) {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetCodecForType(typeId) : nullptr;
}

void ApplyCodecDefaults(DBase& object) {
  if (RecordCodec* codec = CurrentCodec(object.GetTypeId())) codec->SetDefaults(object);
}

// `failing` is written only once a codec was found, and then also on success; ReportError has the
// last word on the result.
bool ValidateWithCodec(DBase& object, Property** failing) {
  RecordCodec* codec = CurrentCodec(object.GetTypeId());
  if (!codec) return RefuseUnsupported();
  Property* bad = nullptr;
  bool ok = ErrorText(codec->ValidateObject(object, &bad));
  if (failing) *failing = bad;
  return object.ReportError(ok);
}

void RecomputeSizeInOwner(DBase& object) {
  // The old size must be read before RecomputeSize replaces it: going from 40 to 52 passes 12 to
  // the owner, and an unchanged size passes nothing.
  int32_t before = object.GetSize();
  DBase* owner = object.GetOwner();
  object.RecomputeSize();
  int32_t delta = object.GetSize() - before;
  if (owner && delta != 0) owner->AdjustSize(delta);
}

Property* FindPropertyByKey(DBase& object, std::string_view key) { return FindKeywordProperty(object, key); }

uint32_t GetUIntByKey(DBase& object, std::string_view key, uint32_t fallback) {
  Property* p = FindPropertyByKey(object, key);
  if (auto* u = dynamic_cast<UIntProperty*>(p)) return u->Get();
  return fallback;
}

std::string GetTextByKey(DBase& object, std::string_view key) {
  Property* p = FindPropertyByKey(object, key);
  return p ? p->ToString() : std::string();
}

int PositionInOwner(const DBase& object, int fallback) {
  auto* container = dynamic_cast<const DContainer*>(object.GetOwner());
  if (!container) return fallback;
  int index = container->IndexOf(&object);
  // The index is zero-based, so the first child gives 1; a negative index gives the fallback.
  return index < 0 ? fallback : index + 1;
}

bool CompareLevel(DBase& self, const DBase& other, PropertyWalker walker) {
  bool equal = self.GetTypeId() == other.GetTypeId();
  if (equal || IsVerifyReporting()) {
    bool same = self.GetTypeId() == other.GetTypeId() &&
                DBase::CompareProperties(self, const_cast<DBase&>(other), walker);
    equal = equal && same;
  }
  return self.ReportValidation(equal, nullptr);
}

// Members are initialised in declaration order, so columns_ is filled before SetColumns receives
// it to initialise previous_.
PrintColumns::PrintColumns(PrintContext& ctx, std::initializer_list<int32_t> widths)
    : ctx_(ctx), columns_(widths.begin(), static_cast<int>(widths.size())), previous_(ctx.SetColumns(columns_)) {}

PrintColumns::~PrintColumns() { ctx_.SetTabStops(previous_); }

bool PrintListTitle(PrintContext& ctx, uint32_t titleId) {
  ctx.PrintThickSeparator();
  return ctx.PrintCentredTitle(LoadOemString(titleId));
}

bool PrintListHeading(PrintContext& ctx, const std::string& heading) {
  ctx.PrintThinSeparator(true);
  bool ok = ctx.PrintSectionValue(heading, "");
  ctx.PrintThinSeparator(true);
  return ok;
}

uint32_t NumberFromFirstDigit(std::string_view text) {
  size_t digit = text.find_first_of("0123456789");
  // Whatever stands before the digit is dropped, a minus sign included: "A-5" gives 5.
  return digit == std::string::npos ? 0 : static_cast<uint32_t>(crt::Atol(text.substr(digit)));
}

std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  // The first vsnprintf used up `args`, so the list is started again. A result of 600 characters
  // gets 601 bytes, one for the terminator, and is then cut to 600.
  va_start(args, format);
  std::vsnprintf(out.data(), out.size(), format, args);
  va_end(args);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace contents

bool DeleteChildObject(DContainer& container, DBase* child) {
  DContainer::Position pos = container.FindPosition(child);
  // A child that is not in the container gives an empty position, and DeleteAt is not called.
  return pos && container.DeleteAt(pos);
}
