#pragma once
// Driving a dialog's controls by their ids as a user does, for the widget
// tests of dialogs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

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
  static void Click(const QWidget& dlg, int id) {
    QAbstractButton* b = Button(dlg, id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
    QApplication::processEvents();
  }
};

}  // namespace uitest
