/*
 * Builds the German texts of the command line and hands them back as strings; nothing is printed
 * here, so the caller picks the stream. Where a text is put together with +, limits and defaults
 * come from the constants of the options, the scale and the start task, while figures inside the
 * literals are fixed. The usage text and the size message share one default size, and messages
 * that echo a rejected word put it through the same quoting helper.
 */
#include "app/CommandLineTexts.h"

#include "app/CommandLineOptions.h"
#include "app/PictureScale.h"
#include "platform/Dialogs.h"

#ifndef STREIFEN_VERSION
#error "STREIFEN_VERSION must be set by the build"
#endif

// The program's name as a German reader writes it; the window's title keeps "Streifenflaeche".
std::string VersionText() { return std::string("Streifenfläche ") + STREIFEN_VERSION; }

namespace {

// Puts German quotation marks around the text, the low one before and the high one after it. The
// text goes in unchanged, with nothing escaped, and an empty one still shows as a pair of marks,
// so a missing value stays visible in the message.
std::string Quoted(const std::string& text) { return "„" + text + "“"; }

// The default plot area in the form --size takes, built once so that the usage text and the size
// message can't disagree. It is filled while the program starts, so no static initialiser in
// another source file may call HelpText or BadSizeText: the string might not exist yet.
const std::string DefaultSize = std::to_string(DefaultPlotWidth) + "x" + std::to_string(DefaultPlotHeight);

} // namespace

std::string HelpText() {
  // The empty std::string in front makes every + a string addition. Neighbouring literals are
  // joined by the compiler without one, so each line carries its own \n. Figures typed into the
  // literals, such as the factor range 1 to 8 and the exit codes 0, 1 and 2, don't follow
  // MaxPictureScale and TExitCode and have to be changed by hand with them.
  return std::string() + "Aufruf: streifenflaeche [OPTION …]\n"
         "\n"
         "Zeigt Näherungswerte für den Inhalt der Fläche zwischen dem Schaubild y=f(x)\n"
         "und der x-Achse über dem Intervall [a;b]: Obersumme, Untersumme,\n"
         "Intervallmitten und Zufallsstellen. Ohne Optionen öffnet sich das Programmfenster.\n"
         "\n"
         "Optionen:\n"
         "  -h, --help       zeigt diese Hilfe und beendet das Programm\n"
         "      --version    zeigt Programmname und Version und beendet das Programm\n"
         "\n"
         "Bild ohne Fenster, etwa für Arbeitsblätter:\n"
         "      --term TERM  Funktionsterm f(x) (ohne Angabe: " + StartTermText + ")\n"
         "      --a ZAHL     linke Intervallgrenze a (ohne Angabe: " + StartIntervalAText + ")\n"
         "      --b ZAHL     rechte Intervallgrenze b (ohne Angabe: " + StartIntervalBText + ")\n"
         "      --n ANZAHL   Anzahl Zerlegungen n (ohne Angabe: " + StartPartCountText + ")\n"
         "      --sum ART    die Summe, wie nach einem Klick auf ihren Knopf:\n"
         "                   upper (Obersumme), lower (Untersumme),\n"
         "                   mid (Intervallmitten), random (Zufallsstellen);\n"
         "                   ohne Angabe nur das Schaubild ohne Streifen\n"
         "      --size BxH   Größe der Zeichenfläche in Pixeln (ohne Angabe: " + DefaultSize + ")\n"
         "      --scale F    zeichnet das Bild F-mal so fein, F von 1 bis 8 (ohne Angabe: 1):\n"
         "                   --scale 2 gibt 1330x1330 Pixel mit dem Inhalt von 665x665,\n"
         "                   scharf genug für den Druck\n"
         "      --out DATEI  schreibt die Zeichenfläche als PNG-Bild in DATEI und gibt\n"
         "                   den Wert der Summe aus, wie ihn die Ergebniszeile zeigt;\n"
         "                   mit --out - geht das Bild auf die Standardausgabe und der\n"
         "                   Wert auf die Standardfehlerausgabe; endet DATEI auf .svg\n"
         "                   oder .pdf, wird das Bild als SVG- bzw. PDF-Vektorgrafik\n"
         "                   geschrieben\n"
         "      --caption    mit .svg und .pdf: eine Bildunterschrift mit f(x), [a; b],\n"
         "                   n, der Summe und ihrem Wert unter dem Bild\n"
         "      --worksheet  mit --out DATEI.pdf: statt des Bildes ein Arbeitsblatt (eine\n"
         "                   Seite A4) mit Bild, Bildunterschrift, Aufgabe, den vier\n"
         "                   Summen und den ersten Zeilen der Tabelle „Konvergenz“\n"
         "\n"
         "Integral und Tabelle ohne Fenster (mit --term, --a, --b, --n wie oben):\n"
         "      --integral   gibt das Integral von a bis b in einer Zeile aus: den Wert\n"
         "                   mit 20 gültigen Ziffern, einen Tabulator und die\n"
         "                   Fehlerschranke, oder „existiert nicht“ bzw.\n"
         "                   „nicht bestimmbar“\n"
         "      --table [DATEI]\n"
         "                   schreibt die Tabelle des Fensters „Konvergenz“ als CSV\n"
         "                   (Semikolon, Dezimalkomma, UTF-8) in DATEI, ohne DATEI oder\n"
         "                   mit - auf die Standardausgabe: je eine Zeile für\n"
         "                   n = 2, 4, 8, … bis n (ohne --n bis 1048576) mit Obersumme,\n"
         "                   Untersumme, Intervallmitten, Zufallsstellen und\n"
         "                   Obersumme - Untersumme, wie die Ergebniszeilen sie zeigen,\n"
         "                   dazu Sehnentrapezregel und Keplersche Fassregel (diese\n"
         "                   nur für gerades n)\n"
         "\n"
         "Term und Zahlen werden wie in den Eingabefeldern geschrieben, mit Dezimalkomma;\n"
         "sie werden genauso geprüft, Fehlermeldungen erscheinen auf der Standardfehlerausgabe.\n"
         "Warnungen werden dort ebenfalls ausgegeben und mit „OK“ beantwortet. Ein Wert,\n"
         "der mit „--“ beginnt, wird als --term=WERT geschrieben.\n"
         "\n"
         "Beispiele:\n"
         "  streifenflaeche --term \"4-x^2\" --a 0 --b 2 --n 4 --sum upper --out bild.png\n"
         "  streifenflaeche --n 8 --sum lower --caption --out bild.svg\n"
         "  streifenflaeche --term \"4-x^2\" --a 0 --b 2 --integral\n"
         "  streifenflaeche --term \"exp(x)\" --a 0 --b 1 --n 1024 --table tabelle.csv\n"
         "\n"
         "Rückgabewert:\n"
         "  0  Erfolg\n"
         "  1  die Datei oder die Standardausgabe konnte nicht geschrieben werden,\n"
         "     oder ein interner Fehler ist aufgetreten\n"
         "  2  eine falsche Option oder Eingabe (dann wird nichts geschrieben)\n";
}

