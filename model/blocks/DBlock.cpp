/*
 * Builds, copies, compares, validates, stores, converts and prints one terminal screen. The twenty
 * header properties are reached through a single walker table, which drives both copying and
 * comparing, while the keys and the key field are owned members that each operation handles
 * separately. The constructors bind the properties to the block and apply the current terminal's
 * defaults before anything else touches them. Rules are looked up from the current terminal at
 * each call, so the same block can give different answers after the terminal changes. Many
 * operations stop at the first failure unless error or verify reporting is on, in which case they
 * go on to collect further findings.
 */
#include "model/blocks/DBlock.h"

#include "model/core/PendingCodec.h"

#include <cstdio>
#include <initializer_list>

#include "print/PrintContext.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PrintOptions.h"
#include "model/core/TextFileContext.h"
#include "platform/StringTable.h"

namespace {

// The descriptors below hold a pointer to one of these functions rather than a codec, so the codec
// is taken from whichever terminal is passed in at the time of asking.
RecordCodec* HeaderRulesOf(TerminalModel& t) { return t.GetDBlockCodec(); }
RecordCodec* SecurityRulesOf(TerminalModel& t) { return t.GetSecurityLevelRules(); }

constexpr PropertyDesc Header(const char* key, int kind = 0, const char* oldKey = nullptr) {
  return PropertyDesc{.key = key, .oldKey = oldKey, .keywordKind = kind, .rules = &HeaderRulesOf};
}

// Writes an owned member object without its owner reference, and reads one
// back (a fresh one in place of a missing one).
template <class T>
void StoreMember(Archive& ar, T* member, DBase* owner) {
  // The member is detached while it is written, so the archive does not meet the block again
  // through its owner. Both the normal and the exception path put the owner back; otherwise a
  // failed save would leave the live block with an orphaned member.
  member->SetOwner(nullptr);
  try {
    ar.WriteObject(member);
  } catch (...) {
    member->SetOwner(owner);
    throw;
  }
  member->SetOwner(owner);
}

// The flag tells whether this read created the object. An object that came out of the archive
// before already belongs to someone, and wrapping it in a second unique_ptr would delete it twice,
// so that case goes to Fail before the pointer is wrapped. A stored null gives a fresh empty
// member, so the result is never null.
template <class T>
std::unique_ptr<T> LoadMember(Archive& ar) {
  bool created = false;
  T* read = ar.ReadObjectAs<T>(&created);
  if (read && !created) ar.Fail(ArchiveException::Cause::BadIndex, "a block part stored twice");
  return read ? std::unique_ptr<T>(read) : std::make_unique<T>();
}

}  // namespace

namespace blockprops {
const PropertyDesc kBlockNo = Header("No", kKindNo);
const PropertyDesc kBlockName = Header("Name", kKindName);
const PropertyDesc kBlockIODisplay = Header("IODisplay", kKindIODisplay);
const PropertyDesc kBlockIOPrinter = Header("IOPrinter", 0, "IO");
const PropertyDesc kBlockIOPrCompl = Header("IOPrCompl");
const PropertyDesc kBlockPrComplIOReset = Header("PrComplIOReset");
const PropertyDesc kBlockStatusWord = Header("StatusWord");
const PropertyDesc kBlockPassword = Header("Password", kKindPassword);
const PropertyDesc kBlockBgColor = Header("BgColor", kKindBgColor);
const PropertyDesc kBlockFgColor = Header("FgColor", kKindFgColor);
// The one block property that asks the security level rules instead of the block header codec,
// hence no Header call.
const PropertyDesc kBlockSecurityLevel{.key = "SecurityLevel", .keywordKind = kKindSecurityLevel,
                                       .rules = &SecurityRulesOf};
const PropertyDesc kBlockPreloadBlock = Header("PreloadBlock");
const PropertyDesc kBlockPreloadBlockNo = Header("PreloadBlockNo", kKindNo);
const PropertyDesc kBlockCursorColor = Header("CursorColor");
const PropertyDesc kBlockCursorThickness = Header("CursorThickness");
const PropertyDesc kBlockMailToSignal = Header("MailToSignal");
const PropertyDesc kBlockIOMailCompl = Header("IOMailCompl");
const PropertyDesc kBlockMailComplIOReset = Header("MailComplIOReset");
const PropertyDesc kBlockMailTo = Header("MailTo");
const PropertyDesc kBlockMailAttach = Header("MailAttach");
}  // namespace blockprops

