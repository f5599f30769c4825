#pragma once
// The project's own I/O name list: entries that give a PLC I/O address a
// symbolic name and a comment, and the container that keeps them, besides
// its child list, in two sorted indexes (by address, by name) so that the
// tag link's look-ups and browsing in either order need no sorting at query
// time. Never sent to the terminal.

#include <string>
#include <vector>

#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"
#include "model/core/SortedPtrArray.h"

class DIONaming : public DataLevel<DIONaming, DBase> {
  JV_DECLARE_DATA_CLASS(DIONaming)

 public:
  DIONaming();
  DIONaming(const DIONaming& other);

  bool IsSupported() const override { return true; }
  bool Validate(Property** failing) override { return true; }
  int GetTypeId() const override { return 104; }
  bool Compare(const DBase& other) override;
  DBase* CopyFrom(const DBase& other) override;
  DBase* CreateSameType() const override { return new DIONaming; }
  bool ConvertIOAddresses() override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  DIONaming* Assign(const DIONaming& source);

  bool SetAddress(const std::string& text);
  bool SetName(const std::string& text);
  bool SetComment(const std::string& text);
  bool SetTagrelayName(const std::string& text);
  bool SetDatatype(uint32_t datatype);
  bool SetTagID(uint32_t id);
  std::string GetAddress() const { return m_IONamingAddress.Get(); }
  std::string GetName() const { return m_IONamingName.Get(); }
  std::string GetComment() const { return m_IONamingComment.Get(); }
  std::string GetTagrelayName() const { return m_TagrelayName.Get(); }
  uint32_t GetDatatype() const { return m_Datatype.Get(); }
  uint32_t GetTagID() const { return m_TagID.Get(); }
  // The current driver's name of the entry's datatype; empty for datatype 0
  // or without a driver.
  std::string GetDatatypeText() const;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  StringProperty m_IONamingAddress;
  StringProperty m_IONamingName;
  StringProperty m_IONamingComment;
  StringProperty m_TagrelayName;
  ULongProperty m_Datatype;
  ULongProperty m_TagID;
};

using IONamingByAddressArray = IONamingByAddressArrayOf<DIONaming>;
using IONamingByNameArray = IONamingByNameArrayOf<DIONaming>;

class DIONamingContainer : public DContainer {
  JV_DECLARE_DATA_CLASS(DIONamingContainer)

 public:
  DIONamingContainer() = default;
  DIONamingContainer(const DIONamingContainer& other);
  ~DIONamingContainer() override;

  void Serialize(Archive& ar) override;
  int GetTypeId() const override { return 105; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DIONamingContainer; }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;
  bool AcceptsChildType(int typeId) const override { return typeId == 104; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DIONaming>(child); }

  // The list operations keep both indexes in step with the child list.
  DBase* RemoveHead() override;
  DBase* RemoveAt(Position pos) override;
  bool DeleteAll() override;
  bool DeleteAt(Position pos) override;
  bool AddHead(DBase* child) override;
  bool AddHeadNoSize(DBase* child) override;
  bool InsertBefore(Position pos, DBase* child) override;
  DBase* Replace(Position pos, DBase* child) override;
  bool AddTail(DBase* child) override;
  bool AddTailNoSize(DBase* child) override;
  bool InsertAfter(Position pos, DBase* child) override;

  // Editing helpers of the name list view and the tag link. Entries are
  // changed through these (or followed by UpdateIndexes), so that the
  // indexes stay sorted.
  DIONaming* AppendNaming(const DIONaming& source);
  DIONaming* AddNaming(int index, const DIONaming& source);
  DIONaming* SetNamingAt(int index, const DIONaming& source);
  bool DeleteAt(int index);
  DIONaming* GetChildAt(int index, Position* pos = nullptr) const;
  // Puts an entry whose address or name changed back in its place in both
  // indexes.
  bool UpdateIndexes(DIONaming* entry);

  // Look-ups; each answers true when found and fills its out-texts, which
  // stay unchanged otherwise.
  bool FindAddressByName(const std::string& name, std::string& address);
  bool FindNameByAddress(const std::string& address, std::string& name);
  bool IOToComment(const std::string& address, std::string& comment);
  bool IOFindGE(const std::string& address, std::string& addressOut, std::string& nameOut);
  bool NameFindGE(const std::string& name, std::string& addressOut, std::string& nameOut);
  bool IOFindFirst(std::string& address, std::string& name);
  bool IOFindNext(std::string& address, std::string& name);
  bool IOFindPrev(std::string& address, std::string& name);
  bool IOFindLast(std::string& address, std::string& name);
  bool IOFindCurr(std::string& address, std::string& name);
  bool NameFindFirst(std::string& address, std::string& name);
  bool NameFindNext(std::string& address, std::string& name);
  bool NameFindPrev(std::string& address, std::string& name);
  bool NameFindLast(std::string& address, std::string& name);
  bool NameFindCurr(std::string& address, std::string& name);

  // Maintenance of the name list view.
  // Sorts the child list by 1 address, 2 name or 3 comment; false for
  // another key.
  bool SortBy(int key);
  // Renames later entries with an equal name to "<name>_<address>", then
  // deletes the entries whose names are still equal; answers the number
  // deleted (their positions before, in `deleted` when given).
  int ResolveDuplicateNames(std::vector<int>* deleted = nullptr);
  bool NormalizeAddresses();
  int CountInvalidAddresses() const;
  bool RemoveInvalidAddresses();

  const IONamingByAddressArray& GetAddressIndex() const { return byAddress_; }
  const IONamingByNameArray& GetNameIndex() const { return byName_; }

 private:
  bool AddToIndexes(DIONaming* entry);
  bool RemoveFromIndexes(const DIONaming* entry);
  // An add operation of the base, then the indexes when it succeeded.
  bool Indexed(bool added, DBase* child);
  void RebuildIndexes();

  IONamingByAddressArray byAddress_;
  IONamingByNameArray byName_;
};
