#pragma once

#include "history/run_record.h"

// Brings a run stored by an earlier version forward to what this version keeps (the history's
// schema 3). A report-rate run gets the figures the list and the comparison now go by, worked out
// from its stored intervals as its page works them out: the median rate and its standard class,
// the samples received and the long and bunched intervals. Those intervals are this computer's
// clock, the only one such a run kept: a run timed at rest is marked as having lost its pad clock
// ("clock": "notKept"). Other kinds are left as they are.
void upgradeStoredRun(RunRecord& run);