const char* StatusBitText(int bit) {
  static const char* const texts[] = {"CURSOR OFF",        "CURSOR AT FIRST MAN OBJ.", "DISABLE MAIN MENU KEY",
                                      "DISABLE ALARM KEY", "MORE INDICATION",          "AUTO DATA ENTRY",
                                      "REMOVE UNUSED SIGNALS"};
  // Bit 7 and anything outside 0 to 6 give null, so a caller that appends the text to a string has
  // to stay within the seven texts, as PrintStatusBits does.
  return bit >= 0 && bit < 7 ? texts[bit] : nullptr;
}

// ================================================================ DBlock

JV_IMPLEMENT_DATA_CLASS(DBlock)

DBlock::DBlock() { InitBlock(); }

// The number is set after InitBlock, so that the defaults applied there cannot overwrite it.
DBlock::DBlock(uint32_t number) {
  InitBlock();
  SetNumber(number);
}

// Defined here because the header only forward-declares the key container and the key field, and
// unique_ptr needs their complete types to delete them.
DBlock::~DBlock() = default;

void DBlock::InitBlock() {
  // These properties have different types and share only the BlockBinding base, so the list names
  // that type explicitly.
  for (BlockBinding* bound : std::initializer_list<BlockBinding*>{
           &m_IODisplay, &m_IOPrinter, &m_IOPrCompl, &m_PrComplIOReset, &m_StatusWord, &m_Password})
    bound->SetBlock(this);
  m_PreloadBlock.SetBlock(this);
  m_PreloadBlockNo.SetBlock(this);
  m_CursorColor.SetBlock(this);
  m_CursorThickness.SetBlock(this);
  m_Name.SetBlock(this);
  m_Name.FromString("");
  // Without a current terminal there are no rules and the properties keep the values they were
  // constructed with. The header rules are used, not the class rules, because in this constructor
  // a virtual GetTypeId would not yet reach the derived class.
  if (RecordCodec* rules = GetHeaderRules()) rules->SetDefaults(*this);
  ReplaceKeys(std::make_unique<DKeyContainer>());
  ReplaceKeyField(std::make_unique<DKeyField>());
}

// AssignBlockProperties and Compare both walk this table, so a new header property needs a row
// here or it is silently neither copied nor compared.
bool DBlock::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DBlock, &DBlock::m_No>(),
      Prop<DBlock, &DBlock::m_Name>(),
      Prop<DBlock, &DBlock::m_IODisplay>(),
      Prop<DBlock, &DBlock::m_IOPrinter>(),
      Prop<DBlock, &DBlock::m_IOPrCompl>(),
      Prop<DBlock, &DBlock::m_PrComplIOReset>(),
      Prop<DBlock, &DBlock::m_StatusWord>(),
      Prop<DBlock, &DBlock::m_Password>(),
      Prop<DBlock, &DBlock::m_BgColor>(),
      Prop<DBlock, &DBlock::m_FgColor>(),
      Prop<DBlock, &DBlock::m_SecurityLevel>(),
      Prop<DBlock, &DBlock::m_PreloadBlock>(),
      Prop<DBlock, &DBlock::m_PreloadBlockNo>(),
      Prop<DBlock, &DBlock::m_CursorColor>(),
      Prop<DBlock, &DBlock::m_CursorThickness>(),
      Prop<DBlock, &DBlock::m_MailToSignal>(),
      Prop<DBlock, &DBlock::m_IOMailCompl>(),
      Prop<DBlock, &DBlock::m_MailComplIOReset>(),
      Prop<DBlock, &DBlock::m_MailTo>(),
      Prop<DBlock, &DBlock::m_MailAttach>(),
  };
  return WalkRows(rows, object, index, entry);
}

RecordCodec* DBlock::GetHeaderRules() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetDBlockCodec() : nullptr;
}

// Goes by the virtual type id, so a derived block is answered with the codec of its own class,
// while GetHeaderRules gives the same codec for every block.
RecordCodec* DBlock::GetClassRules() const { return CurrentCodecForType(GetTypeId()); }

// Null is allowed and just drops the old container; Serialize relies on that before it reads a new
// one.
void DBlock::ReplaceKeys(std::unique_ptr<DKeyContainer> keys) {
  keys_ = std::move(keys);
  if (keys_) keys_->SetOwner(this);
}

void DBlock::ReplaceKeyField(std::unique_ptr<DKeyField> field) {
  keyField_ = std::move(field);
  if (keyField_) keyField_->SetOwner(this);
}

