/*
 * Narrows the visible span of the line, 0 at its start and 1 at its end, by each rectangle side in
 * turn.
 */
#include "window/canvas/SegmentClip.h"

#include <algorithm>

bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lowX, double lowY, double highX,
                 double highY) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double enter = 0.0;
  double leave = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lowX, highX - x0, y0 - lowY, highY - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: wholly outside or not limited by it, and never divided by zero.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  // Both ends need the old start, so x0 and y0 change last.
  const double startX = x0 + enter * dx, startY = y0 + enter * dy;
  x1 = x0 + leave * dx;
  y1 = y0 + leave * dy;
  x0 = startX;
  y0 = startY;
  return true;
}

