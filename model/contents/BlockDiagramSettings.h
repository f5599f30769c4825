#pragma once
// The appearance and editing options of the block manager diagram: fonts of
// block names and numbers, what a block box shows, box colours, how jump
// references are drawn, what editing in the diagram may change, and the
// zoom scale. Kept with the project, never sent to the terminal.

#include "model/core/DataLevel.h"

class DBlockDiagramSettings : public DataLevel<DBlockDiagramSettings, DBase> {
  JV_DECLARE_DATA_CLASS(DBlockDiagramSettings)

 public:
  DBlockDiagramSettings();
  DBlockDiagramSettings(const DBlockDiagramSettings& other);

  void Reset() override;
  int GetTypeId() const override { return 100; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DBlockDiagramSettings; }

  // While verify reporting is on the walker yields nothing: a verify never
  // compares these settings.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  FontTextProperty m_BlockNameLOGFONT;
  FontTextProperty m_BlockNoLOGFONT;
  BoolProperty m_Block3DLook;
  BoolProperty m_BlockDrawName;
  BoolProperty m_BlockDrawNo;
  BoolProperty m_BlockDrawIO;
  ColorTextProperty m_ColorBlockGraph;
  ColorTextProperty m_ColorBlockText;
  ColorTextProperty m_ColorBlockSystem;
  ColorTextProperty m_ColorBlockPseudo;
  // Two members share the keyword; the file holds both lines in this order.
  ColorTextProperty m_ColorBlockTextName;
  ColorTextProperty m_ColorBlockTextName2;
  BoolProperty m_RefDrawToHigher;
  BoolProperty m_RefDrawToSame;
  BoolProperty m_RefDrawToLower;
  BoolProperty m_Ref3DLook;
  BoolProperty m_RefDrawStraight;
  ColorTextProperty m_ColorRefText;
  BoolProperty m_EditInsertKeyField;
  BoolProperty m_EditDelKeyField;
  BoolProperty m_EditDelRef;
  UIntProperty m_Scale;

 private:
  void ApplyDefaults();
};