// The buffer holds a space, the at most ten digits of a 32-bit number and the terminator. Block 12
// gets " 12" appended to the base name.
std::string DBlock::GetDisplayName() const {
  char buf[24];
  std::snprintf(buf, sizeof buf, " %u", GetNumber());
  return DBase::GetDisplayName() + buf;
}

const char* DBlock::GetKindText() const {
  if (IsGraphicBlock()) return "Graphblock";
  if (IsTextBlock()) return "Textblock";
  return "Systemblock";
}

// ------------------------------------------------------------ archive

void DBlock::Serialize(Archive& ar) {
  // The order is the archive format: base data, then keys, then key field. Loading has to read
  // them in the same order.
  DataLevel::Serialize(ar);
  if (ar.IsStoring()) {
    StoreMember(ar, keys_.get(), this);
    StoreMember(ar, keyField_.get(), this);
    return;
  }
  // Both old members go before reading, so that a null pointer in the handler below means "not
  // read yet". If the keys load and the key field fails, the loaded keys stay and only the key
  // field is replaced by an empty one.
  ReplaceKeys(nullptr);
  ReplaceKeyField(nullptr);
  try {
    ReplaceKeys(LoadMember<DKeyContainer>(ar));
    ReplaceKeyField(LoadMember<DKeyField>(ar));
  } catch (...) {
    // The block stays whole for whoever cleans up after the failed load.
    if (!keys_) ReplaceKeys(std::make_unique<DKeyContainer>());
    if (!keyField_) ReplaceKeyField(std::make_unique<DKeyField>());
    throw;
  }
}

// ------------------------------------------------------------ copy

void DBlock::AssignBlockProperties(const DBlock& source) {
  if (&source != this) AssignProperties(*this, source, &DBlock::OwnPropertyWalker);
}

// Keys and key field are copied into the existing members instead of being swapped, so pointers
// obtained from GetKeys and GetKeyField stay valid.
void DBlock::AssignHeader(const DBlock& source) {
  AssignBlockProperties(source);
  if (keys_ && source.keys_) keys_->CopyFrom(*source.keys_);
  if (keyField_ && source.keyField_) keyField_->CopyFrom(*source.keyField_);
}

DBlock* DBlock::Assign(const DBlock& source) {
  if (&source == this) return this;
  // The children's size changes reach the owner as the children are
  // replaced, so the block's total stays right up the chain.
  DContainer::CopyFrom(source);
  AssignHeader(source);
  return this;
}

// Any kind of block, a derived one included, takes the full Assign; other objects are left to the
// base levels.
DBase* DBlock::CopyFrom(const DBase& other) {
  if (auto* source = dynamic_cast<const DBlock*>(&other)) return Assign(*source);
  return DataLevel::CopyFrom(other);
}

DBlock* DBlock::CopyBlock(const DBlock& source) {
  if (&source == this) return this;
  // AssignHeader copies the number along with the other properties, so it is saved and put back.
  // Block 12 copying from block 30 is numbered 30 for a moment and ends as 12 again.
  uint32_t number = GetNumber();
  AssignHeader(source);
  SetNumber(number);
  return this;
}

// ------------------------------------------------------------ size

int32_t DBlock::RecomputeSize() {
  DataLevel::RecomputeSize();
  if (keyField_) keyField_->RecomputeSize();
  return GetSize();
}

// ------------------------------------------------------------ compare

bool DBlock::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DBlock*>(&other);
  // Blocks of different classes are unequal from the start, even when their header values agree.
  if (!o || GetTypeId() != other.GetTypeId()) return ReportValidation(false, "");
  DBlock& received = const_cast<DBlock&>(*o);
  bool result = CompareProperties(*this, received, &DBlock::OwnPropertyWalker);
  // A first difference normally ends the comparison; with verify reporting on, the later parts are
  // compared as well so that their differences are reported too. One side supporting the part is
  // enough to compare it. The call stands before "&& result" so that an earlier false cannot skip
  // it.
  if ((result || IsVerifyReporting()) && keys_ && received.keys_ &&
      (keys_->IsSupported() || received.keys_->IsSupported()))
    result = keys_->Compare(*received.keys_) && result;
  if ((result || IsVerifyReporting()) && keyField_ && received.keyField_ &&
      (keyField_->IsSupported() || received.keyField_->IsSupported()))
    result = keyField_->Compare(*received.keyField_) && result;
  return ReportValidation(result, nullptr);
}

// ------------------------------------------------------------ validation

