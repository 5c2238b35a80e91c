/*
 * Fits a least-squares line from deviations about the means, which give the slope and standard
 * errors, and from raw sums, which give the correlation.
 */
#include "core/regression.h"

#include <cmath>

double MeanX(const RegressionPoints& points) {
    double sum = 0.0;
    for (const auto& p : points) sum += p.first;
    return sum / static_cast<double>(points.size());
}

double MeanY(const RegressionPoints& points) {
    double sum = 0.0;
    for (const auto& p : points) sum += p.second;
    return sum / static_cast<double>(points.size());
}

void LinearRegression(const RegressionPoints& points, RegressionResult& result) {
    // Returning here keeps the means from dividing by a zero count.
    if (points.empty()) return;
    const double n = static_cast<double>(points.size());
    const double meanX = MeanX(points);
    const double meanY = MeanY(points);
    double sxx = 0, syy = 0, sxy = 0, sumX = 0, sumY = 0, sumXY = 0, sumXX = 0, sumYY = 0;
    for (const auto& [x, y] : points) {
        sxx += (x - meanX) * (x - meanX);
        syy += (y - meanY) * (y - meanY);
        sxy += (x - meanX) * (y - meanY);
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
        sumYY += y * y;
    }
    result.slope = sxy / sxx;
    result.intercept = meanY - result.slope * meanX;
    // The slope and the intercept use up two degrees of freedom, hence n - 2; three points leave a
    // divisor of 1.
    result.stdErrorEstimate = std::sqrt((syy - result.slope * sxy) / (n - 2.0));
    result.stdErrorSlope = result.stdErrorEstimate / std::sqrt(sxx);
    const double numerator = n * sumXY - sumX * sumY;
    result.correlation =
        std::sqrt(numerator * numerator / ((n * sumYY - sumY * sumY) * (n * sumXX - sumX * sumX)));
    // The square root drops the sign, so it is taken back from the slope.
    if (result.slope < 0) result.correlation = -result.correlation;
}
