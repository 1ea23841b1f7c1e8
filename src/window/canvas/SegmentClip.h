#pragma once
// Cutting a line segment to a rectangle without changing its direction: the canvases hand
// their renderers only the part of a line that can show, however far its end points lie.

// Cuts the segment to the rectangle [low; high] on both axes (Liang-Barsky); false when
// nothing of it lies inside. The points left lie on the original line.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lowX, double lowY, double highX,
                 double highY);
