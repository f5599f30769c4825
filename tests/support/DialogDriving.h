#pragma once
// Driving a dialog's controls by their ids as a user does, for the widget
// tests of dialogs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ui/DialogTemplate.h"

namespace uitest {

struct DialogDriving {
  static QAbstractButton* Button(const QWidget& dlg, int id) { return FindControlAs<QAbstractButton>(dlg, id); }
  static QLineEdit* Edit(const QWidget& dlg, int id) { return FindControlAs<QLineEdit>(dlg, id); }
  static QComboBox* Combo(const QWidget& dlg, int id) { return FindControlAs<QComboBox>(dlg, id); }
  static bool Enabled(const QWidget& dlg, int id) {
    QWidget* w = FindControl(dlg, id);
    return w && w->isEnabled();
  }
  // Runs the object's Edit with the flag; the script acts on the dialog
  // once it runs modally (a script that leaves it open ends it without
  // changes). Answers Edit's result.
  template <class Object>
  static int EditWith(Object& object, int flag, const std::function<void(QDialog&)>& script) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      ran = true;
      script(*dlg);
      if (dlg->isVisible()) dlg->done(QDialog::Rejected);
    });
    const int result = object.Edit(flag);
    EXPECT_TRUE(ran);
    return result;
  }
  static void Click(const QWidget& dlg, int id) {
    QAbstractButton* b = Button(dlg, id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
    QApplication::processEvents();
  }
  static bool Checked(const QWidget& dlg, int id) { return Button(dlg, id) && Button(dlg, id)->isChecked(); }
  // An edit's text, or a combo box's current text.
  static QString Text(const QWidget& dlg, int id) {
    if (QLineEdit* e = Edit(dlg, id)) return e->text();
    if (QComboBox* c = Combo(dlg, id)) return c->currentText();
    return {};
  }
  // Replaces an edit's (or editable combo's) text key by key, each key
  // through the edit's key filter.
  static void Type(const QWidget& dlg, int id, const QString& text) {
    QLineEdit* e = Edit(dlg, id);
    if (!e)
      if (QComboBox* c = Combo(dlg, id)) e = c->lineEdit();
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    e->del();
    QTest::keyClicks(e, text);
    QApplication::processEvents();
  }
  // Chooses a combo box's item by index, or by its text, as the user does.
  static void Choose(const QWidget& dlg, int id, int index) {
    QComboBox* c = Combo(dlg, id);
    ASSERT_NE(c, nullptr) << id;
    c->setCurrentIndex(index);
    emit c->activated(index);
    QApplication::processEvents();
  }
  static void Choose(const QWidget& dlg, int id, const QString& text) {
    QComboBox* c = Combo(dlg, id);
    ASSERT_NE(c, nullptr) << id;
    const int index = c->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    Choose(dlg, id, index);
  }
  static int FocusId(const QWidget& dlg) { return ControlId(dlg.focusWidget()); }
};

}  // namespace uitest
