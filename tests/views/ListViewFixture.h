#pragma once
// The fixture of the list view tests: the shell's document on the project
// test terminal, whose alarm and alarm-group codecs here also answer the
// rules those views ask (message length, dynamic fields, group count), and
// the views' windows registered.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/Document.h"
#include "model/contents/ListItemRules.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ProjectTestHardware.h"
#include "support/ShellProjectFixture.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FullRowListCtrl.h"
#include "views/ListEditCycle.h"

namespace listviewtest {

class RulesCodec : public testsupport::AcceptingCodec, public DAlarmCodecRules, public DAlarmGroupCodecRules {
 public:
  using AcceptingCodec::AcceptingCodec;
  int GetMaxTextLength() const override { return maxText; }
  bool AcceptsDynamicField(int) const override { return true; }
  int GetNumberFieldLimit() const override { return 3; }
  int GetMaxGroupCount() const override { return maxGroups; }
  int GetMaxNameLength() const override { return 16; }
  static inline int maxText = 78;
  static inline int maxGroups = 8;
};

class RulesTerminal : public testsupport::ProjectTestTerminal {
 public:
  RulesTerminal() {
    screenInfo_ = std::make_unique<TerminalScreenInfo>(screenKind, 40, 16, 1, 320, 240, 16);
  }
  RecordCodec* GetDAlarmCodec() override { return &rules; }
  RecordCodec* GetDAlarmGroupCodec() override { return alarmGroups ? &rules : nullptr; }
  RulesCodec rules{*this};
  static inline int screenKind = 2;
};

inline std::unique_ptr<TerminalModel> CreateRulesTerminal(int type) {
  if (type == testsupport::ProjectTestTerminal::kType) return std::make_unique<RulesTerminal>();
  return CreateTerminalModel(type);
}

class ListViewFixture : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    RulesCodec::maxText = 78;
    RulesCodec::maxGroups = 8;
    RulesTerminal::screenKind = 2;
    // The test terminal with its rules for the projects made from now on.
    ProjectHardwareSource source = SetProjectHardwareSource({});
    previous_ = source;
    source.createTerminal = &CreateRulesTerminal;
    SetProjectHardwareSource(source);
  }
  void TearDown() override {
    ShellProjectFixture::TearDown();
    SetProjectHardwareSource(previous_);
  }
  // A new document (its project current).
  CJVWinDoc* NewDocument() {
    CJVWinDoc* doc = tmpl->OpenDocumentFile(nullptr, true);
    if (!doc) return nullptr;
    ReplaceCurrentProject(doc->GetProject());
    EXPECT_TRUE(doc->GetProject()->SetHardware(testsupport::ProjectTestTerminal::kType,
                                               DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    doc->SetModifiedFlag(false);
    return doc;
  }
  static void Click(QWidget& view, int id) {
    auto* b = FindControlAs<QAbstractButton>(view, id);
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
  }
  static bool Enabled(QWidget& view, int id) {
    QWidget* w = FindControl(view, id);
    return w && w->isEnabled();
  }
  static void Type(QWidget& view, int id, const QString& text) {
    auto* e = FindControlAs<QLineEdit>(view, id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  }
  // Rows selected, then loaded as after the user's change.
  static void SelectRows(ListEditCycle& cycle, std::initializer_list<int> rows) {
    FullRowListCtrl& list = cycle.List();
    list.SelectOnly(-1);
    for (int r : rows) list.SetRowSelected(r, true);
    cycle.Load();
  }
  // A click on a row as the user makes it (the list asks before it).
  static void ClickRow(FullRowListCtrl& list, int row) {
    const QRect r = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
  }

  ProjectHardwareSource previous_;
};

}  // namespace listviewtest
