#pragma once
// The codec families this library has built, registered with the terminal
// models' codec assignment. The program calls RegisterCodecFamilies once at
// start-up, and every test that needs real codecs in its fixture.

#include <span>

#include "terminal/models/CodecAssignment.h"

struct BuiltCodecFamily {
  const char* family;
  CodecFactory factory;
};

// Every built family with its factory.
std::span<const BuiltCodecFamily> GetBuiltCodecFamilies();
// Registers them all (registering twice is harmless).
void RegisterCodecFamilies();
