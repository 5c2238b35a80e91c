"""What the deals of the template families (EDW, UKP) write in the same
words, the bundled EDW example and the hand-worked test deals alike: the
complete rating scale, the scenarios' lists and the portfolio hits."""

from config_xml import lst

# The complete rating scale: the positions 1 to 17 of the families' vectors
# by rating.
COMPLETE = ["AAA", "AA_PLS", "AA", "AA_MNS", "A_PLS", "A", "A_MNS", "BBB_PLS", "BBB", "BBB_MNS", "BB_PLS", "BB",
            "BB_MNS", "B_PLS", "B", "B_MNS", "EXP"]


def scenario_lists(scen, names):
    """"lstStressScenarios" (the run's scenario values and names) and
    "lstStressScenariosComplete" (the complete scale)."""
    return [lst("lstStressScenarios", list(zip(scen, names))),
            lst("lstStressScenariosComplete", list(zip(range(1, 18), COMPLETE)))]


def portfolio_hits(assumptions, hits):
    """The five portfolio adjustment factors: (hit, share of the portfolio it
    stands on) each."""
    for k, (hit, share) in enumerate(hits, 1):
        assumptions.scalar(f"aPortfolioAdjFactorHit{k}", "DECIMAL", hit)
        assumptions.scalar(f"aPortfolioAdjFactorAssPortfolio{k}", "DECIMAL", share)
