// The US foreclosure timeline: the months a foreclosure of the loan is
// expected to take from now, from the state tables of its delinquency status,
// and the extension of a non-qualified or higher-priced qualified mortgage.

#include <algorithm>
#include <string>

#include "core/rounding.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

#include "engine/loan_reads.h"

// What the timeline reads by a loan's value (engine/loan_reads.h): the
// variant's state tables, under their stems.
namespace us_timeline_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUS::List;
const SlotRead kActualBTimelineCC{kOwn, "aActualBTimelineCC", {ByCode("propRegion1")}};
const SlotRead kActualBTimelineDCurrent{kOwn, "aActualBTimelineDCurrent", {ByCode("propRegion1")}};
const SlotRead kActualBTimelineFC{kOwn, "aActualBTimelineFC", {ByCode("propRegion1")}};
const SlotRead kActualBTimelineREO{kOwn, "aActualBTimelineREO", {ByCode("propRegion1")}};
const SlotRead kFCType{kOwn, "aFCType", {ByCode("propRegion1")}, {.wording = Wording::kSubscript}};
}  // namespace us_timeline_reads

// The status picks one of four state tables, whose months are capped by the remaining term; the
// mortgage type adds its extension. With a remaining term of 100, status "2", 2 payments in
// arrears, a table value of 20 and an nqm loan, toCome is 20 and inAll 22, so the remaining
// timeline is 22 and the base timeline 24.
void AlgoUS::CalcForeclosureTimeline(int row) {
    DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const double rtm = t.cRemainingTermToMaturity->GetNumber(row);
    const double arrears = t.loanArrsNumPayments->GetNumber(row);
    const std::string& status = t.cCurrentDelinquencyStatus->GetTextRef(row);
    const auto months = [&](const loan_read::SlotRead& read, const std::vector<double>& table) {
        return RoundDecimals(0, read(table, loan_read::Code(*t.propRegion1, row), row, Stem(read.table()).suffix));
    };

    double toCome = 0;  // f: months to come
    double inAll = 0;   // e: months in all
    // A status of another length or character, the empty one included, leaves both figures at 0,
    // so that the extension alone counts. The length is tested first because status[0] is read
    // next.
    if (status.size() == 1 && status[0] >= '0' && status[0] <= '6') {
        double timeline;
        switch (status[0]) {
            case '0':
                // A current loan with unclean months stays on the table of the delinquent ones
                // until it has 24 clean months; from then on it reads the same table as a loan
                // that was never late.
                timeline = t.cMonthsNotClean->GetInt(row) > 0 && t.cMonthsClean->GetInt(row) < 24
                               ? months(us_timeline_reads::kActualBTimelineDCurrent, a.aActualBTimelineDCurrent)
                               : months(us_timeline_reads::kActualBTimelineCC, a.aActualBTimelineCC);
                break;
            case '5':
                timeline = months(us_timeline_reads::kActualBTimelineFC, a.aActualBTimelineFC);
                break;
            case '6':
                timeline = months(us_timeline_reads::kActualBTimelineREO, a.aActualBTimelineREO);
                break;
            default:
                timeline = months(us_timeline_reads::kActualBTimelineDCurrent, a.aActualBTimelineDCurrent);
                break;
        }
        toCome = std::min(timeline, rtm);
        // Payments in arrears are added for statuses 1 to 4 only; 0, 5 and 6 take the capped table
        // months alone.
        inAll = status[0] >= '1' && status[0] <= '4' ? arrears + toCome : toCome;
    }

    const std::string& foreclosureType =
        us_timeline_reads::kFCType(a.aFCType, loan_read::Code(*t.propRegion1, row), row, Stem("aFCType").suffix);
    const int qm = t.qmType->GetInt(row);
    double extension = 0;
    if (qm == qmCodes_.nqm)
        extension = 2;
    else if (qm == qmCodes_.hpqm)
        extension = foreclosureType == "J" ? 1 : 2;
    // Stored first, because both results below read the extension back from the column.
    t.cTimelineExtension->SetNumber(row, extension);
    // Capped a second time, since the extension can pass the term: 20 months left, with 20 to come
    // and 2 of extension, stay 20.
    t.cRemainingTimeline->SetInt(row, TruncatedIndex(std::min(rtm, t.cTimelineExtension->GetNumber(row) + toCome)));
    // Never below 1 month, even where the status gave no months and no extension applies.
    t.cBaseForeclosureTimeline->SetNumber(
        row, std::max(RoundDecimals(0, t.cTimelineExtension->GetNumber(row) + inAll), 1.0));
}
