#pragma once
// The main window's measures as it was designed: its client area and the right-hand column
// beside the plot area, which the command line's picture has beside its plot area too.

inline constexpr int DesignClientWidth = 834;
inline constexpr int DesignClientHeight = 665;
// The client width minus the plot width: the input, result and navigation column.
inline constexpr int RightColumnWidth = 169;
