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
#include "model/contents/BlockContainer.h"
#include "model/contents/ContentsFixtures.h"
#include "model/contents/Password.h"
#include "model/contents/TextLibrary.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "support/DialogDriving.h"
#include "support/QtTestApplication.h"
#include "ui/DialogTemplate.h"

namespace objectdialogtest {

// A codec whose record grows with the texts of the object's properties, so
// that every edit shows in the owner's size.
class SizedCodec : public blocktest::TestCodec {
 public:
  using TestCodec::TestCodec;
  int GetRecordSize(const DBase& object) const override {
    int size = 10;
    ForEachWalkerEntry(const_cast<DBase&>(object), [&](PropertyWalkerEntry& e) {
      size += static_cast<int>(e.property->ToString().size());
      return true;
    });
    return size;
  }
};

// The property of the keyword (of an array, its first element).
inline Property* PropertyOf(DBase& object, std::string_view key) {
  Property* found = nullptr;
  ForEachWalkerEntry(object, [&](PropertyWalkerEntry& e) {
    if (e.property->GetKey() != key || e.arrayIndex > 0) return true;
    found = e.property;
    return false;
  });
  return found;
}

class ObjectDialogTest : public blocktest::TextTest, protected uitest::DialogDriving {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    TextTest::SetUp();
    for (int type : {56, 57, 58, 59, 61, 62, 65, 96}) terminal.codecs[type] = std::make_unique<SizedCodec>(terminal);
    RegisterObjectDialogs();
    project.terminal = &terminal;
    project.password = project.Own(new DPassword);
    project.blocks = project.Own(new DBlockContainer);
    project.textLibrary = project.Own(new DTextLibrary);
    for (int level = 0; level < DPassword::kLevels; ++level)
      project.password->Name(level).Set("Level" + std::to_string(level + 1));
    context.SetProject(project.Handle());
  }
  void TearDown() override {
    context.SetProject(nullptr);
    TextTest::TearDown();
  }

  // A text block of width 40 holding the object at row 0, column 0.
  template <class T>
  T& Place(T* object) {
    DTextBlock& block = MakeBlock(40);
    block.AddTail(object);
    return *object;
  }

  contentstest::FakeProject project;

  std::vector<std::string> Asked() const { return prompt.Texts(); }
};

}  // namespace objectdialogtest
