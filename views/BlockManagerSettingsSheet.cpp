/*
 * Builds a tabbed dialog from constant tables and edits a private copy of the diagram's display
 * options through it. Load sets the controls from values_, and accept has Take read the check
 * boxes and the line style back before the dialog closes. Colours and fonts take another path:
 * their buttons open a chooser, write its result into values_ at once and refresh the swatches or
 * samples. The row tables hold member pointers, so the same loops serve every option of a kind.
 * Run hands values_ to the caller on OK alone, so Cancel also drops colours and fonts already
 * chosen.
 */
#include "views/BlockManagerSettingsSheet.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace {

using S = CBlockManagerSettingsSheet;
using D = BlockDiagramDisplay;

// Each row gives id, kind, caption, position, size and an optional style. An id of -1 marks a
// control the code does not look up. In captions "&" sets the keyboard shortcut and "&&" shows a
// plain ampersand.
constexpr ControlSpec kBlockControls[] = {
    {-1, ControlKind::GroupBox, "&Blockname", 7, 7, 226, 40},
    {S::kShowName, ControlKind::CheckBox, "Show &blockname", 14, 21, 80, 10},
    {S::kNameSample, ControlKind::Edit, "", 98, 19, 84, 14, kStyleReadOnly},
    {S::kNameFont, ControlKind::PushButton, "&Font...", 186, 19, 40, 14},
    {-1, ControlKind::GroupBox, "Block number && display signal", 7, 51, 226, 44},
    {S::kShowNo, ControlKind::CheckBox, "Blocknumber", 14, 63, 80, 10},
    {S::kShowIO, ControlKind::CheckBox, "Display signal", 14, 77, 80, 10},
    {S::kNoSample, ControlKind::Edit, "", 98, 66, 84, 14, kStyleReadOnly},
    {S::kNoFont, ControlKind::PushButton, "&Font...", 186, 66, 40, 14},
    {S::kBlock3D, ControlKind::CheckBox, "3D effects", 7, 101, 80, 10},
    {S::kGraphLabel, ControlKind::Static, "Graphic block color:", 7, 119, 80, 8},
    {S::kGraphSwatch, ControlKind::Frame, nullptr, 92, 117, 40, 12},
    {S::kGraphButton, ControlKind::PushButton, "...", 136, 117, 20, 12},
    {S::kTextLabel, ControlKind::Static, "Text block color:", 7, 135, 80, 8},
    {S::kTextSwatch, ControlKind::Frame, nullptr, 92, 133, 40, 12},
    {S::kTextButton, ControlKind::PushButton, "...", 136, 133, 20, 12},
    {S::kSystemLabel, ControlKind::Static, "System block color:", 7, 151, 80, 8},
    {S::kSystemSwatch, ControlKind::Frame, nullptr, 92, 149, 40, 12},
    {S::kSystemButton, ControlKind::PushButton, "...", 136, 149, 20, 12},
    {S::kPseudoLabel, ControlKind::Static, "Pseudo block color:", 7, 167, 80, 8},
    {S::kPseudoSwatch, ControlKind::Frame, nullptr, 92, 165, 40, 12},
    {S::kPseudoButton, ControlKind::PushButton, "...", 136, 165, 20, 12},
};
// The id is what Page searches for, and the caption becomes the tab's title.
const DialogTemplate kBlockPage{S::kBlockPage, "Block", 240, 184, kBlockControls};

// These two frames are placeholders: the constructor swaps each for a label with a drawn icon. The
// radio buttons beside them have no caption, so the icons are what tells the styles apart.
constexpr int kOrthogonalIcon = 771, kStraightIcon = 772;
constexpr ControlSpec kReferenceControls[] = {
    {-1, ControlKind::GroupBox, "Show references from blocks to:", 7, 7, 118, 58},
    {S::kToHigher, ControlKind::CheckBox, "Higher level", 14, 20, 100, 10},
    {S::kToSame, ControlKind::CheckBox, "Same level", 14, 34, 100, 10},
    {S::kToLower, ControlKind::CheckBox, "Lower level", 14, 48, 100, 10},
    {-1, ControlKind::GroupBox, "Style", 132, 7, 101, 58},
    {S::kOrthogonal, ControlKind::RadioButton, "", 140, 24, 12, 10, kStyleGroup},
    {S::kStraight, ControlKind::RadioButton, "", 140, 46, 12, 10},
    {kOrthogonalIcon, ControlKind::Frame, nullptr, 156, 18, 32, 20},
    {kStraightIcon, ControlKind::Frame, nullptr, 156, 40, 32, 20},
    {S::kRef3D, ControlKind::CheckBox, "3D effects", 7, 72, 80, 10},
};
const DialogTemplate kReferencePage{S::kReferencePage, "Reference", 240, 184, kReferenceControls};

