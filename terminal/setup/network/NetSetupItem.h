#pragma once
// The base of the objects in the network lists of the terminal setup (a
// service, a connection, an account): unlike the other data classes each has
// one walker level only, its class's, after the DBase level in the archive
// and the text file, and no deeper level, so walks over every level (I/O
// conversion, cross-reference) see the class's properties only.

#include "model/core/DBase.h"

class NetSetupItem : public DBase {
 public:
  NetSetupItem() = default;
  NetSetupItem(const NetSetupItem& other) : DBase(other) {}

  void Serialize(Archive& ar) override;
  // The DBase properties and, from an object of the same class, the walker's.
  DBase* CopyFrom(const DBase& other) override;
  // The same class and type id, and every walker property equal.
  bool Compare(const DBase& other) override;
  bool ExportProperties(TextFileContext& ctx) override;
  bool ImportLine(TextFileContext& ctx) override;
};
