// The device entry dialog of the compact-series libraries (widgets code,
// apart from the rest of the protocol class).

#include "drivers/paldor_kz/KzEntryDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "drivers/paldor_kz/PaldorCompactDriver.h"
#include "drivers/skeleton/LdError.h"
#include "drivers/skeleton/LdSettingsSheet.h"
#include "platform/CRuntime.h"

// The dialog creates its radio buttons in this order and later pairs them with these entries by
// index.
const CKzDeviceEntry::Choice CKzDeviceEntry::kChoices[4] = {{1017, 'D', "D Data register"},
                                                            {1021, 'T', "T Timer current value"},
                                                            {1019, 'C', "C Counter current value"},
                                                            {1020, 'R', "R File register"}};

// A device without a button leaves the choice on D. For "X17", read as octal, the dialog opens
// with D chosen, the number 15 and the reference still "X17"; a click on D then makes it "D15".
CKzDeviceEntry::CKzDeviceEntry(std::string reference, char device, uint16_t number)
    : chosen_(kChoices[0].id), number_(crt::Ultoa(number)), reference_(std::move(reference)) {
  for (const Choice& c : kChoices)
    if (c.device == device) chosen_ = c.id;
}

// An unknown id keeps the present choice, but the reference is rebuilt all the same.
void CKzDeviceEntry::Choose(int id) {
  for (const Choice& c : kChoices)
    if (c.id == id) chosen_ = id;
  Follow();
}

void CKzDeviceEntry::Step(int direction) {
  // The sum is taken in 64 bits, so a step up from a very large typed number cannot overflow
  // before the clamp.
  int64_t n = crt::Atoi(number_) + int64_t{direction};
  // At the ends a step has no effect: 65535 stays 65535 going up, and 0 stays 0 going down.
  n = n < 0 ? 0 : n > 0xFFFF ? 0xFFFF : n;
  number_ = crt::Itoa(static_cast<int32_t>(n));
  Follow();
}

// Builds the reference from the letter and the number alone, so a station prefix, suffix or index
// register in the given text is gone after the first click or step.
void CKzDeviceEntry::Follow() {
  char device = kChoices[0].device;
  for (const Choice& c : kChoices)
    if (c.id == chosen_) device = c.device;
  // The round trip through an integer normalises the typed text: "007" gives "D7".
  reference_ = device + crt::Itoa(crt::Atoi(number_));
}

bool RunKzDeviceEntry(CKzDeviceEntry& entry) {
  // Widgets need a QApplication; with no application object, or a plain QCoreApplication, the cast
  // gives null and no widget is created.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("103"));
  dialog.setWindowTitle(QStringLiteral("KZ-device"));
  LdApplyDriverPalette(&dialog);
  auto* layout = new QVBoxLayout(&dialog);

  auto* type = new QGroupBox(QStringLiteral("Type"), &dialog);
  auto* radios = new QVBoxLayout(type);
  std::vector<QRadioButton*> buttons;
  for (const CKzDeviceEntry::Choice& c : CKzDeviceEntry::kChoices) {
    auto* radio = new QRadioButton(QString::fromLatin1(c.text), type);
    radio->setObjectName(QString::number(c.id));
    radio->setChecked(c.id == entry.Chosen());
    radios->addWidget(radio);
    buttons.push_back(radio);
  }
  layout->addWidget(type);

  auto* fields = new QGridLayout;
  auto* number = new QLineEdit(LdToUi(entry.NumberText()), &dialog);
  number->setObjectName(QStringLiteral("1013"));
  auto* reference = new QLineEdit(LdToUi(entry.Reference()), &dialog);
  reference->setObjectName(QStringLiteral("1016"));
  auto* numberLabel = new QLabel(QStringLiteral("Address"), &dialog);
  numberLabel->setBuddy(number);
  auto* referenceLabel = new QLabel(QStringLiteral("Reference"), &dialog);
  referenceLabel->setBuddy(reference);
  // The typed text goes into the entry before the step, so the step starts from what the field
  // shows; both fields are then refreshed from the entry. Capturing locals by reference works
  // because exec() returns before they go out of scope.
  QWidget* upDown = LdAttachUpDown(&dialog, number, 1015, [&](int direction) {
    entry.SetNumberText(number->text().toStdString());
    entry.Step(direction);
    number->setText(LdToUi(entry.NumberText()));
    reference->setText(LdToUi(entry.Reference()));
  });
  fields->addWidget(numberLabel, 0, 0);
  fields->addWidget(number, 0, 1);
  fields->addWidget(upDown, 0, 2);
  fields->addWidget(referenceLabel, 1, 0);
  fields->addWidget(reference, 1, 1);
  layout->addLayout(fields);

  for (size_t i = 0; i < buttons.size(); ++i) {
    // The id is captured by value, since this variable ends with its loop pass while the handler
    // runs later.
    const int id = CKzDeviceEntry::kChoices[i].id;
    QObject::connect(buttons[i], &QRadioButton::clicked, &dialog, [&, id] {
      entry.SetNumberText(number->text().toStdString());
      entry.Choose(id);
      reference->setText(LdToUi(entry.Reference()));
    });
  }
  // textEdited fires for typing but not for setText, so the refreshes above do not come back
  // through these handlers.
  QObject::connect(number, &QLineEdit::textEdited, &dialog,
                   [&](const QString& text) { entry.SetNumberText(text.toStdString()); });
  QObject::connect(reference, &QLineEdit::textEdited, &dialog,
                   [&](const QString& text) { entry.SetReference(text.toStdString()); });

  LdAddOkCancel(dialog, layout);
  // Cancel does not undo changes in the entry; the caller has to drop it, as IOEntry does by
  // returning the given text.
  return dialog.exec() == QDialog::Accepted;
}

int16_t CPaldorCompactDriver::IOEntry(char* address, char* buf, uint16_t len, int16_t) {
  const std::string given = address ? address : "";
  // Parsing upper-cases its text in place, so it works on a copy, and a cancelled dialog returns
  // the address as it was typed.
  std::string copy = given;
  PaldorCompactAddress a;
  const bool read = Parse(copy.data(), a);
  // An unreadable address opens the dialog on D with number 0, still showing the given text as the
  // reference.
  CKzDeviceEntry entry(given, read ? a.device : '\0', read ? a.number : 0);
  return ld::CopyOut(RunKzDeviceEntry(entry) ? entry.Reference() : given, buf, len);
}
