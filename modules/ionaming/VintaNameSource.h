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
// Asking the file system for the time on every look-up costs more than the
// look-up itself, so the source watches the file's folder: the time is read
// again when the folder reports a change to the file (a save, a rename over
// it, its removal, new times), and at least every kRecheckMs besides, for
// folders whose changes are not reported (a share written from another
// machine). Without a watch, the time is read on every check.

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
  // Whether the file may have changed since the time was last read: the
  // watch reported it, the recheck is due, or there is no watch.
  bool MayHaveChanged();
  // An exact look-up through the library with an output of Size bytes.
  template <size_t Size>
  int Lookup(int (*call)(int, const char*, char*), const std::string& in, std::string& out);

  std::string path_;
  std::string leaf_;  // the file's name in its folder, as the watch reports it
  int handle_ = -1;
  timespec modified_{};
  int watch_ = -1;  // the folder's change notifications, non-blocking
  uint32_t checkedAt_ = 0;
};

}  // namespace ionaming
