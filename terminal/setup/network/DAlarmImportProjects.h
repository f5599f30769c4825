#pragma once
// The projects on the tag-sharing server whose alarms a project imports,
// each with the station and the VNTP server entry through which it is
// reached. The project's tag link owns the container, archives it with its
// settings and rebuilds it when alarms are synchronised.

#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"

class DAlarmImportProject : public DataLevel<DAlarmImportProject, DBase> {
  JV_DECLARE_DATA_CLASS(DAlarmImportProject)

 public:
  static constexpr int kTypeId = 125;

  DAlarmImportProject() = default;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The DBase reset, then an empty name, no automatic import, station -1 and
  // no server.
  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool IsSupported() const override { return true; }
  int GetTypeId() const override { return kTypeId; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DAlarmImportProject; }
  // The type's display name directly followed by the project name.
  std::string GetDisplayName() const override;

  StringProperty& ProjectName() { return m_ProjectName; }
  BoolProperty& AutoImport() { return m_AutoImport; }
  IntProperty& StationNo() { return m_StationNo; }
  // The VNTP client's server entry (1-16); 0 when none is chosen.
  IntProperty& VNTPServer() { return m_VNTPServer; }

  static const PropertyDesc kProjectName, kAutoImport, kStationNo, kVNTPServer;

 private:
  StringProperty m_ProjectName{kProjectName};
  BoolProperty m_AutoImport{kAutoImport};
  IntProperty m_StationNo{kStationNo, -1};
  IntProperty m_VNTPServer{kVNTPServer, 0};
};

class DAlarmImportProjectContainer : public DContainer {
  JV_DECLARE_DATA_CLASS(DAlarmImportProjectContainer)

 public:
  static constexpr int kTypeId = 126;

  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DAlarmImportProjectContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == DAlarmImportProject::kTypeId; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DAlarmImportProject>(child); }
};
