/*
 * Declares the templates that the dialog descriptors point to by address. The extern matters: a
 * namespace-level const is otherwise private to its source file, so the defining file must see
 * these declarations too.
 */
#pragma once
// The dialog templates of the symbol, text, shape, key and panel objects of
// graphic blocks.

#include "ui/DialogTemplate.h"

extern const DialogTemplate kDigitalSymbolTemplate;  // 145
extern const DialogTemplate kMultisymbolTemplate;    // 143
extern const DialogTemplate kStaticSymbolTemplate;   // 153
extern const DialogTemplate kObcTemplate;            // 321
extern const DialogTemplate kGrDigitalTextTemplate;  // 144
extern const DialogTemplate kGrStaticTextTemplate;   // 151
extern const DialogTemplate kGrMessageTemplate;      // 352
extern const DialogTemplate kGrJumpTemplate;         // 149
extern const DialogTemplate kGrKeyFieldTemplate;     // 315
extern const DialogTemplate kGrTouchKeyTemplate;     // 350
extern const DialogTemplate kGrLineTemplate;         // 159
extern const DialogTemplate kGrRectangleTemplate;    // 277
// The ellipse dialog reuses the rectangle's first four field rows, so both templates share the
// control ids 395, 415, 222 and 567.
extern const DialogTemplate kGrEllipseTemplate;      // 278
extern const DialogTemplate kGrMultipleChoiceTemplate;  // 154
extern const DialogTemplate kGrSystemMonitorTemplate;   // 404
extern const DialogTemplate kGrNumericTableTemplate;    // 387
extern const DialogTemplate kGrCommandPromptTemplate;   // 463
