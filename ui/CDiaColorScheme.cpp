/*
 * Runs a dialog that edits a table of default colours held in memory, keeps such tables as files,
 * and writes their colours into the objects of a project. A picked colour waits in the colour
 * button until ApplyColorToSelection puts it into table_ for the selected rows, so steps that
 * save, apply or relist call that first. Loading replaces table_ and then calls
 * ShowSelectionColor, which brings the button back in line with it. schemeName_ follows the scheme
 * combo through DoDataExchange and SelectSchemeEntry, and folderKnown_ decides whether scheme
 * files are used at all.
 */
#include "ui/CDiaColorScheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/PropertyWalker.h"
#include "model/core/TerminalFolderPath.h"
#include "platform/CRuntime.h"
#include "platform/IniFile.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ColorSchemeCombo.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/SmallDialogs.h"

namespace fs = std::filesystem;

// ---- The field list ----

namespace {

// Draws a row in two parts: the text, shortened by a square as wide as the row is high, and the
// colour swatch in that square. The list is its Qt parent, so the reference to it stays valid for
// as long as the delegate lives.
class SwatchDelegate : public QStyledItemDelegate {
 public:
  explicit SwatchDelegate(ColorFieldListBox& list) : QStyledItemDelegate(&list), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int side = option.rect.height();
    QStyleOptionViewItem text = option;
    text.rect.setRight(option.rect.right() - side);
    const std::vector<int>& stops = list_.TabStopPixels();
    // Without tab stops the stock drawing will do, and it gets the shortened rectangle so that
    // long text ends before the swatch.
    if (stops.empty()) {
      QStyledItemDelegate::paint(painter, text, index);
    } else {
      // The style draws the item without its text, which then goes out at
      // the list's own stops.
      initStyleOption(&text, index);
      const QString shown = text.text;
      text.text.clear();
      const QWidget* widget = text.widget;
      QStyle* style = widget ? widget->style() : QApplication::style();
      style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
      const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &text, widget);
      QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
      layout.setWrapMode(QTextOption::NoWrap);
      // A single stop becomes a repeating distance, while several are absolute positions: 40 alone
      // gives tabs at 40, 80, 120, but 40 and 100 give just those two.
      if (stops.size() == 1) {
        layout.setTabStopDistance(stops.front());
      } else {
        QList<QTextOption::Tab> tabs;
        for (int x : stops) tabs.append(QTextOption::Tab(x, QTextOption::LeftTab));
        layout.setTabs(tabs);
      }
      painter->save();
      painter->setFont(text.font);
      painter->setPen(text.palette.color(text.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                              : QPalette::Text));
      painter->drawText(QRectF(area), shown, layout);
      painter->restore();
    }
    const DefaultColorTable* table = list_.GetColorTable();
    if (!table) return;
    // With a row from x = 0 to 199 and 16 high, the text ends at 183 and this square covers 185 to
    // 198, leaving a small gap on both sides. The outline is drawn one pixel beyond a rectangle's
    // size, hence the adjustment by -1 further down.
    const QRect square(option.rect.right() - side + 2, option.rect.top() + 1, side - 2, side - 2);
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(TerminalColor(table->GetColor(index.data(ColorFieldListBox::kEntryRole).toInt())));
    painter->drawRect(square.adjusted(0, 0, -1, -1));
    painter->restore();
  }

 private:
  ColorFieldListBox& list_;
};

// Reads a decimal number (blanks around it allowed); false for anything else.
bool ReadNumber(const std::string& text, uint32_t& value) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  uint64_t v = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    // The value is checked after each digit, so it is below 2^32 before the multiplication and the
    // 64-bit sum cannot overflow. "4294967295" is accepted and "4294967296" is refused.
    v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    if (v > 0xFFFFFFFFu) return false;
  }
  // Refuses text with no leading digit, such as "-1", and text with more than blanks after the
  // number, such as "12 3". The caller's value is left untouched on failure.
  if (digits == 0 || text.find_first_not_of(' ', i) != std::string::npos) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// The entries that only a tick of "Apply to all objects" changes: the
