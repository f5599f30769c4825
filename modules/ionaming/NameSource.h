#pragma once
// A name source answers the look-ups of the I/O naming object for one name
// file: the Vinta source over the name-file library, or the declaration text
// reader. Results: 1 found, 0 not found, and -1 from the Vinta source when
// its file can no longer be used. Outputs are written only when something is
// found; they are texts of any length.

#include <string>

namespace ionaming {

enum class Order { IO, Name };
enum class Step { First, Next, Prev, Last, Curr };

class CNameSource {
 public:
  virtual ~CNameSource() = default;

  virtual const std::string& FileName() const = 0;
  // 1 when the source can answer look-ups, else 0.
  virtual int Valid() const = 0;

  virtual int IOToName(const std::string& io, std::string& name) = 0;
  virtual int NameToIO(const std::string& name, std::string& io) = 0;
  virtual int IOToComment(const std::string& io, std::string& comment) = 0;
  // The first entry in the order not below the key.
  virtual int FindGE(Order order, const std::string& key, std::string& io, std::string& name) = 0;
  // A step of the order's cursor.
  virtual int Find(Order order, Step step, std::string& io, std::string& name) = 0;
};

}  // namespace ionaming
