#pragma once
// Every text of the command line, German as the user reads it: the version line, the usage
// text and the messages of the options and the runs.

#include <string>

// "Streifenfläche <version>".
std::string VersionText();
// The German usage text; names every option but the hidden one, the defaults and the exit codes.
std::string HelpText();

// Reading the options.
std::string UnknownOptionText(const std::string& name);
std::string UnexpectedArgumentText(const std::string& argument);
std::string TakesNoValueText(const std::string& name);
std::string NeedsValueText(const std::string& name);
std::string UnknownSumText(const std::string& value);
std::string BadSizeText(const std::string& value);
std::string BadScaleText(const std::string& value);
// The picture of width x height pixels at its scale is larger than maxSide on a side.
std::string ScaleTooLargeText(long long width, long long height, int maxSide);

// Options that do not belong to the run chosen.
inline constexpr const char* RunsExcludeEachOtherText =
    "Die Optionen --out, --integral und --table schließen einander aus: bitte nur eine davon.";
inline constexpr const char* PictureOptionsOnlyText =
    "Die Optionen --sum und --size gehören zum Bild: sie gelten nur mit --out.";
inline constexpr const char* ScaleOnlyText = "Die Option --scale gehört zum Bild: sie gilt nur mit --out.";
inline constexpr const char* WorksheetNeedsPdfText =
    "Das Arbeitsblatt ist ein PDF: --worksheet gilt nur mit --out DATEI.pdf.";
inline constexpr const char* OutMissingText =
    "Die Option --out fehlt: sie nennt die PNG-Datei, in die das Bild geschrieben wird.";

// Writing the results.
inline constexpr const char* StandardOutputFailedText =
    "Die Ausgabe konnte nicht auf die Standardausgabe geschrieben werden.";
inline constexpr const char* PictureToStandardOutputFailedText =
    "Das Bild konnte nicht auf die Standardausgabe geschrieben werden.";

// An exception that ended a run: with its message, or without one.
std::string InternalErrorText(const std::string& message);
inline constexpr const char* InternalErrorWithoutMessageText = "Interner Fehler.";
