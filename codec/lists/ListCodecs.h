#pragma once
// The codec families of the project's lists (function keys, LEDs, key
// fields, alarms, alarm groups, passwords, symbols, the message library),
// each file's families with their factories.

#include <span>

#include "codec/CodecFamilies.h"

std::span<const BuiltCodecFamily> KeyCodecFamilies();
std::span<const BuiltCodecFamily> LEDCodecFamilies();
std::span<const BuiltCodecFamily> KeyFieldCodecFamilies();
std::span<const BuiltCodecFamily> AlarmCodecFamilies();
std::span<const BuiltCodecFamily> PasswordCodecFamilies();
std::span<const BuiltCodecFamily> TextLibraryCodecFamilies();
std::span<const BuiltCodecFamily> SymbolCodecFamilies();