constexpr ControlSpec kEditControls[] = {
    {S::kDelRef, ControlKind::CheckBox, "Delete references to block when block is deleted", 7, 10, 226, 10},
    {S::kInsertKeyField, ControlKind::CheckBox, "Insert of key field when referencing by function key", 7, 26, 226,
     10},
    {S::kDelKeyField, ControlKind::CheckBox, "Delete key field when removing local function key reference", 7, 42,
     226, 10},
};
const DialogTemplate kEditPage{S::kEditPage, "Edit", 240, 184, kEditControls};

// The order is the tab order, and pages_ uses the same index. A further page also needs a larger
// pages_ and new bounds in the loops that count to 3.
const DialogTemplate* const kPages[] = {&kBlockPage, &kReferencePage, &kEditPage};

// Check boxes: page, control, option.
struct Check {
  // The page is part of the key because control ids are unique only within a page: kBlock3D and
  // kRef3D share one number.
  int page, id;
  bool D::*option;
};
// A check box listed here is handled by both Load and Take without further code.
constexpr Check kChecks[] = {
    {S::kBlockPage, S::kShowName, &D::drawName},     {S::kBlockPage, S::kShowNo, &D::drawNo},
    {S::kBlockPage, S::kShowIO, &D::drawIO},         {S::kBlockPage, S::kBlock3D, &D::block3D},
    {S::kReferencePage, S::kRef3D, &D::ref3D},       {S::kReferencePage, S::kToLower, &D::toLower},
    {S::kReferencePage, S::kToSame, &D::toSame},     {S::kReferencePage, S::kToHigher, &D::toHigher},
    {S::kEditPage, S::kDelRef, &D::delRef},          {S::kEditPage, S::kInsertKeyField, &D::insertKeyField},
    {S::kEditPage, S::kDelKeyField, &D::delKeyField},
};
// The key field options, offered only where the terminal has key fields.
bool IsKeyFieldOption(int page, int id) {
  return page == S::kEditPage && (id == S::kInsertKeyField || id == S::kDelKeyField);
}

// Block colour rows: label, swatch, button, option.
struct ColorRow {
  // The label is included so that Apply3DRule can grey out the whole row.
  int label, swatch, button;
  uint32_t D::*color;
};
constexpr ColorRow kColors[] = {
    {S::kGraphLabel, S::kGraphSwatch, S::kGraphButton, &D::colorGraph},
    {S::kTextLabel, S::kTextSwatch, S::kTextButton, &D::colorText},
    {S::kSystemLabel, S::kSystemSwatch, S::kSystemButton, &D::colorSystem},
    {S::kPseudoLabel, S::kPseudoSwatch, S::kPseudoButton, &D::colorPseudo},
};

// Font rows: sample, button, font, its text colour.
struct FontRow {
  int sample, button;
  FontTextProperty::LogFont D::*font;
  // Kept with the font because one chooser call returns both.
  uint32_t D::*color;
};
constexpr FontRow kFonts[] = {
    {S::kNameSample, S::kNameFont, &D::nameFont, &D::colorName},
    {S::kNoSample, S::kNoFont, &D::numberFont, &D::colorNumber},
};

// Red goes into the lowest byte and blue into the third: red 255, green 128, blue 0 gives
// 0x0080FF. Alpha is dropped.
uint32_t ToColorRef(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}

