#pragma once
// The name source for the binary name files of the PLC tool Vinta: every
// look-up goes to the name-file library, which keeps the file open. Texts
// cross between the program's ANSI code page and the OEM code page of the
// name files. The file is opened again when the tool has saved it (its
// modification time changed), checked before the look-ups and the searches
// that start a walk; the steps of a walk (Next, Prev, Last, Curr) continue
// on the handle they started on. When the file is gone or a reopen fails,
// the checked operations answer -1 from then on.
//
// Asking the file system for the time costs more than a look-up itself, so
// the time is read at most every kRecheckMs (a clock read decides): a save
// is seen by the first checked operation once that much time has passed
// since the last check.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "modules/ionaming/NameSource.h"

namespace ionaming {

class CVintaNameSource : public CNameSource {
 public:
  explicit CVintaNameSource(std::string path);
  ~CVintaNameSource() override;
  CVintaNameSource(const CVintaNameSource&) = delete;
  CVintaNameSource& operator=(const CVintaNameSource&) = delete;

  const std::string& FileName() const override { return path_; }
  int Valid() const override { return handle_ != -1; }

  int IOToName(const std::string& io, std::string& name) override;
  int NameToIO(const std::string& name, std::string& io) override;
  int IOToComment(const std::string& io, std::string& comment) override;
  int FindGE(Order order, const std::string& key, std::string& io, std::string& name) override;
  int Find(Order order, Step step, std::string& io, std::string& name) override;

 private:
  static constexpr uint32_t kRecheckMs = 100;

  bool ReadModificationTime(timespec& time) const;
  bool CheckReopen();
  // An exact look-up through the library with an output of Size bytes.
  template <size_t Size>
  int Lookup(int (*call)(int, const char*, char*), const std::string& in, std::string& out);

  std::string path_;
  int handle_ = -1;
  timespec modified_{};
  uint32_t checkedAt_ = 0;  // when the time was last read
};

}  // namespace ionaming
