// Every dialog template of the tree, laid out offscreen by the builder as
// the program lays it out: nothing overlaps, every text fits, every
// mnemonic reaches a control, the tab order is the template's. The layout
// is checked at the fonts of a Linux desktop, each at the sizes desktops
// use; CTest runs this at several resolutions (QT_FONT_DPI).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/ProgramWindows.h"
#include "support/QtTestApplication.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace fs = std::filesystem;

namespace {

std::string Name(const DialogTemplate& t) {
  return std::to_string(t.id) + " \"" + (t.caption ? t.caption : "") + "\" (" + t.sourceFile + ":" +
         std::to_string(t.sourceLine) + ")";
}

std::string ControlName(const ControlSpec& spec) {
  return std::to_string(spec.id) + (spec.text ? std::string(" \"") + spec.text + "\"" : std::string());
}

std::string Text(const QRect& r) {
  return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height()) + ")";
}

bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::Static && kind != ControlKind::GroupBox && kind != ControlKind::Frame;
}

// The template definitions written in the tree's sources, by file
// (relative to the top of the tree).
std::map<std::string, int> TemplatesInSources() {
  const fs::path top = JV_SOURCE_DIR;
  const std::regex definition(R"(\bDialogTemplate\s+\w+\s*\{)");
  std::map<std::string, int> found;
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with(".") || name.starts_with("build") || name == "tests")) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (s.find("DialogTemplate") == std::string::npos) continue;
    const auto n = std::distance(std::sregex_iterator(s.begin(), s.end(), definition), std::sregex_iterator());
    if (n) found[fs::relative(it->path(), top).generic_string()] = static_cast<int>(n);
  }
  return found;
}

// The source file of a template relative to the top of the tree.
std::string RelativeSource(const DialogTemplate& t, const std::map<std::string, int>& sources) {
  const std::string file = fs::path(t.sourceFile).lexically_normal().generic_string();
  for (const auto& [relative, count] : sources)
    if (file == relative || file.ends_with("/" + relative)) return relative;
  return file;
}

// The template's controls built on the dialog, in the template's order.
std::vector<QWidget*> Build(QWidget& dialog, const DialogTemplate& t) {
  BuildDialogControls(dialog, t);
  std::vector<QWidget*> controls;
  for (QObject* child : dialog.children())
    if (auto* w = qobject_cast<QWidget*>(child)) controls.push_back(w);
  return controls;
}

class DialogLayout : public testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApplication(); }
};

// A desktop font: a family (null: the family Qt gives an application by
// default) at a size in points.
struct DesktopFont {
  const char* family;
  int points;
};

constexpr DesktopFont kDesktopFonts[] = {
    {"DejaVu Sans", 9}, {"DejaVu Sans", 10}, {"DejaVu Sans", 11}, {"DejaVu Sans", 12},
    {nullptr, 9},       {nullptr, 10},       {nullptr, 11},       {nullptr, 12},
};

void PrintTo(const DesktopFont& font, std::ostream* os) {
  *os << (font.family ? font.family : "Qt's default family") << " " << font.points << " pt";
}

std::string FontName(const testing::TestParamInfo<DesktopFont>& info) {
  const std::string family = info.param.family ? std::regex_replace(info.param.family, std::regex("\\W"), "") : "QtDefault";
  return family + "_" + std::to_string(info.param.points) + "pt";
}

// The application font before any case changed it.
const QFont& QtDefaultFont() {
  static const QFont font = QApplication::font();
  return font;
}

// The desktop's font is the application's font, as a platform theme sets it.
class DialogLayoutAtFont : public testing::TestWithParam<DesktopFont> {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    QFont font = QtDefaultFont();
    if (GetParam().family) font.setFamily(QString::fromLatin1(GetParam().family));
    font.setPointSize(GetParam().points);
    QApplication::setFont(font);
  }
  void TearDown() override { QApplication::setFont(QtDefaultFont()); }
};

INSTANTIATE_TEST_SUITE_P(Desktop, DialogLayoutAtFont, testing::ValuesIn(kDesktopFonts), FontName);

// The resolution the run asks for (QT_FONT_DPI) is the one the dialogs are
// laid out at.
TEST(DialogLayoutAtResolution, IsTheOneTheRunAsksFor) {
  uitest::EnsureApplication();
  const int asked = qEnvironmentVariableIntValue("QT_FONT_DPI");
  if (asked <= 0) GTEST_SKIP() << "the run asks for no resolution";
  QWidget dialog;
  EXPECT_EQ(dialog.logicalDpiY(), asked);
}

// Each template written in the tree is alive in this test, so the layout
// checks below see every one of them.
TEST_F(DialogLayout, EveryTemplateOfTheTreeIsChecked) {
  const std::map<std::string, int> sources = TemplatesInSources();
  ASSERT_FALSE(sources.empty());
  std::map<std::string, int> alive;
  for (const DialogTemplate* t : DialogTemplates()) ++alive[RelativeSource(*t, sources)];
  for (const auto& [file, count] : sources) EXPECT_EQ(alive[file], count) << file;
}

// Each dialog the program registers is built from a template.
TEST_F(DialogLayout, EveryRegisteredDialogHasATemplate) {
  RegisterProgramWindows();
  const std::vector<int> registered = RegisteredDialogs();
  EXPECT_FALSE(registered.empty());
  for (int id : registered) {
    bool found = false;
    for (const DialogTemplate* t : DialogTemplates()) found = found || t->id == id;
    EXPECT_TRUE(found) << "dialog " << id;
  }
}

