#pragma once
// A text property that carries its own key, set once when it is built: the
// numbered entries of the setup objects (server addresses, e-mail addresses,
// logon-script rows) are each a property of their own with a key such as
// "VNTPServer_3", not elements of one array property. It is compared, copied,
// archived and exported like any text property; the key stays with the
// property it was built for (assignment takes the text only).

#include <string>

#include "model/core/Property.h"

class StringEntryProperty : public StringProperty {
 public:
  StringEntryProperty(const PropertyDesc& desc, std::string key, std::string value = {})
      : StringProperty(desc, std::move(value)), key_(std::move(key)) {}

  const char* GetKey() const override { return key_.c_str(); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<StringEntryProperty>(*this); }

  // The key of entry `number` from a pattern holding one "%d" (the pattern
  // comes from the string table, so it is not handed to printf): the first
  // "%d" becomes the decimal number; a pattern without one gets nothing.
  static std::string FormatKey(const std::string& pattern, int number);

 private:
  std::string key_;
};
