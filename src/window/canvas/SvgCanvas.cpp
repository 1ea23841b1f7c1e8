/*
 * Collects a drawing as SVG elements in FBody, which Document wraps in a header, title and closing
 * tag. Stroke gathers joined lines of one colour and width in FPolyline, and FlushPolyline writes
 * them as a single element. SVG paints in document order, so every other method that adds to the
 * body flushes first; otherwise a pending line would end up above what was drawn after it.
 */
#include "window/canvas/SvgCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "window/canvas/SegmentClip.h"

namespace {

// A coordinate to a hundredth of a pixel, with "." and without trailing zeros; integer
// arithmetic only, so no locale can change the text.
std::string Number(double value) {
  const std::int64_t hundredths = std::llround(value * 100.0);
  // The sign is written apart from the digits, because -25 / 100 is 0 and -0.25 would lose its
  // minus.
  const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string text = hundredths < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  const int fraction = static_cast<int>(magnitude % 100);
  if (fraction != 0) {
    text += '.';
    // The tens digit is written even when it is 0: 12.05 becomes 1205 and then "12.05", while 1.5
    // becomes 150 and stops at "1.5".
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

std::string ColorText(TColor color) {
  static constexpr char Digits[] = "0123456789abcdef";
  const int parts[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
  std::string text = "#";
  for (const int part : parts) {
    text += Digits[(part >> 4) & 0xF];
    text += Digits[part & 0xF];
  }
  return text;
}

// The value goes in as it is; free text has to pass XmlEscaped first, as the font family does.
std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

} // namespace

std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default:
        // XML 1.0 allows no other control characters, so they are dropped. The unsigned byte
        // matters where char is signed: UTF-8 bytes from 0x80 up would otherwise compare as
        // negative and vanish.
        if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') escaped += c;
    }
  }
  return escaped;
}

void TSvgCanvas::Stroke(double x0, double y0, double x1, double y1, TColor color, int width) {
  if (!ClipSegment(x0, y0, x1, y1, -Reach, -Reach, Reach, Reach)) return;
  // Compared after clipping and without tolerance: the start must be exactly the last point
  // stored.
  const bool continues = !FPolyline.empty() && FPolylineColor == color && FPolylineWidth == width &&
                         FPolyline.back().X == x0 && FPolyline.back().Y == y0;
  if (!continues) {
    FlushPolyline();
    FPolyline.push_back({x0, y0});
    FPolylineColor = color;
    FPolylineWidth = width;
  }
  FPolyline.push_back({x1, y1});
}

void TSvgCanvas::FlushPolyline() {
  // A polyline needs two points; the list is emptied in either case.
  if (FPolyline.size() >= 2) {
    std::string points;
    for (const TPoint& point : FPolyline) {
      if (!points.empty()) points += ' ';
      points += Number(point.X) + "," + Number(point.Y);
    }
    // Wide pens end round as the image canvas's; the thin ones end flat at the pixel centre.
    FBody += "<polyline fill=\"none\"" + Attribute("stroke", ColorText(FPolylineColor)) +
             Attribute("stroke-width", std::to_string(FPolylineWidth)) +
             Attribute("stroke-linecap", FPolylineWidth > 1 ? "round" : "butt") +
             " stroke-linejoin=\"round\"" + Attribute("points", points) + "/>\n";
  }
  FPolyline.clear();
}

// left and top must not exceed right and bottom, since SVG takes no negative width or height.
void TSvgCanvas::Fill(double left, double top, double right, double bottom, TColor color) {
  FlushPolyline();
  FBody += "<rect" + Attribute("x", Number(left)) + Attribute("y", Number(top)) +
           Attribute("width", Number(right - left)) + Attribute("height", Number(bottom - top)) +
           Attribute("fill", ColorText(color)) + "/>\n";
}

// The font needs a size set in pixels; Qt returns -1 for one set in points.
void TSvgCanvas::Text(int x, int baseline, const QString& text, const QFont& font) {
  FlushPolyline();
  // Kept as typed: the caption separates its parts by two spaces.
  FBody += "<text xml:space=\"preserve\"" + Attribute("x", std::to_string(x)) +
           Attribute("y", std::to_string(baseline)) +
           Attribute("font-family", XmlEscaped(font.family().toStdString())) +
           Attribute("font-size", std::to_string(font.pixelSize()) + "px") +
           (font.bold() ? " font-weight=\"bold\"" : "") + " fill=\"#000000\">" + XmlEscaped(text.toStdString()) +
           "</text>\n";
}

void TSvgCanvas::BeginClip(int width, int height) {
  FlushPolyline();
  // The counter only goes up, so each id stays unique in the document even after its group is
  // closed.
  const std::string id = "clip" + std::to_string(++FClipCount);
  FBody += "<clipPath" + Attribute("id", id) + "><rect x=\"0\" y=\"0\"" + Attribute("width", std::to_string(width)) +
           Attribute("height", std::to_string(height)) + "/></clipPath>\n<g" +
           Attribute("clip-path", "url(#" + id + ")") + ">\n";
  ++FOpenGroups;
}

void TSvgCanvas::EndClip() {
  // The pending line belongs inside the group, so it is written before the closing tag.
  FlushPolyline();
  // A call without an open group adds no tag, which keeps the elements balanced.
  if (FOpenGroups == 0) return;
  FBody += "</g>\n";
  --FOpenGroups;
}

QByteArray TSvgCanvas::Document(int width, int height, const QString& title, const QString& description) {
  while (FOpenGroups > 0) EndClip();
  // Closing groups has flushed already, but with none open the last line is still pending here.
  FlushPolyline();
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  document += "<svg" + Attribute("width", w) + Attribute("height", h) + Attribute("viewBox", "0 0 " + w + " " + h) +
              " version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\n";
  document += "<title>" + XmlEscaped(title.toStdString()) + "</title>\n";
  if (!description.isEmpty()) document += "<desc>" + XmlEscaped(description.toStdString()) + "</desc>\n";
  document += FBody;
  document += "</svg>\n";
  return QByteArray::fromStdString(document);
}
