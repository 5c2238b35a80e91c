#pragma once

// mean + sd * z, z the standard normal quantile of p (Wichura, AS 241,
// PPND16). 0 when p lies outside [0, 1] or sd < 0; the mean when sd is 0.
// p exactly 0 or 1 gives NaN.
double InverseNormal(double p, double mean, double sd);