bool DBlock::ValidateWithRules(RecordCodec* rules, Property** failing) {
  // No codec means the terminal does not know this kind of block, and that counts as a failure,
  // not as nothing to check.
  if (!rules) return ReportError(false);
  return ReportError(ErrorText(rules->ValidateObject(*this, failing)));
}

bool DBlock::CheckBlockSize(RecordCodec* rules) {
  auto* blockRules = RulesOf<BlockRules>(rules);
  int32_t maxSize = blockRules ? blockRules->GetMaxBlockSize() : 0;
  // A limit of zero or less, or rules of another type, means no limit. The limit itself still
  // passes: with a maximum of 1000, size 1000 is accepted and 1001 is not.
  if (maxSize <= 0 || GetSize() <= maxSize) return true;
  ErrorText(1024);
  return ReportError(false);
}

bool DBlock::CheckObjectLimit(int count) {
  // The limit is an optional interface of the terminal model; a terminal without it, or no
  // terminal at all, gives 0 and so no limit.
  auto* limit = dynamic_cast<DynamicObjectLimit*>(GetCurrentTerminal());
  int maximum = limit ? limit->GetMaxDynamicObjectsPerBlock() : 0;
  if (maximum <= 0 || count <= maximum) return true;
  char text[256];
  // The loaded string serves as the format, so every translation of it must take two integers, the
  // count first and the maximum second.
  std::snprintf(text, sizeof text, LoadString(17474).c_str(), count, maximum);
  SetErrorText(text);
  return ReportError(false);
}

// Without error reporting the first failing step ends the check. With it, all steps run and one
// failure is enough for false; the last line therefore calls the rules before it looks at ok. The
// keys are checked whenever they exist, the key field only when the terminal supports it.
bool DBlock::Validate(Property** failing) {
  bool ok = !keys_ || keys_->Validate(failing);
  if (!ok && !IsErrorReporting()) return false;
  if (keyField_ && keyField_->IsSupported() && !keyField_->Validate(failing)) ok = false;
  if (!ok && !IsErrorReporting()) return false;
  if (!DContainer::Validate(failing)) ok = false;
  if (!ok && !IsErrorReporting()) return false;
  return ValidateWithRules(GetHeaderRules(), failing) && ok;
}

// ------------------------------------------------------------ text file

bool DBlock::ExportText(TextFileContext& ctx) {
  // The block's own properties come first, then the keys, the key field if the terminal keeps it,
  // and last the objects as nested sections.
  if (!DBase::ExportText(ctx)) return false;
  if (keys_ && !ExportChildSection(ctx, *keys_)) return false;
  if (keyField_ && IsKeptOnTerminal(*keyField_) && !ExportChildSection(ctx, *keyField_)) return false;
  return ExportChildren(ctx);
}

bool DBlock::ImportText(TextFileContext& ctx) {
  // The objects are replaced, not added to, so importing into a filled block does not mix old and
  // new ones.
  DeleteAll();
  DBase::ImportText(ctx);
  while (!ctx.IsAtEnd() && ctx.IsDeeperSection()) {
    int type = TypeTableFindTypeId(ctx.GetSectionName());
    // Types 18 and 94 are read into the key container and key field the block already owns; they
    // must not reach the factory below, which would make them children.
    if (type == 18 && keys_) {
      if (!ImportChildSection(ctx, *keys_)) return false;
      continue;
    }
    if (type == 94 && keyField_) {
      if (!ImportChildSection(ctx, *keyField_)) return false;
      continue;
    }
    // An unknown section name gives type 0. That, a type this container does not accept and a type
    // without a factory all end in a null child, and the whole section is skipped so that reading
    // can go on with the next one.
    std::unique_ptr<DBase> child(type != 0 && AcceptsChildType(type) ? TypeTableFindFactory(type) : nullptr);
    if (!child) {
      ctx.SkipSection();
      continue;
    }
    // The child needs its owner while it reads, but is handed to AddTail unowned. Until release,
    // the unique_ptr deletes it if its import fails; children added before that stay in the block.
    child->SetOwner(this);
    if (!ImportChildSection(ctx, *child)) return false;
    child->SetOwner(nullptr);
    AddTail(child.release());
  }
  return true;
}

// ------------------------------------------------------------ terminal change

void DBlock::KeepSupportedStatusBits() {
  auto* rules = RulesOf<BlockRules>(GetClassRules());
  if (!rules) return;
  // The mask drops everything above bit 7 before the rules are asked. A word of 0x0123 becomes
  // 0x23, and 0x03 if the rules do not accept bit 5. Without rules the word is left untouched,
  // upper bits included.
  uint32_t word = m_StatusWord.Get() & 0xFF;
  for (int bit = 0; bit < 8; ++bit)
    if ((word & (1u << bit)) && !rules->SupportsStatusBit(bit)) word &= ~(1u << bit);
  m_StatusWord.Set(word);
}