// foreground of arcs, ellipses, lines and rectangles.
bool IsShapeForeground(int entry) { return entry == 27 || entry == 43 || entry == 47 || entry == 50; }
// The first of the trend's six plot colours; element k takes entry 54 + k.
constexpr int kTrendPlotEntry = 54;
// The plots take the consecutive entries 54 to 59, so array elements from 6 on have no entry.
constexpr int kTrendPlots = 6;

// One row of the Show combo. An entry is listed when its role bits share a bit with the mask, so
// an entry with several roles turns up under several categories.
struct ShowCategory {
  const char* text;
  uint32_t mask;
};
// The order matters: FillFieldList uses the combo's row as an index into this array, and falls
// back to the first row, whose mask lets through an entry with any role bit.
constexpr ShowCategory kCategories[] = {
    {"All", 0xFFFFFFFFu},      {"Foreground", 0x1},  {"Background (objects)", 0x100},
    {"Background (other)", 0x2}, {"Text", 0x4},      {"Scale", 0x8},
    {"Button", 0x10},          {"Plot, curve, fill", 0x20}, {"Hand, needle", 0x40},
    {"Grid", 0x80},            {"Other", 0x1000},
};

// The list box, the colour button and the scheme combo described here are placeholders for
// position and id; the constructor swaps them for the dialog's own widget classes.
constexpr ControlSpec kControls[] = {
    {-1, ControlKind::Static, "Color &scheme:", 7, 9, 50, 8},
    {CDiaColorScheme::kScheme, ControlKind::ComboDropList, nullptr, 60, 7, 118, 100},
    {CDiaColorScheme::kSaveAs, ControlKind::PushButton, "Save &as...", 183, 6, 52, 14},
    {CDiaColorScheme::kDelete, ControlKind::PushButton, "&Delete...", 240, 6, 52, 14},
    {-1, ControlKind::Static, "S&how:", 7, 27, 50, 8},
    {CDiaColorScheme::kShow, ControlKind::ComboDropList, nullptr, 60, 25, 118, 140},
    {CDiaColorScheme::kFields, ControlKind::ListBox, nullptr, 7, 44, 228, 122},
    {CDiaColorScheme::kColor, ControlKind::ColorButton, "&Color...", 240, 44, 52, 14},
    {CDiaColorScheme::kAllObjects, ControlKind::CheckBox, "Apply to all &objects", 7, 172, 100, 10},
    {CDiaColorScheme::kApply, ControlKind::PushButton, "A&pply", 110, 170, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 183, 170, 52, 14},
    {2, ControlKind::PushButton, "Cancel", 240, 170, 52, 14},
};
const DialogTemplate kTemplate{CDiaColorScheme::kTemplateId, "Color Scheme", 299, 191, kControls};

// A scheme's name becomes a file name of the colour folder: it must not
// reach another folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// The upper limit for colour numbers read from a file. A count of zero would make the loader
// refuse every colour, and a negative one would turn into a huge unsigned limit, so both give way
// to 256.
int ColorsOf(TerminalModel* terminal) {
  const int colors = ColorCountOf(terminal ? terminal : GetCurrentTerminal());
  return colors > 0 ? colors : 256;
}

}  // namespace

ColorFieldListBox::ColorFieldListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setItemDelegate(new SwatchDelegate(*this));
}

// The conversion uses the font of the window the list sits in at the time of the call, so call
// this once the list is inside its dialog. Stops already converted do not follow a later font
// change.
void ColorFieldListBox::SetTabStops(std::span<const int> dialogUnits) {
  const DialogUnits units(window()->font());
  tabStops_.clear();
  for (int stop : dialogUnits) tabStops_.push_back(units.ToPixelsX(stop));
  viewport()->update();
}

void ColorFieldListBox::SetColorTable(const DefaultColorTable* table) {
  table_ = table;
  viewport()->update();
}

// ---- Scheme files ----

bool LoadColorSchemeFile(const std::string& path, DefaultColorTable& table, int terminalColors) {
  std::error_code ec;
  // A missing file is reported before the table is touched. After this point the answer is true
  // even if no key could be used.
  if (!fs::is_regular_file(path, ec)) return false;
  IniFile file(path);
  uint32_t value = 0;
  if (auto count = file.Find(kColorSchemeSection, DefaultColorTable::GetCountName()); count && ReadNumber(*count, value))
    table.SetColorCount(static_cast<int32_t>(value));
  for (int i = 0; i < DefaultColorTable::kEntries; ++i) {
    auto text = file.Find(kColorSchemeSection, DefaultColorTable::GetEntryName(i));
    // Entries that fail a test keep what the table held on entry, so the caller passes one filled
    // with defaults. With 256 terminal colours, 255 is taken and 256 is skipped.
    if (text && ReadNumber(*text, value) && value < static_cast<uint32_t>(terminalColors)) table.SetColor(i, value);
  }
  return true;
}

