/*
 * Does the work behind the setup-part template that needs no type parameter: finding the codec,
 * validating, printing a listing, and moving parts through archives and text files. The codec is
 * looked up on the current terminal at each call, so the same part can get another answer once the
 * terminal changes. Export and import both place a part one section level below its holder, and
 * each EnterSection is paired with a LeaveSection.
 */
#include "terminal/setup/SetupPart.h"

#include "print/PrintContext.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"

RecordCodec* CurrentSetupCodec(CodecGetter getter) {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetCodec(getter) : nullptr;
}

namespace setuppart {

bool ValidateWithCodec(DBase& object, RecordCodec* codec, Property** failing) {
  // A terminal without the part's codec cannot take the part.
  if (!codec) return object.ReportError(RefuseUnsupported());
  // The codec writes into a local, so it has a valid target even when the caller passes null for
  // failing. On success the caller's pointer is overwritten too, with null unless the codec set
  // it.
  Property* failed = nullptr;
  int code = codec->ValidateObject(object, &failed);
  if (failing) *failing = failed;
  return object.ReportError(ErrorText(code));
}

bool PrintListItem(DBase& object, PrintContext& ctx, const SetupListItem& item) {
  // Headings and sections are built without a getter, so p is null for them; every other kind
  // dereferences p and needs an item that has one.
  Property* p = item.get ? item.get(&object, item.element) : nullptr;
  switch (item.kind) {
    case SetupListKind::Heading:
      return ctx.PrintLine("") && ctx.PrintSectionText(LoadOemString(item.labelId));
    case SetupListKind::SubHeading:
      // An inactive property counts as success, because false would end the whole listing in
      // PrintListing.
      return !p->IsActive() || ctx.PrintSectionText(LoadOemString(item.labelId));
    case SetupListKind::Section:
      ctx.PrintThinSeparator(true);
      return ctx.PrintSectionValueById(item.labelId, "");
    case SetupListKind::Value:
      return ctx.PrintAttributeById(item.labelId, *p);
    case SetupListKind::IO:
      return object.PrintIOPropertyById(ctx, item.labelId, static_cast<IOProperty&>(*p), "");
    case SetupListKind::YesNo:
      return !p->IsActive() ||
             DSetupObject::PrintFlagLine(ctx, item.labelId, static_cast<BoolProperty&>(*p).Get());
    case SetupListKind::Choice:
      return !p->IsActive() || DSetupObject::PrintFlagLine(ctx, item.labelId, item.trueId, item.falseId,
                                                           static_cast<BoolProperty&>(*p).Get());
    case SetupListKind::ChoiceText:
      return DSetupObject::PrintYesNoLine(ctx, LoadOemString(item.labelId), item.trueText, item.falseText,
                                          static_cast<BoolProperty&>(*p).Get());
  }
  return true;
}

bool PrintListing(DBase& object, PrintContext& ctx, std::span<const SetupListItem> items) {
  for (const SetupListItem& item : items)
    if (!PrintListItem(object, ctx, item)) return false;
  return true;
}

bool ExportPartSection(TextFileContext& ctx, DBase& part) {
  ctx.WriteEmptyLine();
  ctx.EnterSection();
  bool ok = part.ExportText(ctx);
  ctx.LeaveSection();
  return ok;
}

void SerializePart(Archive& ar, DBase& part, DBase* holder) {
  if (ar.IsStoring()) part.SetOwner(nullptr);
  part.Serialize(ar);
  // Runs after loading as well as storing, so a part just read also ends up owned by its holder.
  part.SetOwner(holder);
}

void ImportPartSections(TextFileContext& ctx, const std::function<DBase*(int typeId)>& target) {
  while (!ctx.IsAtEnd() && ctx.IsDeeperSection()) {
    DBase* part = target(TypeTableFindTypeId(ctx.GetSectionName()));
    // Entered even when no part takes the section: the depth test in the skip loop is then
    // relative to the skipped section, and its sub-sections count as deeper.
    ctx.EnterSection();
    if (part) {
      ctx.NextLine();
      part->ImportText(ctx);
    } else {
      // Stops on the first header that is not deeper than the skipped section; the outer loop then
      // judges that same header.
      while (ctx.NextLine())
        if (ctx.IsSectionLine() && !ctx.IsDeeperSection()) break;
    }
    ctx.LeaveSection();
  }
}

}  // namespace setuppart
