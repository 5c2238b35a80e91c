#pragma once
// The last day a model reads its house-price index for.

class Assumptions;

// "aIndexEndDate" becomes the latest of "aIndexStartDate" and the earlier of
// "aIndexEndDateLimit" and "aIndexEndDate".
void DeriveIndexEndDate(Assumptions& set);
