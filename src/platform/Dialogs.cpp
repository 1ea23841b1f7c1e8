/*
 * Prepares message texts for display.
 */
#include "platform/Dialogs.h"

// A closing "!" sorts before "." and gets no stop; an empty message stays empty.
std::string GeneralErrorText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    return message + ".";
  return message;
}

std::string ShownText(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text)
    if (c != '\r') shown += c;
  return shown;
}
