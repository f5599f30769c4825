#pragma once
// The fixture of the symbol editor, manager and dialog tests: a new
// document's project made current on a test terminal of a chosen screen
// whose symbol codec has settable name rules and which knows one built-in
// symbol, "PUMP".

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/Document.h"
#include "codec/RecordCodec.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Archive.h"
#include "render/Dib.h"
#include "support/ScreenTerminal.h"
#include "support/ShellProjectFixture.h"

namespace symboltest {

class RulesCodec : public RecordCodec, public SymbolCodecRules {
 public:
  using RecordCodec::RecordCodec;
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
  int GetRecordSize(const DBase&) const override { return 4; }
  int GetMaxNameLength() const override { return maxName; }
  bool IsNameCaseInsensitive() const override { return caseInsensitive; }
  bool MakesNamesUpperCase() const override { return caseInsensitive; }
  int GetMaxColorIndex() const override { return 255; }
  int maxName = 8;
  bool caseInsensitive = false;
};

class SymbolTerminal : public testsupport::ScreenTerminal {
 public:
  SymbolTerminal(int width, int height, int colors) : ScreenTerminal(width, height, colors), colors_(colors) {}
  RecordCodec* GetDSymbolCodec() override { return &rules; }
  bool IsColorTerminal() const override { return colors_ > 2; }
  bool FindBuiltInSymbol(std::string_view name, BuiltInSymbolEntry& entry) override {
    if (name != "PUMP") return false;
    entry.name = "PUMP";
    return true;
  }
  RulesCodec rules{*this};

 private:
  int colors_;
};

// Runs `act` on the first visible top-level window of type D once a modal
// loop shows it (the dialogs under test run their own loop).
template <class D, class Act>
void WhenShown(Act act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = dynamic_cast<D*>(w);
      if (!d || !d->isVisible()) continue;
      timer->stop();
      timer->deleteLater();
      act(*d);
      return;
    }
  });
  timer->start();
}

class SymbolTest : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    UseScreen(320, 240, 16);
  }
  void TearDown() override {
    context.reset();
    ShellProjectFixture::TearDown();
  }
  // Makes a terminal of the screen current with the document's project.
  void UseScreen(int width, int height, int colors) {
    context.reset();
    terminal = std::make_unique<SymbolTerminal>(width, height, colors);
    context = std::make_unique<FixedContext>();
    context->SetProject(doc->GetProject());
    context->SetTerminal(terminal.get());
    symbols = dynamic_cast<DSymbolContainer*>(doc->GetProject()->GetMember(DProject::kSymbols));
  }
  // A project symbol of w x h pixels of one colour.
  DSymbol* AddSymbol(const std::string& name, int w, int h, int colour = 4) {
    DSymbol s;
    s.SetName(name);
    if (!s.CreateBitmap(w, h)) return nullptr;
    FillDIB(const_cast<Dib&>(*s.GetDIB()), colour);
    return symbols->AddSymbol(s);
  }
  // The symbols' bytes as the project file keeps them.
  std::vector<uint8_t> SymbolBytes() {
    Archive ar;
    symbols->Serialize(ar);
    return ar.GetData();
  }

  CJVWinDoc* doc = nullptr;
  DSymbolContainer* symbols = nullptr;
  std::unique_ptr<SymbolTerminal> terminal;
  std::unique_ptr<FixedContext> context;
};

}  // namespace symboltest
