#pragma once
// Driving a dialog's controls by their ids as a user does, for the widget
// tests of dialogs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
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
};

}  // namespace uitest
