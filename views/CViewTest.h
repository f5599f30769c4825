#pragma once
// The result of a project test: one line per error the test found, each
// tied to the object it concerns. A double click or "Edit..." opens the
// object where it is edited; lines copy to the clipboard as text. Lines
// whose object has gone are removed.
//
// Whether a line's object still exists is answered without reading through
// the line's pointer: one walk of the project collects the address and type
// id of every object it holds, and a line is alive when its pair is there.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "model/core/ErrorText.h"
#include "ui/CFormViewGeneral.h"

class CJVWinDoc;
class DBase;
class DProject;
class FullRowListCtrl;

// The (address, type id) pairs of every object of a project.
class ProjectObjectSet {
 public:
  explicit ProjectObjectSet(DProject& project);
  bool Contains(const void* object, int typeId) const { return objects_.count({object, typeId}) != 0; }
  size_t Size() const { return objects_.size(); }

 private:
  void Add(DBase& object, int depth);
  std::set<std::pair<const void*, int>> objects_;
};

class CViewTest : public CFormViewGeneral, public ProjectTestViewSink {
 public:
  enum : int { kList = 712, kEdit = 737, kExit = 2 };

  explicit CViewTest(CJVWinDoc& doc);
  ~CViewTest() override;

  std::string GetPrintTitle() const override;
  void Init() override;
  void RegisterLayout() override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  // The project test's sink.
  bool IsOpen() override { return true; }
  void ClearList() override;
  void AddLine(const std::string& line, DBase* object) override;
  void CloseFrame() override;

  FullRowListCtrl& List() { return *list_; }
  // Appends a line (OEM text) with its object.
  void AddMessage(const std::string& text, DBase* object);
  void Edit();
  void CopySelected();
  // Removes the lines whose object is gone (all of them, or those of the
  // object named).
  void RemoveDeadLines();
  void RemoveLinesOf(const void* object);
  bool IsLineAlive(int row, const ProjectObjectSet& objects) const;

 private:
  void UpdateEditButton();

  CJVWinDoc& doc_;
  FullRowListCtrl* list_ = nullptr;
};

void RegisterTestView();