// The templates are written in the platform's dialog face, which is the
// desktop's font: a user's font setting reaches every dialog.
TEST_P(DialogLayoutAtFont, DialogsShowTheDesktopsFont) {
  const QFontInfo desktop(QApplication::font());
  for (const DialogTemplate* t : DialogTemplates()) {
    SCOPED_TRACE(Name(*t));
    QWidget dialog;
    Build(dialog, *t);
    const QFontInfo shown(dialog.font());
    EXPECT_EQ(shown.family(), desktop.family());
    EXPECT_EQ(shown.pointSize(), GetParam().points);
  }
}

TEST_P(DialogLayoutAtFont, ControlsFitTheirTextsAndNeitherOverlapNorLeaveTheDialog) {
  for (const DialogTemplate* t : DialogTemplates()) {
    SCOPED_TRACE(Name(*t));
    QWidget dialog;
    const std::vector<QWidget*> controls = Build(dialog, *t);
    ASSERT_EQ(controls.size(), t->controls.size());
    const QRect inside = dialog.rect();
    for (size_t i = 0; i < controls.size(); ++i) {
      const ControlSpec& spec = t->controls[i];
      QWidget* w = controls[i];
      const QRect box = w->geometry();
      const QFontMetrics fm = w->fontMetrics();
      const QString shown = ShownText(spec.text ? FromAnsi(spec.text) : QString());
      if (!(spec.style & kStyleHidden)) {
        EXPECT_TRUE(inside.contains(box)) << ControlName(spec) << " leaves the dialog";
      }
      if (auto* label = qobject_cast<QLabel*>(w); label && !shown.isEmpty()) {
        const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        const QRect need = fm.boundingRect(QRect(0, 0, box.width(), INT_MAX), Qt::AlignLeft | Qt::AlignTop | flags, shown);
        EXPECT_LE(need.width(), box.width()) << ControlName(spec) << " is cut";
        EXPECT_LE(need.height(), box.height()) << ControlName(spec) << " is cut";
      } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        if (!shown.isEmpty()) {
          EXPECT_LE(w->sizeHint().width(), box.width()) << ControlName(spec) << " is cut";
        }
      } else if (qobject_cast<QPushButton*>(w) && !shown.isEmpty()) {
        const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
        EXPECT_LE(fm.horizontalAdvance(shown) + 2 * margin, box.width()) << ControlName(spec) << " is cut";
        EXPECT_GE(box.height(), fm.height()) << ControlName(spec);
      } else if (auto* group = qobject_cast<QGroupBox*>(w); group && !shown.isEmpty()) {
        EXPECT_LT(fm.horizontalAdvance(shown), box.width()) << ControlName(spec) << " is cut";
        // The frame line stands clear of the controls the box holds.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QStyle& style = *group->style();
        const int frameTop = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group).top();
        for (size_t j = 0; j < controls.size(); ++j) {
          const QRect held = controls[j]->geometry();
          if (j == i || (t->controls[j].style & kStyleHidden) || !box.contains(held)) continue;
          EXPECT_GT(held.top(), box.top() + frameTop + 1)
              << ControlName(t->controls[j]) << " touches the frame of " << ControlName(spec);
        }
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Closed, a combo is one line high whatever its list's height.
        EXPECT_EQ(box.height(), combo->sizeHint().height()) << ControlName(spec);
      } else if (qobject_cast<QLineEdit*>(w)) {
        EXPECT_GE(box.height(), w->minimumSizeHint().height()) << ControlName(spec) << " is cut";
      }
      // Siblings overlap only where a group box (or a frame drawn behind
      // them) holds the other; a hidden control stands in for another at
      // the same place.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const ControlSpec& other = t->controls[j];
        if ((spec.style | other.style) & kStyleHidden) continue;
        const QRect b = controls[j]->geometry();
        if (!box.intersects(b)) continue;
        const auto holds = [](ControlKind kind) { return kind == ControlKind::GroupBox || kind == ControlKind::Frame; };
        const bool held = (holds(spec.kind) && box.contains(b)) || (holds(other.kind) && b.contains(box));
        EXPECT_TRUE(held) << ControlName(spec) << " " << Text(box) << " overlaps " << ControlName(other) << " "
                          << Text(b);
      }
    }
  }
}

TEST_P(DialogLayoutAtFont, MnemonicsReachAControlAndTheTabOrderIsTheTemplates) {
  for (const DialogTemplate* t : DialogTemplates()) {
    SCOPED_TRACE(Name(*t));
    QWidget dialog;
    const std::vector<QWidget*> controls = Build(dialog, *t);
    ASSERT_EQ(controls.size(), t->controls.size());
    std::vector<QWidget*> order;
    for (size_t i = 0; i < controls.size(); ++i) {
      const ControlSpec& spec = t->controls[i];
      if (TakesFocus(spec.kind)) order.push_back(controls[i]);
      if (!spec.text || !HasMnemonic(FromAnsi(spec.text))) continue;
      QWidget* buddy = MnemonicBuddy(controls[i]);
      ASSERT_NE(buddy, nullptr) << ControlName(spec) << " has a mnemonic and no control to move to";
      EXPECT_TRUE(buddy->focusPolicy() & Qt::TabFocus) << ControlName(spec);
      if (auto* label = qobject_cast<QLabel*>(controls[i])) {
        EXPECT_EQ(label->buddy(), buddy);
      }
    }
    std::vector<QWidget*> chain;
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
      if (w->parentWidget() == &dialog && std::find(order.begin(), order.end(), w) != order.end()) chain.push_back(w);
    EXPECT_EQ(chain, order);
  }
}

}  // namespace
