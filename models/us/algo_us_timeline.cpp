// The US foreclosure timeline: the months a foreclosure of the loan is
// expected to take from now, from the state tables of its delinquency status,
// and the extension of a non-qualified or higher-priced qualified mortgage.

#include <algorithm>
#include <string>

#include "core/rounding.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

void AlgoUS::CalcForeclosureTimeline(int row) {
    DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const int state = t.propRegion1->GetInt(row);
    const double rtm = t.cRemainingTermToMaturity->GetNumber(row);
    const double arrears = t.loanArrsNumPayments->GetNumber(row);
    const std::string& status = t.cCurrentDelinquencyStatus->GetTextRef(row);
    const auto months = [&](const std::vector<double>& table, const char* stem) {
        return RoundDecimals(0, us::Entry(table, state, Stem(stem), row));
    };

    double toCome = 0;  // f: months to come
    double inAll = 0;   // e: months in all
    if (status.size() == 1 && status[0] >= '0' && status[0] <= '6') {
        double timeline;
        switch (status[0]) {
            case '0':
                timeline = t.cMonthsNotClean->GetInt(row) > 0 && t.cMonthsClean->GetInt(row) < 24
                               ? months(a.aActualBTimelineDCurrent, "aActualBTimelineDCurrent")
                               : months(a.aActualBTimelineCC, "aActualBTimelineCC");
                break;
            case '5':
                timeline = months(a.aActualBTimelineFC, "aActualBTimelineFC");
                break;
            case '6':
                timeline = months(a.aActualBTimelineREO, "aActualBTimelineREO");
                break;
            default:
                timeline = months(a.aActualBTimelineDCurrent, "aActualBTimelineDCurrent");
                break;
        }
        toCome = std::min(timeline, rtm);
        inAll = status[0] >= '1' && status[0] <= '4' ? arrears + toCome : toCome;
    }

    const std::string& foreclosureType = us::SubscriptTextEntry(a.aFCType, state, Stem("aFCType"), row);
    const int qm = t.qmType->GetInt(row);
    double extension = 0;
    if (qm == qmCodes_.nqm)
        extension = 2;
    else if (qm == qmCodes_.hpqm)
        extension = foreclosureType == "J" ? 1 : 2;
    t.cTimelineExtension->SetNumber(row, extension);
    t.cRemainingTimeline->SetInt(row, TruncatedIndex(std::min(rtm, t.cTimelineExtension->GetNumber(row) + toCome)));
    t.cBaseForeclosureTimeline->SetNumber(
        row, std::max(RoundDecimals(0, t.cTimelineExtension->GetNumber(row) + inAll), 1.0));
}
