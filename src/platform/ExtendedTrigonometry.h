#pragma once
// sin, cos and tan in 80 bits with the argument reduced exactly (with as many digits of pi as
// it takes), within 2 units in the last place for every argument below 2^63. The x87 unit's
// fsin, fcos and fptan reduce with a 66-bit pi and lose every correct digit far from 0.

long double ExtendedSin(long double x);
long double ExtendedCos(long double x);
long double ExtendedTan(long double x);
