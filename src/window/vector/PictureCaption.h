#pragma once
// The caption line under a picture in a file: the function, the interval, n, the kind of sum
// and its value, as the window shows them, e.g.
// "f(x) = 4-x^2;  [a; b] = [0; 2];  n = 4;  Obersumme = 6,25".

#include <QString>

class TForm1;

// The caption of the window's picture: the four fields as typed, and the kind drawn with the
// value of its result line (both sums and O − U in the picture of upper and lower sum
// together, then pairedDifference, "O − U = 2", follows them); without a kind the task
// alone, and a kind whose line shows no value without one.
QString PictureCaptionOf(TForm1& form, const QString& pairedDifference = {});
