#pragma once
// The fixture of the graphic objects' dialog tests: a new document's
// project on a real terminal model with a graphic block, the object dialogs
// registered, and the object's Edit run with a script acting on the modal
// dialog as a user does.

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

#include "app/Document.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "render/Dib.h"
#include "model/blocks/DGrObject.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Archive.h"
#include "support/DialogDriving.h"
#include "support/ShellProjectFixture.h"
#include "ui/DialogTemplate.h"

namespace grdialogtest {

// Terminal type numbers of the models the tests use.
constexpr int kR700V5 = 36;     // colour, 320 x 240, signal data types
constexpr int kQOV90 = 7;       // names of 7 characters, mixed case
constexpr int kR710V4 = 27;     // touch screen
constexpr int kR300V4 = 16;     // line and fill patterns

class GraphicBlockDialogTest : public testsupport::ShellProjectFixture, protected uitest::DialogDriving {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    RegisterObjectDialogs();
  }
  void TearDown() override {
    ReplaceCurrentProject(nullptr);
    ShellProjectFixture::TearDown();
  }
  // A new project on the terminal type with the graphic block 20.
  void UseTerminal(int type) {
    if (doc) tmpl->CloseAllDocumentsWithoutAsking();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    ReplaceCurrentProject(project);
    ASSERT_TRUE(project->SetHardware(type, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    project->CreateMembers();
    blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    ASSERT_NE(blocks, nullptr);
    block = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(20, true));
    ASSERT_NE(block, nullptr);
  }
  // A project symbol of the name (a small picture).
  static void AddSymbol(const std::string& name) {
    DSymbolContainer* symbols = GetCurrentSymbolContainer();
    ASSERT_NE(symbols, nullptr);
    DSymbol s;
    s.SetName(name);
    s.SetDIB(Dib::Create(4, 4, 8));
    ASSERT_NE(symbols->AddSymbol(s), nullptr) << name;
  }
  template <class T>
  T& Place(T* object) {
    // As the editor inserts: the object's size added to the block's.
    block->AddTail(object);
    block->AdjustSize(object->RecomputeSize());
    return *object;
  }
  // The object's archive bytes, its owners (the whole project) with it.
  static std::vector<uint8_t> Bytes(DBase& object) {
    Archive ar;
    object.Serialize(ar);
    return ar.GetData();
  }

  // The texts of the questions and messages shown so far.
  std::vector<std::string> Asked() const { return prompt.Texts(); }

  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DBlockContainer* blocks = nullptr;
  DGraphicBlock* block = nullptr;
};

}  // namespace grdialogtest
