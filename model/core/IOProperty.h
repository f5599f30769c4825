#pragma once
// A PLC signal reference: an I/O address in the syntax of the project's PLC
// driver, with the symbolic name that the project's I/O naming gives it.
// Everything done with an address goes through the current driver.

#include <string>

#include "model/core/Property.h"

class DPLCDriver;

class IOProperty : public Property {
 public:
  explicit IOProperty(const PropertyDesc& desc, std::string address = {});
  IOProperty();  // the plain "IO" property

  bool Equals(const Property& other) const override;
  void Assign(const Property& other) override;
  std::string ToString() const override { return address_; }
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidText(address_); }
  bool ExportText(TextFileContext& ctx, int arrayIndex) const override;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  bool IsKind(int code) const override { return code == kKindIO || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<IOProperty>(*this); }

  // The address check of a probe: an empty address, or one the driver (or,
  // for keyword classes, the owner class's rules object) accepts.
  virtual bool IsValidAddress(const IOProperty& probe) const;
  virtual bool SupportsDatatype(int32_t datatype) const;
  // Converts the address from the old driver's notation (a driver change).
  virtual bool ConvertFromOldDriver();
  // Owner classes restrict some signals to bit and word datatypes.
  virtual bool IsRestrictedDatatype() const { return false; }
  // Listings show the datatype text beside the address.
  virtual bool ShowsDatatypeInListing() const { return false; }

  // Address order through the driver: negative, 0 or positive.
  int Compare(const IOProperty& other) const;
  bool IsLess(const IOProperty& o) const { return Compare(o) < 0; }
  bool IsLessOrEqual(const IOProperty& o) const { return Compare(o) <= 0; }
  bool IsGreater(const IOProperty& o) const { return Compare(o) > 0; }
  // A set signal is never an unset one; other pairs as the driver compares
  // them.
  bool Differs(const IOProperty& o) const { return address_.empty() != o.address_.empty() || Compare(o) != 0; }

  bool IsEmpty() const { return address_.empty(); }
  const std::string& GetAddress() const { return address_; }
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  // One unit further (the driver's add with 1); answers a copy after the change.
  IOProperty Increment();
  // A copy whose address is n units further; this property is unchanged.
  IOProperty Offset(int32_t n) const;
  // The driver's distance between this address and the other's.
  int32_t Distance(const IOProperty& other) const;
  bool IsDigital() const;
  bool IsAnalog() const;
  int GetAddressBase() const;
  bool HasDatatypeSuffix() const;
  int32_t GetDatatype() const;
  bool SetDatatype(int32_t datatype);
  uint32_t GetIndexRegister() const;
  bool SetIndexRegister(uint32_t index);
  bool GetDatatypeString(int32_t datatype, std::string& suffix, std::string& name, int16_t& code) const;
  bool SplitAddress(std::string& base, uint32_t& index, int32_t& datatype, std::string& name) const;
  void SetAddressParts(const std::string& base, uint32_t index, int32_t datatype);
  bool SetAddressOrName(std::string entered, uint32_t index, int32_t datatype, std::string& previousName);
  void UpdateName();

 private:
  // base, then "I<n>" for an index register, then the datatype's suffix.
  std::string Compose(const std::string& base, uint32_t index, int32_t datatype) const;

  std::string address_;
  std::string name_;
};

// What is known of the driver's last refused address: the driver's own
// error text when the refusing call set one, else the address itself (the
// driver's last error would be an earlier call's).
std::string FailedAddressDetail(DPLCDriver& driver);
// Why the driver refused the last address it refused: its own error text,
// else "Invalid I/O - " and the address.
std::string FailedAddressText(DPLCDriver& driver);

namespace props {
extern const PropertyDesc kIO;
}
