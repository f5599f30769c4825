#pragma once
// The fixture of the object dialogs' tests: the text-block test terminal
// (codecs a test sets up property by property), the object dialogs
// registered, a text block with a field, and helpers that drive a dialog
// as a user does, also while it runs modally from the object's Edit.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "TextFixtures.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "support/DialogDriving.h"
#include "support/QtTestApplication.h"
#include "ui/DialogTemplate.h"

namespace objectdialogtest {

// A codec whose record grows with the object's length, so that an edit of
// the length shows in the owner's size.
class SizedCodec : public blocktest::TestCodec {
 public:
  using TestCodec::TestCodec;
  int GetRecordSize(const DBase& object) const override {
    auto* text = dynamic_cast<const DTxObject*>(&object);
    return 10 + (text ? static_cast<int>(text->GetLength()) : 0);
  }
};

class ObjectDialogTest : public blocktest::TextTest, protected uitest::DialogDriving {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    TextTest::SetUp();
    for (int type : {56, 57, 58, 59, 61, 62, 65, 96}) terminal.codecs[type] = std::make_unique<SizedCodec>(terminal);
    RegisterObjectDialogs();
  }

  // A text block of width 40 holding the object at row 0, column 0.
  template <class T>
  T& Place(T* object) {
    DTextBlock& block = MakeBlock(40);
    block.AddTail(object);
    return *object;
  }

  static bool Checked(const QWidget& dlg, int id) { return Button(dlg, id) && Button(dlg, id)->isChecked(); }
  static QString Text(const QWidget& dlg, int id) { return Edit(dlg, id) ? Edit(dlg, id)->text() : QString(); }
  // Replaces an edit's text key by key (through its key filter).
  static void Type(const QWidget& dlg, int id, const QString& text) {
    QLineEdit* e = Edit(dlg, id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    e->del();
    QTest::keyClicks(e, text);
  }
  static void Choose(const QWidget& dlg, int id, int index) {
    QComboBox* c = Combo(dlg, id);
    ASSERT_NE(c, nullptr) << id;
    c->setCurrentIndex(index);
    emit c->activated(index);
    QApplication::processEvents();
  }
  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const PromptRequest& r : prompt.asked) texts.push_back(r.text);
    return texts;
  }
};

}  // namespace objectdialogtest
