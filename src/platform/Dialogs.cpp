#include "platform/Dialogs.h"

std::string GeneralErrorText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    return message + ".";
  return message;
}