bool DBlock::RemoveKeysBeyondTerminal(bool remove) {
  TerminalModel* terminal = GetCurrentTerminal();
  NumberRange* range = terminal ? terminal->GetKeyRange() : nullptr;
  if (!keys_) return false;
  // A key counts as beyond the terminal unless a non-empty range contains its number. With no
  // terminal, or one with an empty key range, every key is therefore beyond it.
  auto beyond = [range](const DBase& key) {
    auto* k = dynamic_cast<const DKey*>(&key);
    return !(range && !range->IsEmpty() && k && range->Contains(static_cast<int>(k->No().Get())));
  };
  // The dry run only looks and changes nothing.
  if (!remove) {
    bool any = false;
    keys_->ForEachChild([&](const DBase& key) { any = any || beyond(key); });
    return any;
  }
  return keys_->DeleteChildrenIf(beyond) > 0;
}

bool DBlock::RemoveUnsupported(bool remove) {
  bool children = DContainer::RemoveUnsupported(remove);
  // In a dry run one finding is enough to answer; with remove true the pass carries on through the
  // keys and the colours whatever was found.
  if (!remove && children) return true;
  if (RemoveKeysBeyondTerminal(remove) && !remove) return true;

  TerminalModel* terminal = GetCurrentTerminal();
  TerminalModel* source = GetConversionTerminal();
  // Coming from a two-colour terminal to one with more colours, the old pair is not carried over.
  // A fresh block of the same class takes the defaults of its class rules, and only its background
  // and foreground colours are copied from it.
  if (remove && source && (IsGraphicBlock() || IsTextBlock()) && ColorCountOf(source) == 2 &&
      ColorCountOf(terminal) > 2) {
    std::unique_ptr<DBase> made(CreateSameType());
    if (auto* fresh = dynamic_cast<DBlock*>(made.get())) {
      if (RecordCodec* rules = fresh->GetClassRules()) rules->SetDefaults(*fresh);
      m_BgColor.Assign(fresh->m_BgColor);
      m_FgColor.Assign(fresh->m_FgColor);
    }
  }
  // With remove true the answer is false even after deletions; true comes only from the dry run.
  return false;
}

// ------------------------------------------------------------ I/O

bool DBlock::ConvertIOAddresses() {
  // The keys are converted even when an object failed, so one bad address does not leave the rest
  // unconverted.
  bool ok = DContainer::ConvertIOAddresses();
  if (keys_ && !keys_->ConvertIOAddresses()) ok = false;
  return ok;
}

bool DBlock::CollectIOReferences(IOReferenceList& list) {
  // Unlike the conversion, collecting stops at the first failure.
  bool ok = DBase::CollectIOReferences(list) && DContainer::CollectIOReferences(list);
  if (ok && keys_) ok = keys_->CollectIOReferences(list);
  return ok;
}

bool DBlock::ReportBlockLinks(BlockDiagramLayout& layout) {
  bool any = DContainer::ReportBlockLinks(layout);
  if (keys_ && keys_->ReportBlockLinks(layout)) any = true;
  return any;
}

// ------------------------------------------------------------ objects

int DBlock::CountDynamicObjects() {
  // A text object that marks the end of the block is not counted, and an object that is neither
  // graphic nor text always is. Two static graphics, one dynamic graphic and an end marker give 1.
  std::vector<DBase*> objects;
  AppendChildrenTo(objects);
  int n = 0;
  for (DBase* o : objects) {
    if (auto* g = CachedCast<DGrObject>(o)) {
      if (!g->IsStatic()) ++n;
    } else if (auto* t = CachedCast<DTxObject>(o)) {
      if (!t->IsStatic() && !t->IsEndOfBlock()) ++n;
    } else {
      ++n;
    }
  }
  return n;
}

bool DBlock::NotifyObjects() {
  ForEachChild([](DBase& child) {
    if (auto* object = CachedCast<DBlockObject>(&child)) object->NotifyUpdate();
  });
  return true;
}

// ------------------------------------------------------------ listing

