#pragma once
// The network services of the terminal setup: one settings object per
// service kind that the project's terminal model runs. The container keeps
// itself complete (EnsureServices) when it is reset and when the terminal
// model changes, and travels to and from the terminal through the terminal
// model's network-services codec, which writes all supported services.
//
// Other parts of the program reach a service only through FindServiceByType.

#include "terminal/setup/network/DSetupNetService.h"
#include "terminal/setup/network/NetSetupList.h"

class DSetupNetServices : public NetSetupList<DSetupNetService, CodecGetter::DSetupNetServicesCodec> {
  JV_DECLARE_DATA_CLASS(DSetupNetServices)

 public:
  static constexpr int kTypeId = 109;

  // Deletes every service, then adds the supported ones with their defaults.
  void Reset() override;
  int GetTypeId() const override { return kTypeId; }
  // Compares the services pairwise in the order of their type ids; neither
  // list is reordered.
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DSetupNetServices; }
  bool RemoveUnsupported(bool remove) override;
  bool AcceptsChildType(int typeId) const override { return netservice::IsServiceType(typeId); }

  // Adds, at the head, a service with the codec's defaults for every kind
  // the terminal runs and the container lacks, in the order of the service
  // type list (so the last kind of the list comes first).
  virtual void EnsureServices();

  // The first service of the kind, or null.
  DSetupNetService* FindServiceByType(int typeId) const;
  // The same with the class of the kind (T::kTypeId).
  template <class T>
  T* FindService() const {
    return dynamic_cast<T*>(FindServiceByType(T::kTypeId));
  }

  // Orders the services by ascending type id.
  void SortByType();
};
