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

constexpr int kLineEditW = 76;
#define JV_TEXT_ROW(index, x, y) {D::kTextIds[index], ControlKind::Edit, nullptr, x, y, kLineEditW, 12}

const ControlSpec kControls[] = {
    JV_TEXT_ROW(0, 7, 7),
    JV_TEXT_ROW(1, 7, 21),
    JV_TEXT_ROW(2, 7, 35),
    JV_TEXT_ROW(3, 7, 49),
    JV_TEXT_ROW(4, 7, 63),
    JV_TEXT_ROW(5, 7, 77),
    JV_TEXT_ROW(6, 7, 91),
    JV_TEXT_ROW(7, 88, 7),
    JV_TEXT_ROW(8, 88, 21),
    JV_TEXT_ROW(9, 88, 35),
    JV_TEXT_ROW(10, 88, 49),
    JV_TEXT_ROW(11, 88, 63),
    {D::kDrawNo, ControlKind::Edit, nullptr, 88, 91, kLineEditW, 12},
    {500, ControlKind::Static, "Project:", 170, 9, 30, 8, kStyleDisabled},
    {D::kProject, ControlKind::Edit, nullptr, 202, 7, 106, 12, kStyleDisabled},
    {D::kTerminal, ControlKind::Edit, nullptr, 170, 21, 138, 12, kStyleDisabled},
    {D::kDriver, ControlKind::Edit, nullptr, 170, 35, 138, 12, kStyleDisabled},
    {501, ControlKind::Static, "Controller Program:", 170, 51, 72, 8},
    {D::kPLCProgram, ControlKind::Edit, nullptr, 244, 49, 64, 12},
    {D::kSign, ControlKind::Edit, nullptr, 170, 63, 72, 12},
    {499, ControlKind::Static, "Page:", 246, 65, 22, 8, kStyleDisabled},
    {D::kPage, ControlKind::Edit, nullptr, 270, 63, 38, 12, kStyleDisabled},
    {502, ControlKind::Static, "Logo graphics file:", 7, 111, 70, 8},
    {D::kLogo, ControlKind::Edit, nullptr, 80, 109, 208, 12},
    {D::kBrowse, ControlKind::PushButton, "...", 292, 108, 16, 14},
    {1, ControlKind::DefPushButton, "OK", 103, 130, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 163, 130, 50, 14},
};
#undef JV_TEXT_ROW
const DialogTemplate kTemplate{D::kTemplateId, "Document Header", 315, 151, kControls};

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
