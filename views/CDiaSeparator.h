#pragma once
// The separator dialog of the name list's export and import: the
// separator character, the column of the name, the I/O address and the
// comment (1 to 10; the comment also "-" for none), and whether the file
// is in the ANSI character set. The three columns stay distinct: changing
// one moves the others on.

#include "ui/CDiaGeneral.h"

struct DialogRequest;

// What the caller hands dialog 411 (as the request's object) and gets back
// on OK.
struct SeparatorChoice {
  char separator = '\t';
  int namePosition = 1;
  int addressPosition = 2;
  int commentPosition = 3;  // 0: no comment column
  bool ansi = true;
};

class CDiaSeparator : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 411;
  static constexpr int kSeparator = 987;
  static constexpr int kName = 1064;
  static constexpr int kAddress = 1065;
  static constexpr int kComment = 1066;
  static constexpr int kAnsi = 1325;
  // The comment combo's entry for no comment column.
  static constexpr int kNoComment = 10;

  explicit CDiaSeparator(QWidget* parent = nullptr);

  // Only TAB, blank, comma and semicolon are taken.
  void SetSeparator(char separator);
  char GetSeparator() const { return separator_; }
  // Each value 1 to 10 sets that column; others leave it.
  void SetColumnOrder(int name, int address, int comment);
  int GetNamePosition() const { return name_ + 1; }
  int GetAddressPosition() const { return address_ + 1; }
  int GetCommentPosition() const { return comment_ == kNoComment ? 0 : comment_ + 1; }
  void SetAnsi(bool ansi) { ansi_ = ansi; }
  bool GetAnsi() const { return ansi_; }

  void Init() override;
  bool DoDataExchange(bool save) override;

  // The moves that keep three combo indexes (0 .. 9; the comment's 10 is
  // "-") distinct after the one at `changed` (0 name, 1 I/O, 2 comment)
  // was chosen.
  static void KeepDistinct(int changed, int& name, int& address, int& comment);

 private:
  void OnPositionChosen(int which);

  char separator_ = '\t';
  int name_ = 0, address_ = 1, comment_ = 2;
  bool ansi_ = true;
};

// Registers dialog 411: the request's object is a SeparatorChoice.
void RegisterSeparatorDialog();
