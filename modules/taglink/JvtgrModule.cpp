// The module jvtgr: one creatable class, the tag-link object.

#include "modules/taglink/CJVTagrelay.h"
#include "platform/ComponentModule.h"

namespace {

const ComponentClass kJvtgrClasses[] = {
    {CLSID_JVTagrelay, "JVTagrelay Class", "Jvtgr.JVTagrelay.1", "Jvtgr.JVTagrelay", "Apartment", LIBID_JVTGRLib,
     &CreateComponentObject<CJVTagrelay>},
};

}  // namespace

JV_COMPONENT_MODULE(kJvtgrClasses)
