#pragma once
// The name source part of a stand-in that knows no names: every look-up
// and every step fails. Base is IONameSource or an interface derived from
// it; the stand-in overrides what its test needs.

#include <string>

namespace testsupport {

template <class Base>
class EmptyNameSource : public Base {
 public:
  std::string GetNameFileText() override { return {}; }
  bool HasOwner() override { return true; }
  bool IOToName(const std::string&, std::string&) override { return false; }
  bool NameToIO(const std::string&, std::string&) override { return false; }
  bool IOToComment(const std::string&, std::string&) override { return false; }
  bool IOFindGE(const std::string&, std::string&, std::string&) override { return false; }
  bool IOFindFirst(std::string&, std::string&) override { return false; }
  bool IOFindNext(std::string&, std::string&) override { return false; }
  bool IOFindPrev(std::string&, std::string&) override { return false; }
  bool IOFindLast(std::string&, std::string&) override { return false; }
  bool IOFindCurr(std::string&, std::string&) override { return false; }
  bool NameFindGE(const std::string&, std::string&, std::string&) override { return false; }
  bool NameFindFirst(std::string&, std::string&) override { return false; }
  bool NameFindNext(std::string&, std::string&) override { return false; }
  bool NameFindPrev(std::string&, std::string&) override { return false; }
  bool NameFindLast(std::string&, std::string&) override { return false; }
  bool NameFindCurr(std::string&, std::string&) override { return false; }
};

}  // namespace testsupport
