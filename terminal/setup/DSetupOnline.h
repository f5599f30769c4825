#pragma once
// Two small setup parts: which kinds of project parts may be changed online
// in the terminal (DSetupOnline), and the two controller signals of the
// no-protocol mode (DSetupNoProt).

#include "terminal/setup/SetupPart.h"

class DSetupOnline : public SetupPart<DSetupOnline, CodecGetter::DSetupOnlineCodec> {
  JV_DECLARE_DATA_CLASS(DSetupOnline)

 public:
  static constexpr int kTypeId = 76;
  DSetupOnline() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  BoolProperty& OnlineTimeCh() { return m_OnlineTimeCh; }
  BoolProperty& OnlineFKeys() { return m_OnlineFKeys; }
  BoolProperty& OnlineObjects() { return m_OnlineObjects; }
  BoolProperty& OnlineLEDs() { return m_OnlineLEDs; }

  static const PropertyDesc kOnlineTimeCh, kOnlineFKeys, kOnlineObjects, kOnlineLEDs;

 private:
  BoolProperty m_OnlineTimeCh{kOnlineTimeCh};
  BoolProperty m_OnlineFKeys{kOnlineFKeys};
  BoolProperty m_OnlineObjects{kOnlineObjects};
  BoolProperty m_OnlineLEDs{kOnlineLEDs};
};

// Its codec is reached by name only: the terminal has none by type id.
class DSetupNoProt : public SetupPart<DSetupNoProt, CodecGetter::DSetupNoProtCodec> {
  JV_DECLARE_DATA_CLASS(DSetupNoProt)

 public:
  static constexpr int kTypeId = 87;
  DSetupNoProt() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  IOProperty& NoProtCtrl() { return m_NoProtCtrl; }
  IOProperty& NoProtOn() { return m_NoProtOn; }

  static const PropertyDesc kNoProtCtrl, kNoProtOn;

 private:
  IOProperty m_NoProtCtrl{kNoProtCtrl};
  IOProperty m_NoProtOn{kNoProtOn};
};
