#pragma once

class PadUnderTest;
class PollrateProvider;

// The report-rate run's method follows the pad under test: a pad with a motion sensor is timed at
// rest ("sensor"), any other by stick movement. The user's choice holds until the pad under test
// changes; a run that is going keeps its method.
void bindMethodToPadUnderTest(PollrateProvider* run, PadUnderTest* pad);
