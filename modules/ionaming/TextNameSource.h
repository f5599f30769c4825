#pragma once
// The name source for declaration text in the IEC 61131-3 form that PLC
// programming tools export: the global variables of a configuration, each
// located at a direct address and optionally followed by a comment:
//
//   CONFIGURATION Plant
//     RESOURCE Cpu ON PLC
//       VAR_GLOBAL
//         Start AT %IX0.3 : BOOL; (* start button *)
//         @'Motor 1' AT %QX1 : BOOL;
//       END_VAR
//
// The whole file is read when the source is made: every located declaration
// becomes an entry of the sorted name index, its IEC address converted into
// the PLC's device notation by the protocol of the I/O naming object.

#include <cstdio>
#include <memory>
#include <string>

#include "modules/ionaming/NameIndex.h"
#include "modules/ionaming/NameSource.h"

namespace ionaming {

class CTextNameSource : public CNameSource {
 public:
  // Lines longer than this are read in pieces of this length.
  static constexpr size_t kLinePiece = 299;

  CTextNameSource(std::string path, std::string protocol);
  ~CTextNameSource() override;

  const std::string& FileName() const override { return path_; }
  // 1 when the file was read and holds at least one located declaration.
  int Valid() const override { return file_ != nullptr; }

  int IOToName(const std::string& io, std::string& name) override;
  int NameToIO(const std::string& name, std::string& io) override;
  int IOToComment(const std::string& io, std::string& comment) override;
  int FindGE(Order order, const std::string& key, std::string& io, std::string& name) override;
  int Find(Order order, Step step, std::string& io, std::string& name) override;

 private:
  struct PendingComment {
    std::string text;
    int line = 0;
    bool present = false;
  };

  int CharAt(size_t k);
  void ReadPiece();
  bool ReadLine();
  void OfferComment();
  std::string NextToken();
  void ParseConfiguration();
  void ParseBlock(std::string& token);
  CSortedEntryArray& View(Order order) { return order == Order::IO ? index_.ByAddress() : index_.ByName(); }

  std::string path_;
  std::string protocol_;
  std::unique_ptr<FILE, int (*)(FILE*)> file_;
  CNameIndex index_;
  std::string buffer_;
  size_t bufferPos_ = 0;

  // The line being tokenised; the tokens end at visibleEnd_, where a comment
  // starts.
  std::string line_;
  size_t visibleEnd_ = 0;
  size_t cursor_ = 0;
  int lineCount_ = 0;
  size_t lastReadCount_ = 0;
  bool inComment_ = false;
  size_t commentResume_ = 0;
  PendingComment pending_;
  CNameEntry* lastEntry_ = nullptr;
  int lastEntryLine_ = 0;
};

}  // namespace ionaming
