/*
 * Supplies the texts printed for --version and --help, in German and without any state. The
 * version comes from the macro STREIFEN_VERSION, and compilation stops if the build does not
 * define it. VersionText carries no line end, which its caller adds, while HelpText ends with one.
 */
#include "app/CommandLineTexts.h"

#include "platform/Dialogs.h"

#ifndef STREIFEN_VERSION
#error "STREIFEN_VERSION must be set by the build"
#endif

// The program's name as a German reader writes it; the window's title keeps "Streifenflaeche".
std::string VersionText() { return std::string("Streifenfläche ") + STREIFEN_VERSION; }

// One long literal joined from adjacent pieces, so each output line needs its own \n. Nothing ties
// the text to the code it describes: the defaults repeat the initial values in TCommandLine, the
// names and the ranges repeat what ParseCommandLine accepts, and the return values repeat
// TExitCode. A change there has to be made here by hand. The --scale example follows from the
// default size: 2 times 665 is 1330 pixels a side.
std::string HelpText() {
  return "Aufruf: streifenflaeche [OPTION …]\n"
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
         "      --term TERM  Funktionsterm f(x) (ohne Angabe: 4-x^2)\n"
         "      --a ZAHL     linke Intervallgrenze a (ohne Angabe: 0)\n"
         "      --b ZAHL     rechte Intervallgrenze b (ohne Angabe: 2)\n"
         "      --n ANZAHL   Anzahl Zerlegungen n (ohne Angabe: 4)\n"
         "      --sum ART    die Summe, wie nach einem Klick auf ihren Knopf:\n"
         "                   upper (Obersumme), lower (Untersumme),\n"
         "                   mid (Intervallmitten), random (Zufallsstellen);\n"
         "                   ohne Angabe nur das Schaubild ohne Streifen\n"
         "      --size BxH   Größe der Zeichenfläche in Pixeln (ohne Angabe: 665x665)\n"
         "      --scale F    zeichnet das Bild F-mal so fein, F von 1 bis 8 (ohne Angabe: 1):\n"
         "                   --scale 2 gibt 1330x1330 Pixel mit dem Inhalt von 665x665,\n"
         "                   scharf genug für den Druck\n"
         "      --out DATEI  schreibt die Zeichenfläche als PNG-Bild in DATEI und gibt\n"
         "                   den Wert der Summe aus, wie ihn die Ergebniszeile zeigt;\n"
         "                   mit --out - geht das Bild auf die Standardausgabe und der\n"
         "                   Wert auf die Standardfehlerausgabe\n"
         "\n"
         "Term und Zahlen werden wie in den Eingabefeldern geschrieben, mit Dezimalkomma;\n"
         "sie werden genauso geprüft, Fehlermeldungen erscheinen auf der Standardfehlerausgabe.\n"
         "Warnungen werden dort ebenfalls ausgegeben und mit „OK“ beantwortet. Ein Wert,\n"
         "der mit \"--\" beginnt, wird als --term=WERT geschrieben.\n"
         "\n"
         "Beispiel:\n"
         "  streifenflaeche --term \"4-x^2\" --a 0 --b 2 --n 4 --sum upper --out bild.png\n"
         "\n"
         "Rückgabewert:\n"
         "  0  Erfolg\n"
         "  1  die Datei oder die Standardausgabe konnte nicht geschrieben werden,\n"
         "     oder ein interner Fehler ist aufgetreten\n"
         "  2  eine falsche Option oder Eingabe (dann wird nichts geschrieben)\n";
}
