// The module jvtgr: one creatable class, the tag-link object, and the
// module's own dialogs for its engines.

#include "modules/taglink/CJVTagrelay.h"
#include "modules/taglink/QtTagLinkDialogs.h"
#include "platform/ComponentModule.h"

namespace {

const ComponentClass kJvtgrClasses[] = {
    {CLSID_JVTagrelay, "JVTagrelay Class", "Jvtgr.JVTagrelay.1", "Jvtgr.JVTagrelay", "Apartment", LIBID_JVTGRLib,
     &CreateComponentObject<CJVTagrelay>},
};

taglink::QtTagLinkDialogs gDialogs;
const bool kDialogsInstalled = (TagLinkDialogs::Install(&gDialogs), true);

}  // namespace

JV_COMPONENT_MODULE(kJvtgrClasses)
