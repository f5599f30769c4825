#pragma once
// Which codec family each model class hands out for each codec getter, and
// the registry of the families' factories.
//
// The assignment is one table: rows of (getter, family, model classes). A
// family names one codec class (object class, "Codec", the first model that
// uses it). The codec library registers a factory for every family it has
// built; a family without a factory is not built yet, and its getter answers
// null (the object kind is then unsupported on that terminal).

#include <memory>
#include <span>
#include <string_view>

#include "terminal/models/ModelClasses.h"

struct CodecAssignment {
  CodecGetter getter;
  const char* family;
  ModelSet models;
};

// Every row of the assignment table.
std::span<const CodecAssignment> GetCodecAssignments();
// The family a model class hands out for a getter; null when it has none.
const char* FindAssignedFamily(CodecGetter getter, ModelId model);
// The getter's name without "Get" ("DAlarmCodec").
const char* GetCodecGetterName(CodecGetter getter);

// A family's factory: makes the codec with its owning model, or null.
using CodecFactory = std::unique_ptr<RecordCodec> (*)(TerminalModel& owner);

// Registers (or replaces) the factory of a family. Registering is done once
// at start-up by the codec library (RegisterCodecFamilies) and in tests.
void RegisterCodecFamily(std::string_view family, CodecFactory factory);
// Removes a family's factory (tests).
void UnregisterCodecFamily(std::string_view family);
// The factory of a family; null when the family is not built.
CodecFactory FindCodecFamily(std::string_view family);