bool DBlock::PrintStatusBits(PrintContext& ctx) {
  uint32_t word = m_StatusWord.Get();
  // An empty word prints nothing, not even the separator. A word of 0x05 lists "CURSOR OFF" and
  // "DISABLE MAIN MENU KEY".
  if (word == 0) return true;
  if (!ctx.PrintThinSeparator(true)) return false;
  for (int bit = 0; bit < 7; ++bit)
    if ((word & (1u << bit)) && !ctx.PrintLine(std::string("\t") + StatusBitText(bit))) return false;
  return true;
}

bool DBlock::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  char title[600];
  std::snprintf(title, sizeof title, "%s %d: %s", GetKindText(), static_cast<int>(GetNumber()), m_Name.Get().c_str());
  if (!ctx.PrintThickSeparator() || !ctx.PrintCentredTitle(title) || !ctx.PrintThinSeparator(true)) return false;

  // An inactive signal prints no line and counts as success, so the listing goes on. A set reset
  // flag shows as " R" after the signal.
  auto completion = [&](const char* label, IOProperty& signal, BoolProperty& reset) {
    if (!signal.IsActive()) return true;
    return ctx.PrintLabelValue(label, signal.ToString() + (reset.Get() ? " R" : ""));
  };
  if (!PrintIOProperty(ctx, "Display signal", m_IODisplay, "")) return false;
  if (!PrintIOProperty(ctx, "Print signal", m_IOPrinter, "")) return false;
  if (!completion("Completion signal", m_IOPrCompl, m_PrComplIOReset)) return false;
  if (!PrintIOProperty(ctx, "Mail signal", m_MailToSignal, "")) return false;
  if (!completion("Completion signal", m_IOMailCompl, m_MailComplIOReset)) return false;
  if (!ctx.PrintAttribute("Mail To", m_MailTo)) return false;
  if (!ctx.PrintAttribute("Mail Attach", m_MailAttach)) return false;
  // Only the mask is printed, never the password; the line merely shows that one is set.
  if (m_Password.IsActive() && !m_Password.ToString().empty() &&
      !ctx.PrintLabelValue("Password", SecretTextProperty::kMask))
    return false;

  if (!PrintStatusBits(ctx)) return false;

  if (m_PreloadBlock.IsActive() && m_PreloadBlock.Get() &&
      !ctx.PrintLabelValue("Background block", m_PreloadBlockNo.ToString()))
    return false;
  if (m_CursorThickness.IsActive() && !ctx.PrintLabelValue("Cursor thickness", m_CursorThickness.ToString()))
    return false;
  if (!PrintClassAttributes(ctx)) return false;

  TerminalModel* terminal = GetCurrentTerminal();
  NumberRange* range = terminal ? terminal->GetKeyRange() : nullptr;
  // The separator appears only for a terminal with keys of its own.
  if (range && !range->IsEmpty() && !ctx.PrintThinSeparator(true)) return false;
  if (keys_ && !keys_->PrintBody(ctx, extent, options)) return false;
  return !keyField_ || keyField_->PrintBody(ctx, extent, options);
}

bool DBlock::IsPrinted(PrintContext&, const PrintOptions& options) {
  // 1 prints every block and 0 none; any other value selects by number with both ends included, so
  // 10 to 20 prints blocks 10 and 20 but not 21. The number is cast to signed to match the limits.
  if (options.printAll == 1) return true;
  if (options.printAll == 0) return false;
  int32_t n = static_cast<int32_t>(GetNumber());
  return n >= options.printFrom && n <= options.printTo;
}

// ================================================================ DSystemBlock

JV_IMPLEMENT_DATA_CLASS(DSystemBlock)

const char* DSystemBlock::GetFixedName(uint32_t number) { return DBlockContainer::GetSystemBlockName(number); }

DSystemBlock::DSystemBlock(uint32_t number) : DBlock(number) {
  // A number without a fixed name leaves the name as InitBlock set it.
  if (const char* name = GetFixedName(number)) Name().FromString(name);
}

// Checks against the codec of this class's type id, where DBlock::Validate uses the common header
// rules.
bool DSystemBlock::Validate(Property** failing) { return ValidateWithRules(GetClassRules(), failing); }

bool DSystemBlock::Compare(const DBase& other) {
  bool equal = DBlock::Compare(other);
  // Besides the differences the base comparison reports, the verify report gets one line that
  // names the system block as a whole.
  if (!equal && IsVerifyReporting()) {
    char line[64];
    std::snprintf(line, sizeof line, "Header information in system block %d", static_cast<int>(GetNumber()));
    AddVerifyDifference(line, GetDisplayName(), this);
  }
  return equal;
}

bool DSystemBlock::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }

bool DSystemBlock::KeepTogether(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }
