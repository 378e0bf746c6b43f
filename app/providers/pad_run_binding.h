#pragma once

class PadUnderTest;
class PollrateProvider;
class SamplerRun;

// Ties a report-rate or pace run to the pad under test: Begin names that pad to the sampler (or
// none while no pad is connected, and the sampler says so), the pad is held while the run goes,
// so that another pad's movement does not change the pad under test in the middle of a run, and
// its unplugging stops the run at once, the rows so far kept. The ties go with either object.
void bindRunToPadUnderTest(SamplerRun* run, PadUnderTest* pad);

// The report-rate run's method follows the pad under test: a pad with a motion sensor is timed at
// rest ("sensor"), any other by stick movement. The user's choice holds until the pad under test
// changes; a run that is going keeps its method.
void bindMethodToPadUnderTest(PollrateProvider* run, PadUnderTest* pad);