bool SaveColorSchemeFile(const std::string& path, const DefaultColorTable& table) {
  IniFile file(path);
  IniFile::Batch batch(file);
  bool ok = file.WriteInt(kColorSchemeSection, DefaultColorTable::GetCountName(), table.GetColorCount());
  // The first failed write ends the loop, which leads straight to the reload below.
  for (int i = 0; ok && i < DefaultColorTable::kEntries; ++i)
    ok = file.WriteInt(kColorSchemeSection, DefaultColorTable::GetEntryName(i), static_cast<int>(table.GetColor(i)));
  if (!ok) {
    file.Reload();  // nothing of a half-written scheme reaches the file
    return false;
  }
  return batch.Flush();
}

// ---- Applying a scheme ----

bool ApplySchemeToObject(DBase& object, const DefaultColorTable& table, bool allObjects) {
  // A group is handled through its members, nested groups included. It is not marked modified
  // itself; the members that change are.
  if (auto* group = dynamic_cast<DGrGroup*>(&object)) {
    bool changed = false;
    size_t cursor = 0;
    // The recursive call stands left of the || so that it runs for each member. The other way
    // round, the first change would short-circuit the rest and leave them in their old colours.
    for (DGrObject* member = group->GetFirstMember(cursor); member; member = group->GetNextMember(cursor))
      changed = ApplySchemeToObject(*member, table, allObjects) || changed;
    return changed;
  }
  const int32_t type = object.GetTypeId();
  bool changed = false;
  ForEachWalkerEntry(object, [&](PropertyWalkerEntry& e) {
    if (!e.property->IsKind(kKindColor)) return true;
    // The same property key can mean different entries in different classes, so the lookup takes
    // the object's type as well. Colour properties without an entry are left alone.
    int entry = DefaultColorTable::FindColorIndex(type, e.property->GetKey());
    if (entry == DefaultColorTable::kNotFound) return true;
    // The lookup knows only the property, not the array element, so the element is added here:
    // element 3 of the plot colours uses entry 57. Elements from 6 on are skipped, as they would
    // run into entries of other parts.
    if (entry == kTrendPlotEntry && e.arrayIndex > 0) {
      if (e.arrayIndex >= kTrendPlots) return true;
      entry += e.arrayIndex;
    }
    if (!allObjects && IsShapeForeground(entry)) return true;
    const std::string text = std::to_string(table.GetColor(entry));
    // An equal colour is not written again, so the object is neither marked modified nor counted
    // when the scheme makes no difference to it.
    if (e.property->ToString() == text) return true;
    e.property->FromString(text);
    changed = true;
    return true;
  });
  if (changed) object.SetModified(true);
  return changed;
}

// The count is by object, not by property: a block whose own colour changes and which holds one
// group with three changed lines adds 2. The views are refreshed even when the count is 0.
int ApplySchemeToProject(const DefaultColorTable& table, bool allObjects) {
  int changed = 0;
  if (DBlockContainer* blocks = GetCurrentBlockContainer()) {
    std::vector<DBase*> objects;
    blocks->ForEachChild([&](const DBase& child) {
      // The container hands out its children as const, but they are changed here, hence the cast.
      // Children that are not blocks give null and are passed over.
      auto* block = dynamic_cast<DBlock*>(const_cast<DBase*>(&child));
      if (!block || block->IsSystemBlock()) return;
      if (ApplySchemeToObject(*block, table, allObjects)) ++changed;
      // The vector is shared by all blocks to reuse its memory. AppendChildrenTo adds to it, so
      // without the clear the objects of earlier blocks would be handled again.
      objects.clear();
      block->AppendChildrenTo(objects);
      for (DBase* object : objects)
        if (ApplySchemeToObject(*object, table, allObjects)) ++changed;
    });
  }
  if (DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer())
    if (DAlarmGroup* group = groups->FindByName("DEFAULT"))
      if (ApplySchemeToObject(*group, table, allObjects)) ++changed;
  // The colours are the project's now: it is saved (or asked about) at close.
  if (changed > 0) SetActiveDocumentModified();
  UpdateActiveDocumentViews(13);
  UpdateActiveDocumentViews(4);
  return changed;
}

