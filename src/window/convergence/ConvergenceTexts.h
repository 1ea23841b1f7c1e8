#pragma once
// The German texts of the window "Konvergenz" and of the entries that open it, spelled as the
// user reads them. The table's headers, the cells, the orders and the tolerance answer come
// from the core (ConvergenceCells.h, IntegralText.h, ConvergencePlot.h).

inline constexpr const char* ConvergenceCaption = "Konvergenz – Streifenflaeche";

// Where the window is opened: the context menus, the shortcut table, the sum buttons' tooltips.
inline constexpr const char* OpenConvergenceText = "Konvergenz …";
inline constexpr const char* OpenConvergenceAction =
    "Fenster „Konvergenz“ öffnen: alle Summen für n = 2 bis 2^20, Integral, Konvergenzordnung, "
    "Schieberegler für n";
inline constexpr const char* SumButtonToolTip =
    "%1 berechnen und zeichnen. Alle vier Summen für viele n auf einmal, mit Integral: "
    "Fenster „Konvergenz“ (%2 oder Rechtsklick auf die Zeichnung)";

// The task and the integral. %1: term, %2: a, %3: b (decimal comma).
inline constexpr const char* TaskLineText = "f(x) = %1 über [a; b] = [%2; %3]";
inline constexpr const char* IntegralCaptionText = "Integral von a bis b:";
inline constexpr const char* AreaCaptionText = "Flächeninhalt (Integral von |f(x)|):";
// %1: the value, %2: the bound.
inline constexpr const char* ValueWithBoundText = "%1   (Fehler höchstens %2)";
inline constexpr const char* BeingComputedText = "wird berechnet …";
inline constexpr const char* NotComputedText = "nicht berechnet (abgebrochen)";
inline constexpr const char* SignChangeText =
    "f(x) wechselt auf [a; b] das Vorzeichen: Summen und Integral zählen Flächenstücke unter der "
    "x-Achse negativ, der Flächeninhalt zählt sie positiv.";
inline constexpr const char* RandomNoteText =
    "Zufallsstellen: jede Zeile zieht eigene Zufallszahlen, jeweils neu ab Startwert 0 (wiederholbar); "
    "die Zufallsfolge des Hauptfensters bleibt unberührt.";

// The table's column groups, one tab each: every group fits the window at its smallest width.
inline constexpr const char* SumsGroupText = "Summen";
inline constexpr const char* DifferenceGroupText = "Obersumme − Untersumme";
inline constexpr const char* RulesGroupText = "Regeln";
inline constexpr const char* DistancesGroupText = "Abstände";
inline constexpr const char* AllColumnsText = "Alle Spalten";
inline constexpr const char* DistancesGroupToolTip = "Die Abstände |Summe − Integral| der vier Summen";
inline constexpr const char* RulesGroupToolTip = "Sehnentrapezregel und Keplersche Fassregel, mit ihren Abständen zum Integral";
inline constexpr const char* NoDistancesToolTip = "Ohne Integral gibt es keine Abstände.";

// The headers as the table shows them, on up to three lines so that the columns stay as narrow
// as their cells; in the order of the columns. Copies and files keep the one-line headers.
inline constexpr const char* ShownConvergenceHeaders[] = {
    "n",
    "Obersumme",
    "Untersumme",
    "Intervallmitten",
    "Zufallsstellen",
    "Obersumme\n− Untersumme",
    "Sehnentrapez-\nregel",
    "Keplersche\nFassregel",
    "|Obersumme\n− Integral|",
    "|Untersumme\n− Integral|",
    "|Intervallmitten\n− Integral|",
    "|Zufallsstellen\n− Integral|",
    "|Sehnentrapez-\nregel\n− Integral|",
    "|Keplersche\nFassregel\n− Integral|",
};

// The n slider.
inline constexpr const char* SliderCaptionText = "n im Hauptfenster:";
// %1: n.
inline constexpr const char* SliderValueText = "n = %1";
inline constexpr const char* SliderToolTip =
    "Setzt n im Hauptfenster (2 bis 10000) und berechnet dort die zuletzt gewählte Summe, "
    "ohne Wahl die Obersumme. Pfeiltasten: n um einen Schritt, Bild auf/ab: zehn Schritte.";

// The tolerance question.
inline constexpr const char* ToleranceCaptionText = "Genauigkeit:";
inline constexpr const char* DefaultToleranceText = "0,01";
inline constexpr const char* ToleranceButtonText = "Kleinstes n suchen";
inline constexpr const char* ToleranceToolTip =
    "Das kleinste n, bei dem Obersumme - Untersumme kleiner als die Genauigkeit ist "
    "(Dezimalkomma, etwa 0,01), gesucht über alle n bis 2147483647.";
inline constexpr const char* BadToleranceText = "Fehler bei der Eingabe der Genauigkeit.";
inline constexpr const char* IllogicalToleranceText = "Unlogische Eingabe für die Genauigkeit: sie muss größer als 0 sein.";
// %1: n, %2: Obersumme - Untersumme there.
inline constexpr const char* ToleranceTestingText = "Suche läuft: bei n = %1 ist Obersumme - Untersumme = %2 …";

// Buttons and the context menus.
inline constexpr const char* RecomputeButtonText = "Neu berechnen";
inline constexpr const char* RecomputeToolTip = "Übernimmt die Eingabefelder des Hauptfensters und berechnet alles neu.";
inline constexpr const char* CancelComputationText = "Abbrechen";
inline constexpr const char* CopyTableText = "Tabelle kopieren";
inline constexpr const char* SaveTableText = "Tabelle speichern unter …";

// Saving.
inline constexpr const char* SaveTableCaption = "Tabelle speichern unter";
inline constexpr const char* CsvFilterText = "CSV-Dateien (*.csv)";
inline constexpr const char* DefaultTableName = "Konvergenz.csv";
inline constexpr const char* TableWhat = "Die Tabelle";
inline constexpr const char* ConvergenceDefaultPictureName = "Konvergenz.png";

// The state of the computation. %1: n.
inline constexpr const char* RunningText = "Berechnung läuft auf allen Prozessorkernen: n = %1 …";
inline constexpr const char* DoneText = "Fertig: n = 2 bis %1.";
inline constexpr const char* CancelledText = "Abgebrochen: die Tabelle reicht bis n = %1.";
inline constexpr const char* CancelledEmptyText = "Abgebrochen.";
inline constexpr const char* OtherTaskText =
    "Dieses Fenster zeigt eine andere Aufgabe als das Hauptfenster; der Schieberegler ruht, bis "
    "„Neu berechnen“ die Aufgabe des Hauptfensters übernimmt.";
inline constexpr const char* OutOfMemoryText = "Zu wenig Arbeitsspeicher für diese Berechnung.";

// Playing n forward along the slider.
inline constexpr const char* PlayButtonText = "Abspielen";
inline constexpr const char* StopPlayingText = "Anhalten";
inline constexpr const char* PlayToolTip =
    "Lässt n Schritt für Schritt wachsen (2, 3, 4, … 100, danach schneller bis 10000); das Hauptfenster "
    "zeichnet jedes n. Ein Klick oder Esc hält an.";
