/*
 * Runs CalcPriorChargeMDI on loan tables of one row and checks the weighted rate, the adjusted
 * term and the instalment. The Loan fixture sets up the columns the step reads and writes, so a
 * test states only the inputs it is about, or clears one pointer to see the step fail. Several
 * tests run both annuity forms; their results are held to differ only in the last bit or for a
 * rate that is not a number.
 */
#include "models/common/prior_charge_instalment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/testing/loan_table_test_support.h"

namespace {

constexpr int kDecimalCode = 0;
// In the test of the term, 240 is neither a term given nor one lengthened by 60, so it can only
// come from this default.
constexpr double kTermDefault = 240;

// One loan: the tape's prior charge, the base columns the step reads and the
// model's three columns.
struct Loan {
    // The prior charge comes as text because it goes through SetText into a column of the tape;
    // the other inputs are numbers set in calculated columns.
    Loan(const std::string& priorCharge, double balance, double loanRate, double priorChargeRate, double otm) {
        loantabletest::Define(table, kDecimalCode, "loanPriorChargeAmt");
        table.loanPriorChargeAmt->SetText(priorCharge, 0);
        table.cTotalBalOrigLoan = Column("cTotalBalOrigLoan", balance);
        table.cEffectiveLoanIR = Column("cEffectiveLoanIR", loanRate);
        table.cOTM = Column("cOTM", otm);
        table.cMDI = Column("cMDI", 0);
        columns.priorChargeRate = Column("cPriorChargeIR", priorChargeRate);
        columns.weightedRate = Column("cWAIR", 0);
        columns.adjustedTerm = Column("cOTMAdj", 0);
    }
    // The table makes the column, and the pointer returned is what both the step and the getters
    // below use, so they see the same cell.
    DataFieldDecimal* Column(const std::string& name, double value) {
        DataFieldDecimal* column = table.AddCalculatedFieldDecimal(true, true, name, "0.0");
        column->SetNumber(0, value);
        return column;
    }
    void Run(AnnuityForm form) { CalcPriorChargeMDI(table, columns, kTermDefault, form, 0); }
    double Wair() const { return columns.weightedRate->GetValue(0); }
    double Term() const { return columns.adjustedTerm->GetValue(0); }
    double Mdi() const { return table.cMDI->GetValue(0); }

    // The set must stay declared before the table, which takes its address: members are built in
    // this order and destroyed in the reverse one, so the set outlives the table.
    loantabletest::TestAssumptions set;
    DataContainer table{&set, 1};
    PriorChargeColumns columns{};
};

constexpr AnnuityForm kForms[] = {AnnuityForm::kPrincipalTimesRate, AnnuityForm::kRateFactorTimesPrincipal};

TEST(PriorChargeInstalment, TheRateIsWeightedOverTheLoanAndThePriorCharge) {
    for (AnnuityForm form : kForms) {
        // 100000 at 3 % and 20000 at 3.5 %: 3700 of interest on 120000.
        Loan loan("20000", 100000, 0.03, 0.035, 300);
        loan.Run(form);
        // EXPECT_DOUBLE_EQ allows for a few units in the last place, since the step rounds its
        // products and sums before it divides.
        EXPECT_DOUBLE_EQ(loan.Wair(), 3700.0 / 120000);

        Loan noPrior("", 100000, 0.03, 0.035, 300);
        noPrior.Run(form);
        EXPECT_DOUBLE_EQ(noPrior.Wair(), 0.03);
    }
}

TEST(PriorChargeInstalment, TheTermRunsFiveYearsLongerBehindAPriorCharge) {
    const struct {
        const char* priorCharge;
        double otm, expected;
    } cases[] = {
        {"20000", 300, 360},
        {"0", 300, 300},
        {"-100", 300, 300},          // a prior charge must be above 0
        {"20000", 0, kTermDefault},  // the default is never lengthened
        {"0", -12, kTermDefault},
    };
    // One form is enough here, because the term is settled before the form is looked at.
    for (const auto& k : cases) {
        Loan loan(k.priorCharge, 100000, 0.03, 0.035, k.otm);
        loan.Run(AnnuityForm::kPrincipalTimesRate);
        EXPECT_EQ(loan.Term(), k.expected) << k.priorCharge << " " << k.otm;
    }
}

TEST(PriorChargeInstalment, TheInstalmentIsTheAnnuityOfBothBalances) {
    // The loan above over 360 months: i = 0.0308333 / 12, P = 120000,
    // P x i / (1 - (1 + i)^-360) = 511.334.
    Loan byPrincipal("20000", 100000, 0.03, 0.035, 300);
    byPrincipal.Run(AnnuityForm::kPrincipalTimesRate);
    Loan byRate("20000", 100000, 0.03, 0.035, 300);
    byRate.Run(AnnuityForm::kRateFactorTimesPrincipal);
    // The tolerance covers the rounded figure of the worked example; the exact comparisons follow
    // below.
    EXPECT_NEAR(byPrincipal.Mdi(), 511.334, 0.001);
    EXPECT_NEAR(byRate.Mdi(), 511.334, 0.001);
    // For this loan the two forms part in the last bit; each is the form as
    // written, so a model's figures do not move.
    const double i = byPrincipal.Wair() / 12;
    EXPECT_EQ(byPrincipal.Mdi(), 120000 * i / (1 - std::pow(1 + i, -360.0)));
    EXPECT_EQ(byRate.Mdi(), i / (1 - std::pow(1 + i, -360.0)) * 120000);
    // If the two expressions in the step were merged into one, this check would fail while the two
    // with a tolerance still passed.
    EXPECT_NE(byPrincipal.Mdi(), byRate.Mdi());
}

TEST(PriorChargeInstalment, RatesTermsAndTheTapeInstalment) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        const char* priorCharge;
        double balance, loanRate, otm, termDefault, tapeMdi;
        double byPrincipal, byRate;  // cMDI in the two forms
    } cases[] = {
        // No interest: the principal spread evenly, 120000 / 360.
        {"rate 0", "20000", 100000, 0, 300, kTermDefault, 0, 120000.0 / 360, 120000.0 / 360},
        {"negative rate", "0", 120000, -0.01, 240, kTermDefault, 0, 500, 500},
        // No term and no default term to fall back on.
        {"no term", "0", 100000, 0.03, 0, 0, 0, 0, 0},
        // A rate that is not a number: the forms differ.
        {"rate not a number", "0", 120000, nan, 240, kTermDefault, 0, 500, 0},
        // The tape's instalment above 0 stays.
        {"tape instalment", "20000", 100000, 0.03, 300, kTermDefault, 850, 850, 850},
        // A negative one is replaced.
        {"negative tape instalment", "0", 120000, 0, 240, kTermDefault, -5, 500, 500},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (AnnuityForm form : kForms) {
            // The loan's rate is passed for the prior charge as well, so the weighted rate comes
            // to that same rate whatever the two balances are, and a case needs to give only one.
            Loan loan(k.priorCharge, k.balance, k.loanRate, k.loanRate, k.otm);
            // Set after the constructor, which puts 0 in cMDI, and before the step, which reads it
            // to decide whether to work out an instalment.
            loan.table.cMDI->SetNumber(0, k.tapeMdi);
            // Called directly because Run passes kTermDefault, and the case without a term needs a
            // default of 0.
            CalcPriorChargeMDI(loan.table, loan.columns, k.termDefault, form, 0);
            // Exact comparison works because no case here reaches the annuity formula: each ends
            // in a plain division, a 0 or the instalment it started with.
            EXPECT_EQ(loan.Mdi(), form == AnnuityForm::kPrincipalTimesRate ? k.byPrincipal : k.byRate);
        }
    }
}

