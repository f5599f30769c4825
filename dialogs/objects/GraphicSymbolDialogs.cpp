/*
 * Builds the four dialogs mostly from constant tables: a description names the template, the rows
 * tying controls to property keys, and the signal rows. What the tables cannot express sits in the
 * overridden hooks, which open the preview and adjust names or the mask. SymbolDialogPart creates
 * the preview in its constructor, but fills the combos and connects them to it only in Init. Each
 * AfterInit calls Init once the loaded names are in the combos, because Init carries those texts
 * over the filling. The launcher rows at the end pair each object type with its dialog.
 */
#include "dialogs/objects/GraphicSymbolDialogs.h"

#include <QComboBox>

#include "dialogs/objects/GraphicDialogRules.h"
#include "dialogs/objects/GraphicDialogTemplates.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SymbolComboPreview.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/contents/SymbolNames.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"

namespace {

using namespace graphicrows;

// The off symbol's combo is 419 and the on symbol's is 417, so the identifiers run against the
// order of the rows. The constructor lists the combos in this same order.
constexpr FieldRow kDigitalFields[] = {
    Check(336, "Man"),
    {.control = 419, .key = "SymbolOff", .kind = FieldKind::Text, .labels = {418}},
    {.control = 417, .key = "SymbolOn", .kind = FieldKind::Text, .labels = {416}},
    kLevel,
};
constexpr SignalRow kDigitalSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340}};
const ObjectDialogDesc kDigitalDesc{.dialog = &kDigitalSymbolTemplate, .fields = kDigitalFields,
                                    .signalRows = kDigitalSignal, .pieces = kPieceSecurityPair};

// Row i edits element i of the Symbol array. In the first pair the label has the lower number (416
// for combo 417), in the other seven the combo has it (418 with label 419), so the arguments
// cannot be derived from i.
#define JV_SYMBOL_FIELD(i, combo, label) \
  {.control = combo, .key = "Symbol", .element = i, .kind = FieldKind::Text, .labels = {label}}
// The combos must stay in the order of CDiaGrMultisymbol::kCombos, which is what the preview part
// is given.
constexpr FieldRow kMultiFields[] = {
    JV_SYMBOL_FIELD(0, 417, 416), JV_SYMBOL_FIELD(1, 418, 419), JV_SYMBOL_FIELD(2, 420, 421),
    JV_SYMBOL_FIELD(3, 422, 423), JV_SYMBOL_FIELD(4, 424, 425), JV_SYMBOL_FIELD(5, 426, 427),
    JV_SYMBOL_FIELD(6, 428, 429), JV_SYMBOL_FIELD(7, 430, 431),
};
#undef JV_SYMBOL_FIELD
// With the terminal's signal data types each signal has its (hidden) type
// list; without them only the main signal has its index list.
constexpr SignalRow kMultiSignalsTyped[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340},
    {.label = 341, .edit = 342, .browse = 343, .type = 1059, .comment = 345, .key = "IOMove"},
    {.label = 344, .edit = 346, .browse = 347, .type = 1351, .comment = 349, .key = "IOMoveY"},
};
// The rows leave out the type lists 335, 1059 and 1351. The template still contains the last two,
// but hidden. The main signal's row names no key, while the two move signals name theirs.
constexpr SignalRow kMultiSignals[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340},
    {.label = 341, .edit = 342, .browse = 343, .comment = 345, .key = "IOMove"},
    {.label = 344, .edit = 346, .browse = 347, .comment = 349, .key = "IOMoveY"},
};
const ObjectDialogDesc kMultiDescTyped{.dialog = &kMultisymbolTemplate, .fields = kMultiFields,
                                       .signalRows = kMultiSignalsTyped};
const ObjectDialogDesc kMultiDesc{.dialog = &kMultisymbolTemplate, .fields = kMultiFields, .signalRows = kMultiSignals};

// Asked anew for each dialog, so the choice follows the terminal current at that moment. Both
// descriptions have static storage, so the reference stays valid for the dialog's whole life.
const ObjectDialogDesc& MultiDesc() { return TerminalHasIODatatypes() ? kMultiDescTyped : kMultiDesc; }

