#pragma once
// Least-squares line through (x, y) pairs.

#include <utility>
#include <vector>

struct RegressionResult {
    double slope = 0.0;
    double intercept = 0.0;
    double stdErrorEstimate = 0.0;
    double stdErrorSlope = 0.0;
    double correlation = 0.0;
};

using RegressionPoints = std::vector<std::pair<double, double>>;

double MeanX(const RegressionPoints& points);
double MeanY(const RegressionPoints& points);
// An empty vector leaves `result` as it was.
void LinearRegression(const RegressionPoints& points, RegressionResult& result);