TEST(PriorChargeInstalment, TheTapeInstalmentKeepsTheRateAndTheTermWritten) {
    Loan loan("20000", 100000, 0.03, 0.035, 300);
    loan.table.cMDI->SetNumber(0, 850);
    loan.Run(AnnuityForm::kRateFactorTimesPrincipal);
    EXPECT_EQ(loan.Mdi(), 850);
    // If the check for an existing instalment moved to the top of the step, the rate and the term
    // would both still be the 0 the fixture put there.
    EXPECT_DOUBLE_EQ(loan.Wair(), 3700.0 / 120000);
    EXPECT_EQ(loan.Term(), 360);
}

TEST(PriorChargeInstalment, NoBalanceAndNoPriorChargeLeaveTheRateUndefinedAndPayNothing) {
    for (AnnuityForm form : kForms) {
        Loan loan("0", 0, 0.03, 0.035, 300);
        // The weighted rate is 0 / 0, but the term is a usable 300 months. One form then divides
        // the principal, 0 / 300, and the other keeps the 0 it starts from.
        loan.Run(form);
        EXPECT_TRUE(std::isnan(loan.Wair()));
        EXPECT_EQ(loan.Mdi(), 0.0);
        // EXPECT_EQ takes -0.0 as equal to 0.0, so the sign needs a check of its own.
        EXPECT_FALSE(std::signbit(loan.Mdi()));
    }
}

TEST(PriorChargeInstalment, AMissingColumnEndsTheStepNamingIt) {
    Loan noTape("20000", 100000, 0.03, 0.035, 300);
    noTape.table.loanPriorChargeAmt = nullptr;
    Loan noRate("20000", 100000, 0.03, 0.035, 300);
    noRate.columns.priorChargeRate = nullptr;
    Loan noTerm("20000", 100000, 0.03, 0.035, 300);
    // From here on Term() must not be called on this loan, since it reads through the pointer just
    // cleared.
    noTerm.columns.adjustedTerm = nullptr;
    const struct {
        // A pointer, so that the step runs on the loans above themselves and their columns can
        // still be read after the loop.
        Loan* loan;
        const char* message;
    } cases[] = {
        {&noTape, "ASSUMPTION,loanPriorChargeAmt,Loan: 0"},
        {&noRate, "ASSUMPTION,cPriorChargeIR,Loan: 0"},
        {&noTerm, "ASSUMPTION,cOTMAdj,Loan: 0"},
    };
    for (const auto& k : cases) {
        try {
            k.loan->Run(AnnuityForm::kPrincipalTimesRate);
            ADD_FAILURE() << k.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
        // Still the 0 from the fixture: the three columns missing here are all looked up before
        // the instalment is written.
        EXPECT_EQ(k.loan->Mdi(), 0.0) << k.message;
    }
    // The weighted rate is written before the term is missed.
    EXPECT_DOUBLE_EQ(noTerm.Wair(), 3700.0 / 120000);
    // The prior charge is the first column the step looks up, so nothing had been written when it
    // was missed.
    EXPECT_EQ(noTape.Wair(), 0.0);
}

}  // namespace
