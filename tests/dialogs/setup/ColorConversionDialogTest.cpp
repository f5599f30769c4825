// "Color conversion": it opens on error diffusion and hands back the
// checked button; installed, the symbol manager's picture import asks it
// only on terminals of more than two colours, and Cancel there imports
// nothing and leaves the project's bytes as they were.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialogs/setup/ColorConversionDialog.h"
#include "editors/CDiaCreateSymbol.h"
#include "editors/CDiaSymbolBrowser.h"
#include "editors/SymbolFixture.h"
#include "model/contents/ListItemRules.h"
#include "ui/DialogRegistry.h"
#include "views/CViewSymbol.h"

namespace symboltest {
namespace {

// Acts on the first visible window of type D while a modal loop runs, and
// stops looking when the test ends (a dialog that never came must not be
// met by a later test).
template <class D>
class OnShow {
 public:
  explicit OnShow(std::function<void(D&)> act) : act_(std::move(act)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = dynamic_cast<D*>(w);
        if (!d || !d->isVisible()) continue;
        timer_.stop();
        ++shown;
        act_(*d);
        return;
      }
    });
    timer_.start();
  }
  int shown = 0;

 private:
  std::function<void(D&)> act_;
  QTimer timer_;
};

class ColorConversion : public SymbolTest {};

TEST_F(ColorConversion, OpensOnErrorDiffusionAndHandsBackTheCheckedButton) {
  struct Case {
    int click;  // the button clicked before the end, 0 for none
    int end;    // 1 OK, 2 Cancel
    ColorConversionChoice expected;
  };
  const Case cases[] = {
      {0, 1, ColorConversionChoice::ErrorDiffusion},
      {CDiaColorConversion::kNearestColor, 1, ColorConversionChoice::NearestColor},
      {CDiaColorConversion::kNearestColor, 2, ColorConversionChoice::Cancel},
  };
  for (const Case& c : cases) {
    CDiaColorConversion dlg;
    ASSERT_TRUE(dlg.InitDialog());
    uitest::ShowActive(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Color conversion");
    auto* diffusion = FindControlAs<QRadioButton>(dlg, CDiaColorConversion::kErrorDiffusion);
    auto* nearest = FindControlAs<QRadioButton>(dlg, CDiaColorConversion::kNearestColor);
    ASSERT_TRUE(diffusion && nearest);
    EXPECT_TRUE(diffusion->isChecked());
    EXPECT_FALSE(nearest->isChecked());
    if (c.click) QTest::mouseClick(FindControlAs<QRadioButton>(dlg, c.click), Qt::LeftButton);
    QTest::mouseClick(FindControlAs<QPushButton>(dlg, c.end), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(prompt.asked.empty()) << "Cancel asks nothing";
    EXPECT_EQ(ColorConversionFromDialog(dlg.result() == QDialog::Accepted, dlg.GetChoice()), c.expected)
        << c.click << " " << c.end;
  }
}

// The manager's Import through the browser, Create Symbol and the colour
// question, all of them the real dialogs.
TEST_F(ColorConversion, TheImportAsksOnColourTerminalsAndCancelKeepsTheProject) {
  RegisterSymbolBrowser();
  RegisterCreateSymbolDialog();
  RegisterColorConversionDialog();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(dir.filePath("pump.bmp"), "BMP"));
  struct Case {
    int colors;
    int end;  // how the colour question ends: 1 OK, 2 Cancel
    bool asked;
    bool imported;
  };
  const Case cases[] = {{16, 2, true, false}, {16, 1, true, true}, {2, 1, false, true}};
  AddSymbol("TANK", 10, 8, 1);
  for (const Case& c : cases) {
    UseScreen(320, 240, c.colors);
    if (DSymbol* old = symbols->FindByName("pump")) DeleteChildObject(*symbols, old);
    CViewSymbol view(*doc);
    view.OnInitialUpdate();
    uitest::ShowActive(view);
    doc->SetModifiedFlag(false);
    prompt.asked.clear();
    const std::vector<uint8_t> before = SymbolBytes();
    CDiaSymbolBrowser::SetRememberedFolder(dir.path().toStdString());

    OnShow<CDiaColorConversion> colour([&](CDiaColorConversion& d) {
      QTest::mouseClick(FindControlAs<QPushButton>(d, c.end), Qt::LeftButton);
    });
    OnShow<CDiaCreateSymbol> create([](CDiaCreateSymbol& d) {
      QTest::keyClick(FindControlAs<QLineEdit>(d, CDiaCreateSymbol::kNameEdit), Qt::Key_Return);
    });
    OnShow<CDiaSymbolBrowser> browser([](CDiaSymbolBrowser& d) {
      FindControlAs<QListWidget>(d, CDiaSymbolBrowser::kSymbols)->setCurrentRow(0);
      d.OnOK();
      // A refused picture keeps the browser; the user gives up.
      if (d.isVisible()) d.OnCancel();
    });
    view.OnImport();

    EXPECT_EQ(browser.shown, 1);
    EXPECT_EQ(create.shown, 1);
    EXPECT_EQ(colour.shown, c.asked ? 1 : 0) << c.colors;
    DSymbol* made = symbols->FindByName("pump");
    EXPECT_EQ(made != nullptr, c.imported) << c.colors << " " << c.end;
    EXPECT_EQ(doc->IsModified(), c.imported);
    if (c.imported) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->GetDIB()->GetWidth(), 6);
      EXPECT_TRUE(prompt.asked.empty());
      continue;
    }
    EXPECT_EQ(SymbolBytes(), before) << "Cancel leaves the project as it was";
    // A cancel is no failure: nothing is reported.
    EXPECT_TRUE(prompt.asked.empty());
  }
  RegisterDialog(CDiaColorConversion::kTemplateId, {});
  SetColorConversionAsker(nullptr);
}

}  // namespace
}  // namespace symboltest
