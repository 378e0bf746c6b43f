#pragma once

class PadUnderTest;
class SamplerRun;

// Ties a report-rate or pace run to the pad under test: Begin names that pad to the sampler (or
// none while no pad is connected, and the sampler says so), the pad is held while the run goes,
// so that another pad's movement does not change the pad under test in the middle of a run, and
// its unplugging stops the run at once, the rows so far kept. The ties go with either object.
void bindRunToPadUnderTest(SamplerRun* run, PadUnderTest* pad);
