// The module JVION: one creatable class, the I/O naming object.

#include "modules/ionaming/IONaming.h"
#include "platform/ComponentModule.h"

namespace {

const ComponentClass kJvionClasses[] = {
    {CLSID_IONaming, "IONaming Class", "JVION.IONaming.1", "JVION.IONaming", "Apartment", LIBID_JVIONLib,
     &CreateComponentObject<ionaming::CIONaming>},
};

}  // namespace

JV_COMPONENT_MODULE(kJvionClasses)
