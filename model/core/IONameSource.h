#pragma once
// The abstract source of I/O names that the project's tag link implements:
// look-ups between addresses, names and comments, and two cursors over the
// names in address order and in name order. Each answers true when found;
// the walks of both orders give the address first, then the name.

#include <cstdint>
#include <string>

class IONameSource {
 public:
  virtual ~IONameSource() = default;
  virtual std::string GetNameFileText() = 0;
  virtual bool HasOwner() = 0;
  virtual bool IOToName(const std::string& address, std::string& name) = 0;
  virtual bool NameToIO(const std::string& name, std::string& address) = 0;
  virtual bool IOToComment(const std::string& address, std::string& comment) = 0;
  virtual bool IOFindGE(const std::string& key, std::string& address, std::string& name) = 0;
  virtual bool IOFindFirst(std::string& address, std::string& name) = 0;
  virtual bool IOFindNext(std::string& address, std::string& name) = 0;
  virtual bool IOFindPrev(std::string& address, std::string& name) = 0;
  virtual bool IOFindLast(std::string& address, std::string& name) = 0;
  virtual bool IOFindCurr(std::string& address, std::string& name) = 0;
  virtual bool NameFindGE(const std::string& key, std::string& address, std::string& name) = 0;
  virtual bool NameFindFirst(std::string& address, std::string& name) = 0;
  virtual bool NameFindNext(std::string& address, std::string& name) = 0;
  virtual bool NameFindPrev(std::string& address, std::string& name) = 0;
  virtual bool NameFindLast(std::string& address, std::string& name) = 0;
  virtual bool NameFindCurr(std::string& address, std::string& name) = 0;

  // The alarm import sets mode 1; a non-zero mode also clears the second member.
  void SetMode(int32_t value) {
    mode_ = value;
    if (value != 0) state_ = 0;
  }
  int32_t GetMode() const { return mode_; }
  int32_t GetState() const { return state_; }
  void SetState(int32_t value) { state_ = value; }

 private:
  int32_t mode_ = 0;
  int32_t state_ = 0;
};