constexpr FieldRow kStaticFields[] = {{.control = 421, .key = "Symbol", .kind = FieldKind::Text, .labels = {420}}};
const ObjectDialogDesc kStaticDesc{.dialog = &kStaticSymbolTemplate, .fields = kStaticFields, .signalRows = {}};

// These are positions in kObcFields and must change together with it: ExchangeOwn reaches the mask
// through kObcMask, which is 6.
enum ObcRow { kObcMan, kObcOff, kObcOn, kObcLevel, kObcCodeOn, kObcCodeOff, kObcMask };
constexpr FieldRow kObcFields[] = {
    Check(336, "Man"),
    {.control = 639, .key = "SymbolOff", .kind = FieldKind::Text},
    {.control = 640, .key = "SymbolOn", .kind = FieldKind::Text},
    kLevel,
    Unsigned(655, "CodeOn", 645),
    Unsigned(654, "CodeOff", 644),
    {.control = 638, .key = "Mask", .kind = FieldKind::Text, .labels = {649}},
};
constexpr SignalRow kObcSignals[] = {
    {.edit = 338, .browse = 339, .comment = 340},
    {.edit = 651, .browse = 652, .comment = 653, .key = "CommandIO"},
};
const ObjectDialogDesc kObcDesc{.dialog = &kObcTemplate, .fields = kObcFields, .signalRows = kObcSignals,
                                .pieces = kPieceSecurityPair};

// Where the terminal keeps names in upper case, each name is stored so.
void UpperCaseNames(std::initializer_list<StringProperty*> names) {
  // Without the terminal's upper-case rule the names stay exactly as typed. Otherwise each
  // property is rewritten in place, so callers pass members of the dialog's copy.
  if (!CurrentSymbolNameField().upperCase) return;
  for (StringProperty* name : names) name->Set(UpperCaseSymbolName(name->Get()));
}

}  // namespace

// ------------------------------------------------------------ the shared part

SymbolDialogPart::SymbolDialogPart(ObjectDialogBase& dlg, std::initializer_list<int> combos, bool focusLostFirst,
                                   bool focusHandled)
    : dlg_(dlg), combos_(combos), focusLostFirst_(focusLostFirst), focusHandled_(focusHandled) {
  // The template's frame 514 only reserves the place; the preview widget takes it over. Init copes
  // with a null result here.
  preview_ = static_cast<SymbolPreview*>(ReplaceControl(dlg, 514, new SymbolPreview));
}

// The part is a member of the derived dialog, so it is destroyed before the QWidget base deletes
// the child controls that the routing refers to. If Init never created the routing, the pointer is
// null and the delete does nothing.
SymbolDialogPart::~SymbolDialogPart() { delete routing_; }

// Combos missing from the dialog are skipped, and the rest keep their order, which decides the one
// that counts as first for the preview.
void SymbolDialogPart::Init(const std::string& previewName) {
  const SymbolNameField rule = CurrentSymbolNameField();
  std::vector<QComboBox*> combos;
  for (int id : combos_) {
    auto* combo = FindControlAs<QComboBox>(dlg_, id);
    if (!combo) continue;
    // Filling the list can change the edit text, so the loaded name is saved first and put back as
    // edit text. In this way a name that is not among the entries survives too.
    const QString text = combo->currentText();
    FillSymbolNameCombo(*combo);
    combo->setEditText(text);
    PrepareSymbolNameControl(combo, rule);
    combos.push_back(combo);
  }
  // Without a preview the combos are still filled and prepared; routing_ stays null and
  // PreviewName returns an empty string.
  if (!preview_) return;
  // focusHandled_ is tested first, so focusLostFirst_ counts only when it is true. Static Symbol
  // passes false, false and gets None; Digital Symbol passes false, true and gets SameCombo;
  // Multisymbol and OBC pass true, true and get FirstCombo.
  const auto focus = !focusHandled_ ? SymbolComboPreview::FocusRule::None
                     : focusLostFirst_ ? SymbolComboPreview::FocusRule::FirstCombo
                                       : SymbolComboPreview::FocusRule::SameCombo;
  routing_ = new SymbolComboPreview(*preview_, std::move(combos), focus, &dlg_);
  routing_->Show(previewName);
}

std::string SymbolDialogPart::PreviewName() const { return routing_ ? routing_->Name() : std::string(); }

