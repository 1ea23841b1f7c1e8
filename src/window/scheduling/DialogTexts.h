#pragma once
// The texts of the window's dialogs that are no message of the core: the buttons, the
// progress dialog and the general error report of an unknown error.

// The general error report of an exception that is no std::exception.
inline constexpr const char* UnknownErrorText = "Unbekannter Fehler";

inline constexpr const char* ProgressText = "Die Zerlegungssumme wird berechnet …";
inline constexpr const char* OkButtonText = "OK";
inline constexpr const char* CancelButtonText = "Abbrechen";