// ---- The dialog ----

int SchemeEntryFor(const QStringList& entries, const QString& name) {
  // The scheme of that very name, wherever it stands: a search by prefix
  // alone would open "PL" on "PLANT" when that comes first.
  const int count = static_cast<int>(entries.size());
  for (int i = 0; i < count; ++i)
    if (entries[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  // Else the entry that starts with the name, searched from the third entry
  // on and around; else the first.
  for (int k = 0; k < count; ++k) {
    // With "[Current default]", "Alpha", "Beta", "Alpine" and the name "Al", the search visits
    // rows 2, 3, 0, 1 and answers 3, although "Alpha" stands earlier. An empty list skips both
    // loops and gives 0.
    const int i = (2 + k) % count;
    if (entries[i].startsWith(name, Qt::CaseInsensitive)) return i;
  }
  return 0;
}

CDiaColorScheme::CDiaColorScheme(QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), table_(std::make_unique<DefaultColorTable>()) {
  // The replacements come before the signal connections below, which need the final widgets.
  fields_ = static_cast<ColorFieldListBox*>(ReplaceControl(*this, kFields, new ColorFieldListBox));
  color_ = static_cast<SchemeColorButton*>(ReplaceControl(*this, kColor, new SchemeColorButton(nullptr, "&Color...")));
  auto* schemes = static_cast<DropDownCombo*>(ReplaceControl(*this, kScheme, new DropDownCombo));
  schemes->onDropDown = [this] { OnSchemeDropDown(); };
  schemes_ = schemes;
  show_ = FindControlAs<QComboBox>(*this, kShow);
  auto button = [this](int id, void (CDiaColorScheme::*handler)()) {
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  button(kDelete, &CDiaColorScheme::OnDelete);
  button(kSaveAs, &CDiaColorScheme::OnSaveAs);
  button(kApply, &CDiaColorScheme::OnApply);
  connect(fields_, &QListWidget::itemSelectionChanged, this, [this] { ShowSelectionColor(); });
  connect(fields_, &QListWidget::itemDoubleClicked, this, [this] { color_->PickColor(); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so the code
  // can move the combos without setting off a reload or a refill.
  connect(schemes_, &QComboBox::activated, this, [this] { OnSchemeChosen(); });
  connect(show_, &QComboBox::activated, this, [this] { FillFieldList(); });
}

CDiaColorScheme::~CDiaColorScheme() = default;

std::string CDiaColorScheme::kCurrentDefault() { return kCurrentDefaultScheme; }

std::string CDiaColorScheme::SchemePath(const std::string& name) const { return folder_ + "/" + name + ".clr"; }

void CDiaColorScheme::Message(const std::string& text) { ShowMessage(text, kColorSchemeCaption, PromptIcon::None); }

// The built-in entry has no file, so it cannot be deleted; the comparison ignores case, as
// OnDelete does.
void CDiaColorScheme::EnableDelete() {
  if (QWidget* b = Control(kDelete)) b->setEnabled(folderKnown_ && !crt::EqualsNoCase(schemeName_, kCurrentDefault()));
}

void CDiaColorScheme::SelectSchemeEntry(const std::string& name) {
  // Before Init fills the list there is nothing to choose from.
  if (schemes_->count() == 0) return;
  // The match covers the whole text and ignores case. A name that is not in the list selects the
  // first entry, and schemeName_ then takes the list's spelling, so it may differ from the name
  // passed in.
  const int index = schemes_->findText(FromAnsi(name), Qt::MatchFixedString);
  schemes_->setCurrentIndex(index < 0 ? 0 : index);
  schemeName_ = ToAnsi(schemes_->currentText());
}

bool CDiaColorScheme::DoDataExchange(bool save) {
  if (save) {
    // While the combo is still empty its text would wipe out the name given through SetSchemeName,
    // so that name is kept until Init has filled the list.
    if (schemes_->count() > 0) schemeName_ = ToAnsi(schemes_->currentText());
    showIndex_ = show_->currentIndex();
  } else {
    SelectSchemeEntry(schemeName_);
    show_->setCurrentIndex(showIndex_);
  }
  return ExchangeControls(*this, {{kAllObjects, kDataInt, &allObjects_}}, save);
}

void CDiaColorScheme::Init() {
  // Only colour picks change what OK writes; choosing a scheme or a
  // category does not.
  SetChangeTracking(false);
  fields_->SetColorTable(table_.get());
  color_->SetSchemeDialog(this);
  for (const ShowCategory& c : kCategories) show_->addItem(c.text, c.mask);
  show_->setCurrentIndex(0);
  showIndex_ = 0;
  // The rows must exist before a scheme is loaded, because loading ends by showing the colour of
  // the selected row.
  FillFieldList();
  TerminalFolderPath folder;
  const int length = terminal_ ? folder.BuildColorFolder(terminal_) : 0;
  folder_ = folder.GetPath();
  // Without a terminal the length stays 0 and the folder counts as unknown; so does a path longer
  // than 260.
  folderKnown_ = length >= 1 && length <= 260;
  if (folderKnown_ && FillColorSchemeCombo(*schemes_, terminal_) == 1) {
    QStringList entries;
    for (int i = 0; i < schemes_->count(); ++i) entries << schemes_->itemText(i);
    // The opening name may be just the start of a scheme's name, so this uses the looser search
    // rather than SelectSchemeEntry. schemeName_ then takes the full name found.
    schemes_->setCurrentIndex(SchemeEntryFor(entries, FromAnsi(schemeName_)));
    schemeName_ = ToAnsi(schemes_->currentText());
    schemes_->setFocus();
    LoadSelectedScheme();
  } else {
    // With no usable folder the dialog still works on the built-in colours: the list holds that
    // one entry, and saving and deleting are turned down.
    folderKnown_ = false;
    schemes_->clear();
    schemes_->addItem(FromAnsi(kCurrentDefault()));
    schemes_->setCurrentIndex(0);
    schemeName_ = kCurrentDefault();
  }
  EnableDelete();
  ShowModified(false);
  if (applyDisabled_)
    if (QWidget* b = Control(kApply)) b->setEnabled(false);
}

void CDiaColorScheme::OnSchemeDropDown() {
  if (!folderKnown_) return;
  // Read before the refill, which rebuilds the entries from the folder.
  const std::string chosen = ToAnsi(schemes_->currentText());
  FillColorSchemeCombo(*schemes_, terminal_);
  // A scheme deleted meanwhile gives way to the first entry, whose colours
  // then show.
  SelectSchemeEntry(chosen);
  // Reloading only when the name changed keeps unsaved colour edits in table_ when the user merely
  // opens the list.
  if (schemeName_ != chosen) OnSchemeChosen();
}

void CDiaColorScheme::OnSchemeChosen() {
  LoadSelectedScheme();
  ShowModified(false);
  EnableDelete();
}

// Also serves as the dialog's Validate. A false answer means the file was missing or its name was
// not plain; the table then stays as it was.
bool CDiaColorScheme::LoadSelectedScheme() {
  ApplyColorToSelection();
  DoDataExchange(true);
  DefaultColorTable fresh;
  bool ok = true;
  if (folderKnown_ && !IsCurrentDefault()) {
    // The file is read into a copy of the defaults: keys it lacks get built-in colours instead of
    // those of the previous scheme, and a failed load does not disturb table_.
    DefaultColorTable loaded = fresh;
    if (!IsPlainName(schemeName_) || !LoadColorSchemeFile(SchemePath(schemeName_), loaded, ColorsOf(terminal_))) {
      Message("Color scheme does not exist");
      ok = false;
    } else {
      *table_ = loaded;
      if (QWidget* b = Control(kDelete)) b->setEnabled(true);
    }
  } else {
    *table_ = fresh;
    if (QWidget* b = Control(kDelete)) b->setEnabled(false);
  }
  fields_->viewport()->update();
  // The button must take its colour from the new table. If it kept the old one, the next
  // ApplyColorToSelection would write that colour into the scheme just loaded.
  ShowSelectionColor();
  ShowModified(false);
  return ok;
}

void CDiaColorScheme::ApplyColorToSelection() {
  const uint32_t color = color_->GetColorValue();
  // No colour means a selection of mixed colours with nothing picked for it, so the rows keep
  // their different colours.
  if (color == kNoColor) return;
  bool changed = false;
  for (int row = 0; row < fields_->count(); ++row) {
    QListWidgetItem* item = fields_->item(row);
    if (!item->isSelected()) continue;
    const int entry = item->data(ColorFieldListBox::kEntryRole).toInt();
    // Rows that already have the colour do not count as a change, so calling this again without a
    // new pick does not mark the dialog modified.
    if (table_->GetColor(entry) == color) continue;
    table_->SetColor(entry, color);
    changed = true;
  }
  if (changed) ShowModified(true);
  fields_->viewport()->update();
}

// Shows the common colour of the selected rows, or no colour if they differ: rows with 4, 4 and 7
// give kNoColor. With no row selected the button is left as it is.
void CDiaColorScheme::ShowSelectionColor() {
  bool first = true;
  uint32_t shown = kNoColor;
  for (int row = 0; row < fields_->count(); ++row) {
    QListWidgetItem* item = fields_->item(row);
    if (!item->isSelected()) continue;
    const uint32_t color = table_->GetColor(item->data(ColorFieldListBox::kEntryRole).toInt());
    if (first) {
      color_->setEnabled(true);
      shown = color;
      first = false;
    } else if (color != shown) {
      shown = kNoColor;
      break;
    }
  }
  if (!first) color_->SetColor(ColorProperty(shown));
}

void CDiaColorScheme::FillFieldList() {
  // Has to run before the list is cleared, since a waiting colour belongs to the rows selected
  // now.
  ApplyColorToSelection();
  const int chosen = show_->currentIndex();
  const uint32_t mask = kCategories[chosen < 0 ? 0 : chosen].mask;
  TerminalModel* terminal = terminal_ ? terminal_ : GetCurrentTerminal();
  fields_->clear();
  for (int i = 0; i < DefaultColorTable::kEntries; ++i) {
    if (!DefaultColorTable::IsEntrySupported(terminal, i) || !(DefaultColorTable::GetEntryRoles(i) & mask)) continue;
    auto* item = new QListWidgetItem(FromAnsi(DefaultColorTable::GetEntryDisplayName(i)), fields_);
    // The list leaves out unsupported entries and other categories, so a row number is not an
    // entry number; the entry is stored with the item for later lookups.
    item->setData(ColorFieldListBox::kEntryRole, i);
  }
  if (fields_->count() > 0) {
    fields_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    ShowSelectionColor();
  }
}

void CDiaColorScheme::OnSaveAs() {
  ApplyColorToSelection();
  DoDataExchange(true);
  if (!folderKnown_) {
    Message("Could not save color scheme.");
    return;
  }
  static const char* texts[2] = {"Save color scheme", "Color scheme"};
  DialogRequest request;
  request.parent = this;
  request.context = texts;
  // The built-in scheme's name is not offered as a proposal, because it is refused as a target
  // below.
  request.text = IsCurrentDefault() ? std::string() : schemeName_;
  if (!RunDialogOk(CDiaNewName::kTemplateId, request)) return;
  const std::string name = request.textOut;
  // A file with the built-in entry's name could not be told apart from that entry in the list.
  if (!IsPlainName(name) || name == kCurrentDefault()) {
    Message("Could not save color scheme.");
    return;
  }
  const std::string path = SchemePath(name);
  std::error_code ec;
  if (fs::exists(path, ec) &&
      AskUser("Color scheme already exists. Overwrite?", kColorSchemeCaption, PromptButtons::YesNo, PromptIcon::None,
              PromptAnswer::No) != PromptAnswer::Yes)
    return;
  if (!SaveColorSchemeFile(path, *table_)) {
    Message("Could not save color scheme.");
    return;
  }
  // The refill makes the new file an entry, which must exist before it can be selected. The load
  // that follows reads the saved file back into table_.
  FillColorSchemeCombo(*schemes_, terminal_);
  SelectSchemeEntry(name);
  // Row 0 is the built-in entry, so a higher row means a scheme with a file.
  if (QWidget* b = Control(kDelete)) b->setEnabled(schemes_->currentIndex() > 0);
  LoadSelectedScheme();
  ShowModified(false);
}

void CDiaColorScheme::OnDelete() {
  DoDataExchange(true);
  if (!folderKnown_) {
    Message("Could not find color scheme.");
    return;
  }
  if (crt::EqualsNoCase(schemeName_, kCurrentDefault())) {
    Message("Can not delete " + schemeName_ + ".");
    return;
  }
  static const char* texts[2] = {"Delete color scheme", "Color scheme"};
  DialogRequest request;
  request.parent = this;
  request.context = texts;
  request.text = schemeName_;
  if (!RunDialogOk(CDiaNewName::kTemplateId, request)) return;
  // The name comes back from the dialog and may differ from the scheme selected here, which is why
  // both cases are handled after the removal.
  const std::string name = request.textOut;
  const std::string path = SchemePath(name);
  std::error_code ec;
  if (!IsPlainName(name) || !fs::is_regular_file(path, ec)) {
    Message("Could not find color scheme.");
    return;
  }
  if (std::remove(path.c_str()) != 0) {
    // errno is read straight after the failed removal, before another call can overwrite it.
    Message(errno == EACCES || errno == EPERM || errno == EROFS ? "Color scheme is read-only."
                                                                 : "Could not find color scheme.");
    return;
  }
  FillColorSchemeCombo(*schemes_, terminal_);
  // Deleting the scheme in use falls back to the built-in colours. Deleting another one only
  // restores the selection after the refill, and table_ keeps its unsaved edits.
  if (name == schemeName_) {
    SelectSchemeEntry(kCurrentDefault());
    LoadSelectedScheme();
  } else {
    SelectSchemeEntry(schemeName_);
  }
  EnableDelete();
}

void CDiaColorScheme::OnOK() {
  ApplyColorToSelection();
  DoDataExchange(true);
  // Without a colour change no file is written and the dialog simply closes. Each failure below
  // returns before the base class call, so the dialog stays open with the edits intact.
  if (IsModified()) {
    if (IsCurrentDefault()) {
      Message("Cannot change " + schemeName_ + ".");
      return;
    }
    if (folderKnown_) {
      const std::string path = SchemePath(schemeName_);
      std::error_code ec;
      // A file that does not exist yet passes this test and is left to the save to create. The
      // separate check gives write protection a message of its own.
      if (fs::exists(path, ec) && access(path.c_str(), W_OK) != 0 && errno == EACCES) {
        Message("Could not save changes.\nColor scheme " + schemeName_ + " is write-protected.");
        return;
      }
      if (!IsPlainName(schemeName_) || !SaveColorSchemeFile(path, *table_)) {
        Message("Could not save changes.");
        return;
      }
    }
  }
  CDiaGeneral::OnOK();
}

void CDiaColorScheme::OnApply() {
  // Fetches the tick of the check box first, since both the wording of the question and the extent
  // of the change depend on allObjects_.
  DoDataExchange(true);
  const std::string question = std::string("All objects ") +
                               (allObjects_ ? "" : "(except lines, ellipses,\nrectangles, and arcs) ") +
                               "in all blocks will\nbe updated. Undo is not avalible.\nContinue?";
  if (AskUser(question, kColorSchemeCaption, PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No) !=
      PromptAnswer::Yes)
    return;
  TerminalModel* current = GetCurrentTerminal();
  if (!current || !current->IsColorTerminal()) return;
  // The colours come from table_ and not from the file, so edits that have not been saved are
  // applied too, including the colour now in the button.
  ApplyColorToSelection();
  ApplySchemeToProject(*table_, allObjects_ != 0);
}

void RegisterColorSchemeDialog() {
  RegisterDialog(CDiaColorScheme::kTemplateId, [](DialogRequest& r) {
    CDiaColorScheme dlg(r.parent);
    auto* terminal = static_cast<TerminalModel*>(const_cast<void*>(r.context));
    // Init reads the terminal, the name and the Apply flag, so all three are set before the dialog
    // runs.
    dlg.SetTerminal(terminal ? terminal : GetCurrentTerminal());
    dlg.SetSchemeName(r.text);
    if (r.number) dlg.DisableApply();
    const int result = dlg.DoModal();
    // On cancel textOut is left alone, so the caller's earlier value stands.
    if (result == QDialog::Accepted) r.textOut = dlg.GetSchemeName();
    return result;
  });
}