// Takes the previous logical font by value, so fields that a QFont does not supply here keep their
// old contents.
FontTextProperty::LogFont LogFontOf(const QFont& f, FontTextProperty::LogFont lf) {
  lf.faceName = f.family().toStdString();
  // Qt reports a pixel size of -1 for a font set in points. The height is then computed at 96 dots
  // per inch: 12 points give -16. The negative sign is the logical font convention for character
  // height without internal leading.
  if (f.pixelSize() > 0) {
    lf.height = -f.pixelSize();
  } else {
    lf.height = -static_cast<int>(std::lround(f.pointSizeF() * 96 / 72));
    lf.pointSize = static_cast<int>(std::lround(f.pointSizeF()));
  }
  lf.weight = f.weight();
  lf.italic = f.italic() ? 1 : 0;
  lf.underline = f.underline() ? 1 : 0;
  lf.strikeOut = f.strikeOut() ? 1 : 0;
  return lf;
}

// The font dialog's effects carry the text colour, one of the sixteen
// standard colours (a colour of the settings outside them stays offered as
// "Custom").
QComboBox* AddColorChoice(QFontDialog& dialog, uint32_t colorRef) {
  struct Named {
    const char* name;
    uint32_t colorRef;
  };
  static constexpr Named kColors[] = {
      {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
      {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
      {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
      {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
  };
  // The added list can be seen only in the dialog Qt builds from widgets, not in the platform's
  // native one.
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  QGroupBox* effects = nullptr;
  // The box is found by its visible title, with the shortcut mark removed, so a translated title
  // would not match.
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
    if (box->title().remove('&') == QStringLiteral("Effects")) effects = box;
  if (!effects || !effects->layout()) return nullptr;
  auto* combo = new QComboBox(effects);
  combo->setObjectName(QStringLiteral("ColorCombo"));
  for (const Named& c : kColors) {
    QPixmap swatch(12, 12);
    swatch.fill(FromColorRef(c.colorRef));
    combo->addItem(QIcon(swatch), QString::fromLatin1(c.name), c.colorRef);
  }
  int at = combo->findData(colorRef);
  // Ensures that some entry matches the current colour, so OK without touching the list returns
  // that colour unchanged.
  if (at < 0) {
    combo->addItem(QStringLiteral("Custom"), colorRef);
    at = combo->count() - 1;
  }
  combo->setCurrentIndex(at);
  auto* label = new QLabel(QStringLiteral("&Color:"), effects);
  // Lets the label's shortcut move the focus to the list.
  label->setBuddy(combo);
  effects->layout()->addWidget(label);
  effects->layout()->addWidget(combo);
  return combo;
}

BlockManagerChoosers DefaultChoosers() {
  BlockManagerChoosers c;
  c.color = [](QWidget* parent, uint32_t& colorRef) {
    const QColor chosen = QColorDialog::getColor(FromColorRef(colorRef), parent);
    // The colour dialog reports Cancel as an invalid colour.
    if (!chosen.isValid()) return false;
    colorRef = ToColorRef(chosen);
    return true;
  };
  c.font = [](QWidget* parent, FontTextProperty::LogFont& font, uint32_t& colorRef) {
    QFontDialog dialog(DiagramFontOf(font), parent);
    QComboBox* colors = AddColorChoice(dialog, colorRef);
    // Returns before either argument is written, as the choosers' contract demands for Cancel.
    if (dialog.exec() != QDialog::Accepted) return false;
    font = LogFontOf(dialog.selectedFont(), font);
    if (colors) colorRef = colors->currentData().toUInt();
    return true;
  };
  return c;
}

// The style icons: an orthogonal route and a straight line between two
// boxes.
QPixmap StyleIcon(bool straight, const QSize& size) {
  // The minimum of 8 x 8 keeps the thirds below from shrinking to nothing.
  QPixmap pixmap(size.expandedTo(QSize(8, 8)));
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  const int w = pixmap.width(), h = pixmap.height();
  p.setPen(Qt::black);
  p.drawRect(1, 1, w / 3, h / 3);
  p.drawRect(w - 2 - w / 3, h - 2 - h / 3, w / 3, h / 3);
  // The line runs from the middle of the first box's right side to the middle of the second box's
  // top. At 32 x 20 that is (11, 4) to (25, 12), and the orthogonal route bends at (25, 4).
  const QPoint from(1 + w / 3, 1 + h / 6), to(w - 2 - w / 6, h - 2 - h / 3);
  if (straight) {
    p.drawLine(from, to);
  } else {
    p.drawLine(from, QPoint(to.x(), from.y()));
    p.drawLine(QPoint(to.x(), from.y()), to);
  }
  return pixmap;
}

}  // namespace

// Created on first use and returned by reference, so assigning to a member replaces that chooser
// for later clicks, even in a sheet already open.
BlockManagerChoosers& BlockManagerChoosers::Current() {
  static BlockManagerChoosers choosers = DefaultChoosers();
  return choosers;
}

// Assigns into the same object, so references obtained from Current stay valid.
void BlockManagerChoosers::Reset() { Current() = DefaultChoosers(); }

// Codec 8 is required in every case; MakeReference asks for it too before it turns a pointer drag
// into a function key. Beyond that, either a graphic screen without touch or codec 94 is enough. A
// touch terminal therefore qualifies through codec 94 alone.
bool CBlockManagerSettingsSheet::OffersKeyFieldOptions(TerminalModel* t) {
  if (!t || !t->GetCodecForType(8)) return false;
  TerminalScreenInfo* screen = t->GetScreenInfo();
  return (screen && screen->IsGraphic() && !t->HasTouchScreen()) || t->GetCodecForType(94) != nullptr;
}

// The order matters: pages first, then the icons and click handlers that look controls up on them,
// and Load last, when every control is in place.
CBlockManagerSettingsSheet::CBlockManagerSettingsSheet(const BlockDiagramDisplay& display, TerminalModel* terminal,
                                                       QWidget* parent)
    : QDialog(parent), values_(display), terminal_(terminal) {
  setWindowTitle(QString::fromLatin1("Block Manager settings"));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  for (int i = 0; i < 3; ++i) {
    auto* page = new QWidget;
    BuildDialogControls(*page, *kPages[i]);
    page->setObjectName(QString::number(kPages[i]->id));
    // Keeps the layout from squeezing the page below the size it has once its controls are built.
    page->setMinimumSize(page->size());
    pages_[i] = page;
    // The tab widget takes ownership of the page; pages_ merely points to it.
    tabs_->addTab(page, QString::fromLatin1(kPages[i]->caption));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  for (int id : {kOrthogonalIcon, kStraightIcon}) {
    QWidget* place = Control(kReferencePage, id);
    if (!place) continue;
    auto* icon = new QLabel;
    // The placeholder's size is read before the label takes its place.
    icon->setPixmap(StyleIcon(id == kStraightIcon, place->size()));
    ReplaceControl(*Page(kReferencePage), id, icon);
  }
  for (const ColorRow& row : kColors) {
    // Without this the swatch would not paint the background colour that ShowColors puts into its
    // palette.
    if (QWidget* swatch = Control(kBlockPage, row.swatch)) swatch->setAutoFillBackground(true);
    if (auto* b = qobject_cast<QAbstractButton*>(Control(kBlockPage, row.button)))
      connect(b, &QAbstractButton::clicked, this, [this, row] {
        // The chooser works on a copy, so values_ stays as it was whatever a cancelled chooser did
        // to its argument.
        uint32_t color = values_.*row.color;
        if (!BlockManagerChoosers::Current().color(this, color)) return;
        values_.*row.color = color;
        ShowColors();
      });
  }
  for (const FontRow& row : kFonts)
    if (auto* b = qobject_cast<QAbstractButton*>(Control(kBlockPage, row.button)))
      connect(b, &QAbstractButton::clicked, this, [this, row] {
        // Font and colour are copied and stored together, so Cancel drops both.
        FontTextProperty::LogFont font = values_.*row.font;
        uint32_t color = values_.*row.color;
        if (!BlockManagerChoosers::Current().font(this, font, color)) return;
        values_.*row.font = font;
        values_.*row.color = color;
        ShowSamples();
      });
  // The Reference page's "3D effects" box gets no handler, as it does not affect the colour rows.
  if (auto* b = qobject_cast<QAbstractButton*>(Control(kBlockPage, kBlock3D)))
    connect(b, &QAbstractButton::clicked, this, [this] { Apply3DRule(); });
  Load();
}

// An id that is not in kPages gives null, which Control passes on, so callers test a single
// pointer.
QWidget* CBlockManagerSettingsSheet::Page(int pageId) const {
  for (int i = 0; i < 3; ++i)
    if (kPages[i]->id == pageId) return pages_[i];
  return nullptr;
}

QWidget* CBlockManagerSettingsSheet::Control(int pageId, int id) const {
  QWidget* page = Page(pageId);
  return page ? FindControl(*page, id) : nullptr;
}

// Sets all controls from values_. Key field options that the terminal does not offer are shown
// unticked and disabled, and Take then reads them as false on OK.
void CBlockManagerSettingsSheet::Load() {
  const bool keyFields = OffersKeyFieldOptions(terminal_);
  for (const Check& c : kChecks) {
    auto* b = qobject_cast<QAbstractButton*>(Control(c.page, c.id));
    if (!b) continue;
    const bool offered = !IsKeyFieldOption(c.page, c.id) || keyFields;
    b->setChecked(offered && values_.*c.option);
    b->setEnabled(offered);
  }
  // Ticking one radio button clears the other, so just the selected style needs setting.
  if (auto* b = qobject_cast<QAbstractButton*>(Control(kReferencePage, values_.straight ? kStraight : kOrthogonal)))
    b->setChecked(true);
  ShowColors();
  ShowSamples();
  // Called directly because setChecked does not emit the clicked signal that otherwise triggers
  // the rule.
  Apply3DRule();
}

// Leaves colours and fonts out, as the button handlers have already stored them. An option whose
// control is not found keeps its value.
void CBlockManagerSettingsSheet::Take() {
  for (const Check& c : kChecks)
    if (auto* b = qobject_cast<QAbstractButton*>(Control(c.page, c.id))) values_.*c.option = b->isChecked();
  if (auto* b = qobject_cast<QAbstractButton*>(Control(kReferencePage, kStraight))) values_.straight = b->isChecked();
}

// The block colours can be changed only while 3D effects are off. Ticking the box disables the
// rows but leaves the colours in values_, so they return when it is unticked. A missing check box
// counts as off.
void CBlockManagerSettingsSheet::Apply3DRule() {
  auto* box = qobject_cast<QAbstractButton*>(Control(kBlockPage, kBlock3D));
  const bool flat = !box || !box->isChecked();
  for (const ColorRow& row : kColors)
    for (int id : {row.label, row.swatch, row.button})
      if (QWidget* w = Control(kBlockPage, id)) w->setEnabled(flat);
}

void CBlockManagerSettingsSheet::ShowColors() {
  for (const ColorRow& row : kColors)
    if (QWidget* swatch = Control(kBlockPage, row.swatch)) {
      QPalette p = swatch->palette();
      // Window is the palette role that the automatic background fill uses.
      p.setColor(QPalette::Window, FromColorRef(values_.*row.color));
      swatch->setPalette(p);
      swatch->update();
    }
}

void CBlockManagerSettingsSheet::ShowSamples() {
  for (const FontRow& row : kFonts)
    if (auto* sample = qobject_cast<QLineEdit*>(Control(kBlockPage, row.sample))) {
      sample->setFont(DiagramFontOf(values_.*row.font));
      QPalette p = sample->palette();
      // The white base is set explicitly, so the sample does not depend on the background the
      // style gives a read-only field.
      p.setColor(QPalette::Base, Qt::white);
      p.setColor(QPalette::Text, FromColorRef(values_.*row.color));
      sample->setPalette(p);
      sample->setText(QString::fromLatin1("Font sample"));
    }
}

void CBlockManagerSettingsSheet::accept() {
  // Must come before QDialog::accept, which ends the exec call in Run; Run then reads the options
  // through Values.
  Take();
  QDialog::accept();
}

// True means that the user pressed OK, not that an option differs. On Cancel the caller's options
// are not written.
bool CBlockManagerSettingsSheet::Run(BlockDiagramDisplay& display, TerminalModel* terminal, QWidget* parent) {
  CBlockManagerSettingsSheet sheet(display, terminal, parent);
  ActiveWindowKeeper keeper(parent);
  if (sheet.exec() != QDialog::Accepted) return false;
  display = sheet.Values();
  return true;
}
