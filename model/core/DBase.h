#pragma once
// The base of every project data object. It holds what all objects share
// (flags, owner, size in terminal bytes, creation and modification date, a
// documentation text) and implements the generic behaviour of the data model
// once, over the class's property walker: archive, copy, compare, text
// export and import, validation reporting, record transfer through the
// current terminal's record codec, size accounting, I/O conversion, default
// colours and printing.

#include <cstdint>
#include <string>

#include "model/core/Property.h"
#include "model/core/PropertyWalker.h"
#include "platform/Archive.h"

class TextFileContext;
class TransferFrame;
class PrintContext;
class PrintExtent;
struct PrintOptions;
class BlockDiagramLayout;
class IOReferenceList;
class IOProperty;
class QWidget;

class DBase : public ArchiveObject {
 public:
  static constexpr uint32_t kFlagModified = 0x1;
  static constexpr uint32_t kFlagValid = 0x2;
  static constexpr uint32_t kAlive = 0xABCD;
  static constexpr uint32_t kDead = 0xDCBA;

  DBase();
  // Copying builds the DBase part fresh; derived classes copy their own
  // members.
  DBase(const DBase&);
  DBase& operator=(const DBase&) = delete;
  ~DBase() override;

  const ClassInfo* GetClassInfo() const override { return &classInfo; }
  static const ClassInfo classInfo;
  void Serialize(Archive& ar) override;

