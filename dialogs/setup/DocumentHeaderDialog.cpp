#include "dialogs/setup/DocumentHeaderDialog.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <utility>

#include "model/contents/DocHeader.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/UserPrompt.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/FileDialogs.h"

namespace {

using D = CDiaDocumentHeader;

// The form mirrors the printed title block: the free lines in two blocks,
// the drawing number below the second, the project, the controller
// program, the terminal and driver, the signature and the page in cells on
// the right, each cell a frame around its field and the label that names
// it.
constexpr int kLineH = 14;                   // a row of a text block
constexpr int kLeftLabel = 8, kLeftEdit = 39;      // first block, x
constexpr int kMiddleLabel = 114, kMiddleEdit = 147;  // second block, x
constexpr int kLineEditW = 70;               // 16 characters
constexpr int kCellL = 221, kCellR = 293;    // the right cells, x
constexpr int kCellW = 70, kWideCellW = 200, kDriverCellW = 128;
// Free line `index` (from 0) at row `row` of a block.
#define JV_TEXT_ROW(index, label, labelX, editX, row)                                              \
  {-1, ControlKind::Static, label, labelX, 9 + (row) * kLineH, editX - (labelX) - 2, 8},            \
      {D::kTextIds[index], ControlKind::Edit, nullptr, editX, 7 + (row) * kLineH, kLineEditW, 12}
// A cell at (x, y) of width w: its frame, its label (with style), its edit.
#define JV_CELL(x, y, w, label, labelId, labelStyle, editId, editW, editStyle)             \
  {-1, ControlKind::GroupBox, nullptr, x, y, w, 25},                                        \
      {labelId, ControlKind::Static, label, (x) + 3, (y) + 3, (w) - 6, 8, labelStyle},      \
      {editId, ControlKind::Edit, nullptr, (x) + 3, (y) + 12, editW, 12, editStyle}

const ControlSpec kControls[] = {
    {-1, ControlKind::GroupBox, nullptr, 5, 3, 104, 102},
    JV_TEXT_ROW(0, "Text 1:", kLeftLabel, kLeftEdit, 0),
    JV_TEXT_ROW(1, "Text 2:", kLeftLabel, kLeftEdit, 1),
    JV_TEXT_ROW(2, "Text 3:", kLeftLabel, kLeftEdit, 2),
    JV_TEXT_ROW(3, "Text 4:", kLeftLabel, kLeftEdit, 3),
    JV_TEXT_ROW(4, "Text 5:", kLeftLabel, kLeftEdit, 4),
    JV_TEXT_ROW(5, "Text 6:", kLeftLabel, kLeftEdit, 5),
    JV_TEXT_ROW(6, "Text 7:", kLeftLabel, kLeftEdit, 6),
    {-1, ControlKind::GroupBox, nullptr, 111, 3, 108, 74},
    JV_TEXT_ROW(7, "Text 8:", kMiddleLabel, kMiddleEdit, 0),
    JV_TEXT_ROW(8, "Text 9:", kMiddleLabel, kMiddleEdit, 1),
    JV_TEXT_ROW(9, "Text 10:", kMiddleLabel, kMiddleEdit, 2),
    JV_TEXT_ROW(10, "Text 11:", kMiddleLabel, kMiddleEdit, 3),
    JV_TEXT_ROW(11, "Text 12:", kMiddleLabel, kMiddleEdit, 4),
    {-1, ControlKind::GroupBox, nullptr, 111, 79, 108, 26},
    {-1, ControlKind::Static, "Drawing number:", kMiddleLabel, 82, 102, 8},
    {D::kDrawNo, ControlKind::Edit, nullptr, kMiddleLabel, 91, 102, 12},
    JV_CELL(kCellL, 3, kWideCellW, "Project:", 500, kStyleDisabled, D::kProject, kWideCellW - 6, kStyleDisabled),
    JV_CELL(kCellL, 29, kWideCellW, "Controller Program:", 501, kStyleNone, D::kPLCProgram, kLineEditW, kStyleNone),
    JV_CELL(kCellL, 55, kCellW, "Terminal:", -1, kStyleDisabled, D::kTerminal, kCellW - 6, kStyleDisabled),
    JV_CELL(kCellR, 55, kDriverCellW, "Driver:", -1, kStyleDisabled, D::kDriver, kDriverCellW - 6, kStyleDisabled),
    JV_CELL(kCellL, 81, kCellW, "Signature:", -1, kStyleNone, D::kSign, kCellW - 6, kStyleNone),
    JV_CELL(kCellR, 81, kDriverCellW, "Page:", 499, kStyleDisabled, D::kPage, 40, kStyleDisabled),
    {502, ControlKind::Static, "Logo graphics file:", 7, 113, 70, 8},
    {D::kLogo, ControlKind::Edit, nullptr, 80, 111, 320, 12},
    {D::kBrowse, ControlKind::PushButton, "...", 404, 110, 17, 14},
    {1, ControlKind::DefPushButton, "OK", 157, 132, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 219, 132, 50, 14},
};
#undef JV_TEXT_ROW
#undef JV_CELL
const DialogTemplate kTemplate{D::kTemplateId, "Document Header", 426, 152, kControls};

void SetEditText(const QWidget& owner, int id, const std::string& text) {
  if (auto* edit = FindControlAs<QLineEdit>(owner, id)) edit->setText(FromAnsi(text));
}

}  // namespace