namespace {
// A missing combo reads as an empty name, so callers need no check of their own.
std::string ComboText(const QWidget& dlg, int id) {
  auto* combo = FindControlAs<QComboBox>(dlg, id);
  return combo ? ToAnsi(combo->currentText()) : std::string();
}
}  // namespace

// ------------------------------------------------------------ Digital Symbol

CDiaGrDigitalSymbol::CDiaGrDigitalSymbol(DGrDigSymbol& object, QWidget* parent)
    : SymbolObjectDialog(kDigitalDesc, object, parent, {419, 417}, false, true) {}

// The off symbol is previewed first, and the on symbol takes its place only when the off name is
// empty.
void CDiaGrDigitalSymbol::AfterInit() {
  const std::string off = ComboText(*this, 419);
  symbols_.Init(off.empty() ? ComboText(*this, 417) : off);
}

// ------------------------------------------------------------ Multisymbol

CDiaGrMultisymbol::CDiaGrMultisymbol(DGrMultiSymbol& object, QWidget* parent)
    : SymbolObjectDialog(MultiDesc(), object, parent,
                         {kCombos[0], kCombos[1], kCombos[2], kCombos[3], kCombos[4], kCombos[5], kCombos[6], kCombos[7]},
                         true, true) {}

void CDiaGrMultisymbol::AfterInit() {
  // The label reads "Move X signal:" only when a Y signal is active; with a single move signal no
  // axis is named. The text is set through the property system because Control returns a plain
  // QWidget, which has no setText.
  if (QWidget* label = Control(341))
    label->setProperty("text", Copy().m_IOMoveY.IsActive() ? "Move &X signal:" : "Mo&ve signal:");
  symbols_.Init(ComboText(*this, kCombos[0]));
}

void CDiaGrMultisymbol::StoreOwn() {
  DGrMultiSymbol& copy = Copy();
  // All eight elements are listed, used or not, so no name escapes the upper-case rule.
  UpperCaseNames({&copy.m_Symbol[0], &copy.m_Symbol[1], &copy.m_Symbol[2], &copy.m_Symbol[3], &copy.m_Symbol[4],
                  &copy.m_Symbol[5], &copy.m_Symbol[6], &copy.m_Symbol[7]});
}

// ------------------------------------------------------------ Static Symbol

CDiaGrStaticSymbol::CDiaGrStaticSymbol(DGrStaticSymbol& object, QWidget* parent)
    : SymbolObjectDialog(kStaticDesc, object, parent, {421}, false, false) {}

void CDiaGrStaticSymbol::AfterInit() { symbols_.Init(ComboText(*this, 421)); }

void CDiaGrStaticSymbol::StoreOwn() { UpperCaseNames({&Copy().m_Symbol}); }

// ------------------------------------------------------------ OBC

CDiaGrOPC::CDiaGrOPC(DGrOPC& object, QWidget* parent)
    : SymbolObjectDialog(kObcDesc, object, parent, {639, 640}, true, true) {}

void CDiaGrOPC::AfterInit() { symbols_.Init(ComboText(*this, 639)); }

// Runs in both directions but changes something only on saving, where the normalised mask replaces
// the field's text. It returns true in either case, so it never stops the exchange itself.
bool CDiaGrOPC::ExchangeOwn(bool save) {
  // The mask as typed is read as its first four hexadecimal digits and
  // goes on as exactly four upper-case digits, which is what it is checked
  // and stored as.
  if (save) TextOf(kObcMask) = FourDigitHexMask(TextOf(kObcMask));
  return true;
}

// A dialog class becomes reachable through this table by its object's kTypeId, so a new symbol
// dialog needs a row here.
JV_OBJECT_LAUNCHER_ROWS(GraphicSymbolDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DGrDigSymbol::kTypeId, &LaunchObjectDialog<CDiaGrDigitalSymbol>},
      {DGrMultiSymbol::kTypeId, &LaunchObjectDialog<CDiaGrMultisymbol>},
      {DGrStaticSymbol::kTypeId, &LaunchObjectDialog<CDiaGrStaticSymbol>},
      {DGrOPC::kTypeId, &LaunchObjectDialog<CDiaGrOPC>},
  };
  // The array is static, so what is returned stays valid after the function ends.
  return rows;
}
