/*
 * Edits the text, font, colours and alignment of one numbered text strip, working on a private
 * copy. The constructor copies the stored strip, if there is one, and unpacks its font, colours
 * and alignment into members. The font and background buttons change those members and restyle the
 * preview at once, while text and alignment are collected when DoDataExchange saves. Store packs
 * the members back into the copy and hands it to the project's strip container.
 */
#include "views/CDiaTextStrip.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "model/contents/TextStrip.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/CodePage.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/panels/FrontPanel.h"
#include "ui/DialogRegistry.h"

namespace {

using D = CDiaTextStrip;

const ControlSpec kControls[] = {
    {868, ControlKind::GroupBox, "&Text", 7, 4, 222, 58},
    {D::kPreview, ControlKind::Edit, nullptr, 14, 15, 208, 40, kStyleMultiLine},
    {867, ControlKind::GroupBox, "&Horizontal alignment", 7, 66, 108, 48},
    {D::kLeft, ControlKind::RadioButton, "&Left", 14, 77, 90, 10, kStyleGroup},
    {D::kCentered, ControlKind::RadioButton, "&Centered", 14, 89, 90, 10},
    {D::kRight, ControlKind::RadioButton, "&Right", 14, 101, 90, 10},
    {869, ControlKind::GroupBox, "&Vertical alignment", 121, 66, 108, 48},
    {D::kTop, ControlKind::RadioButton, "&Top", 128, 77, 90, 10, kStyleGroup},
    {D::kCenter, ControlKind::RadioButton, "C&enter", 128, 89, 90, 10},
    {D::kBottom, ControlKind::RadioButton, "&Bottom", 128, 101, 90, 10},
    {D::kFont, ControlKind::PushButton, "&Font", 7, 120, 50, 14},
    {D::kBackground, ControlKind::PushButton, "B&ackground", 61, 120, 54, 14},
    {1, ControlKind::DefPushButton, "OK", 125, 120, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 179, 120, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Text strip", 236, 140, kControls};

// Horizontal radio index to Adjust and back (left 2, centred 3, right 1);
// vertical index to VertAdjust (top 1, centre 2, bottom 3).
constexpr int32_t kAdjustOfIndex[] = {2, 3, 1};
constexpr int32_t kVertOfIndex[] = {1, 2, 3};
constexpr int kHorizontalRadios[] = {D::kLeft, D::kCentered, D::kRight};
constexpr int kVerticalRadios[] = {D::kTop, D::kCenter, D::kBottom};

// A value that is not in the table gives 0, the first radio button. In kAdjustOfIndex a stored 1
// gives index 2, the right-aligned button.
template <size_t N>
int IndexOf(const int32_t (&values)[N], int32_t value) {
  for (size_t i = 0; i < N; ++i)
    if (values[i] == value) return static_cast<int>(i);
  return 0;
}

QColor ColourOf(const ColorTextProperty& colour) {
  int r = 0, g = 0, b = 0;
  colour.GetRGB(r, g, b);
  return QColor(r, g, b);
}

// log and colour are both input and output, and are changed only when the dialog is accepted.
bool SystemFont(QWidget* parent, FontTextProperty::LogFont& log, QColor& colour) {
  QFont initial(QString::fromStdString(CodePage::AnsiToUtf8(log.faceName)));
  initial.setPointSize(std::max(1, log.pointSize));
  initial.setBold(log.weight >= 600);
  initial.setItalic(log.italic != 0);
  initial.setUnderline(log.underline != 0);
  initial.setStrikeOut(log.strikeOut != 0);
  QFontDialog dlg(initial, parent);
  // The colour button below is added to the dialog's own grid layout, which a native font dialog
  // would not show.
  dlg.setOption(QFontDialog::DontUseNativeDialog);
  dlg.setOption(QFontDialog::ScalableFonts);
  // The text colour goes with the font, as the effects of a font choice.
  QColor chosen = colour;
  // If the layout is not a grid there is no colour button, and the colour comes back unchanged.
  if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
    auto* button = new QPushButton(QObject::tr("Co&lor..."), &dlg);
    auto paint = [button, &chosen] {
      button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(chosen.name()));
    };
    paint();
    // The lambdas hold chosen by reference; this works because the dialog runs and ends within
    // this function.
    QObject::connect(button, &QPushButton::clicked, &dlg, [&dlg, &chosen, paint] {
      const QColor c = QColorDialog::getColor(chosen, &dlg);
      // getColor returns an invalid colour when the user cancels, and the earlier choice then
      // stays.
      if (c.isValid()) chosen = c, paint();
    });
    grid->addWidget(button, grid->rowCount(), 0);
  }
  ActiveWindowKeeper keeper(dlg.parentWidget());
  if (dlg.exec() != QDialog::Accepted) return false;
  const QFont f = dlg.selectedFont();
  log.faceName = CodePage::Utf8ToAnsi(f.family().toStdString());
  // QFont reports -1 when its size was set in pixels; the old point size is kept then.
  log.pointSize = f.pointSize() > 0 ? f.pointSize() : log.pointSize;
  // The weight comes back as one of two values: 500 goes in as not bold and comes out as 400,
  // while 600 goes in as bold and comes out as 700.
  log.weight = f.bold() ? 700 : 400;
  log.italic = f.italic() ? 1 : 0;
  log.underline = f.underline() ? 1 : 0;
  log.strikeOut = f.strikeOut() ? 1 : 0;
  colour = chosen;
  return true;
}

bool SystemColour(QWidget* parent, QColor& colour) {
  const QColor c = QColorDialog::getColor(colour, parent);
  if (!c.isValid()) return false;
  colour = c;
  return true;
}

// Shared by all dialogs of this class, so a chooser that is set stays in force until another
// replaces it. Setting an empty one brings the system dialog back.
D::FontChooser g_font = &SystemFont;
D::ColourChooser g_colour = &SystemColour;

// Null without a project, or when the member is not a strip container; callers have to test for
// it.
DTextStripContainer* Strips() {
  DProject* project = GetCurrentProject();
  return project ? dynamic_cast<DTextStripContainer*>(project->GetMember(DProject::kTextStrips)) : nullptr;
}

}  // namespace