  // The virtual operations of every data object.
  virtual void Reset();
  virtual DBase* CopyFrom(const DBase& other);
  virtual int32_t GetSize() const { return size_; }
  virtual void AdjustSize(int32_t delta) {}
  virtual int Query(int) const { return 0; }
  virtual bool IsSupported() const;
  virtual bool Validate(Property** failing);
  bool ValidateSelf(Property** failingOut = nullptr);
  virtual int GetTypeId() const { return 0; }
  virtual bool Compare(const DBase& other);
  virtual const char* GetKeyword() const;
  virtual bool ExportText(TextFileContext& ctx);
  virtual bool ExportProperties(TextFileContext& ctx);
  virtual bool ImportText(TextFileContext& ctx);
  virtual bool ImportLine(TextFileContext& ctx);
  virtual bool SendRecord(TransferFrame& frame);
  virtual bool ReceiveRecord(TransferFrame& frame);
  virtual bool EditProperties(QWidget* parent) { return false; }
  virtual DBase* CreateSameType() const;
  virtual std::string GetDisplayName() const;
  virtual bool RemoveUnsupported(bool remove) { return false; }
  virtual bool ConvertIOAddresses();
  virtual int32_t RecomputeSize();
  virtual PropertyWalker GetPropertyWalker(int level) const;
  virtual bool ReportBlockLinks(BlockDiagramLayout& layout) { return false; }
  virtual bool CollectIOReferences(IOReferenceList& list);
  virtual bool ApplyDefaultColors();
  // Two yes/no queries that graphic blocks and graphic objects answer for
  // the reserved blocks of the terminal; every other object answers yes.
  virtual bool IsInOrdinaryBlock() const { return true; }
  virtual bool IsOutsideReservedBlock() const { return true; }
  virtual bool Print(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options);
  virtual bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) { return true; }
  virtual bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) { return false; }
  virtual bool KeepTogether(PrintContext& ctx, const PrintOptions& options) { return false; }
  virtual bool IsPrinted(PrintContext& ctx, const PrintOptions& options) { return true; }

  // State.
  uint32_t GetFlags() const { return flags_; }
  bool IsModified() const { return (flags_ & kFlagModified) != 0; }
  bool IsValidObject() const { return (flags_ & kFlagValid) != 0; }
  uint32_t GetAliveMarker() const { return alive_; }
  DBase* GetOwner() const { return owner_; }
  void SetOwner(DBase* owner) { owner_ = owner; }
  // Sets or clears the modified flag; setting stamps ModTime here and on every
  // owner up to the project.
  void SetModified(bool flag);
  DBase* CopyBaseProperties(const DBase& other);
  bool IsSameType(const DBase& other) const { return GetTypeId() == other.GetTypeId(); }

  DateStampProperty& CreateTime() { return m_CreateTime; }
  DateStampProperty& ModTime() { return m_ModTime; }
  MultiLineStringProperty& Doc() { return m_Doc; }

  // Level helpers every class uses with its own walker.
  static bool ExportWalkerProperties(TextFileContext& ctx, DBase& object, PropertyWalker walker);
  static bool ImportWalkerLine(TextFileContext& ctx, DBase& object, PropertyWalker walker);
  static void SerializeProperties(Archive& ar, DBase& object, PropertyWalker walker);
  static bool CompareProperties(DBase& object, DBase& other, PropertyWalker walker);
  static void AssignProperties(DBase& object, const DBase& other, PropertyWalker walker);
  // Forgets the import cache of ImportWalkerLine (a new import begins).
  static void ResetImportCache();

  // Reporting helpers.
  bool ReportValidation(bool result, const char* message);
  bool ReportError(bool result);
  bool CheckNotEmpty(const Property& property);
  // The terminal-change pass: properties that the new terminal does not keep
  // go back to the type's defaults (only while a conversion terminal is set).
  void CheckAgainstTypeDefaults(bool apply, DBase& object, PropertyWalker walker);

  // Print helpers of the property listings.
  bool PrintAllProperties(PrintContext& ctx);
  bool PrintIOProperty(PrintContext& ctx, const std::string& label, IOProperty& io, const std::string& extra);
  bool PrintIOPropertyById(PrintContext& ctx, uint32_t labelId, IOProperty& io, const std::string& extra);
  std::string FormatIOAddress(PrintContext& ctx, IOProperty& io, const std::string& extra, int width);
  static const std::string& SelectText(const std::string& first, const std::string& second, bool flag) {
    return flag ? first : second;
  }
  static std::string FormatYesNo(bool flag);
  bool PrintLineById(PrintContext& ctx, uint32_t stringId);
  bool PrintPositionLine(PrintContext& ctx, const std::string& text);
  bool PrintPositionPropertyLine(PrintContext& ctx, uint32_t labelId, const std::string& a, const std::string& b,
                                 const std::string& c);
  static std::string FormatTwoValues(const std::string& a, const std::string& b);
  // The object's one-based position in its block (block objects answer it).
  virtual void GetPrintPosition(uint32_t& first, uint32_t& second) const {
    first = second = 0;
  }

  // The DBase level of the property walker.
  static bool BasePropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // Visits every property of every level, the most derived level first.
  // fn(Property&, const PropertyWalkerEntry&) answers what comes next; the
  // walk answers false when fn stopped it.
  enum class Visit { Next, NextLevel, Stop };
  template <class Fn>
  bool VisitProperties(Fn fn) const {
    PropertyWalkerEntry e;
    DBase* self = const_cast<DBase*>(this);
    for (int level = 0;; ++level) {
      PropertyWalker walker = GetPropertyWalker(level);
      if (!walker) return true;
      for (int i = 0;; ++i) {
        e.Init();
        if (!walker(self, i, e)) break;
        if (!e.property) continue;
        Visit next = fn(*e.property, e);
        if (next == Visit::Stop) return false;
        if (next == Visit::NextLevel) break;
      }
    }
  }

 private:
  uint32_t flags_ = 0;
  uint32_t alive_ = 0;
  DBase* owner_ = nullptr;
  int32_t size_ = 0;

 protected:
  // A class that could not build a part it needs marks itself invalid, so
  // that the factory's caller discards it.
  void SetValid(bool valid) { flags_ = valid ? (flags_ | kFlagValid) : (flags_ & ~kFlagValid); }
  void SetOwnSize(int32_t size) { size_ = size; }
  int32_t GetOwnSize() const { return size_; }

  DateStampProperty m_CreateTime;
  DateStampProperty m_ModTime;
  MultiLineStringProperty m_Doc;
};

// Declares the run-time class record of a data class derived from DBase.
#define JV_DECLARE_DATA_CLASS(cls)                                  \
 public:                                                            \
  static const ClassInfo classInfo;                                 \
  static ArchiveObject* CreateObject();                             \
  const ClassInfo* GetClassInfo() const override { return &classInfo; }

#define JV_IMPLEMENT_DATA_CLASS(cls)                                \
  ArchiveObject* cls::CreateObject() { return new cls; }            \
  const ClassInfo cls::classInfo = {#cls, 0, &cls::CreateObject};
