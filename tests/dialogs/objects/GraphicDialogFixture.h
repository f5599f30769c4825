#pragma once
// The fixture of the graphic objects' dialog tests: a project of a real
// terminal model (or the project test terminal) with a graphic block, the
// object dialogs registered, and a dialog driven as a user does while it
// runs modally from the object's Edit, the road the graphic editor takes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/EnumProperty.h"
#include "platform/Archive.h"
#include "support/DialogDriving.h"
#include "terminal/models/ObjectProperties.h"
#include "support/ShellProjectFixture.h"

namespace graphicdialogtest {

// Terminal types of the tests.
constexpr int kQov90_100 = 7;
constexpr int kQov90_110 = 8;
constexpr int kR700V4 = 23;
constexpr int kR900V5 = 38;

class GraphicDialogTest : public testsupport::ShellProjectFixture, protected uitest::DialogDriving {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    RegisterObjectDialogs();
  }
  // A project on the terminal with graphic block 1; false when the type
  // has none.
  bool Use(int terminalType) {
    if (!root->CreateProjectFor(terminalType, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) return false;
    project = GetCurrentProject();
    auto* blocks = ProjectAccess::Find(project)->GetBlockContainer();
    block = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(1, true));
    return block != nullptr;
  }
  // The object placed in the block at (x, y), w x h.
  template <class T>
  T& Place(T* object, int x = 10, int y = 10, int w = 60, int h = 30) {
    object->SetRowOrX(x);
    object->SetColOrY(y);
    object->SetWidth(w);
    object->SetHeight(h);
    block->AddTail(object);
    // As the editor does when it places one.
    object->RecomputeSize();
    return *object;
  }

  // The object's archived bytes: what Cancel must leave as it was. A copy
  // without an owner is written, so that the bytes are the object's own
  // and not those of the block and project its owner pointer leads to.
  static std::vector<uint8_t> Bytes(DGrObject& object) {
    object.RecomputeSize();
    std::unique_ptr<DBase> copy(object.CreateSameType());
    copy->CopyFrom(object);
    Archive ar;
    copy->Serialize(ar);
    return ar.GetData();
  }

  // Where two archives first differ (their common length when one is a
  // prefix of the other), for a readable failure.
  static std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "same";
    return "differ at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           (i < a.size() && i < b.size() ? ": " + std::to_string(a[i]) + " vs " + std::to_string(b[i]) : "");
  }


  DProject* project = nullptr;
  DGraphicBlock* block = nullptr;
};

}  // namespace graphicdialogtest
