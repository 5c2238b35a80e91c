#pragma once

#include <ctime>
#include <string>

// Local time now as year-month-day hour:minute:second, every number without
// leading zeros (2020-3-7 9:5:3).
std::string Timestamp();
// The same form for a given broken-down time.
std::string FormatTimestamp(const std::tm& time);
