/*
 * Pairs the key of an H-series model with a short text. The keys are spelled exactly as in the
 * range tables of PaldorClassicSyntax.cpp, hyphens included; a key changed here alone would find
 * no table there, and its addresses would fail the range check.
 */
#include "drivers/paldor_h/PaldorClassicDriver.h"

const LdPlcModelRecord kPaldorClassicModels[24] = {
    {"PaldorH", "H Series"},         {"PaldorH1N", "H1N"},         {"PaldorH2N", "H2N"},
    {"PaldorH2N-S1", "H2N-S1"},      {"PaldorH3N", "H3N"},         {"PaldorH1S", "H1S"},
    {"PaldorH1SS1", "H1S-S1"},       {"PaldorH2S", "H2S"},         {"PaldorH2S-S1", "H2S-S1"},
    {"PaldorH2A", "H2A"},            {"PaldorH2AS1", "H2A-S1"},    {"PaldorH3A", "H3A"},
    {"PaldorH2AS", "H2AS"},          {"PaldorH2AS-S1", "H2AS-S1"}, {"PaldorH2U", "H2U"},
    {"PaldorH2U-S1", "H2U-S1"},      {"PaldorH3U", "H3U"},         {"PaldorH4U", "H4U"},
    {"PaldorH1SH", "H1SH"},          {"PaldorH2SH", "H2SH"},       {"PaldorH2SH-S1", "H2SH-S1"},
    {"PaldorH2C", "H2C"},            {"PaldorH3H", "H3H"},         {"PaldorH3M", "H3M"}};
