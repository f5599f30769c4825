#pragma once
// The editor of a service's sixteen numbered entries (the mail client's
// predefined recipients, the data-exchange client's servers) inside its
// dialog: a full-row list of the non-empty entries (number, text), an edit
// for the entry's text and the Update, Append and Delete buttons. The
// list's own texts are data; the dialog hears of every refill and of every
// deleted entry.
//
// A click or key in the list is handled once the list has moved its
// selection (a posted call): leaving an entry whose text was edited asks
// first, unless the list was just refilled by one of the buttons (the force
// flag).

#include <QObject>

#include <functional>
#include <vector>

class CDiaGeneral;
class FullRowListCtrl;
class NetServiceEntries;
class QLineEdit;
class StringEntryProperty;

struct NetEntryListTexts {
  const char* column;      // the title of the text column
  int columnWidth;         // its width in pixels
  const char* fullText;    // all sixteen entries are in use
  const char* deleteText;  // the question before a delete
};

class NetEntryList : public QObject {
 public:
  static constexpr int kIndexColumnWidth = 38;

  // The list and the edit are controls of the dialog; the buttons are
  // found by their ids and connected.
  NetEntryList(CDiaGeneral& dialog, int listId, int editId, NetServiceEntries& entries, const NetEntryListTexts& texts);

  // Called after every refill with the numbers of the listed entries.
  std::function<void(const std::vector<int>& numbers)> onFilled;
  // Called when an entry was emptied by Delete.
  std::function<void(int number)> onDeleted;

  // The two columns, then the entries.
  void Init();
  void FillList();
  void Append();
  void Update();
  void Delete();
  // What the posted call does after a user's selection change.
  void SelectionChanged();

  // The entry of the selected item, or null; its number, or 0.
  StringEntryProperty* Current() const { return current_; }
  int CurrentNumber() const { return currentNumber_; }
  FullRowListCtrl& List() const { return *list_; }
  QLineEdit& Edit() const { return *edit_; }
  // The entry number of a list row, 0 for none.
  int NumberAt(int row) const;

  static constexpr int kUpdate = 1117;
  static constexpr int kAppend = 1116;
  static constexpr int kDelete = 1118;

 private:
  void Post();
  std::string EditText() const;
  // Delete acts on the current entry only, so it is offered only then.
  void UpdateDeleteButton();

  CDiaGeneral& dialog_;
  FullRowListCtrl* list_;
  QLineEdit* edit_;
  NetServiceEntries& entries_;
  const NetEntryListTexts& texts_;
  StringEntryProperty* current_ = nullptr;
  int currentNumber_ = 0;
  int lastIndex_ = -1;
  bool force_ = false;
};