void CDiaTextStrip::SetFontChooser(FontChooser chooser) { g_font = chooser ? std::move(chooser) : FontChooser(&SystemFont); }
void CDiaTextStrip::SetColourChooser(ColourChooser chooser) {
  g_colour = chooser ? std::move(chooser) : ColourChooser(&SystemColour);
}

// Left 10 and right 60 at 96 dpi give 50 * 96 / 25.1 = 191.2, cut to 191 pixels. A left or top
// edge of exactly 0, or an extent that is not positive, gives a default QSize, which Init
// recognises as invalid.
QSize CDiaTextStrip::PreviewSize(double x1, double y1, double x2, double y2, int dpiX, int dpiY) {
  // The divisor is the one the strips were always measured with.
  if (x1 == 0 || x2 <= x1 || y1 == 0 || y2 <= y1) return {};
  return QSize(static_cast<int>((x2 - x1) * dpiX / 25.1), static_cast<int>((y2 - y1) * dpiY / 25.1));
}

CDiaTextStrip::CDiaTextStrip(uint32_t number, CJVWinDoc* doc, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), number_(number), doc_(doc), strip_(std::make_unique<DTextStrip>(number)) {
  // Edits go to the copy, so Cancel leaves the stored strip alone. For a number not stored yet,
  // the new strip's own defaults are shown.
  if (DTextStripContainer* strips = Strips())
    if (DTextStrip* stored = strips->FindNumberedChild(number)) strip_->Assign(*stored);
  // Set after Assign, so the copy carries the requested number whatever was copied.
  strip_->SetNumber(number);
  // The preview shows the text as the strip lays it out: aligned, in the
  // strip's font and colours.
  auto* preview = new QTextEdit;
  // The strip keeps plain text with one font and colour, so formatting must not come in by
  // pasting.
  preview->setAcceptRichText(false);
  // Takes the place of the template's edit under the same id. Preview() looks for a QTextEdit
  // there, so this has to happen before anything uses the preview.
  ReplaceControl(*this, kPreview, preview);
  font_ = strip_->m_TextLOGFONT.GetLogFont();
  text_ = ColourOf(strip_->m_ColorText);
  background_ = ColourOf(strip_->m_ColorBg);
  horizontal_ = IndexOf(kAdjustOfIndex, strip_->m_Adjust.GetValue());
  vertical_ = IndexOf(kVertOfIndex, strip_->m_VertAdjust.GetValue());
  // Only the horizontal buttons restyle the preview; the vertical ones are read when
  // DoDataExchange saves.
  for (int i = 0; i < 3; ++i)
    if (auto* b = FindControlAs<QAbstractButton>(*this, kHorizontalRadios[i]))
      connect(b, &QAbstractButton::clicked, this, [this, i] { OnAlignment(i); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kFont)) connect(b, &QAbstractButton::clicked, this, [this] { OnFont(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kBackground))
    connect(b, &QAbstractButton::clicked, this, [this] { OnBackground(); });
}

CDiaTextStrip::~CDiaTextStrip() = default;

QTextEdit* CDiaTextStrip::Preview() const { return FindControlAs<QTextEdit>(*this, kPreview); }

// Moves the text and the two alignment indexes only. Font and colours live in the members that
// OnFont and OnBackground set, and Store writes those.
bool CDiaTextStrip::DoDataExchange(bool save) {
  QTextEdit* preview = Preview();
  if (!preview) return false;
  if (save) {
    QString text = preview->toPlainText();
    // The strip stores lines with CR LF while the editor uses LF alone. Loading strips the CR and
    // saving puts it back, so "A\r\nB" shows as two lines and returns unchanged.
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    strip_->m_Text.Set(CodePage::Utf8ToAnsi(text.toStdString()));
    for (int i = 0; i < 3; ++i) {
      if (auto* b = FindControlAs<QAbstractButton>(*this, kHorizontalRadios[i]); b && b->isChecked()) horizontal_ = i;
      if (auto* b = FindControlAs<QAbstractButton>(*this, kVerticalRadios[i]); b && b->isChecked()) vertical_ = i;
    }
  } else {
    preview->setPlainText(QString::fromStdString(CodePage::AnsiToUtf8(strip_->m_Text.Get())).remove(QChar('\r')));
    if (auto* b = FindControlAs<QAbstractButton>(*this, kHorizontalRadios[horizontal_])) b->setChecked(true);
    if (auto* b = FindControlAs<QAbstractButton>(*this, kVerticalRadios[vertical_])) b->setChecked(true);
  }
  return true;
}

void CDiaTextStrip::Init() {
  QTextEdit* preview = Preview();
  if (!preview) return;
  ApplyColours();
  // Also sets the font, because OnAlignment ends with ApplyFont.
  OnAlignment(horizontal_);
  TerminalModel* model = GetCurrentTerminal();
  FrontPanel* panel = model ? model->GetFrontPanel() : nullptr;
  // The preview takes the size of the panel item with the strip's number. Without a terminal, a
  // panel or such an item it keeps the template's size.
  if (const FrontPanelItem* label = panel ? panel->FindByNumber(static_cast<int>(number_)) : nullptr) {
    const PanelRect& r = label->second;
    const QSize size = PreviewSize(r.left, r.top, r.right, r.bottom, preview->logicalDpiX(), preview->logicalDpiY());
    if (size.isValid()) preview->resize(size);
  }
}

// 12 points at 96 dpi give 96 * 12 / 72 = 16 pixels. The lower bound of 1 is there because Qt does
// not accept a pixel size of 0 or less.
void CDiaTextStrip::ApplyFont() {
  QTextEdit* preview = Preview();
  if (!preview) return;
  QFont font(QString::fromStdString(CodePage::AnsiToUtf8(font_.faceName)));
  // The height of the point size on the preview's screen.
  font.setPixelSize(std::max(1, preview->logicalDpiY() * font_.pointSize / 72));
  font.setBold(font_.weight >= 600);
  font.setItalic(font_.italic != 0);
  font.setUnderline(font_.underline != 0);
  font.setStrikeOut(font_.strikeOut != 0);
  preview->setFont(font);
  // The document lays out the text with its own default font, so it is set along with the
  // widget's.
  preview->document()->setDefaultFont(font);
}

void CDiaTextStrip::ApplyColours() {
  QTextEdit* preview = Preview();
  if (!preview) return;
  QPalette p = preview->palette();
  p.setColor(QPalette::Base, background_);
  p.setColor(QPalette::Text, text_);
  preview->setPalette(p);
  preview->viewport()->update();
}

// The alignment is set as the document's default option, so it holds for all paragraphs.
// horizontal_ is not changed here; saving reads it from the radio buttons.
void CDiaTextStrip::OnAlignment(int index) {
  QTextEdit* preview = Preview();
  if (!preview || index < 0 || index > 2) return;
  const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  QTextOption option = preview->document()->defaultTextOption();
  option.setAlignment(align[index]);
  preview->document()->setDefaultTextOption(option);
  ApplyFont();
}

void CDiaTextStrip::OnFont() {
  // The chooser works on copies, so a cancelled choice leaves font_ and text_ untouched.
  FontTextProperty::LogFont font = font_;
  QColor colour = text_;
  if (!g_font(this, font, colour)) return;
  font_ = font;
  text_ = colour;
  ApplyFont();
  ApplyColours();
  Tracker().SetModifiedBit(true);
  ShowModified(true);
}

void CDiaTextStrip::OnBackground() {
  QColor colour = background_;
  if (!g_colour(this, colour)) return;
  background_ = colour;
  ApplyColours();
  ShowModified(true);
}

// The text is not written here: m_Text and the alignment indexes come from DoDataExchange(true),
// which has to run first for the latest input to be stored. Both indexes stay within 0 to 2, as
// the tables require.
void CDiaTextStrip::Store() {
  strip_->m_TextLOGFONT.SetLogFont(font_);
  strip_->m_ColorText.SetRGB(text_.red(), text_.green(), text_.blue());
  strip_->m_ColorBg.SetRGB(background_.red(), background_.green(), background_.blue());
  strip_->m_Adjust.SetValue(kAdjustOfIndex[horizontal_]);
  strip_->m_VertAdjust.SetValue(kVertOfIndex[vertical_]);
  if (DTextStripContainer* strips = Strips()) strips->SetStrip(number_, *strip_);
  if (doc_) {
    doc_->UpdateAllViews(nullptr, kStripsChangedHint, nullptr);
    doc_->SetModifiedFlag(true);
  } else {
    UpdateActiveDocumentViews(nullptr, kStripsChangedHint, nullptr);
  }
}

void RegisterTextStripDialog() {
  RegisterDialog(CDiaTextStrip::kTemplateId, [](DialogRequest& r) {
    // Tested before the cast to unsigned, which would turn -1 into a huge strip number.
    if (r.number <= 0) return static_cast<int>(QDialog::Rejected);
    CDiaTextStrip dlg(static_cast<uint32_t>(r.number), GetActiveDocument(), r.parent);
    return dlg.DoModal();
  });
}
