#pragma once
// A canvas that writes down every call as text, for tests where the order of the calls and
// their arguments are the point: "MoveTo(2,330)", "FillRect(0,0,665,665)",
// "TextOut(14,340,-5)", "BrushColor(800000)". Text is 6 pixels per character, 13 high.

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "plot/Canvas.h"

class TRecordingCanvas final : public TCanvas {
public:
  std::vector<std::string> Calls;
  // The state the last calls left behind.
  TColor PenColor = 0;
  int PenWidth = 1;
  TColor BrushColor = 0xFFFFFF;
  int FontSize = 8;
  bool FontBold = false;
  // Every coordinate handed over lies within [-Limit; Limit].
  bool AllWithin(int limit) const { return Largest <= limit; }

  void SetPenColor(TColor color) override { PenColor = color; Add("PenColor(" + Hex(color) + ")"); }
  void SetPenWidth(int width) override { PenWidth = width; Add("PenWidth(" + Decimal(width) + ")"); }
  void SetBrushColor(TColor color) override { BrushColor = color; Add("BrushColor(" + Hex(color) + ")"); }
  void SetFontSize(int points) override { FontSize = points; Add("FontSize(" + Decimal(points) + ")"); }
  void SetFontBold(bool bold) override { FontBold = bold; Add(bold ? "Bold(1)" : "Bold(0)"); }
  void MoveTo(int x, int y) override { Add("MoveTo(" + Pair(x, y) + ")"); }
  void LineTo(int x, int y) override { Add("LineTo(" + Pair(x, y) + ")"); }
  void FillRect(int l, int t, int r, int b) override { Add("FillRect(" + Pair(l, t) + "," + Pair(r, b) + ")"); }
  void FrameRect(int l, int t, int r, int b) override { Add("FrameRect(" + Pair(l, t) + "," + Pair(r, b) + ")"); }
  void TextOut(int x, int y, const std::string& text) override { Add("TextOut(" + Pair(x, y) + "," + text + ")"); }
  int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  int TextHeight(const std::string&) override { return 13; }

  // Marks a point in the sequence, e.g. where a hook ran.
  void Note(const std::string& text) { Calls.push_back("#" + text); }
  // Calls that begin with prefix, in order.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& call : Calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  // The calls from the first one equal to from up to (not including) the next equal to to.
  std::vector<std::string> Between(const std::string& from, const std::string& to) const {
    std::vector<std::string> found;
    bool inside = false;
    for (const auto& call : Calls) {
      if (inside && call == to) break;
      if (inside) found.push_back(call);
      if (!inside && call == from) inside = true;
    }
    return found;
  }

private:
  void Add(std::string call) { Calls.push_back(std::move(call)); }
  std::string Pair(int x, int y) {
    Largest = std::max({Largest, std::llabs(x), std::llabs(y)});
    return Decimal(x) + "," + Decimal(y);
  }
  static std::string Decimal(long long value) {
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
  static std::string Hex(TColor color) {
    char text[8];
    std::string digits(text, std::to_chars(text, text + sizeof text, color, 16).ptr);
    return std::string(6 - std::min<std::size_t>(6, digits.size()), '0') + digits;
  }
  long long Largest = 0;
};