std::string UnknownOptionText(const std::string& name) {
  // Quoted because the name is whatever was typed; the second sentence points to --help instead of
  // listing the options.
  return "Unbekannte Option " + Quoted(name) + ". Alle Optionen zeigt: streifenflaeche --help";
}

std::string UnexpectedArgumentText(const std::string& argument) {
  return "Unerwartetes Argument " + Quoted(argument) + ". Alle Optionen zeigt: streifenflaeche --help";
}

// The name goes in unquoted and must bring its dashes, as the literal adds none: "--help" gives
// "Die Option --help nimmt keinen Wert."
std::string TakesNoValueText(const std::string& name) { return "Die Option " + name + " nimmt keinen Wert."; }

std::string NeedsValueText(const std::string& name) { return "Die Option " + name + " braucht einen Wert."; }

std::string UnknownSumText(const std::string& value) {
  // The four accepted words are written out here and again in the usage text, so a new kind of sum
  // has to be added to both.
  return "Unbekannte Summe " + Quoted(value) + " für --sum: erlaubt sind upper, lower, mid und random.";
}

std::string BadSizeText(const std::string& value) {
  // With MaxPlotSide at 8192 the range reads "(1 bis 8192)".
  return "Ungültige Größe " + Quoted(value) + " für --size: erwartet wird BREITExHÖHE in Pixeln (1 bis " +
         std::to_string(MaxPlotSide) + "), etwa " + DefaultSize + ".";
}

std::string BadScaleText(const std::string& value) {
  // The cast drops the decimals std::to_string would give a double: "8" instead of "8.000000". A
  // limit such as 8.5 would therefore be shown too low, as 8.
  return "Ungültiger Faktor " + Quoted(value) + " für --scale: erwartet wird eine Zahl von 1 bis " +
         std::to_string(static_cast<int>(MaxPictureScale)) + ", etwa 2 oder 1,5.";
}

// Takes the sides after scaling, not those of the plot area: 2000x1000 at --scale 8 is reported as
// 16000x8000, too large for a limit of 8192 through its width alone. The sides are long long
// because a scaled side can exceed an int.
std::string ScaleTooLargeText(long long width, long long height, int maxSide) {
  return "Mit --scale wäre das Bild " + std::to_string(width) + "x" + std::to_string(height) +
         " Pixel groß; erlaubt sind höchstens " + std::to_string(maxSide) + " Pixel je Seite.";
}

// An empty message would leave the text ending in its colon; InternalErrorWithoutMessageText is
// there for that case.
std::string InternalErrorText(const std::string& message) { return "Interner Fehler: " + message; }
