#pragma once
// Graph Editor: the external bitmap editor program the Window menu's editor
// command starts, kept in the user's profile.

#include "ui/CDiaGeneral.h"

class CDiaGraphEditor : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 263;
  enum : int { kFileLabel = 531, kFile = 532, kBrowse = 474 };
  static constexpr const char* kSection = "Settings";
  static constexpr const char* kKey = "GraphEditorFile";
  static constexpr const char* kDefault = "PBRUSH.EXE";

  explicit CDiaGraphEditor(QWidget* parent = nullptr);
  void Init() override;
  void Store() override;
  // The profile is the program's, not the project's.
  bool EditsProject() const override { return false; }

 private:
  void OnBrowse();
};
