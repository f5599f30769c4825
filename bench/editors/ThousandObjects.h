#pragma once
// The block the graphic editor benchmarks edit: 1,000 mixed objects
// (rectangles, ellipses, lines, static texts) spread over a 640 x 480
// terminal screen.

#include <string>

#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"

inline void AddThousandObjects(DGraphicBlock& block) {
  for (int i = 0; i < 1000; ++i) {
    const int x = (i * 37) % 600, y = (i * 53) % 440;
    DGrObject* o = nullptr;
    switch (i % 4) {
      case 0: o = new DGrRectangle; break;
      case 1: o = new DGrEllipse; break;
      case 2: o = new DGrLine; break;
      default: {
        auto* t = new DGrStaticText;
        t->m_Text.Set("Motor " + std::to_string(i));
        o = t;
      }
    }
    if (i % 4 == 3) {
      o->SetRowOrX(x);
      o->SetColOrY(y);
    } else {
      o->SetRectFromPoints(DPoint(x, y), DPoint(x + 30, y + 20));
    }
    block.AddTail(o);
  }
}