CDiaDocumentHeader::CDiaDocumentHeader(DDocHeader& header, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), header_(&header) {
  for (int i = 0; i < DDocHeader::kTextLines; ++i) texts_[i] = header.m_Text[i].Get();
  drawNo_ = header.m_DrawNo.Get().empty() ? kDrawNoCaption : header.m_DrawNo.Get();
  sign_ = header.m_Sign.Get().empty() ? kSignCaption : header.m_Sign.Get();
  plcProgram_ = header.m_PLCProgram.Get();
  logo_ = header.m_Logo.Get();
  if (auto* browse = FindControlAs<QAbstractButton>(*this, kBrowse))
    QObject::connect(browse, &QAbstractButton::clicked, this, [this] { OnBrowse(); });
}

void CDiaDocumentHeader::Init() {
  // The typing stops at what each line can hold.
  for (int i = 0; i < DDocHeader::kTextLines; ++i)
    if (auto* edit = FindControlAs<QLineEdit>(*this, kTextIds[i]))
      edit->setMaxLength(static_cast<int>(header_->m_Text[i].GetMaxLength()));
  if (auto* edit = FindControlAs<QLineEdit>(*this, kDrawNo))
    edit->setMaxLength(static_cast<int>(header_->m_DrawNo.GetMaxLength()));
  if (auto* edit = FindControlAs<QLineEdit>(*this, kSign))
    edit->setMaxLength(static_cast<int>(header_->m_Sign.GetMaxLength()));
  const TitleBlockProjectInfo info = GetTitleBlockProjectInfo();
  SetEditText(*this, kProject, info.documentPath);
  std::string terminal, driver;
  if (DProject* project = GetCurrentProject()) project->GetHardwareDescription(terminal, driver);
  SetEditText(*this, kTerminal, terminal);
  SetEditText(*this, kDriver, driver);
  SetEditText(*this, kPage, "1");
}

bool CDiaDocumentHeader::DoDataExchange(bool save) {
  std::pair<int, std::string*> fields[DDocHeader::kTextLines + 4] = {
      {kDrawNo, &drawNo_}, {kSign, &sign_}, {kPLCProgram, &plcProgram_}, {kLogo, &logo_}};
  for (int i = 0; i < DDocHeader::kTextLines; ++i) fields[4 + i] = {kTextIds[i], &texts_[i]};
  bool exchanged = true;
  for (auto& [id, text] : fields)
    if (!ExchangeControl(Control(id), kDataText, text, save)) exchanged = false;
  if (!exchanged || !save) return exchanged;
  // The lines and the controller program the title block prints have room
  // for 16 characters: a longer text keeps the dialog open on its edit.
  auto fits = [this](int id, const std::string& text) {
    if (text.size() <= kLimitedLength) return true;
    ShowMessage("Please do not enter more than 16 characters.", {}, PromptIcon::Warning);
    FocusAndSelect(Control(id));
    return false;
  };
  for (int i = 0; i < DDocHeader::kTextLines; ++i)
    if (!fits(kTextIds[i], texts_[i])) return false;
  return fits(kPLCProgram, plcProgram_);
}

void CDiaDocumentHeader::Store() {
  DDocHeader& h = *header_;
  h.m_PLCProgram.Set(plcProgram_);
  for (int i = 0; i < DDocHeader::kTextLines; ++i) h.m_Text[i].Set(texts_[i]);
  // A caption left as it was is stored as the text it shows.
  h.m_Sign.Set(sign_);
  h.m_DrawNo.Set(drawNo_);
  h.m_Logo.Set(logo_);
  h.SetModified(true);
}

DDocHeader* CDiaDocumentHeader::CurrentHeader() {
  DProject* project = GetCurrentProject();
  return project ? dynamic_cast<DDocHeader*>(project->GetMember(DProject::kDocHeader)) : nullptr;
}

void CDiaDocumentHeader::OnBrowse() {
  CJVFileDialog dlg(true, this);
  dlg.AddFilter("Bitmap Files", "*.bmp", true);
  dlg.AddFilter("All Files", "*.*", false);
  auto* edit = FindControlAs<QLineEdit>(*this, kLogo);
  if (!edit) return;
  dlg.SetFileName(ToAnsi(edit->text()));
  if (dlg.exec() == QDialog::Accepted && !dlg.GetPathName().empty()) edit->setText(FromAnsi(dlg.GetPathName()));
}
