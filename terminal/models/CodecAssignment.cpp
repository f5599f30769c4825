/*
 * Decides which codec family reads and writes a given record type for a given terminal model, and
 * holds the factories that make those codecs. Two separate steps lead to a codec:
 * FindAssignedFamily scans a fixed compile-time table of getter, family name and model set and
 * yields a name, and FindCodecFamily then looks that name up in a registry filled at run time
 * through RegisterCodecFamily. The family name string is the sole link between the two, so a name
 * in the table must be spelled exactly like the name its factory is registered under. The table is
 * constant, while the registry is one map shared by the register, unregister and find functions. A
 * name can be assigned without a factory being registered for it, so a caller has to handle an
 * empty result from both steps.
 */
#include "terminal/models/CodecAssignment.h"

#include <iterator>
#include <map>
#include <string>

#include "codec/RecordCodec.h"

namespace {

using enum ModelId;
using G = CodecGetter;

// Short name for ModelSetOf that keeps the table rows readable; together with the
// using-declaration for ModelId it lets a row list bare model names. It has to stay constexpr
// because kAssignments is constexpr: each call in a row is evaluated during compilation, and a row
// that could not be evaluated then would not compile. The order of the ids within a list carries
// no meaning for the look-up, which asks only whether a model is in the set.
constexpr ModelSet Set(std::initializer_list<ModelId> ids) { return ModelSetOf(ids); }

// Getter, family, the model classes that hand the family out. A model class
// that no row of a getter names has no codec for it.
constexpr CodecAssignment kAssignments[] = {
    {G::SecurityLevelRules, "SecurityLevelRulesR100V4", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DTxAnaBarCodec, "DTxAnaBarCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DTxAnaBarCodec, "DTxAnaBarCodecQOV40", Set({QOV40})},
    {G::DTxAnaBarCodec, "DTxAnaBarCodecQOV50_230", Set({QOV50_230})},
    {G::DTxAnaBarCodec, "DTxAnaBarCodecQOV50_300", Set({QOV50_300})},
    {G::DTxAnaBarCodec, "DTxAnaBarCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxAnaBarCodec, "DTxAnaBarCodecR300V1", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R300V5, R600V5})},
    {G::DTxAnaBarCodec, "DTxAnaBarCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DTxAnaNumericCodec, "DTxAnaNumericCodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300})},
    {G::DTxAnaNumericCodec, "DTxAnaNumericCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxAnaNumericCodec, "DTxAnaNumericCodecR300V1", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R300V5, R600V5})},
    {G::DTxAnaNumericCodec, "DTxAnaNumericCodecR50V1", Set({R50V1})},
    {G::DTxAnaNumericCodec, "DTxAnaNumericCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DTxDateTimeCodec, "DTxDateTimeCodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300})},
    {G::DTxDateTimeCodec, "DTxDateTimeCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxDateTimeCodec, "DTxDateTimeCodecR300V1", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R300V5, R600V5})},
    {G::DTxDateTimeCodec, "DTxDateTimeCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DTxDigTextCodec, "DTxDigTextCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DTxDigTextCodec, "DTxDigTextCodecQOV40", Set({QOV40})},
    {G::DTxDigTextCodec, "DTxDigTextCodecQOV50_230", Set({QOV50_230})},
    {G::DTxDigTextCodec, "DTxDigTextCodecQOV50_300", Set({QOV50_300})},
    {G::DTxDigTextCodec, "DTxDigTextCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxDigTextCodec, "DTxDigTextCodecR200V1", Set({R100V4, R150V4, R200V1, KELVRA20V1, R200V4})},
    {G::DTxDigTextCodec, "DTxDigTextCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DTxDigTextCodec, "DTxDigTextCodecR50V1", Set({R50V1})},
    {G::DTxDigTextCodec, "DTxDigTextCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DTxDigTextCodec, "DTxDigTextCodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5,
         R900V5, R900VTV5, R910V5})},
    {G::DTxJumpCodec, "DTxJumpCodecQOV50_230", Set({QOV10, QOV10_21X, QOV12, QOV40, QOV50_230})},
    {G::DTxJumpCodec, "DTxJumpCodecQOV50_300", Set({QOV50_300})},
    {G::DTxJumpCodec, "DTxJumpCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxJumpCodec, "DTxJumpCodecR700V1", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4,
         R600V4, R300V5, R600V5, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10,
         R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DTxLibTextCodec, "DTxLibTextCodecR200V1", Set({R200V1, KELVRA20V1})},
    {G::DTxLibTextCodec, "DTxLibTextCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R700V1_20z, R700V2, R710V2, R900V1})},
    {G::DTxLibTextCodec, "DTxLibTextCodecR300V4", Set({
         R100V4, R150V4, R200V4, R300V4, R600V4, R300V5, R600V5})},
    {G::DTxLibTextCodec, "DTxLibTextCodecR700V4", Set({
         R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecQOV40", Set({QOV40})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecQOV50_230", Set({QOV50_230})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecQOV50_300", Set({QOV50_300})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecR200V1", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DTxMultipleChoiceCodec, "DTxMultipleChoiceCodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5,
         R900V5, R900VTV5, R910V5})},
    {G::DTxStaticCharCodec, "DTxStaticCharCodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300})},
    {G::DTxStaticCharCodec, "DTxStaticCharCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxStaticCharCodec, "DTxStaticCharCodecR700V1", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4,
         R600V4, R300V5, R600V5, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10,
         R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DTxStaticStringCodec, "DTxStaticStringCodecR700V1_10", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4,
         R600V4, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DTxTextCodec, "DTxTextCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DTxTextCodec, "DTxTextCodecQOV40", Set({QOV40})},
    {G::DTxTextCodec, "DTxTextCodecQOV50_230", Set({QOV50_230})},
    {G::DTxTextCodec, "DTxTextCodecQOV50_300", Set({QOV50_300})},
    {G::DTxTextCodec, "DTxTextCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DTxTextCodec, "DTxTextCodecR200V1", Set({R100V4, R150V4, R200V1, KELVRA20V1, R200V4})},
    {G::DTxTextCodec, "DTxTextCodecR300V1", Set({R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DTxTextCodec, "DTxTextCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DKeyFieldCodec, "DKeyFieldCodecR100V4", Set({R100V4, R150V4})},
    {G::DKeyFieldCodec, "DKeyFieldCodecR200V1", Set({R200V1, KELVRA20V1, R200V4})},
    {G::DKeyFieldCodec, "DKeyFieldCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::TextLibraryTableCodec, "DTextLibraryTableCodecR200V1", Set({R100V4, R150V4, R200V1, KELVRA20V1, R200V4})},
    {G::TextLibraryTableCodec, "DTextLibraryTableCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1_20z, R700V2, R700V4, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::TextLibraryTextCodec, "DTextLibraryTextCodecR200V1", Set({R100V4, R150V4, R200V1, KELVRA20V1, R200V4})},
    {G::TextLibraryTextCodec, "DTextLibraryTextCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1_20z, R700V2, R700V4, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrAlarmBannerCodec, "DGrAlarmBannerCodecQOV90_110", Set({QOV90_110})},
    {G::DGrAlarmBannerCodec, "DGrAlarmBannerCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrAlarmBannerCodec, "DGrAlarmBannerCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R700V5, R710V5})},
    {G::DGrAlarmBannerCodec, "DGrAlarmBannerCodecR900V4", Set({
         R900V4, R900V4_10, R900VT, R910V4, R900V5, R900VTV5, R910V5})},
    {G::DGrAnaBarCodec, "DGrAnaBarCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrAnaBarCodec, "DGrAnaBarCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrAnaBarCodec, "DGrAnaBarCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrAnaFillCodec, "DGrAnaFillCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrAnaNumericCodec, "DGrAnaNumericCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrAnaNumericCodec, "DGrAnaNumericCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrAnaNumericCodec, "DGrAnaNumericCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrAnaSlideCodec, "DGrAnaSlideCodecQOV90_100", Set({QOV90_100})},
    {G::DGrAnaSlideCodec, "DGrAnaSlideCodecQOV90_110", Set({QOV90_110})},
    {G::DGrAnaSlideCodec, "DGrAnaSlideCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrAnaSlideCodec, "DGrAnaSlideCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrAnaSMeterCodec, "DGrAnaSMeterCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrAnaSMeterCodec, "DGrAnaSMeterCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrArcCodec, "DGrArcCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrArcCodec, "DGrArcCodecR300V1", Set({R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrArcCodec, "DGrArcCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrAnaSMeterCodec, "DGrAnaSMeterCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrAnaVUCodec, "DGrAnaVUCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrAnaVUCodec, "DGrAnaVUCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrAnaVUCodec, "DGrAnaVUCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrAsciiCodec, "DGrAsciiCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrAsciiCodec, "DGrAsciiCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrAsciiCodec, "DGrAsciiCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrClockAnalogCodec, "DGrClockAnalogCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrClockAnalogCodec, "DGrClockAnalogCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrClockAnalogCodec, "DGrClockAnalogCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrClockDigitalCodec, "DGrClockDigitalCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrClockDigitalCodec, "DGrClockDigitalCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrClockDigitalCodec, "DGrClockDigitalCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrDiagramCodec, "DGrDiagramCodecQOV90_110", Set({QOV90_110})},
    {G::DGrDiagramCodec, "DGrDiagramCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrDiagramCodec, "DGrDiagramCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R710V1_10, R710V1_20, R710V2})},
    {G::DGrDiagramCodec, "DGrDiagramCodecR700V4", Set({R700V4, R710V4, R700V5, R710V5})},
    {G::DGrDiagramCodec, "DGrDiagramCodecR900V1", Set({R900V1, R900V4, R900V4_10, R900VT, R900V5, R900VTV5})},
    {G::DGrDiagramCodec, "DGrDiagramCodecR910V4", Set({R910V4, R910V5})},
    {G::DGrDigFillCodec, "DGrDigFillCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrDigFillCodec, "DGrDigFillCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrDigFillCodec, "DGrDigFillCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrDigSymbolCodec, "DGrDigSymbolCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrDigSymbolCodec, "DGrDigSymbolCodecR700V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5, R700V1, R700V1_10, R700V1_20,
         R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10,
         R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrDigTextCodec, "DGrDigTextCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrDigTextCodec, "DGrDigTextCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrDigTextCodec, "DGrDigTextCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::ObjectType38Codec, "ObjectType38CodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::ObjectType38Codec, "ObjectType38CodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::ObjectType38Codec, "ObjectType38CodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::ObjectType22Codec, "ObjectType22CodecQOV90_100", Set({
         QOV90_100, QOV90_110, R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10,
         KELVRA30V1, R300V4, R600V4, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4,
         R710V1_10, R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5,
         R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrEllipseCodec, "DGrEllipseCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrEllipseCodec, "DGrEllipseCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrEllipseCodec, "DGrEllipseCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrJumpCodec, "DGrJumpCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrJumpCodec, "DGrJumpCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrJumpCodec, "DGrJumpCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrKeyBoxCodec, "DGrKeyBoxCodecR600V4", Set({R600V4, R600V5})},
    {G::DGrKeyBoxCodec, "DGrKeyBoxCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R700V5})},
    {G::DGrKeyBoxCodec, "DGrKeyBoxCodecR900V1", Set({R900V1, R900V4, R900V4_10, R900VT, R900V5, R900VTV5})},
    {G::DGrLibTextCodec, "DGrLibTextCodecR300V1", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1})},
    {G::DGrLibTextCodec, "DGrLibTextCodecR300V4", Set({R300V4, R600V4, R300V5, R600V5})},
    {G::DGrLibTextCodec, "DGrLibTextCodecR700V1_20z", Set({R700V1_20z, R700V2, R710V2, R900V1})},
    {G::DGrLibTextCodec, "DGrLibTextCodecR700V4", Set({
         R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrLineCodec, "DGrLineCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrLineCodec, "DGrLineCodecR300V1", Set({R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrLineCodec, "DGrLineCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrMultipleChoiceCodec, "DGrMultipleChoiceCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrMultipleChoiceCodec, "DGrMultipleChoiceCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrMultipleChoiceCodec, "DGrMultipleChoiceCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrMultiSymbolCodec, "DGrMultiSymbolCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrMultiSymbolCodec, "DGrMultiSymbolCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrMultiSymbolCodec, "DGrMultiSymbolCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrNumericTableCodec, "DGrNumericTableCodecR600V4", Set({R600V4, R600V5})},
    {G::DGrNumericTableCodec, "DGrNumericTableCodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5,
         R900V5, R900VTV5, R910V5})},
    {G::DGrOPCCodec, "DGrOPCCodecR700V1_10", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4,
         R600V4, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::LineStyleRules, "DGrPrimitiveCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::LineStyleRules, "DGrPrimitiveCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::LineStyleRules, "DGrPrimitiveCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrRectangleCodec, "DGrRectangleCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrRectangleCodec, "DGrRectangleCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrRectangleCodec, "DGrRectangleCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrStaticSymbolCodec, "DGrStaticSymbolCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrStaticSymbolCodec, "DGrStaticSymbolCodecR700V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1, R700V1_10, R700V1_20, R700V1_20z,
         R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT,
         R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrStaticTextCodec, "DGrStaticTextCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DGrStaticTextCodec, "DGrStaticTextCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGrStaticTextCodec, "DGrStaticTextCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DGrTouchKeyCodec, "DGrTouchKeyCodecR710V1_10", Set({R710V1_10, R710V1_20})},
    {G::DGrTouchKeyCodec, "DGrTouchKeyCodecR710V2", Set({R710V2})},
    {G::DGrTouchKeyCodec, "DGrTouchKeyCodecR710V4", Set({R710V4, R910V4})},
    {G::DGrTouchKeyCodec, "DGrTouchKeyCodecR710V5", Set({R710V5, R910V5})},
    {G::DGrSysMonitorCodec, "DGrSysMonitorCodecR700V4", Set({
         R700V4, R900V1, R900V4, R900V4_10, R900VT, R700V5, R900V5, R900VTV5})},
    {G::DGrSysMonitorCodec, "DGrSysMonitorCodecR710V4", Set({R710V4, R910V4, R710V5, R910V5})},
    {G::DGrTrendCodec, "DGrTrendCodecQOV90_100", Set({QOV90_100})},
    {G::DGrTrendCodec, "DGrTrendCodecQOV90_110", Set({QOV90_110})},
    {G::DGrTrendCodec, "DGrTrendCodecR700V1", Set({R700V1, R700V1_10, R700V1_20, R700V1_20z})},
    {G::DGrTrendCodec, "DGrTrendCodecR710V1_10", Set({R710V1_10, R710V1_20})},
    {G::DGrTrendCodec, "DGrTrendCodecR700V2", Set({R700V2, R710V2, R900V1})},
    {G::DGrTrendCodec, "DGrTrendCodecR700V4", Set({
         R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4})},
    {G::DGrTrendCodec, "DGrTrendCodecR700V5", Set({R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGrTrendCodec, "DGrTrendCodecR300V1", Set({R300V1, R300V1_10, KELVRA30V1, R300V4, R300V5})},
    {G::DGrTrendCodec, "DGrTrendCodecR600V4", Set({R600V4, R600V5})},
    {G::DGrTCPIPCmdPromptCodec, "DGrTCPIPCmdPromptCodecR300V4", Set({R300V4, R600V4, R300V5, R600V5})},
    {G::DGrTCPIPCmdPromptCodec, "DGrTCPIPCmdPromptCodecR700V4", Set({
         R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DTimeChannelCodec, "DTimeChannelCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DTimeChannelCodec, "DTimeChannelCodecQOV50_230", Set({QOV50_230, QOV50_300})},
    {G::DTimeChannelCodec, "DTimeChannelCodecQOV90_100", Set({QOV90_100})},
    {G::DTimeChannelCodec, "DTimeChannelCodecQOV90_110", Set({QOV90_110})},
    {G::DTimeChannelCodec, "DTimeChannelCodecR200V1", Set({R100V4, R150V4, R200V1, KELVRA20V1, R200V4})},
    {G::DTimeChannelCodec, "DTimeChannelCodecR700V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1, R700V1_10, R700V1_20, R700V1_20z,
         R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT,
         R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DKeyCodec, "DKeyCodecQOV50_230", Set({QOV40, QOV50_230})},
    {G::DKeyCodec, "DKeyCodecQOV50_300", Set({QOV50_300})},
    {G::DKeyCodec, "DKeyCodecQOV90_100", Set({QOV90_100})},
    {G::DKeyCodec, "DKeyCodecQOV90_110", Set({QOV90_110})},
    {G::DKeyCodec, "DKeyCodecR200V1", Set({R200V1})},
    {G::DKeyCodec, "DKeyCodecR200V4", Set({KELVRA20V1, R200V4})},
    {G::DKeyCodec, "DKeyCodecR100V4", Set({R100V4})},
    {G::DKeyCodec, "DKeyCodecR150V4", Set({R150V4})},
    {G::DKeyCodec, "DKeyCodecR50V1", Set({R50V1})},
    {G::DKeyCodec, "DKeyCodecR300V1", Set({R300V1})},
    {G::DKeyCodec, "DKeyCodecR300V1_10", Set({R300V1_10, R700V2, R710V2, R900V1})},
    {G::DKeyCodec, "DKeyCodecR300V4", Set({KELVRA30V1, R300V4, R600V4})},
    {G::DKeyCodec, "DKeyCodecR700V4", Set({R700V4, R710V4, R900V4, R900VT})},
    {G::DKeyCodec, "DKeyCodecR900V4_10", Set({R900V4_10})},
    {G::DKeyCodec, "DKeyCodecR700V5", Set({R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5})},
    {G::DKeyCodec, "DKeyCodecR700V1", Set({R700V1, R700V1_10, R700V1_20, R700V1_20z})},
    {G::DKeyCodec, "DKeyCodecR710V1_10", Set({R710V1_10, R710V1_20})},
    {G::DAlarmCodec, "DAlarmCodecQOV50_230", Set({QOV50_230, QOV50_300})},
    {G::DAlarmCodec, "DAlarmCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DAlarmCodec, "DAlarmCodecR200V1", Set({R200V1})},
    {G::DAlarmCodec, "DAlarmCodecKELVRA20V1", Set({KELVRA20V1})},
    {G::DAlarmCodec, "DAlarmCodecR200V4", Set({R100V4, R150V4, R200V4})},
    {G::DAlarmCodec, "DAlarmCodecR700V1", Set({
         R300V1, R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DAlarmCodec, "DAlarmCodecR300V1_10", Set({R300V1_10, R700V2, R710V2})},
    {G::DAlarmCodec, "DAlarmCodecR700V4", Set({KELVRA30V1, R300V4, R600V4, R700V4, R710V4})},
    {G::DAlarmCodec, "DAlarmCodecR700V5", Set({R300V5, R600V5, R700V5, R710V5})},
    {G::DAlarmCodec, "DAlarmCodecR900V1", Set({R900V1})},
    {G::DAlarmCodec, "DAlarmCodecR900V4", Set({R900V4, R900V4_10, R900VT, R910V4})},
    {G::DAlarmCodec, "DAlarmCodecR900V5", Set({R900V5, R900VTV5, R910V5})},
    {G::DLEDCodec, "DLEDCodecQOV40", Set({QOV40})},
    {G::DLEDCodec, "DLEDCodecQOV90_100", Set({
         QOV90_100, QOV90_110, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4,
         R600V4, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20,
         R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5})},
    {G::DSymbolCodec, "DSymbolCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DSymbolCodec, "DSymbolCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DSymbolCodec, "DSymbolCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DSymbolCodec, "DSymbolCodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5,
         R900V5, R900VTV5, R910V5})},
    {G::DAlarmGroupCodec, "DAlarmGroupCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DAlarmGroupCodec, "DAlarmGroupCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R900V1, R900V4, R900V4_10,
         R900VT, R700V5, R900V5, R900VTV5})},
    {G::DAlarmGroupCodec, "DAlarmGroupCodecR710V1_10", Set({R710V1_10, R710V1_20, R710V2, R710V4, R710V5})},
    {G::DAlarmGroupCodec, "DAlarmGroupCodecR910V4", Set({R910V4, R910V5})},
    {G::DPasswordCodec, "DPasswordCodecR200V1", Set({R100V4, R150V4, R200V1, KELVRA20V1, R200V4})},
    {G::DPasswordCodec, "DPasswordCodecR300V1", Set({R300V1})},
    {G::DPasswordCodec, "DPasswordCodecR300V1_10", Set({
         R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DPasswordCodec, "DPasswordCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DPasswordCodec, "DPasswordCodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5,
         R900V5, R900VTV5, R910V5})},
    {G::DSetupCodec, "DSetupCodecQOV10", Set({QOV10, QOV10_21X})},
    {G::DSetupCodec, "DSetupCodecQOV12", Set({QOV12})},
    {G::DSetupCodec, "DSetupCodecQOV40", Set({QOV40})},
    {G::DSetupCodec, "DSetupCodecQOV50_230", Set({QOV50_230})},
    {G::DSetupCodec, "DSetupCodecQOV50_300", Set({QOV50_300})},
    {G::DSetupCodec, "DSetupCodecQOV90_100", Set({QOV90_100})},
    {G::DSetupCodec, "DSetupCodecQOV90_110", Set({QOV90_110})},
    {G::DSetupCodec, "DSetupCodecR50V1", Set({R50V1})},
    {G::DSetupCodec, "DSetupCodecKELVRA20V1", Set({R100V4, R150V4, KELVRA20V1, R200V4})},
    {G::DSetupCodec, "DSetupCodecR200V1", Set({R200V1})},
    {G::DSetupCodec, "DSetupCodecR300V1", Set({R300V1})},
    {G::DSetupCodec, "DSetupCodecR300V1_10", Set({R300V1_10, R700V2, R710V2})},
    {G::DSetupCodec, "DSetupCodecKELVRA30V1", Set({KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DSetupCodec, "DSetupCodecR700V1", Set({R700V1})},
    {G::DSetupCodec, "DSetupCodecR700V1_10", Set({R700V1_10, R710V1_10})},
    {G::DSetupCodec, "DSetupCodecR700V1_20", Set({R700V1_20, R700V1_20z, R710V1_20})},
    {G::DSetupCodec, "DSetupCodecR700V4", Set({
         R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DSetupCodec, "DSetupCodecR900V1", Set({R900V1})},
    {G::DSetupAlarmCodec, "DSetupAlarmCodecQOV50_230", Set({QOV50_230, QOV50_300, QOV90_100})},
    {G::DSetupAlarmCodec, "DSetupAlarmCodecQOV90_110", Set({QOV90_110})},
    {G::DSetupAlarmCodec, "DSetupAlarmCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DSetupAlarmCodec, "DSetupAlarmCodecR300V1", Set({
         KELVRA30V1, R300V1, R300V1_10, R300V4, R300V5, R600V4, R600V5})},
    {G::DSetupAlarmCodec, "DSetupAlarmCodecR700V2", Set({R700V2, R710V2, R900V1})},
    {G::DSetupAlarmCodec, "DSetupAlarmCodecR200V1", Set({KELVRA20V1, R100V4, R150V4, R200V1, R200V4})},
    {G::DSetupAlarmCodec, "DSetupAlarmCodecR700V4", Set({
         R700V4, R700V5, R710V4, R710V5, R900V4, R900V4_10, R900V5, R900VT, R900VTV5, R910V4, R910V5})},
    {G::DSetupCardXQ128ECodec, "DSetupCardXQ128ECodecR700V1_20", Set({
         R300V1, R300V1_10, R300V4, R600V4, R700V1_20, R700V1_20z, R710V1_20, R300V5, R600V5})},
    {G::DSetupCardXQ128ECodec, "DSetupCardXQ128ECodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DSetupCardXQ64ECodec, "DSetupCardXQ64ECodecR900VT", Set({R900VT, R900VTV5})},
    {G::DSetupCardMemoryCodec, "DSetupCardMemoryCodecR300V1_10", Set({
         R300V1_10, KELVRA30V1, R300V4, R600V4, R700V2, R700V4, R710V2, R710V4, R900V1, R900V4,
         R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupCardPBDPCodec, "DSetupCardPBDPCodecR700V1_10", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1_10, R700V1_20, R700V1_20z, R700V2,
         R700V4, R710V1_10, R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4,
         R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupClockCodec, "DSetupClockCodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV50_230, QOV50_300, QOV90_100, QOV90_110})},
    {G::DSetupClockCodec, "DSetupClockCodecQOV40", Set({QOV40})},
    {G::DSetupClockCodec, "DSetupClockCodecR700V1", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1,
         R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4, R900V1,
         R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupNoProtCodec, "DSetupNoProtCodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300, QOV90_100, QOV90_110, R50V1, R100V4,
         R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1,
         R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DSetupCountryCodec, "DSetupCountryCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DSetupCountryCodec, "DSetupCountryCodecQOV40", Set({QOV40})},
    {G::DSetupCountryCodec, "DSetupCountryCodecQOV50_230", Set({QOV50_230, QOV50_300})},
    {G::DSetupCountryCodec, "DSetupCountryCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DSetupCountryCodec, "DSetupCountryCodecR300V1", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1})},
    {G::DSetupCountryCodec, "DSetupCountryCodecR300V1_10", Set({
         R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DSetupCountryCodec, "DSetupCountryCodecR700V1", Set({
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DSetupCountryCodec, "DSetupCountryCodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R700V5, R710V5,
         R900V5, R900VTV5, R910V5})},
    {G::DSetupDataBuffertCodec, "DSetupDataBuffertCodecQOV12", Set({QOV12})},
    {G::DSetupDataBuffertCodec, "DSetupDataBuffertCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DSetupDiskCodec, "DSetupDiskCodecQOV90_110", Set({
         QOV90_110, R700V1, R700V1_10, R700V1_20, R710V1_10, R710V1_20})},
    {G::DSetupDiskCodec, "DSetupDiskCodecR300V1", Set({R300V1})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR300V1", Set({R300V1})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR300V1_10", Set({R300V1_10})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecKELVRA30V1", Set({KELVRA30V1})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR300V4", Set({R300V4, R600V4, R300V5, R600V5})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR700V1_10", Set({
         R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR700V2", Set({R700V2, R710V2})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR700V4", Set({R700V4, R700V5})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR710V4", Set({R710V4, R710V5})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR900V1", Set({R900V1})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR900V4", Set({
         R900V4, R900V4_10, R910V4, R900V5, R910V5})},
    {G::DSetupExpansionPortsCodec, "DSetupExpansionPortsCodecR900VT", Set({R900VT, R900VTV5})},
    {G::DSetupIndexCodec, "DSetupIndexCodecQOV50_300", Set({QOV50_300, QOV90_100, QOV90_110})},
    {G::DSetupIndexCodec, "DSetupIndexCodecR700V1", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DSetupModemCodec, "DSetupModemCodecR700V4", Set({
         R100V4, R150V4, R200V4, R300V4, R600V4, R700V4, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4})},
    {G::DSetupModemCodec, "DSetupModemCodecR700V5", Set({
         R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupOnlineCodec, "DSetupOnlineCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DSetupOnlineCodec, "DSetupOnlineCodecQOV50_230", Set({QOV50_230, QOV50_300})},
    {G::DSetupOnlineCodec, "DSetupOnlineCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DSetupOnlineCodec, "DSetupOnlineCodecR700V1", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1,
         R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4,
         R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupOnlineCodec, "DSetupOnlineCodecR710V1_10", Set({R710V1_10, R710V1_20, R710V2})},
    {G::DSetupPrinterCodec, "DSetupPrinterCodecQOV50_230", Set({QOV50_230, QOV50_300, QOV90_100, R200V1})},
    {G::DSetupPrinterCodec, "DSetupPrinterCodecR200V4", Set({KELVRA20V1, R100V4, R150V4, R200V4})},
    {G::DSetupPrinterCodec, "DSetupPrinterCodecQOV90_110", Set({
         QOV90_110, R300V1, R300V1_10, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R710V1_10, R710V1_20,
         R710V2})},
    {G::DSetupPrinterCodec, "DSetupPrinterCodecR300V4", Set({KELVRA30V1, R300V4, R300V5, R600V4, R600V5})},
    {G::DSetupPrinterCodec, "DSetupPrinterCodecR700V4", Set({R900V1})},
    {G::DSetupPrinterCodec, "DSetupPrinterCodecR700V4Ext", Set({
         R700V4, R700V5, R710V4, R710V5, R900V4, R900V4_10, R900V5, R900VT, R900VTV5, R910V4, R910V5})},
    {G::ObjectType78Codec, "ObjectType78CodecQOV90_100", Set({
         QOV90_100, QOV90_110, R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10,
         KELVRA30V1, R300V4, R600V4, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4,
         R710V1_10, R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5,
         R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecQOV40", Set({QOV40})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecQOV50_230", Set({QOV50_230})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecQOV50_300", Set({QOV50_300})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecQOV90_100", Set({QOV90_100})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecQOV90_110", Set({QOV90_110})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR700V1", Set({R700V1})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR700V1_10", Set({
         R300V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR300V1_10", Set({R300V1_10, R700V2, R710V2, R900V1})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR200V1", Set({R200V1})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR100V4", Set({KELVRA20V1, R100V4, R150V4, R200V4})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR300V4", Set({KELVRA30V1, R300V4, R300V5})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR700V4", Set({
         R700V4, R700V5, R710V4, R710V5, R900V4, R900V4_10, R900V5, R900VT, R900VTV5, R910V4, R910V5})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR600V4", Set({R600V4, R600V5})},
    {G::DSetupSystemSignalsCodec, "DSetupSystemSignalsCodecR50V1", Set({R50V1})},
    {G::DSetupUICodec, "DSetupUICodecQOV50_230", Set({QOV50_230, QOV50_300})},
    {G::DSetupUICodec, "DSetupUICodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DSetupUICodec, "DSetupUICodecQOV10", Set({QOV10, QOV10_21X, QOV12, QOV40})},
    {G::DSetupUICodec, "DSetupUICodecR700V1", Set({R700V1})},
    {G::DSetupUICodec, "DSetupUICodecR700V1_10", Set({
         R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4, R900V1,
         R900V4, R900V4_10, R900VT, R910V4})},
    {G::DSetupUICodec, "DSetupUICodecR300V1", Set({KELVRA30V1, R300V1, R300V1_10, R300V4, R300V5})},
    {G::DSetupUICodec, "DSetupUICodecR600V4", Set({R600V4})},
    {G::DSetupUICodec, "DSetupUICodecR200V1", Set({KELVRA20V1, R100V4, R150V4, R200V1, R200V4})},
    {G::DSetupUICodec, "DSetupUICodecR700V5", Set({R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupUICodec, "DSetupUICodecR600V5", Set({R600V5})},
    {G::DSetupNetServicesCodec, "DSetupNetServicesCodecR700V4", Set({
         R300V4, R600V4, R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4})},
    {G::DSetupNetServicesCodec, "DSetupNetServicesCodecR700V5", Set({
         R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupNetConnCodec, "DSetupNetConnCodecR700V4", Set({
         R300V4, R600V4, R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4})},
    {G::DSetupNetConnCodec, "DSetupNetConnCodecR700V5", Set({
         R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DSetupNetAccountCodec, "DSetupNetAccountCodecR700V4", Set({
         R300V4, R600V4, R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4})},
    {G::DSetupNetAccountCodec, "DSetupNetAccountCodecR700V5", Set({
         R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DNetPortCodec, "DNetPortCodecQOV50_300", Set({QOV50_300})},
    {G::DNetPortCodec, "DNetPortCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DNetPortCodec, "DNetPortCodecR700V1_10", Set({
         R300V1, R300V1_10, R700V1_10, R700V1_20, R700V1_20z, R700V2, R710V1_10, R710V1_20, R710V2,
         R900V1})},
    {G::DJVPortCodec, "DJVPortCodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV40, QOV50_230, QOV50_300, R100V4, R150V4})},
    {G::DJVPortCodec, "DJVPortCodecQOV12", Set({QOV12})},
    {G::DJVPortCodec, "DJVPortCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DJVPortCodec, "DJVPortCodecR700V1", Set({R700V1})},
    {G::DJVPortCodec, "DJVPortCodecR200V1", Set({
         R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1_10, R700V1_20,
         R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT,
         R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DJVPortCodec, "DJVPortCodecR50V1", Set({R50V1})},
    {G::DPLCPortCodec, "DPLCPortCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DPLCPortCodec, "DPLCPortCodecQOV40", Set({QOV40})},
    {G::DPLCPortCodec, "DPLCPortCodecQOV50_230", Set({QOV50_230, QOV50_300})},
    {G::DPLCPortCodec, "DPLCPortCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DPLCPortCodec, "DPLCPortCodecR300V1", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4,
         R600V4, R700V2, R700V4, R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5,
         R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DPLCPortCodec, "DPLCPortCodecR700V1", Set({R700V1})},
    {G::DPLCPortCodec, "DPLCPortCodecR700V1_10", Set({
         R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20})},
    {G::DPTNPortCodec, "DPTNPortCodecQOV50_230", Set({QOV50_230, QOV50_300})},
    {G::DPTNPortCodec, "DPTNPortCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DPTNPortCodec, "DPTNPortCodecR700V1", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4,
         R600V4, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20,
         R710V2, R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5,
         R900V5, R900VTV5, R910V5})},
    {G::RS232Codec, "ObjectType106CodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300})},
    {G::RS232Codec, "ObjectType106CodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::RS232Codec, "ObjectType106CodecR50V1", Set({R50V1})},
    {G::RS232Codec, "ObjectType106CodecR700V1_10", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::RS232Codec, "ObjectType106CodecR700V1", Set({R700V1})},
    {G::RS422Codec, "ObjectType106CodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300})},
    {G::RS422Codec, "ObjectType106CodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::RS422Codec, "ObjectType106CodecR50V1", Set({R50V1})},
    {G::RS422Codec, "ObjectType106CodecR700V1_10", Set({
         R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2, R710V4,
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::RS422Codec, "ObjectType106CodecR700V1", Set({R700V1})},
    {G::DPortSelCodec, "DPortSelCodecQOV50_230", Set({
         QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300, QOV90_100, QOV90_110, R200V1, R300V1,
         R300V1_10, R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R710V1_10, R710V1_20, R710V2,
         R900V1})},
    {G::DPortSelCodec, "DPortSelCodecKELVRA20V1", Set({
         R50V1, R100V4, R150V4, KELVRA20V1, R200V4, KELVRA30V1, R300V4, R600V4, R700V4, R710V4,
         R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5,
         R910V5})},
    {G::DBlockCodec, "DBlockCodecQOV10", Set({QOV10, QOV10_21X})},
    {G::DBlockCodec, "DBlockCodecQOV12", Set({QOV12})},
    {G::DBlockCodec, "DBlockCodecQOV40", Set({QOV40})},
    {G::DBlockCodec, "DBlockCodecQOV50_230", Set({QOV50_230})},
    {G::DBlockCodec, "DBlockCodecQOV50_300", Set({QOV50_300, QOV90_100, QOV90_110})},
    {G::DBlockCodec, "DBlockCodecR100V4", Set({R50V1, R100V4, R150V4})},
    {G::DBlockCodec, "DBlockCodecR200V1", Set({R200V1, KELVRA20V1, R200V4})},
    {G::DBlockCodec, "DBlockCodecR300V1", Set({R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4})},
    {G::DBlockCodec, "DBlockCodecR700V1", Set({R700V1})},
    {G::DBlockCodec, "DBlockCodecR700V1_10", Set({R700V1_10, R710V1_10})},
    {G::DBlockCodec, "DBlockCodecR700V1_20", Set({
         R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_20, R710V2, R710V4})},
    {G::DBlockCodec, "DBlockCodecR900V1", Set({R900V1, R900V4, R900V4_10, R900VT, R910V4})},
    {G::DBlockCodec, "DBlockCodecR900V5", Set({
         R300V5, R600V5, R700V5, R710V5, R900V5, R900VTV5, R910V5})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecQOV90_100", Set({QOV90_100})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecQOV90_110", Set({QOV90_110})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecR700V1", Set({R700V1})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecR700V1_10", Set({R700V1_10, R710V1_10})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecR700V1_20", Set({R700V1_20, R700V1_20z, R710V1_20})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecR700V2", Set({
         R700V2, R700V4, R710V2, R710V4, R700V5, R710V5})},
    {G::DGraphicBlockCodec, "DGraphicBlockCodecR900V1", Set({
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R900V5, R900VTV5, R910V5})},
    {G::DSystemBlockCodec, "DSystemBlockCodecQOV10", Set({QOV10, QOV10_21X, QOV12})},
    {G::DSystemBlockCodec, "DSystemBlockCodecQOV40", Set({QOV40})},
    {G::DSystemBlockCodec, "DSystemBlockCodecQOV50_230", Set({QOV50_230})},
    {G::DSystemBlockCodec, "DSystemBlockCodecQOV50_300", Set({QOV50_300})},
    {G::DSystemBlockCodec, "DSystemBlockCodecQOV90_100", Set({QOV90_100, QOV90_110})},
    {G::DSystemBlockCodec, "DSystemBlockCodecR700V1", Set({
         R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4,
         R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R710V1_10, R710V1_20, R710V2,
         R710V4, R900V1, R900V4, R900V4_10, R900VT, R910V4, R300V5, R600V5, R700V5, R710V5, R900V5,
         R900VTV5, R910V5})},
    {G::DTextBlockCodec, "DTextBlockCodecQOV10", Set({QOV10, QOV10_21X})},
    {G::DTextBlockCodec, "DTextBlockCodecQOV12", Set({QOV12})},
    {G::DTextBlockCodec, "DTextBlockCodecQOV40", Set({QOV40})},
    {G::DTextBlockCodec, "DTextBlockCodecQOV50_230", Set({QOV50_230})},
    {G::DTextBlockCodec, "DTextBlockCodecQOV50_300", Set({QOV50_300})},
    {G::DTextBlockCodec, "DTextBlockCodecQOV90_100", Set({QOV90_100})},
    {G::DTextBlockCodec, "DTextBlockCodecQOV90_110", Set({QOV90_110})},
    {G::DTextBlockCodec, "DTextBlockCodecR50V1", Set({R50V1})},
    {G::DTextBlockCodec, "DTextBlockCodecR100V4", Set({R100V4, R150V4})},
    {G::DTextBlockCodec, "DTextBlockCodecR200V1", Set({R200V1, KELVRA20V1, R200V4})},
    {G::DTextBlockCodec, "DTextBlockCodecR300V1", Set({
         R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R300V5, R600V5})},
    {G::DTextBlockCodec, "DTextBlockCodecR700V1", Set({R700V1})},
    {G::DTextBlockCodec, "DTextBlockCodecR700V1_10", Set({R700V1_10, R710V1_10})},
    {G::DTextBlockCodec, "DTextBlockCodecR700V1_20", Set({R700V1_20, R700V1_20z, R710V1_20})},
    {G::DTextBlockCodec, "DTextBlockCodecR700V2", Set({R700V2, R700V4, R710V2, R710V4, R700V5, R710V5})},
    {G::DTextBlockCodec, "DTextBlockCodecR900V1", Set({
         R900V1, R900V4, R900V4_10, R900VT, R910V4, R900V5, R900VTV5, R910V5})},
};

// The getter names as text, made from the same macro list that names the getters: the entry macro
// turns each list entry into a string literal with the # operator, so an entry DKeyCodec becomes
// "DKeyCodec". GetCodecGetterName indexes this array with the numeric value of a CodecGetter, so
// the list order has to be the order of the enumerators, counted from 0. A new getter belongs in
// the list, not here. The helper macro is undefined right after use so that its name stays free
// for other code.
constexpr const char* kGetterNames[] = {
#define JV_CODEC_GETTER_NAME(name) #name,
    JV_TERMINAL_CODEC_GETTERS(JV_CODEC_GETTER_NAME)
#undef JV_CODEC_GETTER_NAME
};
// Ties the length of the name array to kCodecGetterCount, which is the bound GetCodecGetterName
// checks before it indexes. If the list and the count drifted apart, that check would either let
// an index run past the array or hide the last names; here it stops the build instead. It compares
// the counts alone, so two names in swapped order would still compile.
static_assert(std::size(kGetterNames) == kCodecGetterCount);

// Gives access to the one map from family name to factory that the three functions below share.
// The comparator std::less<> is transparent, which lets find take a std::string_view directly;
// with the default comparator each look-up would first have to build a std::string. The map is
// handed out by reference, so changes made through it are seen by the next caller. It has no lock
// of its own, so callers that register and look up on several threads must order those calls
// themselves.
std::map<std::string, CodecFactory, std::less<>>& Registry() {
  // The map is a static inside the function, so it is built the first time it is asked for. That
  // lets a global object in another source file register a family from its constructor, whatever
  // order the files are initialised in; a map at namespace scope might not exist yet at that
  // moment. It also helps at exit: an object whose constructor registered a family finishes
  // construction after the map does and is therefore destroyed before it, so its destructor can
  // still unregister.
  static std::map<std::string, CodecFactory, std::less<>> registry;
  // A reference must be returned here: with a copy, a registration would change a temporary and be
  // lost, and the iterators compared in the functions below would belong to different maps.
  return registry;
}

}  // namespace

// Exposes the whole table as a view without copying; the array has static storage, so the span and
// the family names in it stay valid for the life of the program. A caller that collects the rows
// of one getter has to go through the entire span, because they need not be adjacent: the
// DGrAnaSMeterCodec row for R300V1 comes after the DGrArcCodec rows, apart from the other two of
// its getter. A getter has one row per family, so it usually occurs several times.
std::span<const CodecAssignment> GetCodecAssignments() { return kAssignments; }

// Returns the family assigned to a getter for a model, or null when the model has no such codec.
// For DKeyCodec and R600V4 the scan stops at the row with KELVRA30V1, R300V4 and R600V4 and
// returns "DKeyCodecR300V4". The name must be taken from the table and not composed from getter
// and model: DSetupPrinterCodec gives R900V1 the family "DSetupPrinterCodecR700V4", whereas R700V4
// itself gets "DSetupPrinterCodecR700V4Ext", and RS232Codec and RS422Codec share families that
// start with ObjectType106Codec. The registry is not consulted, so a name returned here says
// nothing about whether a factory is registered.
const char* FindAssignedFamily(CodecGetter getter, ModelId model) {
  // A plain pass from the first row to the last; a row counts when both its getter and its model
  // set match, since the same model appears under many getters. The first match ends the search,
  // so if two rows of one getter named the same model, the later one would have no effect. When a
  // model moves to another family it should therefore be taken out of the old row, not just added
  // to the new one.
  for (const CodecAssignment& row : kAssignments)
    if (row.getter == getter && ModelSetHas(row.models, model)) return row.family;
  // Reached when no row of the getter names the model, which is a normal answer and not an error:
  // DKeyCodec has no row with R910V4, and DSetupCardXQ64ECodec is assigned to R900VT and R900VTV5
  // alone. Test for null before passing the result on to FindCodecFamily, because that function
  // takes a std::string_view and building one from a null pointer is undefined behaviour.
  return nullptr;
}

// Turns a getter into its name as text. A value outside the enumeration gives an empty string
// instead of null, so the result can be printed or compared without a check. The text is the name
// of the getter, which is not always the start of its family names: LineStyleRules has the
// families DGrPrimitiveCodec..., and TextLibraryTableCodec has DTextLibraryTableCodec....
const char* GetCodecGetterName(CodecGetter getter) {
  // The value is converted to a signed int so that both ends of the range can be tested; an enum
  // variable may hold a number that is no enumerator, for instance after a cast from an integer.
  int index = static_cast<int>(getter);
  // Valid indices run from 0 to kCodecGetterCount - 1; an index equal to kCodecGetterCount is
  // already one past the last name and gives the empty string. The range test stands before the
  // array access in the same expression, so the array is not touched for a bad index.
  return index >= 0 && index < kCodecGetterCount ? kGetterNames[index] : "";
}

// Makes a factory available under a family name. The name is copied into the map, so the caller's
// characters need not outlive the call. Registering the same name again replaces the earlier
// factory without any notice, so the last registration wins. The name is not compared with the
// assignment table: a misspelled one is stored all the same, and the problem shows later, when
// FindCodecFamily finds nothing for the name the table gives. A null factory would be stored too
// and would then look to FindCodecFamily's callers like a family that was not registered.
void RegisterCodecFamily(std::string_view family, CodecFactory factory) {
  // The index operator creates the entry if it is missing and otherwise yields the existing one,
  // which is what makes a repeated registration an overwrite; insert or emplace would keep the old
  // factory. It takes the key type itself, hence the explicit std::string, unlike the find calls
  // below.
  Registry()[std::string(family)] = factory;
}

// Takes a family out of the registry again; a name that is not registered is ignored, so calling
// it twice does no harm. If the name had been registered more than once, the whole entry goes and
// the earlier factory does not come back. The assignment table stays as it is: FindAssignedFamily
// still returns the name afterwards, while FindCodecFamily returns null for it.
void UnregisterCodecFamily(std::string_view family) {
  // Searches with the string_view as it is, through the transparent comparator of the map. The
  // iterator is kept so that the entry can be erased without a second search.
  auto it = Registry().find(family);
  // The test is needed because erasing the end iterator is undefined behaviour, and find returns
  // exactly that iterator for an unknown name.
  if (it != Registry().end()) Registry().erase(it);
}

// Second step on the way to a codec: maps a family name, normally one that FindAssignedFamily
// returned, to its factory, or to null when nothing is registered under it. For DTxJumpCodec and
// R50V1, the first step gives "DTxJumpCodecR700V1", and this function then looks for exactly that
// name. The whole name has to match, including case, so "DSetupPrinterCodecR700V4" does not find a
// factory registered as "DSetupPrinterCodecR700V4Ext". The factory is returned, not called; making
// the codec is left to the caller.
CodecFactory FindCodecFamily(std::string_view family) {
  // Uses find and not the index operator, because the latter would add an empty entry for each
  // unknown name, so that a mere question would change the registry.
  auto it = Registry().find(family);
  // The end iterator refers to no entry, so it must be ruled out before the factory is read from
  // it. Null can thus mean that the name is unknown, was unregistered, or was registered with a
  // null factory; callers cannot tell these cases apart.
  return it == Registry().end() ? nullptr : it->second;
}
